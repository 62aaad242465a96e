#include "FaceplateCache.h"

#include <cmath>

namespace
{
// The software renderer copies an image unscaled when its transform is within this much of the
// identity, so a picture a few pixels narrower or wider than the window is not stretched at all.
constexpr float rendererCopyTolerance = 0.002f;

bool rendererWouldCopyUnscaled (float scaleX, float scaleY)
{
    const auto near = [] (float scale) { return std::abs (scale - 1.0f) < rendererCopyTolerance; };
    return near (scaleX) && near (scaleY) && ! (scaleX == 1.0f && scaleY == 1.0f);
}

juce::Image mirroredLeftToRight (const juce::Image& picture)
{
    juce::Image mirrored (picture.getFormat(), picture.getWidth(), picture.getHeight(), false);
    const juce::Image::BitmapData from (picture, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (mirrored, juce::Image::BitmapData::writeOnly);
    const auto lastColumn = picture.getWidth() - 1;

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x <= lastColumn; ++x)
            to.setPixelColour (lastColumn - x, y, from.getPixelColour (x, y));

    return mirrored;
}

// The shown rows stretched over the area, into an image with the display's pixels.
juce::Image stretchPicture (const juce::Image& picture, int firstRow, int rows, int width, int height, float pixelScale)
{
    juce::Image result (juce::Image::RGB, juce::roundToInt (static_cast<float> (width) * pixelScale),
                        juce::roundToInt (static_cast<float> (height) * pixelScale), true);
    juce::Graphics g (result);
    g.addTransform (juce::AffineTransform::scale (pixelScale));

    const auto columns = picture.getWidth();
    const auto scaleX = static_cast<float> (width) / static_cast<float> (columns);
    const auto scaleY = static_cast<float> (height) / static_cast<float> (rows);

    if (! rendererWouldCopyUnscaled (scaleX * pixelScale, scaleY * pixelScale))
    {
        g.drawImage (picture, 0, 0, width, height, 0, firstRow, columns, rows, false);
        return result;
    }

    // So close to 1:1 the renderer would copy the picture as it is, leaving a window wider than
    // the picture with black columns at its right edge and clipping a narrower one. Stretching a
    // mirror image back through a mirroring transform takes the renderer's resampling path with
    // the same sample positions and weights.
    const auto shownRows = mirroredLeftToRight (picture.getClippedImage ({ 0, firstRow, columns, rows }));
    g.drawImageTransformed (shownRows, juce::AffineTransform::scale (-scaleX, scaleY)
                                           .translated (static_cast<float> (width), 0.0f));
    return result;
}
} // namespace

void FaceplateCache::draw (juce::Graphics& g, const juce::Image& picture, int firstRow, int rows, int width, int height)
{
    if (! picture.isValid() || width <= 0 || height <= 0)
        return;

    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (picture.getPixelData() != source || width != stretchedWidth || height != stretchedHeight
        || pixelScale != stretchedPixelScale)
    {
        stretched = stretchPicture (picture, firstRow, rows, width, height, pixelScale);
        source = picture.getPixelData();
        stretchedWidth = width;
        stretchedHeight = height;
        stretchedPixelScale = pixelScale;
    }

    g.drawImageTransformed (stretched, juce::AffineTransform::scale (1.0f / pixelScale));
}
