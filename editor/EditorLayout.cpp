#include "OlvanEditor.h"

#include "EditorStyle.h"

// Every child has fixed bounds in the reference space. Each of x, y, width and height is scaled
// and rounded on its own, so neighbouring edges may overlap or part by a pixel; they are never
// snapped to each other.
void OlvanEditor::resized()
{
    const auto sx = static_cast<float> (getWidth()) / static_cast<float> (referenceSpace::width);
    const auto sy = static_cast<float> (getHeight()) / static_cast<float> (referenceSpace::height);

    const auto placeScaled = [sx, sy] (juce::Component& child, float x, float y, float w, float h)
    {
        child.setBounds (roundHalfToEven (sx * x), roundHalfToEven (sy * y),
                         roundHalfToEven (sx * w), roundHalfToEven (sy * h));
    };

    placeScaled (previousButton, 515, 35, 55, 62);
    placeScaled (presetBox, 568, 35, 316, 62);
    placeScaled (nextButton, 883, 35, 55, 62);
    placeScaled (presetBrowserButton, 568, 35, 316, 62);
    placeScaled (favouriteButton, 971, 35, 48, 56);
    placeScaled (stateAButton, 1036, 36, 47, 52);
    placeScaled (stateBButton, 1083, 36, 40, 52);
    placeScaled (undoButton, 1145, 35, 52, 54);
    placeScaled (redoButton, 1198, 35, 45, 54);
    placeScaled (smallerButton, 1243, 36, 32, 48);
    placeScaled (settingsButton, 1275, 36, 32, 48);
    placeScaled (largerButton, 1307, 36, 32, 48);
    placeScaled (reductionKnob, 96, 228, 228, 228);
    placeScaled (*meter, 383, 150, 680, 335);
    placeScaled (gainKnob, 1124, 228, 228, 228);
    placeScaled (compressButton, 550, 508, 196, 49);
    placeScaled (limitButton, 745, 508, 154, 49);
    placeScaled (meterReductionButton, 559, 581, 149, 50);
    placeScaled (meterInputButton, 708, 581, 125, 50);
    placeScaled (meterOutputButton, 833, 581, 135, 50);
    placeScaled (inputKnob, 51, 715, 118, 118);
    placeScaled (outputKnob, 226, 715, 118, 118);
    placeScaled (mixKnob, 394, 715, 118, 118);
    placeScaled (sidechainKnob, 568, 715, 118, 118);
    placeScaled (linkKnob, 736, 715, 118, 118);
    placeScaled (characterKnob, 903, 715, 118, 118);
    placeScaled (attackKnob, 1084, 715, 118, 118);
    placeScaled (releaseKnob, 1265, 715, 118, 118);

    // The first resizes come while the constructor sets the window's size, before the overlay exists.
    if (presetBrowser == nullptr)
        return;

    placeScaled (*presetBrowser, 45, 120, 1360, 790);

    if (presetBrowser->isVisible())
        presetBrowser->toFront (false);
}
