#pragma once

#include "NorvelPresetBrowser.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Releases the mouse at a point of the overlay, having pressed it at another (or the same) one.
inline void releaseMouseAt (NorvelPresetBrowser& browser, juce::Point<float> position,
                            std::optional<juce::Point<float>> pressedAt = {})
{
    const auto down = pressedAt.value_or (position);
    const auto now = juce::Time::getCurrentTime();
    browser.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f,
                                       0.0f, 0.0f, 0.0f, &browser, &browser, now, down, now, 1, down != position));
}

// An overlay at its reference size over a processor with the factory list; every pick is recorded.
class PresetBrowserTest : public ::testing::Test
{
protected:
    PresetBrowserTest()
    {
        browser.setSize (1360, 790);
        browser.setVisible (true);
    }

    void releaseAt (juce::Point<float> position, std::optional<juce::Point<float>> pressedAt = {})
    {
        releaseMouseAt (browser, position, pressedAt);
    }

    juce::Rectangle<float> rowBounds (int tab, int entry) const
    {
        return NorvelPresetBrowser::layoutFor (browser.getWidth(), browser.getHeight()).row (tab, entry);
    }

    OlvanProcessor processor;
    std::vector<int> picks;
    NorvelPresetBrowser browser { processor, [this] (int index) { picks.push_back (index); } };
};
