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

// Restores a bare state that names only a preset and the given program index, which may lie
// outside the preset list.
inline void restoreStateWithProgram (OlvanProcessor& processor, int program)
{
    juce::XmlElement root ("NORVEL_STATE");
    root.setAttribute ("presetName", "Restored");
    root.setAttribute ("presetIndex", program);
    restoreState (processor, makeStateChunk (root));
}

// A left-button mouse event on a component, at a position in its own coordinates.
inline juce::MouseEvent leftMouseEvent (juce::Component& target, juce::Point<float> position,
                                        juce::Point<float> downPosition)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &target, &target, now, downPosition, now, 1,
             position != downPosition };
}

// Presses a knob and drags it upwards; the button stays down.
inline void pressAndDragUp (juce::Slider& knob, float pixels)
{
    const auto start = knob.getLocalBounds().getCentre().toFloat();
    knob.mouseDown (leftMouseEvent (knob, start, start));
    knob.mouseDrag (leftMouseEvent (knob, start.translated (0.0f, -pixels), start));
}

inline void dragUp (juce::Slider& knob, float pixels)
{
    pressAndDragUp (knob, pixels);
    const auto start = knob.getLocalBounds().getCentre().toFloat();
    knob.mouseUp (leftMouseEvent (knob, start.translated (0.0f, -pixels), start));
}

// A left click in the middle of a button.
inline void click (juce::Button& button)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    auto& target = static_cast<juce::Component&> (button);  // the mouse handlers are public here
    target.mouseDown (leftMouseEvent (button, centre, centre));
    target.mouseUp (leftMouseEvent (button, centre, centre));
}
