#include "EditorTestSupport.h"
#include "ImageTestSupport.h"
#include "XWindows.h"

// What the mouse lights as it moves over the window. The window is on the screen, and the mouse
// moves reach it as the window system hands them over, through the window's peer.
namespace
{
class EditorHover : public EditorTest
{
protected:
    void SetUp() override { ASSERT_TRUE (xwindows::displayAvailable()) << "needs an X display"; }

    OlvanEditor& openOnScreen()
    {
        auto& window = openEditor();
        window.faceplate = flatFaceplate();
        window.addToDesktop (0);
        window.setVisible (true);
        return window;
    }

    // Moves the mouse, no button held, to a point of the window.
    void moveMouseTo (juce::Point<int> position)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    void moveMouseOver (juce::Component& child) { moveMouseTo (child.getBounds().getCentre()); }

    // The panel left of the preset bar: the window itself, with nothing that shows hovering.
    void moveMouseAway() { moveMouseTo ({ 200, 60 }); }

    juce::Image windowShot() { return editor->createComponentSnapshot (editor->getLocalBounds()); }
};
} // namespace

// The halo ring round a knob brightens while the mouse is over that knob.
TEST_F (EditorHover, KnobHaloBrightensUnderTheMouse)
{
    auto& window = openOnScreen();

    for (const auto& control : knobControls)
    {
        SCOPED_TRACE (control.parameterId);
        auto& knob = window.*control.knob;

        // The halo's lowest point, in the gap of the knob's travel.
        const auto radius = (static_cast<float> (knob.getWidth()) - 6.0f) / 2.0f;
        const auto haloBottom = knob.getLocalBounds().toFloat().getCentre().translated (0.0f, 0.945f * radius);

        moveMouseAway();
        const auto away = imageTest::maxAlphaAround (knob.createComponentSnapshot (knob.getLocalBounds()), haloBottom);
        moveMouseOver (knob);
        ASSERT_TRUE (knob.isMouseOverOrDragging());
        const auto over = imageTest::maxAlphaAround (knob.createComponentSnapshot (knob.getLocalBounds()), haloBottom);

        EXPECT_GT (away, 0);
        EXPECT_GT (over, away + 20);
    }
}

// The size-and-settings box lights exactly the cell under the mouse, and no cell while the mouse
// is elsewhere.
TEST_F (EditorHover, SizeAndSettingsBoxLightsTheCellUnderTheMouse)
{
    auto& window = openOnScreen();
    moveMouseAway();
    const auto unlit = windowShot();

    const struct
    {
        juce::TextButton OlvanEditor::*button;
        juce::Rectangle<int> cell;
    } cells[] {
        { &OlvanEditor::smallerButton, { 1243, 36, 32, 48 } },
        { &OlvanEditor::settingsButton, { 1275, 36, 32, 48 } },
        { &OlvanEditor::largerButton, { 1307, 36, 32, 48 } },
    };

    for (const auto& c : cells)
    {
        SCOPED_TRACE ((window.*c.button).getComponentID());
        moveMouseOver (window.*c.button);
        EXPECT_EQ (imageTest::differingArea (windowShot(), unlit), c.cell);
    }

    moveMouseAway();
    EXPECT_TRUE (imageTest::sameImages (windowShot(), unlit));
}
