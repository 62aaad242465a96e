#pragma once

#include "OlvanProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A processor inside a running JUCE runtime (the parameter state needs the message manager).
class ProcessorTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    OlvanProcessor processor;
};

// What the host hears from the processor while the recorder lives: value changes with their
// values, and the two ends of change gestures, by parameter index.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    explicit HostRecorder (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    ~HostRecorder() override { processor.removeListener (this); }

    int changes (int parameterIndex) const { return count (changed, parameterIndex); }
    int gestureBegins (int parameterIndex) const { return count (begun, parameterIndex); }
    int gestureEnds (int parameterIndex) const { return count (ended, parameterIndex); }
    int allChanges() const { return static_cast<int> (changed.size()); }
    int allGestureBegins() const { return static_cast<int> (begun.size()); }
    int allGestureEnds() const { return static_cast<int> (ended.size()); }

    // The values the host was told for one parameter, in order.
    std::vector<float> valuesOf (int parameterIndex) const
    {
        std::vector<float> values;

        for (size_t i = 0; i < changed.size(); ++i)
            if (changed[i] == parameterIndex)
                values.push_back (changedValues[i]);

        return values;
    }

    void forgetAll()
    {
        changed.clear();
        changedValues.clear();
        begun.clear();
        ended.clear();
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changed.push_back (index);
        changedValues.push_back (value);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begun.push_back (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ended.push_back (index); }

private:
    static int count (const std::vector<int>& events, int parameterIndex)
    {
        return static_cast<int> (std::count (events.begin(), events.end(), parameterIndex));
    }

    juce::AudioProcessor& processor;
    std::vector<int> changed, begun, ended;
    std::vector<float> changedValues;
};

inline constexpr std::uint32_t stateChunkMagic = 0x21324356;  // "VC2!"

inline float realValue (OlvanProcessor& processor, const juce::String& parameterId)
{
    auto* value = processor.parameterState.getRawParameterValue (parameterId);
    EXPECT_NE (value, nullptr) << parameterId;
    return value != nullptr ? value->load() : 0.0f;
}

// Sets a parameter the way the host and the preset loads do: real value in, host notified.
inline void setRealValue (OlvanProcessor& processor, const juce::String& parameterId, float value)
{
    auto* parameter = processor.parameterState.getParameter (parameterId);
    ASSERT_NE (parameter, nullptr) << parameterId;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline std::string treeText (const juce::ValueTree& tree)
{
    if (auto xml = tree.createXml())
        return xml->toString().toStdString();

    return "(no tree)";
}

// The live state as an A/B slot stores it: without the current preset and the favourites, which
// the saved chunk keeps on its root.
inline juce::ValueTree liveStateAsSlotStoresIt (OlvanProcessor& processor)
{
    auto tree = processor.parameterState.copyState();
    for (const auto* attribute : { "presetName", "presetIndex", "favourites" })
        tree.removeProperty (attribute, nullptr);
    return tree;
}

inline int undoableTransactions (OlvanProcessor& processor)
{
    return processor.undoManager.getUndoDescriptions().size();
}

// Turns a knob and lets the parameter state record it, so the undo history is not empty.
inline void makeUndoableChange (OlvanProcessor& processor, float characterPercent = 81.5f)
{
    processor.undoManager.beginNewTransaction();
    setRealValue (processor, "character", characterPercent);
    processor.parameterState.copyState();
    ASSERT_GT (undoableTransactions (processor), 0);
}

// Everything a user or host can observe of the processor, read without disturbing it
// (the live tree is read as it is, without flushing parameter values into it).
struct ObservableState
{
    std::vector<float> parameterValues;
    int currentProgram = 0;
    std::string currentPresetName;
    int activeSlot = 0;
    std::vector<std::string> favourites;
    std::array<std::string, 2> slotTrees;
    std::array<int, 2> slotPresetIndices {};
    std::array<std::string, 2> slotPresetNames;
    std::string liveTree;
    int undoTransactions = 0;
    int redoTransactions = 0;
};

inline ObservableState captureObservableState (OlvanProcessor& processor)
{
    ObservableState s;

    for (auto* parameter : processor.getParameters())
        s.parameterValues.push_back (parameter->getValue());

    s.currentProgram = processor.getCurrentProgram();
    s.currentPresetName = processor.getCurrentPresetName().toStdString();
    s.activeSlot = processor.activeABSlot.load();

    for (const auto& name : processor.favouriteNames)
        s.favourites.push_back (name.toStdString());

    for (size_t slot = 0; slot < 2; ++slot)
    {
        s.slotTrees[slot] = treeText (processor.abStates[slot]);
        s.slotPresetIndices[slot] = processor.abPresetIndices[slot];
        s.slotPresetNames[slot] = processor.abPresetNames[slot].toStdString();
    }

    s.liveTree = treeText (processor.parameterState.state);
    s.undoTransactions = undoableTransactions (processor);
    s.redoTransactions = processor.undoManager.getRedoDescriptions().size();
    return s;
}

inline void expectSameObservableState (const ObservableState& expected, const ObservableState& actual)
{
    EXPECT_EQ (expected.parameterValues, actual.parameterValues);
    EXPECT_EQ (expected.currentProgram, actual.currentProgram);
    EXPECT_EQ (expected.currentPresetName, actual.currentPresetName);
    EXPECT_EQ (expected.activeSlot, actual.activeSlot);
    EXPECT_EQ (expected.favourites, actual.favourites);
    EXPECT_EQ (expected.slotTrees[0], actual.slotTrees[0]);
    EXPECT_EQ (expected.slotTrees[1], actual.slotTrees[1]);
    EXPECT_EQ (expected.slotPresetIndices, actual.slotPresetIndices);
    EXPECT_EQ (expected.slotPresetNames, actual.slotPresetNames);
    EXPECT_EQ (expected.liveTree, actual.liveTree);
    EXPECT_EQ (expected.undoTransactions, actual.undoTransactions);
    EXPECT_EQ (expected.redoTransactions, actual.redoTransactions);
}

// A state chunk as the framework lays it out: magic, little-endian length, text, zero byte.
// The text is taken byte for byte, so it need not be UTF-8.
inline juce::MemoryBlock makeStateChunkOfBytes (const std::string& textBytes, std::int32_t lengthField,
                                                std::uint32_t magic = stateChunkMagic)
{
    juce::MemoryOutputStream out;
    out.writeInt (static_cast<int> (magic));
    out.writeInt (lengthField);
    out.write (textBytes.data(), textBytes.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock makeStateChunkOfBytes (const std::string& textBytes)
{
    return makeStateChunkOfBytes (textBytes, static_cast<std::int32_t> (textBytes.size()));
}

inline juce::MemoryBlock makeStateChunk (const juce::String& xmlText, std::int32_t lengthField,
                                         std::uint32_t magic = stateChunkMagic)
{
    return makeStateChunkOfBytes (xmlText.toStdString(), lengthField, magic);
}

inline juce::MemoryBlock makeStateChunk (const juce::String& xmlText)
{
    return makeStateChunk (xmlText, static_cast<std::int32_t> (xmlText.getNumBytesAsUTF8()));
}

inline juce::MemoryBlock makeStateChunk (const juce::XmlElement& root)
{
    return makeStateChunk (root.toString (juce::XmlElement::TextFormat().singleLine()));
}

inline void restoreState (OlvanProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
}

inline juce::MemoryBlock saveState (OlvanProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

inline std::unique_ptr<juce::XmlElement> savedDocument (OlvanProcessor& processor)
{
    const auto chunk = saveState (processor);
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
}
