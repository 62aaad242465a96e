/*
 * Implements the plug-in's processor, which builds the stereo buses and parameter tree, loads the
 * factory presets and starts both A/B slots on preset 0. On each block it hands a fresh parameter
 * snapshot to the leveler engine, runs the engine over the two channels in place and publishes the
 * engine's meter readings for the editor. The processor listens to its own parameters so that
 * every change records the thread it came from, which the host-value refresh at the start of each
 * block reads.
 */
#include "OlvanProcessor.h"

#include "OlvanEditor.h"

OlvanProcessor::OlvanProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterState (*this, &undoManager, "NORVEL_STATE", createParameterLayout()),
      lastChangeThreads (static_cast<size_t> (getParameters().size()))
{
    for (auto* parameter : getParameters())
        parameter->addListener (this);

    loadFactoryPresets();

    // Preset 0, if there is one, is applied before both A/B slots are captured, so A and B start
    // out equal to it.
    if (! presets.empty())
        loadPreset (0);

    abStates[0] = parameterState.copyState();
    abStates[1] = parameterState.copyState();

    // The copies above have brought the start-up preset into the tree, so it is recorded by now;
    // it is where the instance starts, not a change to undo.
    undoManager.clearUndoHistory();

    const juce::ScopedLock lock (presetLock);
    abPresetIndices = { currentPresetIndex, currentPresetIndex };
    abPresetNames = { currentPresetName, currentPresetName };
}

OlvanProcessor::~OlvanProcessor()
{
    for (auto* parameter : getParameters())
        parameter->removeListener (this);
}

const juce::String OlvanProcessor::getName() const { return "NORVEL"; }

void OlvanProcessor::prepareToPlay (double sampleRate, int)
{
    engine.prepare (sampleRate);
    // Hands over the current values right after prepare, so the engine starts from the parameters
    // as they stand.
    engine.setParameters (getParameterSnapshot());
}

void OlvanProcessor::releaseResources() {}

void OlvanProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    // Runs before the channel check, so a block with fewer than two channels still delivers a
    // pending refresh. Such a block is otherwise left untouched.
    refreshHostValuesIfDue();

    if (buffer.getNumChannels() < 2)
        return;

    // A fresh snapshot is read from the parameters' atomics on every block, so host automation
    // takes effect at block granularity.
    engine.setParameters (getParameterSnapshot());
    engine.process (buffer.getWritePointer (0), buffer.getWritePointer (1), static_cast<size_t> (buffer.getNumSamples()));

    // Release stores: the window only reads the latest values, and a plain store spares the audio
    // thread the locked exchange a sequentially consistent store costs.
    meterGainReductionDb.store (engine.grMeterDb, std::memory_order_release);
    meterInputDb.store (engine.inMeterDb, std::memory_order_release);
    meterOutputDb.store (engine.outMeterDb, std::memory_order_release);
}

// The framework's pass-through; the host still hears about values changed while bypassed.
void OlvanProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    refreshHostValuesIfDue();
    juce::AudioProcessor::processBlockBypassed (buffer, midi);
}

double OlvanProcessor::getTailLengthSeconds() const { return 0.0; }
bool OlvanProcessor::acceptsMidi() const { return false; }
bool OlvanProcessor::producesMidi() const { return false; }

void OlvanProcessor::reset()
{
    engine.reset();
}

juce::AudioProcessorEditor* OlvanProcessor::createEditor()
{
    return new OlvanEditor (*this);
}

bool OlvanProcessor::hasEditor() const { return true; }

bool OlvanProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Only stereo in with stereo out is accepted. Mono or any other layout is refused.
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

// A handle is null when its ID is not in the layout, and rawParameterOrZero then reads 0 for it.
OlvanProcessor::EngineParameterHandles::EngineParameterHandles (const juce::AudioProcessorValueTreeState& state)
    : input (state.getRawParameterValue ("input")),
      reduction (state.getRawParameterValue ("reduction")),
      gain (state.getRawParameterValue ("gain")),
      output (state.getRawParameterValue ("output")),
      mix (state.getRawParameterValue ("mix")),
      sidechain (state.getRawParameterValue ("sidechain")),
      link (state.getRawParameterValue ("link")),
      character (state.getRawParameterValue ("character")),
      attack (state.getRawParameterValue ("attack")),
      release (state.getRawParameterValue ("release")),
      mode (state.getRawParameterValue ("mode")),
      bypass (state.getRawParameterValue ("bypass"))
{
}

LevelerParameters OlvanProcessor::getParameterSnapshot() const
{
    const auto& p = engineParameters;
    LevelerParameters snapshot;
    snapshot.inputDb = rawParameterOrZero (p.input);
    snapshot.reduction = rawParameterOrZero (p.reduction);
    snapshot.gainDb = rawParameterOrZero (p.gain);
    snapshot.outputDb = rawParameterOrZero (p.output);
    snapshot.mix = rawParameterOrZero (p.mix);
    snapshot.sidechainHz = rawParameterOrZero (p.sidechain);
    snapshot.link = rawParameterOrZero (p.link);
    snapshot.character = rawParameterOrZero (p.character);
    snapshot.attack = rawParameterOrZero (p.attack);
    snapshot.release = rawParameterOrZero (p.release);
    // Switches are read from raw values against 0.5, so a raw 1 gives true and a raw 0 gives
    // false.
    snapshot.limitMode = rawParameterOrZero (p.mode) > 0.5f;
    snapshot.bypass = rawParameterOrZero (p.bypass) > 0.5f;
    return snapshot;
}

float rawParameterOrZero (const std::atomic<float>* value)
{
    // Returns 0 for a missing parameter instead of dereferencing a null handle.
    return value != nullptr ? value->load() : 0.0f;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The factory the plug-in wrapper calls to create each instance.
    return new OlvanProcessor();
}
