#include "EditorTestSupport.h"
#include "ImageTestSupport.h"

#include <cmath>

// The window keeps the faceplate stretched to its size and copies it on each repaint; the copy
// must show what stretching the picture straight into the window shows.
namespace
{
constexpr int firstShownRow = 50;
constexpr int shownRows = 955;

struct Size
{
    int width, height;
    float pixelScale;
};

juce::Image blackImage (Size size)
{
    juce::Image image (juce::Image::RGB, juce::roundToInt (static_cast<float> (size.width) * size.pixelScale),
                       juce::roundToInt (static_cast<float> (size.height) * size.pixelScale), true);
    image.clear (image.getBounds(), juce::Colours::black);
    return image;
}

juce::Image drawnByTheWindow (OlvanEditor& window, Size size)
{
    window.setSize (size.width, size.height);
    auto image = blackImage (size);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (size.pixelScale));
    window.paintFaceplate (g);
    return image;
}

juce::Image drawnDirectly (const juce::Image& faceplate, Size size)
{
    auto image = blackImage (size);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (size.pixelScale));
    g.drawImage (faceplate, 0, 0, size.width, size.height, 0, firstShownRow, faceplate.getWidth(), shownRows, false);
    return image;
}

// The shown rows stretched to the size by linear interpolation between the nearest columns and
// rows, sampled at pixel centres, with the edge pixels repeated outwards.
juce::Colour stretchedPixel (const juce::Image::BitmapData& shown, int x, int y, double scaleX, double scaleY)
{
    const auto u = juce::jlimit (0.0, shown.width - 1.0, (x + 0.5) / scaleX - 0.5);
    const auto v = juce::jlimit (0.0, shown.height - 1.0, (y + 0.5) / scaleY - 0.5);
    const auto x0 = static_cast<int> (u), y0 = static_cast<int> (v);
    const auto x1 = juce::jmin (x0 + 1, shown.width - 1), y1 = juce::jmin (y0 + 1, shown.height - 1);
    const auto fx = static_cast<float> (u - x0), fy = static_cast<float> (v - y0);

    const auto top = shown.getPixelColour (x0, y0).interpolatedWith (shown.getPixelColour (x1, y0), fx);
    const auto bottom = shown.getPixelColour (x0, y1).interpolatedWith (shown.getPixelColour (x1, y1), fx);
    return top.interpolatedWith (bottom, fy);
}

using imageTest::largestChannelDifference;
using StretchedFaceplate = EditorTest;
} // namespace

TEST_F (StretchedFaceplate, ShowsThePixelsOfTheDirectlyStretchedPicture)
{
    auto& window = openEditor();
    const auto faceplate = window.faceplate;
    ASSERT_TRUE (faceplate.isValid());

    // After 1200 x 790 only the height changes, then only the width.
    const Size sizes[] { { 760, 501, 1.0f },  { 1200, 790, 1.0f },  { 1200, 700, 1.0f }, { 1000, 700, 1.0f },
                         { 1740, 1146, 1.0f }, { 1445, 952, 1.0f }, { 1447, 953, 1.0f }, { 1451, 956, 1.0f },
                         { 1448, 955, 1.0f }, { 1000, 658, 1.5f },  { 1450, 955, 2.0f }, { 760, 501, 1.0f } };

    for (const auto& size : sizes)
    {
        SCOPED_TRACE (testing::Message() << size.width << " x " << size.height << " at pixel scale " << size.pixelScale);
        const auto cached = drawnByTheWindow (window, size);
        const auto direct = drawnDirectly (faceplate, size);
        EXPECT_TRUE (imageTest::sameImages (cached, direct))
            << "differs in " << imageTest::differingArea (cached, direct).toString();
    }

    // A new picture replaces the stretched one.
    window.faceplate = juce::Image (juce::Image::RGB, 100, 1086, true);
    window.faceplate.clear (window.faceplate.getBounds(), juce::Colours::darkslategrey);
    const auto replaced = drawnByTheWindow (window, { 760, 501, 1.0f });
    EXPECT_EQ (replaced.getPixelAt (380, 250), juce::Colours::darkslategrey);
    EXPECT_TRUE (imageTest::sameImages (replaced, drawnDirectly (window.faceplate, { 760, 501, 1.0f })));
}

// Within 0.2 % of 1:1 the software renderer copies a picture unscaled: drawn directly, the
// 1448-pixel faceplate would leave the right columns of a 1450-pixel window black and sit up to
// 2 px off the controls. The window stretches it there as at every other size: as close to a
// plain linear stretch as the renderer's own stretching is at ordinary sizes (the last two).
TEST_F (StretchedFaceplate, StretchesThePictureWhereTheRendererWouldCopyItUnscaled)
{
    auto& window = openEditor();
    const auto faceplate = window.faceplate;
    const auto shownPicture = faceplate.getClippedImage ({ 0, firstShownRow, faceplate.getWidth(), shownRows });
    const juce::Image::BitmapData shown (shownPicture, juce::Image::BitmapData::readOnly);

    for (const auto& size : { Size { 1450, 955, 1.0f }, Size { 1449, 954, 1.0f }, Size { 1448, 954, 1.0f },
                              Size { 1446, 955, 1.0f },
                              Size { 1445, 952, 1.0f }, Size { 1200, 790, 1.0f } })
    {
        SCOPED_TRACE (testing::Message() << size.width << " x " << size.height);
        const auto cached = drawnByTheWindow (window, size);
        const juce::Image::BitmapData pixels (cached, juce::Image::BitmapData::readOnly);
        const auto scaleX = static_cast<double> (size.width) / faceplate.getWidth();
        const auto scaleY = static_cast<double> (size.height) / shownRows;
        int largestDifference = 0;

        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                largestDifference = juce::jmax (largestDifference,
                                                largestChannelDifference (pixels.getPixelColour (x, y),
                                                                          stretchedPixel (shown, x, y, scaleX, scaleY)));

        EXPECT_LE (largestDifference, 3);
    }
}
