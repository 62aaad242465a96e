/*
 * Paints an OlvanMeter into a blank image and checks the pixels where the needle and the lit arc
 * must and must not show. drawMeter sets the meter's public fields directly, then calls paint
 * once. No tick runs, so the needle's position comes only from those fields. Expected points are
 * given at the 680 x 335 reference size and scaled to the size drawn. CountingContext still draws,
 * but also counts a handful of drawing calls, so a test can tell whether paint touched the
 * graphics at all.
 */
#include "ImageTestSupport.h"
#include "OlvanMeter.h"

#include <gtest/gtest.h>

namespace
{
// Reference-size position of the needle's pivot; the needle test measures every probe along the
// line from here to the expected tip.
const juce::Point<float> pivot { 340.0f, 264.0f };

// One meter reading: which scale the meter shows and the dB value it points at.
struct Reading
{
    int mode;
    float valueDb;
};

// smoothedValueDb is set to the reading as well, so the needle stands at the reading without any
// smoothing. Level and reduction default to 0 and power to on.
juce::Image drawMeter (int width, int height, Reading reading, float level = 0.0f, float reduction = 0.0f,
                       bool powerOn = true)
{
    OlvanMeter meter;
    meter.setBounds (0, 0, width, height);
    meter.meterMode = reading.mode;
    meter.valueDb = reading.valueDb;
    meter.smoothedValueDb = reading.valueDb;
    meter.levelAmount = level;
    meter.reductionAmount = reduction;
    meter.powerOn = powerOn;

    // The tests read alpha 0 in this image as "nothing drawn here".
    auto image = imageTest::blankImage (width, height);
    juce::Graphics g (image);
    meter.paint (g);
    return image;
}

// A software renderer that counts what is asked of it.
class CountingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    // Each override bumps calls before forwarding, so the picture is still drawn. Only these five
    // kinds of call are counted.
    void saveState() override { ++calls; LowLevelGraphicsSoftwareRenderer::saveState(); }
    void restoreState() override { ++calls; LowLevelGraphicsSoftwareRenderer::restoreState(); }
    void addTransform (const juce::AffineTransform& t) override { ++calls; LowLevelGraphicsSoftwareRenderer::addTransform (t); }
    void setFill (const juce::FillType& f) override { ++calls; LowLevelGraphicsSoftwareRenderer::setFill (f); }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { ++calls; LowLevelGraphicsSoftwareRenderer::fillPath (p, t); }

    int calls = 0;
};
} // namespace

// The needle runs from 52 units out from the pivot to its tip on the scale arc.
TEST (MeterDrawing, NeedleEndsOnTheScaleAtTheReading)
{
    // A reading and where its needle tip must land, in reference coordinates.
    struct Case
    {
        Reading reading;
        juce::Point<float> tip;
    };

    // The scale's left end, top and right end. Readings past either end are expected to stop
    // there: mode 0 at -3 and 0 dB both end on the left.
    const juce::Point<float> left { 94.0f, 174.0f }, top { 340.0f, 133.0f }, right { 586.0f, 174.0f };

    // The reference size and one about 1.5 times larger on each side.
    for (const auto& [width, height] : { std::pair { 680, 335 }, std::pair { 1020, 502 } })
    {
        // Maps reference points into the drawn size; at 1020 x 502 the pivot (340, 264) becomes
        // about (510, 395.6).
        const auto scale = juce::AffineTransform::scale (static_cast<float> (width) / 680.0f,
                                                          static_cast<float> (height) / 335.0f);

        for (const auto& c : { Case { { 0, -3.0f }, left },
                               Case { { 0, 0.0f }, left },
                               Case { { 0, 5.0f }, { 217.0f, 143.25f } },
                               Case { { 0, 10.0f }, top },
                               Case { { 0, 20.0f }, right },
                               Case { { 0, 35.0f }, right },
                               Case { { 1, -100.0f }, left },
                               Case { { 1, -40.0f }, left },
                               Case { { 1, -17.0f }, top },
                               Case { { 1, 6.0f }, right },
                               Case { { 1, 12.0f }, right },
                               Case { { 2, -45.0f }, left },
                               Case { { 2, -17.0f }, top },
                               Case { { 2, 6.0f }, right } })
        {
            SCOPED_TRACE ("mode " + juce::String (c.reading.mode) + " at " + juce::String (c.reading.valueDb)
                          + " dB, " + juce::String (width) + " x " + juce::String (height));
            const auto image = drawMeter (width, height, c.reading);
            // Unit vector from the pivot toward the tip; for the top tip it is (0, 131) / 131 =
            // (0, -1).
            const auto along = (c.tip - pivot) / c.tip.getDistanceFrom (pivot);
            const auto at = [&] (juce::Point<float> p) { return p.transformedBy (scale); };

            // Four probes: 40 in from the tip and 60 out from the pivot must be drawn; 8 past the
            // tip must be empty; 44 out from the pivot, short of the needle's 52-unit start, must
            // be nearly clear.
            EXPECT_GT (imageTest::maxAlphaAround (image, at (c.tip - along * 40.0f)), 150);
            EXPECT_EQ (imageTest::pixelAt (image, at (c.tip + along * 8.0f)).getAlpha(), 0);
            EXPECT_GT (imageTest::maxAlphaAround (image, at (pivot + along * 60.0f)), 150);
            EXPECT_LT (imageTest::pixelAt (image, at (pivot + along * 44.0f)).getAlpha(), 64);
        }
    }
}

