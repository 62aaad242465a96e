#pragma once

#include "OlvanEditor.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

// A processor, and its window once a test opens it (tests set the processor up first).
class EditorTest : public ::testing::Test
{
protected:
    OlvanEditor& openEditor()
    {
        editor = std::make_unique<OlvanEditor> (processor);
        return *editor;
    }

    int parameterIndex (const juce::String& parameterId)
    {
        auto* parameter = processor.parameterState.getParameter (parameterId);
        EXPECT_NE (parameter, nullptr) << parameterId;
        return parameter != nullptr ? parameter->getParameterIndex() : -1;
    }

    // The parameter state writes changed values into its tree, where the undo manager records
    // them, on its own timer; tests write them at once.
    void recordPendingChanges() { processor.parameterState.copyState(); }

    OlvanProcessor processor;
    std::unique_ptr<OlvanEditor> editor;
};

// The ten knobs in member order: the parameter each moves, the drag that takes it across its whole
// travel, and the value a double-click returns it to, in the parameter's own units.
struct KnobControl
{
    juce::Slider OlvanEditor::*knob;
    const char* parameterId;
    float fullScaleDragPixels;
    float doubleClickValue;
};

inline const KnobControl knobControls[] {
    { &OlvanEditor::reductionKnob, "reduction", 220.0f, 37.0f }, { &OlvanEditor::gainKnob, "gain", 220.0f, 8.0f },
    { &OlvanEditor::inputKnob, "input", 180.0f, 0.0f },          { &OlvanEditor::outputKnob, "output", 180.0f, 0.0f },
    { &OlvanEditor::mixKnob, "mix", 180.0f, 100.0f },            { &OlvanEditor::sidechainKnob, "sidechain", 180.0f, 80.0f },
    { &OlvanEditor::linkKnob, "link", 180.0f, 100.0f },          { &OlvanEditor::characterKnob, "character", 180.0f, 42.0f },
    { &OlvanEditor::attackKnob, "attack", 180.0f, 50.0f },       { &OlvanEditor::releaseKnob, "release", 180.0f, 60.0f },
};

// A faceplate picture of one flat colour, so that whatever differs from it in a picture of the
// window was painted over it.
inline const juce::Colour flatPlateColour { 64, 60, 56 };

inline juce::Image flatFaceplate()
{
    juce::Image image (juce::Image::RGB, 100, 1086, false);
    image.clear (image.getBounds(), flatPlateColour);
    return image;
}

// Restores a bare state that names only a preset and the given program index, which may lie
// outside the preset list.
inline void restoreStateWithProgram (OlvanProcessor& processor, int program)
{
    juce::XmlElement root ("NORVEL_STATE");
    root.setAttribute ("presetName", "Restored");
    root.setAttribute ("presetIndex", program);
    restoreState (processor, makeStateChunk (root));
}

// A mouse event on a component, at a position in its own coordinates.
inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition,
                                    juce::ModifierKeys modifiers, juce::Time time = juce::Time::getCurrentTime())
{
    return { juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &target, &target, time, downPosition, time, 1,
             position != downPosition };
}

inline juce::MouseEvent leftMouseEvent (juce::Component& target, juce::Point<float> position,
                                        juce::Point<float> downPosition)
{
    return mouseEvent (target, position, downPosition, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
}

// Presses a knob in its middle and drags it by an offset; the button stays down.
inline void pressAndDrag (juce::Slider& knob, juce::Point<float> offset)
{
    const auto start = knob.getLocalBounds().getCentre().toFloat();
    knob.mouseDown (leftMouseEvent (knob, start, start));
    knob.mouseDrag (leftMouseEvent (knob, start + offset, start));
}

inline void drag (juce::Slider& knob, juce::Point<float> offset)
{
    pressAndDrag (knob, offset);
    const auto start = knob.getLocalBounds().getCentre().toFloat();
    knob.mouseUp (leftMouseEvent (knob, start + offset, start));
}

// Presses a knob and drags it upwards; the button stays down.
inline void pressAndDragUp (juce::Slider& knob, float pixels)
{
    pressAndDrag (knob, { 0.0f, -pixels });
}

inline void dragUp (juce::Slider& knob, float pixels)
{
    drag (knob, { 0.0f, -pixels });
}

// A left click in the middle of a button.
inline void click (juce::Button& button)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    auto& target = static_cast<juce::Component&> (button);  // the mouse handlers are public here
    target.mouseDown (leftMouseEvent (button, centre, centre));
    target.mouseUp (leftMouseEvent (button, centre, centre));
}
