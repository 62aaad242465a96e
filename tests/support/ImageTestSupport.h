#pragma once

#include "XWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// Software images to paint into and the few pixel queries the drawing and window tests need.
namespace imageTest
{
inline juce::Image blankImage (int width, int height, juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), background);
    return image;
}

inline bool sameImages (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// The smallest rectangle holding every pixel that differs between two images of one size.
inline juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> area;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                      : area.getUnion ({ x, y, 1, 1 });

    return area;
}

// The colour of the pixel that contains a point.
inline juce::Colour pixelAt (const juce::Image& image, juce::Point<float> point)
{
    return image.getPixelAt (static_cast<int> (std::floor (point.x)), static_cast<int> (std::floor (point.y)));
}

// The highest alpha among the pixel that contains a point and its eight neighbours.
inline int maxAlphaAround (const juce::Image& image, juce::Point<float> point)
{
    const auto cx = static_cast<int> (std::floor (point.x));
    const auto cy = static_cast<int> (std::floor (point.y));
    int highest = 0;

    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            highest = juce::jmax (highest, static_cast<int> (image.getPixelAt (x, y).getAlpha()));

    return highest;
}

inline bool isFullyTransparent (const juce::Image& image)
{
    return sameImages (image, blankImage (image.getWidth(), image.getHeight()));
}

// The largest difference between two colours in any of red, green and blue.
inline int largestChannelDifference (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

// The average colour of an area of the image, each channel rounded to the nearest level.
inline juce::Colour meanColour (const juce::Image& image, juce::Rectangle<int> area)
{
    double red = 0, green = 0, blue = 0;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto colour = pixels.getPixelColour (x, y);
            red += colour.getRed();
            green += colour.getGreen();
            blue += colour.getBlue();
        }

    const auto count = static_cast<double> (area.getWidth() * area.getHeight());
    return juce::Colour (static_cast<juce::uint8> (red / count + 0.5), static_cast<juce::uint8> (green / count + 0.5),
                         static_cast<juce::uint8> (blue / count + 0.5));
}
// The mean difference between two images of one size over every pixel's red, green and blue.
inline double meanChannelDifference (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
    double sum = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto one = first.getPixelColour (x, y);
            const auto other = second.getPixelColour (x, y);
            sum += std::abs (one.getRed() - other.getRed()) + std::abs (one.getGreen() - other.getGreen())
                 + std::abs (one.getBlue() - other.getBlue());
        }

    return sum / (3.0 * a.getWidth() * a.getHeight());
}

// What a window showed on screen, as an opaque image.
inline juce::Image imageOf (const xwindows::Capture& capture)
{
    juce::Image image (juce::Image::RGB, capture.width, capture.height, false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < capture.height; ++y)
        for (int x = 0; x < capture.width; ++x)
            pixels.setPixelColour (x, y, juce::Colour (0xff000000u | capture.rgb[static_cast<size_t> (y * capture.width + x)]));

    return image;
}
} // namespace imageTest
