#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's look-and-feel: buttons and combo boxes draw nothing of their own (the faceplate
// and its painting supply every visual), and the rotary knobs draw as light over the faceplate.
class OlvanLookAndFeel : public juce::LookAndFeel_V4
{
public:
    OlvanLookAndFeel();
    ~OlvanLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Written by the editor's meter timer on every tick.
    bool powerOn = true;
    float glowLevel = 0.0f;
    float pulsePhase = 0.0f;
};
