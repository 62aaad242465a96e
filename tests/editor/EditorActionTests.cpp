/*
 * Drives an open editor through clicks, drags, timer ticks and preset picks, and checks what
 * reaches the processor, the host and the undo history. HostRecorder counts the host notifications
 * and gestures made while it exists. A snapshot from captureObservableState taken before a step,
 * compared with one taken after, shows that the step changed nothing.
 */
#include "EditorTestSupport.h"

#include <functional>

namespace
{
using EditorActions = EditorTest;

// A choice holds its index as its real value, and rounding turns that value back into the index.
int choiceIndex (OlvanProcessor& processor, const juce::String& parameterId)
{
    return juce::roundToInt (realValue (processor, parameterId));
}

// Restores a bare state that names a preset for each slot and makes one of them active.
void restoreStateWithSlots (OlvanProcessor& processor, int activeSlot, int programA, int programB)
{
    // setStateInformation drops a root whose type differs from the live tree's. No abState
    // attributes are given here, so each slot takes a copy of the restored live tree.
    juce::XmlElement root ("NORVEL_STATE");
    root.setAttribute ("activeAB", activeSlot);
    root.setAttribute ("presetNameA", "Restored A");
    root.setAttribute ("presetIndexA", programA);
    root.setAttribute ("presetNameB", "Restored B");
    root.setAttribute ("presetIndexB", programB);
    restoreState (processor, makeStateChunk (root));
}
} // namespace

// The selectors set their choice through the host's ordinary notification, once when the index
// changes and not at all when it does not, and never as a gesture.
TEST_F (EditorActions, SelectorButtonsSetTheirChoiceOnceOrNotAtAll)
{
    const struct
    {
        juce::TextButton OlvanEditor::*button;
        const char* parameterId;
        int indexBefore;
        int index;
        juce::ComboBox OlvanEditor::*hiddenBox;
    } cases[] {
        { &OlvanEditor::limitButton, "mode", 0, 1, &OlvanEditor::modeBox },
        { &OlvanEditor::compressButton, "mode", 0, 0, &OlvanEditor::modeBox },
        { &OlvanEditor::compressButton, "mode", 1, 0, &OlvanEditor::modeBox },
        { &OlvanEditor::meterOutputButton, "meter", 0, 2, &OlvanEditor::meterBox },
        { &OlvanEditor::meterInputButton, "meter", 2, 1, &OlvanEditor::meterBox },
        { &OlvanEditor::meterReductionButton, "meter", 0, 0, &OlvanEditor::meterBox },
    };

    auto& window = openEditor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.parameterId << " from " << c.indexBefore << " to " << c.index);
        // The value is set before the recorder exists, so only the click is counted. Compress from
        // 0 to 0 expects no change; limit from 0 to 1 expects exactly one.
        setRealValue (processor, c.parameterId, static_cast<float> (c.indexBefore));
        const HostRecorder host (processor);

        click (window.*c.button);

        EXPECT_EQ (choiceIndex (processor, c.parameterId), c.index);
        EXPECT_EQ (host.allChanges(), c.index == c.indexBefore ? 0 : 1);
        EXPECT_EQ (host.allGestureBegins(), 0);
        EXPECT_EQ (host.allGestureEnds(), 0);
        // The hidden box must follow the choice as well.
        EXPECT_EQ ((window.*c.hiddenBox).getSelectedItemIndex(), c.index);
    }
}

