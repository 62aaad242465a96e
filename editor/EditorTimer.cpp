#include "OlvanEditor.h"

#include "EditorStyle.h"

#include <cmath>

namespace
{
// The knobs pulse with sin (2.7 x phase): one period of the pulse in phase units.
constexpr double pulsePeriod = juce::MathConstants<double>::twoPi / 2.7;

float clampToUnit (float value)
{
    return juce::jlimit (0.0f, 1.0f, value);
}

// One step of a smoother that moves a value by a share of the distance to its target.
float approach (float value, float target, float share)
{
    return value + (target - value) * share;
}
} // namespace

// The phase only grows. Single-precision steps would lose their precision after a day or so and
// the pulse would slow and freeze, so past the bound it drops whole periods: the pulse goes on
// unbroken, and below the bound (several hours of the loudest signal) nothing changes.
float OlvanEditor::wrapAnimationPhase (float phase)
{
    if (phase <= animationPhaseBound)
        return phase;

    const auto periods = std::floor (static_cast<double> (phase) / pulsePeriod);
    return static_cast<float> (static_cast<double> (phase) - periods * pulsePeriod);
}

// Hides the knobs' light, the needle and the preset name while bypassed, shows them otherwise.
void OlvanEditor::showPowerState (bool bypassed)
{
    lookAndFeel->powerOn = ! bypassed;
    presetBox.setColour (juce::ComboBox::textColourId, bypassed ? juce::Colours::transparentBlack : palette::cream);
    meter->powerOn = ! bypassed;
}

// A program the host picked or a state it restored changes the current preset and the active
// slot without the window's knowing: the box and the toggles follow quietly, so nothing is
// loaded, the host hears nothing and no undo step is made. The box is touched only when it
// shows another item; a toggle already in the right state does not change.
void OlvanEditor::followPresetAndSlot()
{
    if (const auto id = presetBoxIdOfCurrentProgram(); presetBox.getSelectedId() != id)
        presetBox.setSelectedId (id, juce::dontSendNotification);

    showActiveSlot (processorRef.activeABSlot.load());
}

// The meter timer's tick: reads the processor's meters, smooths them, feeds the needle meter and
// the knobs' light, hides the light, the meter and the preset name while bypassed, and keeps the
// preset box and the A and B toggles in line with the processor.
void OlvanEditor::timerCallback()
{
    const auto bypassed = bypassButton.getToggleState();
    showPowerState (bypassed);
    followPresetAndSlot();

    auto mode = 0;

    if (auto* meterParameter = processorRef.parameterState.getParameter ("meter"))
        mode = juce::jlimit (0, 2, juce::roundToInt (meterParameter->getValue() * 2.0f));

    const auto inputLevel = clampToUnit (std::pow (10.0f, processorRef.meterInputDb.load() / 20.0f) * 2.2f);
    smoothedLevel = approach (smoothedLevel, inputLevel, inputLevel > smoothedLevel ? 0.28f : 0.065f);

    const auto reduction = clampToUnit (processorRef.meterGainReductionDb.load() * 0.0625f);
    smoothedReduction = approach (smoothedReduction, reduction, 0.12f);

    animationPhase = wrapAnimationPhase ((smoothedLevel * 0.05f + 0.042f) + animationPhase);

    lookAndFeel->glowLevel = bypassed ? 0.0f : clampToUnit (smoothedLevel);
    lookAndFeel->pulsePhase = animationPhase;

    const auto target = mode == 0   ? processorRef.meterGainReductionDb.load()
                      : mode == 1 ? processorRef.meterInputDb.load()
                                  : processorRef.meterOutputDb.load();

    meter->valueDb = target;
    meter->meterMode = mode;
    meter->levelAmount = clampToUnit (smoothedLevel);
    meter->reductionAmount = clampToUnit (smoothedReduction);
    meter->smoothedValueDb = approach (meter->smoothedValueDb, meter->valueDb, 0.15f);

    meter->repaint();
    repaint();
}
