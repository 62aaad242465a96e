#include "PresetBrowserCache.h"

#include <cmath>
#include <tuple>

namespace
{
// The picture covers the display pixels that the overlay touches, starting at the one that holds
// its top-left corner.
juce::Image drawPicture (const PresetBrowserCache::Key& key, const std::function<void (juce::Graphics&)>& paintPicture)
{
    const auto offset = key.subPixelOffset;
    const auto pixelWidth = static_cast<int> (std::ceil (static_cast<float> (key.width) * key.pixelScale + offset.x));
    const auto pixelHeight = static_cast<int> (std::ceil (static_cast<float> (key.height) * key.pixelScale + offset.y));

    juce::Image picture (juce::Image::ARGB, juce::jmax (pixelWidth, 1), juce::jmax (pixelHeight, 1), true);
    juce::Graphics g (picture);
    g.addTransform (juce::AffineTransform::scale (key.pixelScale).translated (offset));
    paintPicture (g);
    return picture;
}

// The opaque parts as pictures without transparency, the rest as pictures with it.
std::vector<PresetBrowserCache::Tile> cutIntoTiles (const juce::Image& picture, const juce::RectangleList<int>& opaque)
{
    juce::RectangleList<int> translucent (picture.getBounds());
    translucent.subtract (opaque);

    std::vector<PresetBrowserCache::Tile> tiles;

    for (const auto& area : opaque)
        tiles.push_back ({ picture.getClippedImage (area).convertedToFormat (juce::Image::RGB), area.getPosition() });

    for (const auto& area : translucent)
        tiles.push_back ({ picture.getClippedImage (area).createCopy(), area.getPosition() });

    return tiles;
}
} // namespace

bool PresetBrowserCache::Key::operator== (const Key& other) const noexcept
{
    return std::tie (width, height, highlightedProgram, pixelScale, subPixelOffset)
        == std::tie (other.width, other.height, other.highlightedProgram, other.pixelScale, other.subPixelOffset);
}

void PresetBrowserCache::draw (juce::Graphics& g, const Key& key, const juce::RectangleList<float>& opaqueArea,
                               const std::function<void (juce::Graphics&)>& paintPicture)
{
    if (key.width <= 0 || key.height <= 0 || key.pixelScale <= 0.0f)
        return;

    if (tiles.empty() || key != pictureKey)
    {
        const auto picture = drawPicture (key, paintPicture);
        juce::RectangleList<int> opaque;

        for (const auto& area : opaqueArea)
            opaque.add ((area * key.pixelScale + key.subPixelOffset).getLargestIntegerWithin()
                            .getIntersection (picture.getBounds()));

        tiles = cutIntoTiles (picture, opaque);
        pictureKey = key;
        ++redraws;
    }

    // Back through the offset and the scale, the tiles' pixels land on whole display pixels; the
    // lowest resampling quality lets the renderer copy them even where rounding leaves a position a
    // hair off a whole pixel.
    const juce::Graphics::ScopedSaveState savedState (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    for (const auto& tile : tiles)
        g.drawImageTransformed (tile.image, juce::AffineTransform::translation (tile.position.toFloat() - key.subPixelOffset)
                                                .scaled (1.0f / key.pixelScale));
}
