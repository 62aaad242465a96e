/*
 * Draws seven knobs through one OlvanLookAndFeel onto a 4-by-2 sheet and three OlvanMeters onto a
 * stacked sheet, then writes each sheet as a PNG. The only checks are that both writes succeed.
 * One look and feel serves every knob, so its glow and pulse state is set again just before each
 * draw.
 */
#include "OlvanLookAndFeel.h"
#include "OlvanMeter.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

// Pictures of the knobs and the meter over a dark plate, written into the build folder for a
// person to look at; they assert nothing about the art.
namespace
{
const juce::Colour plate { 38, 36, 34 };

struct KnobPicture
{
    const char* id;
    int size;
    // Position is the knob's normalised travel, 0 to 1. Glow and pulsePhase are copied into the
    // shared look and feel before the draw.
    float position, glow, pulsePhase;
};
} // namespace

TEST (LightRenders, WritesKnobAndMeterPictures)
{
    const KnobPicture knobs[] = { { "peak-reduction-knob", 228, 0.0f, 0.0f, 0.0f },
                                  { "peak-reduction-knob", 228, 0.37f, 0.4f, 0.0f },
                                  { "gain-knob", 228, 0.7f, 1.0f, 0.58f },
                                  { "gain-knob", 228, 1.0f, 0.15f, 0.58f },
                                  { "input-knob", 118, 0.5f, 0.0f, 0.0f },
                                  { "mix-knob", 118, 1.0f, 0.6f, 0.58f },
                                  { "attack-knob", 118, 0.2f, 1.0f, 0.58f } };

    // A 240 px cell holds the largest knob, 228 px, with 6 px to spare on each side. Seven knobs
    // fill eight cells, so the last cell stays plain plate.
    constexpr int cell = 240;
    juce::Image knobSheet (juce::Image::RGB, cell * 4, cell * 2, true, juce::SoftwareImageType());
    {
        juce::Graphics g (knobSheet);
        g.fillAll (plate);
        OlvanLookAndFeel lookAndFeel;
        int index = 0;

        for (const auto& knob : knobs)
        {
            juce::Slider slider;
            slider.setComponentID (knob.id);
            lookAndFeel.glowLevel = knob.glow;
            lookAndFeel.pulsePhase = knob.pulsePhase;
            // Each knob is centred in its cell. For example, index 5 (118 px) is in column 1, row
            // 1, so it lands at x = y = 240 + 61 = 301.
            const auto x = (index % 4) * cell + (cell - knob.size) / 2;
            const auto y = (index / 4) * cell + (cell - knob.size) / 2;
            lookAndFeel.drawRotarySlider (g, x, y, knob.size, knob.size, knob.position,
                                          juce::MathConstants<float>::pi * 1.2f, juce::MathConstants<float>::pi * 2.8f,
                                          slider);
            ++index;
        }
    }
    EXPECT_TRUE (pictureFiles::writePng (knobSheet, "lnf-renders", "knobs.png"));

    struct MeterPicture
    {
        int mode;
        float valueDb, level, reduction;
    };

    const MeterPicture meters[] = { { 0, 6.0f, 0.5f, 0.4f }, { 1, -17.0f, 0.9f, 0.0f }, { 2, 3.0f, 0.0f, 1.0f } };
    juce::Image meterSheet (juce::Image::RGB, 680, 335 * 3, true, juce::SoftwareImageType());
    {
        juce::Graphics g (meterSheet);
        g.fillAll (plate);
        int index = 0;

        for (const auto& picture : meters)
        {
            OlvanMeter meter;
            meter.setBounds (0, 0, 680, 335);
            meter.meterMode = picture.mode;
            meter.smoothedValueDb = picture.valueDb;
            meter.levelAmount = picture.level;
            meter.reductionAmount = picture.reduction;

            // The saved state undoes each setOrigin, so offsets never add up. Meter 2 is painted
            // at y = 670.
            const juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (0, 335 * index++);
            meter.paint (g);
        }
    }
    EXPECT_TRUE (pictureFiles::writePng (meterSheet, "lnf-renders", "meters.png"));
}
