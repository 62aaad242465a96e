#include "NorvelPresetBrowser.h"

NorvelPresetBrowser::NorvelPresetBrowser (OlvanProcessor& processor, std::function<void (int)> onPresetChosenToUse)
    : processorRef (processor), onPresetChosen (std::move (onPresetChosenToUse))
{
    setOpaque (false);
}

NorvelPresetBrowser::~NorvelPresetBrowser() = default;

void NorvelPresetBrowser::mouseUp (const juce::MouseEvent&) {}
void NorvelPresetBrowser::paint (juce::Graphics&) {}

int NorvelPresetBrowser::classifyPresetCategory (const Preset&)
{
    return 2;
}
