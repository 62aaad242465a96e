#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The needle meter, drawn in its own 680 x 335 space scaled to its bounds. It holds no logic of
// its own: the editor's timer writes its fields on every tick.
class OlvanMeter : public juce::Component
{
public:
    OlvanMeter();
    ~OlvanMeter() override;

    void paint (juce::Graphics&) override;

    float valueDb = 0.0f;
    float smoothedValueDb = 0.0f;
    float levelAmount = 0.0f;
    float reductionAmount = 0.0f;
    int meterMode = 0;
    bool powerOn = true;
};