// The lit arc follows the scale from its left end to the needle, and is not built at all while
// the needle sits within 0.4 % of the left end.
TEST (MeterDrawing, LitArcRunsFromTheLeftEndToTheNeedle)
{
    struct Case
    {
        Reading reading;
        juce::Point<float> point;
        bool lit;
    };

    // Just above the left end, inside the round cap of any arc, clear of the needle.
    const juce::Point<float> aboveLeftEnd { 92.5f, 170.5f };
    // Arc points a quarter and three quarters of the way along, mirror images about x = 340.
    const juce::Point<float> quarter { 217.0f, 143.25f }, threeQuarters { 463.0f, 143.25f };

    // n is the reading as a share of mode 0's 0 to 20 dB span. 0.0035 is under the 0.4 % cut-off,
    // so no arc; 0.01 is over it. Mode 1 at -100 dB stops at the left end.
    for (const auto& c : { Case { { 0, 0.0f }, aboveLeftEnd, false },
                           Case { { 0, 0.07f }, aboveLeftEnd, false }, // n = 0.0035
                           Case { { 1, -100.0f }, aboveLeftEnd, false },
                           Case { { 0, 0.2f }, aboveLeftEnd, true },   // n = 0.01
                           Case { { 0, 10.0f }, quarter, true },
                           Case { { 0, 10.0f }, threeQuarters, false },
                           Case { { 2, 6.0f }, threeQuarters, true } })
    {
        SCOPED_TRACE ("mode " + juce::String (c.reading.mode) + " at " + juce::String (c.reading.valueDb) + " dB");
        // Level and reduction are both 1 for every case, so only the reading varies.
        const auto alpha = imageTest::pixelAt (drawMeter (680, 335, c.reading, 1.0f, 1.0f), c.point).getAlpha();

        // Lit needs clearly visible alpha; unlit needs exactly none.
        if (c.lit)
            EXPECT_GT (alpha, 40);
        else
            EXPECT_EQ (alpha, 0);
    }
}

TEST (MeterDrawing, BypassedMeterDrawsNothing)
{
    // The two draws differ only in power, and with power off not one pixel is touched.
    EXPECT_FALSE (imageTest::isFullyTransparent (drawMeter (680, 335, { 0, 10.0f }, 1.0f, 1.0f)));
    EXPECT_TRUE (imageTest::isFullyTransparent (drawMeter (680, 335, { 0, 10.0f }, 1.0f, 1.0f, false)));
}

TEST (MeterDrawing, MeterOfNoSizeLeavesTheGraphicsAlone)
{
    // Three sizes with a zero side and one full size, all painted into the same full-size image.
    for (const auto& [width, height] : { std::pair { 0, 0 }, std::pair { 0, 335 }, std::pair { 680, 0 }, std::pair { 680, 335 } })
    {
        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height));
        OlvanMeter meter;
        meter.setBounds (0, 0, width, height);
        meter.smoothedValueDb = 10.0f;

        auto image = imageTest::blankImage (680, 335);
        CountingContext context (image);
        juce::Graphics g (context);
        meter.paint (g);

        // Calls must be zero exactly when a side is zero, and the full-size meter must make at
        // least one.
        EXPECT_EQ (context.calls == 0, width == 0 || height == 0);
    }
}
