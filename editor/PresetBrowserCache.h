#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// The library overlay's picture kept between repaints, so that a repaint copies it instead of
// drawing the full-size panel again. It is drawn anew whenever anything it depends on changes:
// the overlay's size, the highlighted preset, the display's pixel scale, or where the overlay's
// corner falls between the display's pixels.
class PresetBrowserCache
{
public:
    struct Key
    {
        int width = 0, height = 0;
        int highlightedProgram = 0;
        float pixelScale = 0.0f;
        juce::Point<float> subPixelOffset;  // the corner's distance from the display pixel above-left of it

        bool operator== (const Key& other) const noexcept;
        bool operator!= (const Key& other) const noexcept { return ! (*this == other); }
    };

    // Draws the kept picture with its top-left corner at (0, 0) of g, on the display's pixel grid.
    // When the key differs from the kept picture's, first draws it afresh through paintPicture,
    // which draws in the overlay's own coordinates onto transparency. opaqueArea, in the same
    // coordinates, is a part that paintPicture covers with opaque colour: it is kept without
    // transparency and copied, where the rest is blended over what lies beneath.
    void draw (juce::Graphics& g, const Key& key, const juce::RectangleList<float>& opaqueArea,
               const std::function<void (juce::Graphics&)>& paintPicture);

    // How many times the picture has been drawn afresh.
    int redrawCount() const noexcept { return redraws; }

    // One piece of the picture, placed in display pixels from the picture's top-left corner.
    struct Tile
    {
        juce::Image image;
        juce::Point<int> position;
    };

private:
    std::vector<Tile> tiles;
    Key pictureKey;
    int redraws = 0;
};
