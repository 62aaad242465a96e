#pragma once

#include "LevelerEngine.h"
#include "Preset.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

class OlvanProcessor final : public juce::AudioProcessor,
                             private juce::AudioProcessorParameter::Listener
{
public:
    OlvanProcessor();
    ~OlvanProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    LevelerParameters getParameterSnapshot() const;

    void loadFactoryPresets();
    bool loadPreset (int index);
    void previousPreset();
    void nextPreset();
    juce::String getCurrentPresetName() const;

    bool isCurrentPresetFavourite() const;
    void toggleCurrentFavourite();
    void selectABSlot (int slot);

    // The window size the editor last chose: three attributes on the live tree, so that it
    // travels in the saved state and comes back with a restore or an A/B switch. Reading and
    // writing take stateOperationLock, so that a save or restore on a host thread never copies
    // or replaces the tree halfway through. An attribute that is absent reads as a void var.
    struct WindowSizeAttributes
    {
        juce::var width, height, schema;
    };

    WindowSizeAttributes readWindowSizeAttributes() const;
    void writeWindowSizeAttributes (int width, int height, int schema);

    juce::UndoManager undoManager { 30000, 30 };
    juce::AudioProcessorValueTreeState parameterState;
    LevelerEngine engine;
    std::vector<Preset> presets;
    std::array<juce::ValueTree, 2> abStates;
    std::array<int, 2> abPresetIndices { 0, 0 };
    std::array<juce::String, 2> abPresetNames { "Worship Vocal", "Worship Vocal" };
    juce::StringArray favouriteNames;
    std::atomic<int> activeABSlot { 0 };

private:
    int currentPresetIndex = 0;
    juce::String currentPresetName { "Worship Vocal" };
    juce::CriticalSection presetLock;

public:
    std::atomic<float> meterGainReductionDb { 0.0f };
    std::atomic<float> meterInputDb { -100.0f };
    std::atomic<float> meterOutputDb { -100.0f };

private:
    juce::String joinedFavourites() const;
    juce::ValueTree captureLiveState();
    void addMissingParameterChildren (juce::ValueTree& tree) const;
    void replaceLiveState (juce::ValueTree newState);
    void makeParameterValuesExact();
    void refreshHostValuesAtNextBlock();
    void refreshHostValuesIfDue();
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    // Preset loads, A/B switches, favourite toggles, saves and restores each run whole under
    // this lock, so that a host thread and the message thread never interleave their work on
    // the slot trees and the live tree. Never taken on the audio thread; presetLock nests
    // inside it and is still never held while parameters are set or the tree is copied.
    juce::CriticalSection stateOperationLock;

    // Set when a preset load, restore or A/B switch has changed parameters; the next audio block
    // then tells the host every parameter's present value once more (see HostValueRefresh.cpp).
    std::atomic<bool> hostValueRefreshDue { false };

    // The thread that last changed each parameter, by parameter index, and whether a block has
    // been processed yet: the first block's refresh leaves out what the host's queue set in it.
    std::vector<std::atomic<juce::Thread::ThreadID>> lastChangeThreads;
    std::atomic<bool> blockProcessed { false };

    // What the engine's parameter block is filled from, each looked up by ID once: the parameter
    // state keeps its parameters and their real values for the processor's whole life, so each
    // block reads them straight from here. A handle is null where no parameter has the ID.
    struct EngineParameterHandles
    {
        explicit EngineParameterHandles (const juce::AudioProcessorValueTreeState& state);

        const std::atomic<float>* input;
        const std::atomic<float>* reduction;
        const std::atomic<float>* gain;
        const std::atomic<float>* output;
        const std::atomic<float>* mix;
        const std::atomic<float>* sidechain;
        const std::atomic<float>* link;
        const std::atomic<float>* character;
        const std::atomic<float>* attack;
        const std::atomic<float>* release;
        const std::atomic<float>* mode;
        const std::atomic<float>* bypass;
    };

    const EngineParameterHandles engineParameters { parameterState };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OlvanProcessor)
};

// The real value behind a parameter's handle, or 0 when there is no such parameter.
float rawParameterOrZero (const std::atomic<float>* value);
