#include "OlvanLookAndFeel.h"

OlvanLookAndFeel::OlvanLookAndFeel() = default;
OlvanLookAndFeel::~OlvanLookAndFeel() = default;

void OlvanLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}
void OlvanLookAndFeel::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
void OlvanLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

void OlvanLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
}

void OlvanLookAndFeel::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) {}
