#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <optional>

// The state a host saves through JUCE's VST3 hosting, taken apart. The saved block is JUCE's
// binary XML chunk (magic "VC2!", 32-bit little-endian text length, the one-line XML text, a
// zero byte) around a "VST3PluginState" element whose "IComponent" child holds the component's
// state in base 64. The component's state is the plug-in's own chunk, framed the same way, and
// after it the VST3 client's private record: 8 zero bytes, a binary value tree
// "JUCEPrivateData", its size as a 64-bit number and the text "JUCEPrivateData".
struct HostedState
{
    std::unique_ptr<juce::XmlElement> document;  // the plug-in's own XML document
    juce::MemoryBlock clientRecord;              // everything the client appended after it
};

// Nothing when any layer is not framed exactly as described above.
std::optional<HostedState> decodeHostedState (const juce::MemoryBlock& saved);

// The block a host would hand back to restore a project holding this document and record.
juce::MemoryBlock encodeHostedState (const juce::XmlElement& document, const juce::MemoryBlock& clientRecord);

// The client's "JUCEPrivateData" tree; invalid when the record is not framed as described.
juce::ValueTree readClientRecord (const juce::MemoryBlock& clientRecord);

// The "value" of each "PARAM" child by its "id", from a comparison slot's XML text.
std::map<juce::String, double> slotParameterValues (const juce::String& slotDocument);
