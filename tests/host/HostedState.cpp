/*
 * Takes apart and rebuilds the state blob a JUCE VST3 host saves. The outer layer is a binary XML
 * chunk whose VST3PluginState element holds the component state as base64. Decoded, that component
 * is another binary XML chunk holding the plug-in's document, followed by the client's record.
 * decodeHostedState and encodeHostedState work over those two layers in opposite directions.
 * readClientRecord then unpacks the record's framed ValueTree, and slotParameterValues flattens a
 * slot's XML into id-to-value pairs for comparison.
 */
#include "HostedState.h"

#include <cstring>

namespace
{
constexpr juce::uint32 xmlChunkMagic = 0x21324356;  // "VC2!"
// A 4-byte magic and a 4-byte text length, both little-endian.
constexpr size_t xmlChunkHeaderSize = 8;
constexpr const char* clientRecordMarker = "JUCEPrivateData";

struct XmlChunk
{
    // Null on any framing or parse failure, in which case size stays 0.
    std::unique_ptr<juce::XmlElement> element;
    size_t size = 0;  // header, text and the closing zero byte
};

// Reads one binary XML chunk at the start of data, checking its framing by hand.
XmlChunk readXmlChunk (const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);

    // Needs more than the header, so there is room for at least the terminator.
    if (size <= xmlChunkHeaderSize || juce::ByteOrder::littleEndianInt (bytes) != xmlChunkMagic)
        return {};

    const auto textLength = static_cast<size_t> (juce::ByteOrder::littleEndianInt (bytes + 4));
    // Example: 100 text bytes give 8 + 100 + 1 = 109 bytes.
    const auto chunkSize = xmlChunkHeaderSize + textLength + 1;

    // The chunk must fit in the data, and its last byte must be the zero terminator.
    if (chunkSize > size || bytes[chunkSize - 1] != 0)
        return {};

    const auto text = juce::String::fromUTF8 (bytes + xmlChunkHeaderSize, static_cast<int> (textLength));
    return { juce::parseXML (text), chunkSize };
}

juce::int64 readLittleEndianInt64 (const char* bytes)
{
    return static_cast<juce::int64> (juce::ByteOrder::littleEndianInt64 (bytes));
}
} // namespace

std::optional<HostedState> decodeHostedState (const juce::MemoryBlock& saved)
{
    const auto outer = readXmlChunk (saved.getData(), saved.getSize());

    // The outer chunk must cover the whole blob exactly, with no trailing bytes.
    if (outer.element == nullptr || outer.size != saved.getSize() || ! outer.element->hasTagName ("VST3PluginState"))
        return std::nullopt;

    const auto* componentElement = outer.element->getChildByName ("IComponent");
    juce::MemoryBlock component;

    if (componentElement == nullptr || ! component.fromBase64Encoding (componentElement->getAllSubText()))
        return std::nullopt;

    auto inner = readXmlChunk (component.getData(), component.getSize());

    if (inner.element == nullptr)
        return std::nullopt;

    // Everything after the inner chunk is the client record, kept as raw bytes; it may be empty.
    const auto* recordStart = static_cast<const char*> (component.getData()) + inner.size;
    return HostedState { std::move (inner.element),
                         juce::MemoryBlock (recordStart, component.getSize() - inner.size) };
}

juce::MemoryBlock encodeHostedState (const juce::XmlElement& document, const juce::MemoryBlock& clientRecord)
{
    juce::MemoryBlock component;
    juce::AudioProcessor::copyXmlToBinary (document, component);
    // The record goes right after the document chunk, which is where decodeHostedState looks for
    // it.
    component.append (clientRecord.getData(), clientRecord.getSize());

    juce::XmlElement wrapper ("VST3PluginState");
    wrapper.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());

    juce::MemoryBlock saved;
    juce::AudioProcessor::copyXmlToBinary (wrapper, saved);
    return saved;
}

juce::ValueTree readClientRecord (const juce::MemoryBlock& clientRecord)
{
    const auto markerLength = std::strlen (clientRecordMarker);
    const auto size = clientRecord.getSize();
    const auto* bytes = static_cast<const char*> (clientRecord.getData());

    // Expected layout: a leading int64 of zero, the tree bytes, an int64 tree size, then the
    // marker at the very end.
    if (size < 2 * sizeof (juce::int64) + markerLength
        || readLittleEndianInt64 (bytes) != 0
        || std::memcmp (bytes + size - markerLength, clientRecordMarker, markerLength) != 0)
        return {};

    const auto treeSize = readLittleEndianInt64 (bytes + size - markerLength - sizeof (juce::int64));

    // Example: a 50-byte record leaves 50 - 16 - 15 = 19 tree bytes, and the stored size must say
    // 19.
    if (treeSize < 0 || static_cast<size_t> (treeSize) != size - 2 * sizeof (juce::int64) - markerLength)
        return {};

    // The tree data starts right after the leading int64.
    return juce::ValueTree::readFromData (bytes + sizeof (juce::int64), static_cast<size_t> (treeSize));
}

std::map<juce::String, double> slotParameterValues (const juce::String& slotDocument)
{
    std::map<juce::String, double> values;

    // Unparsable text gives an empty map; if an id repeats, its last value wins.
    if (const auto slot = juce::parseXML (slotDocument))
        for (const auto* child : slot->getChildWithTagNameIterator ("PARAM"))
            values[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value");

    return values;
}
