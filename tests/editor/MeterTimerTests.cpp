#include "EditorTestSupport.h"
#include "ImageTestSupport.h"
#include "PictureFiles.h"

#include <cmath>

// The 30 Hz tick, driven directly: what it reads from the processor and what it hands to the
// needle meter, the knobs' look-and-feel and the preset box.
namespace
{
using MeterTimer = EditorTest;

float smoothed (float value, float target, float share)
{
    return value + (target - value) * share;
}

void setMeters (OlvanProcessor& processor, float reductionDb, float inputDb, float outputDb)
{
    processor.meterGainReductionDb = reductionDb;
    processor.meterInputDb = inputDb;
    processor.meterOutputDb = outputDb;
}
} // namespace

TEST_F (MeterTimer, NeedleFollowsTheMeterChosenByTheParameterWithSmoothing)
{
    auto& window = openEditor();
    setMeters (processor, 9.0f, -12.0f, -3.0f);

    const struct
    {
        float meterChoice;
        int mode;
        float target;
    } cases[] { { 0.0f, 0, 9.0f }, { 1.0f, 1, -12.0f }, { 2.0f, 2, -3.0f }, { 0.0f, 0, 9.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        setRealValue (processor, "meter", c.meterChoice);

        for (int tick = 0; tick < 3; ++tick)
        {
            const auto before = window.meter->smoothedValueDb;
            window.timerCallback();
            EXPECT_EQ (window.meter->meterMode, c.mode);
            EXPECT_EQ (window.meter->valueDb, c.target);
            EXPECT_FLOAT_EQ (window.meter->smoothedValueDb, smoothed (before, c.target, 0.15f));
        }
    }
}

TEST_F (MeterTimer, InputLevelDrivesTheGlowAndPulseReductionDrivesTheMeter)
{
    auto& window = openEditor();
    auto& light = *window.lookAndFeel;
    float level = 0.0f, reduction = 0.0f, phase = 0.0f;

    // Loud enough to saturate (0 dB x 2.2), then the processor's floor of silence.
    const struct
    {
        float inputDb, reductionDb, inputLevel, reductionShare;
        int ticks;
    } stretches[] { { 0.0f, 8.0f, 1.0f, 0.5f, 4 },
                    { -20.0f, 24.0f, std::pow (10.0f, -1.0f) * 2.2f, 1.0f, 3 },
                    { -100.0f, 0.0f, std::pow (10.0f, -5.0f) * 2.2f, 0.0f, 4 } };

    for (const auto& stretch : stretches)
    {
        setMeters (processor, stretch.reductionDb, stretch.inputDb, -100.0f);

        for (int tick = 0; tick < stretch.ticks; ++tick)
        {
            SCOPED_TRACE (testing::Message() << stretch.inputDb << " dB, tick " << tick);
            level = smoothed (level, stretch.inputLevel, stretch.inputLevel > level ? 0.28f : 0.065f);
            reduction = smoothed (reduction, stretch.reductionShare, 0.12f);
            phase = (level * 0.05f + 0.042f) + phase;

            window.timerCallback();
            EXPECT_FLOAT_EQ (window.smoothedLevel, level);
            EXPECT_FLOAT_EQ (window.smoothedReduction, reduction);
            EXPECT_FLOAT_EQ (window.animationPhase, phase);
            EXPECT_FLOAT_EQ (light.glowLevel, level);
            EXPECT_FLOAT_EQ (light.pulsePhase, phase);
            EXPECT_FLOAT_EQ (window.meter->levelAmount, level);
            EXPECT_FLOAT_EQ (window.meter->reductionAmount, reduction);
            EXPECT_TRUE (light.powerOn);
            EXPECT_TRUE (window.meter->powerOn);
        }
    }
}

// Bypass hides the knobs' light, the meter and the preset name; the smoothing runs on, so the
// needle comes back where it would have been.
TEST_F (MeterTimer, BypassHidesTheLightAndTheNameWhileTheSmoothingRunsOn)
{
    auto& window = openEditor();
    setMeters (processor, 6.0f, -6.0f, -6.0f);

    for (const auto bypassed : { false, true, false })
    {
        SCOPED_TRACE (bypassed);
        setRealValue (processor, "bypass", bypassed ? 1.0f : 0.0f);
        ASSERT_EQ (window.bypassButton.getToggleState(), bypassed);

        const auto levelBefore = window.smoothedLevel;
        const auto phaseBefore = window.animationPhase;
        const auto needleBefore = window.meter->smoothedValueDb;
        window.timerCallback();

        EXPECT_EQ (window.lookAndFeel->powerOn, ! bypassed);
        EXPECT_EQ (window.meter->powerOn, ! bypassed);
        EXPECT_EQ (window.lookAndFeel->glowLevel, bypassed ? 0.0f : window.smoothedLevel);
        EXPECT_EQ (window.presetBox.findColour (juce::ComboBox::textColourId),
                   bypassed ? juce::Colours::transparentBlack : juce::Colour (235, 226, 214));

        EXPECT_GT (window.smoothedLevel, levelBefore);
        EXPECT_GT (window.animationPhase, phaseBefore);
        EXPECT_GT (window.meter->smoothedValueDb, needleBefore);
        EXPECT_EQ (window.meter->levelAmount, window.smoothedLevel);
    }
}

// Opened while bypassed, the window's first frame, painted before any tick, already shows no
// knob light, needle or preset name: it is the frame that the first tick leaves.
TEST_F (MeterTimer, WindowOpenedBypassedShowsNoLightFromItsFirstFrame)
{
    setRealValue (processor, "bypass", 1.0f);
    setMeters (processor, 6.0f, -6.0f, -6.0f);
    auto& window = openEditor();

    EXPECT_FALSE (window.lookAndFeel->powerOn);
    EXPECT_FALSE (window.meter->powerOn);
    EXPECT_EQ (window.presetBox.findColour (juce::ComboBox::textColourId), juce::Colours::transparentBlack);

    const auto firstFrame = window.createComponentSnapshot (window.getLocalBounds());
    window.timerCallback();
    const auto afterOneTick = window.createComponentSnapshot (window.getLocalBounds());

    EXPECT_TRUE (pictureFiles::writePng (firstFrame, "screenshots", "opened-bypassed-first-frame-1450x955.png"));
    EXPECT_TRUE (imageTest::sameImages (firstFrame, afterOneTick))
        << "the frames differ in " << imageTest::differingArea (firstFrame, afterOneTick).toString();
}

// Hours of the loudest signal keep the phase exactly as it adds up; past the bound it drops
// whole periods of the pulse and the pulse carries on where it was.
TEST_F (MeterTimer, AnimationPhaseWrapsByWholePulsePeriodsOnlyPastItsBound)
{
    auto& window = openEditor();
    setMeters (processor, 0.0f, 0.0f, 0.0f);

    constexpr int threeHoursOfTicks = 3 * 60 * 60 * 30;
    float level = 0.0f, phase = 0.0f;

    for (int tick = 0; tick < threeHoursOfTicks; ++tick)
    {
        level = smoothed (level, 1.0f, 0.28f);
        phase = (level * 0.05f + 0.042f) + phase;
        window.timerCallback();
    }

    EXPECT_EQ (window.animationPhase, phase);
    EXPECT_LT (phase, OlvanEditor::animationPhaseBound);

    const auto period = 2.0 * juce::MathConstants<double>::pi / 2.7;
    window.animationPhase = OlvanEditor::animationPhaseBound - 0.01f;

    for (int tick = 0; tick < 3; ++tick)
    {
        const auto unwrapped = (window.smoothedLevel * 0.05f + 0.042f) + window.animationPhase;
        window.timerCallback();

        if (unwrapped <= OlvanEditor::animationPhaseBound)
        {
            EXPECT_EQ (window.animationPhase, unwrapped);
            continue;
        }

        EXPECT_GE (window.animationPhase, 0.0f);
        EXPECT_LT (window.animationPhase, period);
        EXPECT_EQ (window.lookAndFeel->pulsePhase, window.animationPhase);
        EXPECT_NEAR (std::sin (2.7 * static_cast<double> (window.animationPhase)),
                     std::sin (2.7 * static_cast<double> (unwrapped)), 1.0e-3);
    }

    // A wrapped phase grows as before.
    const auto wrapped = window.animationPhase;
    window.timerCallback();
    EXPECT_EQ (window.animationPhase, (window.smoothedLevel * 0.05f + 0.042f) + wrapped);
}
