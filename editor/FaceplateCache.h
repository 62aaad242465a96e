#pragma once

#include <juce_graphics/juce_graphics.h>

// The faceplate picture stretched to the window once per window size, so that a repaint copies
// it pixel for pixel instead of stretching the whole picture again: the same pixels as drawing the
// picture straight into the window, at a fraction of the cost.
class FaceplateCache
{
public:
    // Draws the picture's rows firstRow to firstRow + rows - 1, over its full width, stretched to
    // (0, 0, width, height), as juce::Graphics::drawImage would; the stretch is redone only when
    // the picture, the size or the display's pixel scale changes.
    void draw (juce::Graphics& g, const juce::Image& picture, int firstRow, int rows, int width, int height);

private:
    juce::Image stretched;
    juce::ImagePixelData::Ptr source;
    int stretchedWidth = 0, stretchedHeight = 0;
    float stretchedPixelScale = 0.0f;
};
