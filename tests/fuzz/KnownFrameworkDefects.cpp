#include "KnownFrameworkDefects.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <optional>

namespace
{
constexpr std::size_t headerSize = 8;

// The text that setStateInformation hands to the XML reader, if it gets that far.
std::optional<juce::MemoryBlock> chunkText (const std::uint8_t* data, std::size_t size)
{
    if (size <= headerSize || std::memcmp (data, "VC2!", 4) != 0)
        return std::nullopt;

    const auto promised = static_cast<int> (juce::ByteOrder::littleEndianInt (data + 4));

    if (promised <= 0)
        return std::nullopt;

    const auto length = juce::jmin (static_cast<int> (size - headerSize), promised);
    return juce::MemoryBlock (data + headerSize, static_cast<std::size_t> (length));
}

// How many continuation bytes (0x80 to 0xBF) a lead byte announces; nothing for a byte that
// cannot lead a well-formed character.
std::optional<std::size_t> continuationsAfter (std::uint8_t lead)
{
    if (lead < 0x80)
        return 0;

    if (lead < 0xc2)
        return std::nullopt;

    if (lead < 0xe0)
        return 1;

    if (lead < 0xf0)
        return 2;

    if (lead < 0xf5)
        return 3;

    return std::nullopt;
}

// The reader measures text by decoding it but steps through it by lead bytes alone, so on a
// malformed character the two disagree and it runs past the end. JUCE's own
// CharPointer_UTF8::isValidString lets malformed continuation bytes through, so the check is
// made here byte by byte, up to the first zero byte, where the reader stops.
bool isWellFormedUtf8 (const juce::MemoryBlock& text)
{
    const auto* bytes = static_cast<const std::uint8_t*> (text.getData());
    const auto size = text.getSize();

    for (std::size_t index = 0; index < size && bytes[index] != 0;)
    {
        const auto continuations = continuationsAfter (bytes[index]);

        if (! continuations.has_value() || index + *continuations >= size)
            return false;

        for (std::size_t offset = 1; offset <= *continuations; ++offset)
            if ((bytes[index + offset] & 0xc0) != 0x80)
                return false;

        index += 1 + *continuations;
    }

    return true;
}

// The documents held in the root's slot attributes, every copy of a repeated one: a restore
// reads the first copy, but the others stay on the live tree and reach the next save.
juce::StringArray slotDocumentsOf (const juce::XmlElement& root)
{
    juce::StringArray documents;

    for (int index = 0; index < root.getNumAttributes(); ++index)
        if (const auto name = root.getAttributeName (index); name == "abStateA" || name == "abStateB")
            documents.add (root.getAttributeValue (index));

    return documents;
}

// The reader skips a processing instruction met inside an element and then, finding text after
// it, rewinds to the instruction's start and skips it again without end. One before the root
// element (the XML declaration) is harmless; any later one is treated as the defect. The
// document is searched before it is parsed, then its slot documents the same way.
bool holdsLaterProcessingInstruction (const juce::String& document)
{
    if (document.trimStart().indexOf (1, "<?") >= 0)
        return true;

    if (const auto root = juce::parseXML (document))
        for (const auto& slotDocument : slotDocumentsOf (*root))
            if (holdsLaterProcessingInstruction (slotDocument))
                return true;

    return false;
}

bool elementRepeatsAnAttribute (const juce::XmlElement& element)
{
    juce::StringArray names;

    for (int index = 0; index < element.getNumAttributes(); ++index)
        if (! names.addIfNotAlreadyThere (element.getAttributeName (index), false))
            return true;

    for (const auto* child : element.getChildIterator())
        if (elementRepeatsAnAttribute (*child))
            return true;

    return false;
}

bool documentRepeatsAnAttribute (const juce::String& document)
{
    const auto root = juce::parseXML (document);

    if (root == nullptr)
        return false;

    if (elementRepeatsAnAttribute (*root))
        return true;

    for (const auto& slotDocument : slotDocumentsOf (*root))
        if (documentRepeatsAnAttribute (slotDocument))
            return true;

    return false;
}
} // namespace

bool breaksTheXmlReader (const std::uint8_t* data, std::size_t size)
{
    const auto text = chunkText (data, size);
    return text.has_value() && (! isWellFormedUtf8 (*text) || holdsLaterProcessingInstruction (text->toString()));
}

bool repeatsAnAttribute (const std::uint8_t* data, std::size_t size)
{
    const auto text = chunkText (data, size);
    return text.has_value() && documentRepeatsAnAttribute (text->toString());
}
