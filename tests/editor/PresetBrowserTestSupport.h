#pragma once

#include "EditorTestSupport.h"
#include "NorvelPresetBrowser.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Releases the mouse at a point of the overlay, having pressed it at another (or the same) one.
inline void releaseMouseAt (NorvelPresetBrowser& browser, juce::Point<float> position,
                            std::optional<juce::Point<float>> pressedAt = {})
{
    browser.mouseUp (leftMouseEvent (browser, position, pressedAt.value_or (position)));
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
