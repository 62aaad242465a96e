#include "OlvanEditor.h"

#include "EditorStyle.h"

namespace
{
// The faceplate picture has 50 rows above and 81 below what the window shows.
constexpr int firstShownRow = 50;
} // namespace

void OlvanEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    if (faceplate.isValid())
        g.drawImage (faceplate, 0, 0, getWidth(), getHeight(),
                     0, firstShownRow, faceplate.getWidth(), referenceSpace::height, false);
}

// The meter timer's tick.
void OlvanEditor::timerCallback() {}
