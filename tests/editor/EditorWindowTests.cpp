/*
 * Tests for opening the editor window, what it shows of the processor, and closing it. Each test
 * first sets up the fixture's processor, because the window reads slot, preset and parameter
 * values when it is built. A HostRecorder attached to the processor counts the parameter changes
 * and gesture begins and ends that a host would see. Loops reset the editor at the end of each
 * case, so every case opens a fresh window.
 */
#include "EditorStyle.h"
#include "EditorTestSupport.h"
#include "ImageTestSupport.h"
#include "NorvelBinaryData.h"
#include "PictureFiles.h"

#include <climits>

namespace
{
using EditorWindow = EditorTest;
} // namespace

TEST_F (EditorWindow, OpensShowingTheProcessorWithoutChangingIt)
{
    const struct
    {
        int slot;
        int preset;
    } setups[] { { 0, 0 }, { 1, 7 } };

    for (const auto& setup : setups)
    {
        SCOPED_TRACE (testing::Message() << "slot " << setup.slot << ", preset " << setup.preset);
        processor.selectABSlot (setup.slot);
        ASSERT_TRUE (processor.loadPreset (setup.preset));
        // Writes the loaded preset's values into the tree now, so the snapshot taken before
        // opening already holds them.
        recordPendingChanges();

        const auto before = captureObservableState (processor);
        // The recorder starts after the snapshot and before opening, so it counts only what
        // opening the window sends.
        const HostRecorder host (processor);
        auto& window = openEditor();

        expectSameObservableState (before, captureObservableState (processor));
        EXPECT_EQ (host.allChanges(), 0);
        EXPECT_EQ (host.allGestureBegins(), 0);

        EXPECT_EQ (window.getWidth(), 1450);
        EXPECT_EQ (window.getHeight(), 955);
        // Combo box ids start at 1, so preset 7 should be selected as id 8.
        EXPECT_EQ (window.presetBox.getSelectedId(), setup.preset + 1);
        EXPECT_EQ (window.presetBox.getText(), processor.presets[static_cast<size_t> (setup.preset)].name);
        EXPECT_EQ (window.stateAButton.getToggleState(), setup.slot == 0);
        EXPECT_EQ (window.stateBButton.getToggleState(), setup.slot == 1);

        for (const auto& binding : knobControls)
            EXPECT_FLOAT_EQ (static_cast<float> ((window.*binding.knob).getValue()),
                             realValue (processor, binding.parameterId))
                << binding.parameterId;

        // Closes this window so that the next setup starts with none open.
        editor.reset();
    }
}

TEST_F (EditorWindow, HiddenMirrorsFollowTheirParameters)
{
    auto& window = openEditor();

    // The window is already open, so these check that it follows changes made while it is showing.
    setRealValue (processor, "mode", 1.0f);
    setRealValue (processor, "meter", 2.0f);
    setRealValue (processor, "bypass", 1.0f);

    EXPECT_EQ (window.modeBox.getSelectedItemIndex(), 1);
    EXPECT_EQ (window.meterBox.getSelectedItemIndex(), 2);
    EXPECT_TRUE (window.bypassButton.getToggleState());
}

// A restored state may carry any preset index; one outside the list shows no name.
TEST_F (EditorWindow, PresetBoxShowsNothingForAProgramOutsideTheList)
{
    const struct
    {
        int presetIndex;
        int selectedId;
    } cases[] { { 39, 40 }, { 40, 0 }, { -1, 0 }, { INT_MAX, 0 }, { INT_MIN, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.presetIndex);
        restoreStateWithProgram (processor, c.presetIndex);
        ASSERT_EQ (processor.getCurrentProgram(), c.presetIndex);

        auto& window = openEditor();
        EXPECT_EQ (window.presetBox.getSelectedId(), c.selectedId);
        EXPECT_EQ (window.presetBox.getText().isEmpty(), c.selectedId == 0);
        editor.reset();
    }
}

// The host must see the end of every gesture it saw begin, even when the window closes while
// the user still holds a knob.
TEST_F (EditorWindow, ClosingDuringAKnobDragEndsTheGesture)
{
    auto& window = openEditor();
    const HostRecorder host (processor);
    // Opened before the recorder, so the counts start at the drag.
    const auto reduction = parameterIndex ("reduction");

    pressAndDragUp (window.reductionKnob, 40.0f);
    ASSERT_EQ (host.gestureBegins (reduction), 1);
    ASSERT_GT (host.changes (reduction), 0);
    ASSERT_EQ (host.gestureEnds (reduction), 0);

    // Destroys the window while the knob's button is still down; no mouseUp is ever sent.
    editor.reset();

    EXPECT_EQ (host.gestureEnds (reduction), 1);
    EXPECT_EQ (host.allGestureBegins(), 1);
    EXPECT_EQ (host.allGestureEnds(), 1);
}

// No display is needed to paint the window. Where nothing is drawn over it, the window shows
// the faceplate's rows 50 to 1004 stretched over its whole area.
TEST_F (EditorWindow, PaintsTheFaceplateIntoAnImage)
{
    auto& window = openEditor();
    const auto faceplate = juce::ImageFileFormat::loadFrom (
        BinaryData::norvel_faceplate_skin_premium_png, static_cast<size_t> (BinaryData::norvel_faceplate_skin_premium_pngSize));
    ASSERT_TRUE (faceplate.isValid());
    EXPECT_EQ (faceplate.getWidth(), 1448);
    EXPECT_EQ (faceplate.getHeight(), 1086);

    for (const auto& size : { juce::Point<int> { 1450, 955 }, juce::Point<int> { 760, 501 } })
    {
        window.setSize (size.x, size.y);
        const auto shot = window.createComponentSnapshot (window.getLocalBounds());
        ASSERT_EQ (shot.getBounds(), window.getLocalBounds());
        const auto name = "editor-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png";
        // Each size's snapshot is saved under its size in the name; a failed write is reported but
        // the test continues.
        EXPECT_TRUE (pictureFiles::writePng (shot, "screenshots", name)) << name;

        juce::Image expected (juce::Image::RGB, size.x, size.y, true);
        {
            juce::Graphics g (expected);
            // The source starts at faceplate row 50 and spans referenceSpace::height rows,
            // stretched over the whole window.
            g.drawImage (faceplate, 0, 0, size.x, size.y, 0, 50, faceplate.getWidth(), referenceSpace::height);
        }

        // The panel left of the preset bar and above the large knob carries no control.
        const auto sx = static_cast<float> (size.x) / 1450.0f;
        const auto sy = static_cast<float> (size.y) / 955.0f;
        // The panel is given in 1450 x 955 units and scaled to the current size. At 760 x 501 both
        // scales are about 0.524, giving roughly (10, 10, 210, 47).
        const auto freePanel = juce::Rectangle<float> (20.0f, 20.0f, 400.0f, 90.0f)
                                   .transformedBy (juce::AffineTransform::scale (sx, sy))
                                   .toNearestInt();
        const auto shown = imageTest::meanColour (shot, freePanel);
        const auto painted = imageTest::meanColour (expected, freePanel);
        // Means are compared per channel within 2 levels, allowing for small differences in
        // resampling.
        EXPECT_NEAR (shown.getRed(), painted.getRed(), 2) << size.x;
        EXPECT_NEAR (shown.getGreen(), painted.getGreen(), 2) << size.x;
        EXPECT_NEAR (shown.getBlue(), painted.getBlue(), 2) << size.x;
    }
}
