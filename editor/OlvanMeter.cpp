#include "OlvanMeter.h"

OlvanMeter::OlvanMeter()
{
    setInterceptsMouseClicks (false, false);
}

OlvanMeter::~OlvanMeter() = default;

void OlvanMeter::paint (juce::Graphics&) {}
