/*
 * Builds the window's Arial font at a given height and weight.
 */
#include "EditorStyle.h"

juce::Font makeArialFont (float height, bool bold)
{
    return juce::Font (juce::FontOptions ("Arial", height, bold ? juce::Font::bold : juce::Font::plain));
}
