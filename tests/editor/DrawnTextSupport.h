#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Reads the text a picture shows by comparing it, pixel by pixel, with the expected text drawn on
// its own in the expected font, place, alignment and colour. How much of the text's colour a pixel
// of the picture holds is measured against the background in the same column on the first row of
// the compared area, which must hold no text.
namespace drawnText
{
struct Expected
{
    juce::String text;
    juce::Font font;
    juce::Rectangle<float> area;  // the rectangle the text is laid out in
    juce::Justification justification;
    juce::Colour colour;
};

struct Reading
{
    int textPixels = 0;  // pixels of the compared area that the expected text covers more than half
    int mismatches = 0;  // pixels whose share of text colour differs from the expected text's by more than a quarter
};

// The share (0 for the background, 1 for the full text colour) of text colour in a pixel.
inline float textShare (juce::Colour pixel, juce::Colour background, juce::Colour textColour)
{
    const auto full = background.overlaidWith (textColour);
    const float towardsFull[] { static_cast<float> (full.getRed() - background.getRed()),
                                static_cast<float> (full.getGreen() - background.getGreen()),
                                static_cast<float> (full.getBlue() - background.getBlue()) };
    const float towardsPixel[] { static_cast<float> (pixel.getRed() - background.getRed()),
                                 static_cast<float> (pixel.getGreen() - background.getGreen()),
                                 static_cast<float> (pixel.getBlue() - background.getBlue()) };
    float along = 0.0f, length = 0.0f;

    for (int channel = 0; channel < 3; ++channel)
    {
        along += towardsPixel[channel] * towardsFull[channel];
        length += towardsFull[channel] * towardsFull[channel];
    }

    return length > 0.0f ? along / length : 0.0f;
}

inline Reading read (const juce::Image& picture, const Expected& expected, juce::Rectangle<int> compared)
{
    juce::Image alone (juce::Image::ARGB, compared.getWidth(), compared.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (alone);
        g.setOrigin (-compared.getPosition());
        g.setColour (juce::Colours::white);
        g.setFont (expected.font);
        g.drawText (expected.text, expected.area, expected.justification, true);
    }

    Reading reading;

    for (int y = 0; y < compared.getHeight(); ++y)
    {
        for (int x = 0; x < compared.getWidth(); ++x)
        {
            const auto background = picture.getPixelAt (compared.getX() + x, compared.getY());
            const auto shown = textShare (picture.getPixelAt (compared.getX() + x, compared.getY() + y), background,
                                          expected.colour);
            const auto wanted = alone.getPixelAt (x, y).getFloatAlpha();

            if (wanted > 0.5f)
                ++reading.textPixels;

            if (std::abs (shown - wanted) > 0.25f)
                ++reading.mismatches;
        }
    }

    return reading;
}
} // namespace drawnText
