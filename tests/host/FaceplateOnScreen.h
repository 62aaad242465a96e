#pragma once

#include "ImageTestSupport.h"
#include "NorvelBinaryData.h"

// Whether a host's window shows the plug-in's faceplate yet: the plug-in paints its window on its
// own time, after it has taken its size.
namespace faceplateOnScreen
{
// The faceplate's panel left of the preset bar, where no control lies: in window pixels at the
// reference size, and where the window shows it from the faceplate picture (rows from 50).
inline const juce::Rectangle<int> freePanel { 20, 20, 400, 90 };

inline juce::Colour panelColour()
{
    static const auto colour = []
    {
        const auto faceplate = juce::ImageFileFormat::loadFrom (
            BinaryData::norvel_faceplate_skin_premium_png, static_cast<size_t> (BinaryData::norvel_faceplate_skin_premium_pngSize));
        return imageTest::meanColour (faceplate, freePanel.translated (0, 50));
    }();
    return colour;
}

// The free panel's colour in a picture of the whole window, at whatever size it was shown.
inline juce::Colour freePanelColour (const juce::Image& window)
{
    const auto scale = static_cast<float> (window.getWidth()) / 1450.0f;
    return imageTest::meanColour (window, (freePanel.toFloat() * scale).toNearestInt());
}

inline bool panelShows (const juce::Image& window)
{
    return imageTest::largestChannelDifference (freePanelColour (window), panelColour()) <= 3;
}
} // namespace faceplateOnScreen