TEST_F (EditorActions, ComparisonButtonsSwitchSlotsAndShowTheSlotsPreset)
{
    // Slot B holds preset 5, slot A preset 2.
    processor.selectABSlot (1);
    ASSERT_TRUE (processor.loadPreset (5));
    const auto slotBReduction = realValue (processor, "reduction");
    processor.selectABSlot (0);
    ASSERT_TRUE (processor.loadPreset (2));
    auto& window = openEditor();

    // Clicking A while A is already active must change nothing, and that includes the pending undo
    // step.
    makeUndoableChange (processor);
    recordPendingChanges();
    const auto before = captureObservableState (processor);
    click (window.stateAButton);
    expectSameObservableState (before, captureObservableState (processor));
    EXPECT_TRUE (window.stateAButton.getToggleState());
    EXPECT_FALSE (window.stateBButton.getToggleState());
    // Box IDs are the program index plus one: program 2 shows as 3, program 5 as 6.
    EXPECT_EQ (window.presetBox.getSelectedId(), 3);

    click (window.stateBButton);
    EXPECT_EQ (processor.activeABSlot.load(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_FLOAT_EQ (realValue (processor, "reduction"), slotBReduction);
    EXPECT_FLOAT_EQ (static_cast<float> (window.reductionKnob.getValue()), slotBReduction);
    EXPECT_EQ (window.presetBox.getSelectedId(), 6);
    EXPECT_FALSE (window.stateAButton.getToggleState());
    EXPECT_TRUE (window.stateBButton.getToggleState());

    // The switch emptied the undo history.
    const auto afterSwitch = captureObservableState (processor);
    // After the switch, undo has nothing to take back.
    click (window.undoButton);
    expectSameObservableState (afterSwitch, captureObservableState (processor));
}

// What the host does to the current preset and the active slot while the window is open shows in
// the preset box and the A and B toggles at the next tick, quietly: the tick loads nothing, tells
// the host nothing and adds no undo step. The stepping buttons then go on from there.
TEST_F (EditorActions, HostProgramChangesAndRestoresShowAtTheNextTick)
{
    const struct
    {
        const char* what;
        std::function<void (OlvanProcessor&)> hostDoes;
        int boxId;
        bool slotB;
    } cases[] {
        { "the host picks program 3", [] (OlvanProcessor& p) { p.setCurrentProgram (3); }, 4, false },
        { "a restore names program 7", [] (OlvanProcessor& p) { restoreStateWithProgram (p, 7); }, 8, false },
        { "a restore names a program outside the list", [] (OlvanProcessor& p) { restoreStateWithProgram (p, 99); }, 0, false },
        { "a restore makes slot B active", [] (OlvanProcessor& p) { restoreStateWithSlots (p, 1, 2, 12); }, 13, true },
        { "a restore makes slot A active", [] (OlvanProcessor& p) { restoreStateWithSlots (p, 0, 6, 12); }, 7, false },
        { "the host picks program 0 in slot A", [] (OlvanProcessor& p) { p.setCurrentProgram (0); }, 1, false },
    };

    auto& window = openEditor();
    ASSERT_EQ (window.presetBox.getSelectedId(), 1);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.hostDoes (processor);
        recordPendingChanges();

        const auto before = captureObservableState (processor);
        const HostRecorder host (processor);
        // The tick is called directly so that it runs at once; it must only show the new program
        // and slot.
        window.timerCallback();

        // Program 99 is outside the list, so the box shows ID 0, which means no item. With slot B
        // active and its index 12, the box shows ID 13.
        EXPECT_EQ (window.presetBox.getSelectedId(), c.boxId);
        EXPECT_EQ (window.stateAButton.getToggleState(), ! c.slotB);
        EXPECT_EQ (window.stateBButton.getToggleState(), c.slotB);
        EXPECT_EQ (host.allChanges(), 0);
        recordPendingChanges();
        expectSameObservableState (before, captureObservableState (processor));
    }

    // The stepping buttons go on from the program the host set: next from 3 gives 4, and previous
    // twice gives 2.
    processor.setCurrentProgram (3);
    window.timerCallback();
    click (window.nextButton);
    EXPECT_EQ (processor.getCurrentProgram(), 4);
    EXPECT_EQ (window.presetBox.getSelectedId(), 5);

    click (window.previousButton);
    click (window.previousButton);
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_EQ (window.presetBox.getSelectedId(), 3);
}

TEST_F (EditorActions, UndoTakesBackAKnobDragAndWhatJoinedIt)
{
    auto& window = openEditor();
    const auto reductionBefore = realValue (processor, "reduction");
    const auto reduction = parameterIndex ("reduction");

    {
        const HostRecorder host (processor);
        dragUp (window.reductionKnob, 50.0f);
        EXPECT_EQ (host.gestureBegins (reduction), 1);
        EXPECT_EQ (host.gestureEnds (reduction), 1);
    }

    recordPendingChanges();
    // A 50-pixel upward drag should move reduction by 100 × 50 / 220, about 22.7 of its 0 to 100
    // range, within 0.1.
    EXPECT_NEAR (realValue (processor, "reduction"), reductionBefore + 100.0f * 50.0f / 220.0f, 0.1f);

    // A mode change a moment after the drag joins the drag's transaction.
    click (window.limitButton);
    recordPendingChanges();
    ASSERT_EQ (choiceIndex (processor, "mode"), 1);

    // The favourite toggle is outside the undo history, so undo must leave it as it was.
    processor.toggleCurrentFavourite();
    const auto favouriteBefore = processor.isCurrentPresetFavourite();

    click (window.undoButton);
    recordPendingChanges();

    EXPECT_FLOAT_EQ (realValue (processor, "reduction"), reductionBefore);
    EXPECT_FLOAT_EQ (static_cast<float> (window.reductionKnob.getValue()), reductionBefore);
    EXPECT_EQ (choiceIndex (processor, "mode"), 0);
    EXPECT_EQ (window.modeBox.getSelectedItemIndex(), 0);
    // The program stays at 0 through the undo.
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (window.presetBox.getSelectedId(), 1);
    EXPECT_EQ (processor.isCurrentPresetFavourite(), favouriteBefore);

    click (window.redoButton);
    recordPendingChanges();
    EXPECT_NEAR (realValue (processor, "reduction"), reductionBefore + 100.0f * 50.0f / 220.0f, 0.1f);
    EXPECT_EQ (choiceIndex (processor, "mode"), 1);
}

// The box's own change (with notification) loads the preset; the editor's own selections never do.
TEST_F (EditorActions, PresetBoxChangeLoadsThePreset)
{
    auto& window = openEditor();

    // sendNotificationSync fires the box's change at once, so ID 5 loads program 4.
    window.presetBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (processor.getCurrentProgram(), 4);
    EXPECT_EQ (window.presetBox.getSelectedId(), 5);

    const auto before = captureObservableState (processor);
    // The editor's own sync, and then a pick of ID 0 (no item) even with a notification, must load
    // nothing.
    window.syncPresetBox();
    window.presetBox.setSelectedId (0, juce::sendNotificationSync);
    expectSameObservableState (before, captureObservableState (processor));
}

TEST_F (EditorActions, PickInTheOverlayLoadsOnlyPresetsInTheList)
{
    auto& window = openEditor();
    auto& overlay = *window.presetBrowser;

    window.togglePresetBrowser();
    ASSERT_TRUE (overlay.isVisible());
    ASSERT_TRUE (overlay.isAlwaysOnTop());
    ASSERT_EQ (window.getChildren().getLast(), &overlay);

    const auto count = static_cast<int> (processor.presets.size());
    // Indices below zero, equal to the count, or at INT_MAX lie outside the list: nothing changes
    // and the overlay stays open.
    for (const auto outside : { -1, count, INT_MAX })
    {
        const auto before = captureObservableState (processor);
        window.choosePreset (outside);
        expectSameObservableState (before, captureObservableState (processor));
        EXPECT_TRUE (overlay.isVisible()) << outside;
        EXPECT_EQ (window.presetBox.getSelectedId(), 1) << outside;
    }

    // The last preset loads and shows as box ID count; the overlay closes and is no longer on top.
    window.choosePreset (count - 1);
    EXPECT_EQ (processor.getCurrentProgram(), count - 1);
    EXPECT_EQ (window.presetBox.getSelectedId(), count);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (overlay.isAlwaysOnTop());

    // The browser button opens and closes the overlay, and closing it this way also clears
    // always-on-top.
    click (window.presetBrowserButton);
    EXPECT_TRUE (overlay.isVisible());
    click (window.presetBrowserButton);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (overlay.isAlwaysOnTop());
}
