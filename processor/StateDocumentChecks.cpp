/*
 * Screens a state chunk's text or a slot document before JUCE's XML reader sees it, and tidies the
 * tree that the reader gives back. A chunk's text is taken from byte 8, up to the length stored at
 * byte 4. It must be valid UTF-8 and is then searched for processing instructions and a DOCTYPE. A
 * restored tree is rebuilt where attributes repeat or a value is not finite, and each child is
 * tidied the same way.
 */
#include "StateDocumentChecks.h"

#include <cmath>

namespace
{
// How many continuation bytes a UTF-8 lead byte announces; -1 for a byte that cannot lead a
// well-formed character.
int continuationsAfter (juce::uint8 lead)
{
    // Example: 0xe2 leads a three-byte character, so two continuation bytes must follow it.
    if (lead < 0x80) return 0;
    if (lead < 0xc2) return -1;
    if (lead < 0xe0) return 1;
    if (lead < 0xf0) return 2;
    if (lead < 0xf5) return 3;
    return -1;
}

// Checked byte by byte up to the first zero byte: JUCE's own UTF-8 check lets malformed
// continuation bytes through.
bool isWellFormedUtf8 (const juce::uint8* bytes, int size)
{
    for (int index = 0; index < size && bytes[index] != 0;)
    {
        const auto continuations = continuationsAfter (bytes[index]);

        // The character's last byte is at index + continuations; at or past size the character is
        // cut short and the text fails.
        if (continuations < 0 || index + continuations >= size)
            return false;

        for (int offset = 1; offset <= continuations; ++offset)
            if ((bytes[index + offset] & 0xc0) != 0x80)
                return false;

        index += 1 + continuations;
    }

    return true;
}
} // namespace

bool isSafeStateDocument (const juce::String& document)
{
    // The search starts at 1, so "<?" is allowed only at the very start, after leading space; a
    // "<?" anywhere else fails.
    return document.trimStart().indexOf (1, "<?") < 0 && ! document.contains ("<!DOCTYPE");
}

bool isSafeStateChunk (const void* data, int sizeInBytes)
{
    // A chunk too short for the 8-byte header, or one that promises no text, is passed on without
    // a check here.
    if (sizeInBytes <= 8)
        return true;

    const auto promised = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (promised <= 0)
        return true;

    const auto* text = static_cast<const char*> (data) + 8;
    // Example: a 100-byte chunk that promises 200 bytes of text has only its 92 bytes of text
    // checked.
    const auto length = juce::jmin (sizeInBytes - 8, promised);

    return isWellFormedUtf8 (reinterpret_cast<const juce::uint8*> (text), length)
        && isSafeStateDocument (juce::String::fromUTF8 (text, length));
}

void tidyRestoredTree (juce::ValueTree& tree)
{
    static const juce::Identifier valueProperty ("value");
    juce::NamedValueSet firstOfEach;

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);

        if (! firstOfEach.contains (name))
            firstOfEach.set (name, tree.getProperty (name));
    }

    if (const auto* value = firstOfEach.getVarPointer (valueProperty); value != nullptr && ! std::isfinite (static_cast<double> (*value)))
        firstOfEach.remove (valueProperty);

    // Example: properties id, value, value give two first-of-each against three properties, so the
    // tree is rebuilt and keeps the first value.
    if (firstOfEach.size() != tree.getNumProperties())
    {
        tree.removeAllProperties (nullptr);

        for (const auto& property : firstOfEach)
            tree.setProperty (property.name, property.value, nullptr);
    }

    // ValueTree copies share their data, so each child is tidied in place.
    for (auto child : tree)
        tidyRestoredTree (child);
}
