#include "EditorTestSupport.h"
#include "ImageTestSupport.h"

#include <map>

// The ten knobs as the user handles them: dragged, wheeled, double-clicked and alt-clicked, each
// through the knob's own mouse handlers; and the light each draws along its travel.
namespace
{
using KnobControls = EditorTest;

juce::RangedAudioParameter& parameterOf (OlvanProcessor& processor, const KnobControl& control)
{
    return *processor.parameterState.getParameter (control.parameterId);
}

void setNormalised (OlvanProcessor& processor, const KnobControl& control, float normalised)
{
    parameterOf (processor, control).setValueNotifyingHost (normalised);
}

// The parameter's normalised value now, and its value at a normalised position.
float normalisedNow (OlvanProcessor& processor, const KnobControl& control)
{
    return parameterOf (processor, control).getValue();
}

float valueAt (OlvanProcessor& processor, const KnobControl& control, float normalised)
{
    return parameterOf (processor, control).convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised));
}

float stepOf (OlvanProcessor& processor, const KnobControl& control)
{
    return parameterOf (processor, control).getNormalisableRange().interval;
}

std::map<juce::String, float> allKnobValues (OlvanProcessor& processor)
{
    std::map<juce::String, float> values;

    for (const auto& control : knobControls)
        values[control.parameterId] = realValue (processor, control.parameterId);

    return values;
}

// One notch of a mouse wheel over the middle of a knob, no button held. Every notch carries its own
// time: a knob takes two wheel events of the same time for one duplicated event.
void turnWheel (juce::Slider& knob, float deltaY)
{
    static juce::int64 notch = 0;
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    juce::MouseWheelDetails wheel;
    wheel.deltaX = 0.0f;
    wheel.deltaY = deltaY;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    knob.mouseWheelMove (mouseEvent (knob, centre, centre, {}, juce::Time (1000 + ++notch)), wheel);
}

void altClick (juce::Slider& knob)
{
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    const juce::ModifierKeys altLeft (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    knob.mouseDown (mouseEvent (knob, centre, centre, altLeft));
    knob.mouseUp (mouseEvent (knob, centre, centre, altLeft));
}

void doubleClick (juce::Slider& knob)
{
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    knob.mouseDoubleClick (leftMouseEvent (knob, centre, centre));
}
} // namespace

// A drag moves the knob's own parameter by its share of the knob's full-scale drag distance,
// counting rightwards and upwards alike, whatever the drag's speed; a wheel notch moves it by the
// framework's 15 % of the travel per unit of wheel; a double-click and an alt-click return it to
// its default.
TEST_F (KnobControls, DragWheelAndDoubleClickMoveEachKnobsOwnParameter)
{
    auto& window = openEditor();
    constexpr float startAt = 0.2f;
    const juce::Point<float> dragOffset { 60.0f, -40.0f };  // 60 px right and 40 px up: 100 px of travel
    constexpr float wheelDelta = 0.25f;

    for (const auto& control : knobControls)
    {
        SCOPED_TRACE (control.parameterId);
        auto& knob = window.*control.knob;
        const auto step = stepOf (processor, control);

        setNormalised (processor, control, startAt);
        auto others = allKnobValues (processor);
        const auto dragged = normalisedNow (processor, control) + 100.0f / control.fullScaleDragPixels;
        drag (knob, dragOffset);
        EXPECT_NEAR (realValue (processor, control.parameterId), valueAt (processor, control, dragged), step);
        others[control.parameterId] = realValue (processor, control.parameterId);
        EXPECT_EQ (allKnobValues (processor), others) << "another knob's parameter moved";

        for (const auto notch : { wheelDelta, -wheelDelta })
        {
            setNormalised (processor, control, startAt);
            const auto wheeled = normalisedNow (processor, control) + 0.15f * notch;
            turnWheel (knob, notch);
            EXPECT_NEAR (realValue (processor, control.parameterId), valueAt (processor, control, wheeled), step)
                << "wheel " << notch;
        }

        setNormalised (processor, control, 0.9f);
        doubleClick (knob);
        EXPECT_NEAR (realValue (processor, control.parameterId), control.doubleClickValue, 1.0e-3f);

        setNormalised (processor, control, 0.9f);
        altClick (knob);
        EXPECT_NEAR (realValue (processor, control.parameterId), control.doubleClickValue, 1.0e-3f);
    }
}

// Every knob lights its arc from the start of its travel up to its value, bipolar ones included:
// at 30 % of the travel the arc's centre line is lit before that point and dark after it.
TEST_F (KnobControls, ValueArcRunsFromTheStartOfTravelToTheValue)
{
    constexpr float position = 0.3f;
    auto& window = openEditor();

    for (const auto& control : knobControls)
    {
        SCOPED_TRACE (control.parameterId);
        setNormalised (processor, control, position);
        auto& knob = window.*control.knob;
        const auto image = knob.createComponentSnapshot (knob.getLocalBounds());
        const auto params = knob.getRotaryParameters();
        const auto centre = knob.getLocalBounds().toFloat().getCentre();
        const auto arcRadius = 0.91f * (static_cast<float> (knob.getWidth()) - 6.0f) / 2.0f;

        for (const auto share : { 0.03f, 0.15f, 0.26f, 0.36f, 0.5f, 0.7f, 0.97f })
        {
            SCOPED_TRACE (testing::Message() << "at " << share << " of the travel");
            const auto angle = params.startAngleRadians + share * (params.endAngleRadians - params.startAngleRadians);
            const juce::Point<float> point { centre.x + arcRadius * std::sin (angle), centre.y - arcRadius * std::cos (angle) };

            if (share < position)
                EXPECT_GT (imageTest::maxAlphaAround (image, point), 180);
            else
                EXPECT_LT (imageTest::pixelAt (image, point).getAlpha(), 8);
        }
    }
}
