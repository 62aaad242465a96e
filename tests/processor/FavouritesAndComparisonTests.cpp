/*
 * Checks the favourites list and the A/B comparison slots through the processor's public calls.
 * Favourites live in favouriteNames and are mirrored as one line-feed-joined "favourites" property
 * on the live parameter tree, so one helper reads that property and the other restores a chunk
 * naming only the current preset and a favourites string. The comparison tests switch slots with
 * selectABSlot and compare captureObservableState snapshots. They check that each slot keeps its
 * own preset, knob values and window-size properties, that favourites stay one shared list, and
 * that switching clears undo history.
 */
#include "FactoryPresetTable.h"
#include "ProcessorTestSupport.h"

#include <climits>

namespace
{
// An absent property reads as an empty string here, so tests that must tell absent from empty also
// check hasProperty.
juce::String liveFavourites (const OlvanProcessor& processor)
{
    return processor.parameterState.state.getProperty ("favourites").toString();
}

// Builds a minimal NORVEL_STATE document holding only the preset name and favourites, restores it
// as a chunk, and fails if that name did not become current, since every favourite check that
// follows depends on which preset is current.
void restoreCurrentPresetAndFavourites (OlvanProcessor& processor, const juce::String& presetName,
                                        const juce::String& favourites)
{
    juce::XmlElement root ("NORVEL_STATE");
    root.setAttribute ("presetName", presetName);
    root.setAttribute ("favourites", favourites);
    restoreState (processor, makeStateChunk (root));
    ASSERT_EQ (processor.getCurrentPresetName(), presetName);
}

using Favourites = ProcessorTest;
using Comparison = ProcessorTest;
} // namespace

TEST_F (Favourites, ToggleMarksAndUnmarksTheCurrentPreset)
{
    // A fresh processor starts on preset 0, "Worship Vocal", with no favourites property at all.
    EXPECT_FALSE (processor.isCurrentPresetFavourite());
    EXPECT_FALSE (processor.parameterState.state.hasProperty ("favourites"));

    processor.toggleCurrentFavourite();
    EXPECT_TRUE (processor.isCurrentPresetFavourite());
    EXPECT_EQ (liveFavourites (processor), "Worship Vocal");

    processor.toggleCurrentFavourite();
    EXPECT_FALSE (processor.isCurrentPresetFavourite());
    // Unmarking leaves the property in place holding an empty string rather than removing it.
    EXPECT_TRUE (processor.parameterState.state.hasProperty ("favourites"));
    EXPECT_EQ (liveFavourites (processor), "");
}

TEST_F (Favourites, KeepTheOrderOfMarkingJoinedByLineFeeds)
{
    // Preset 3 is marked before preset 1, so the list follows the order of marking, not preset
    // index order.
    ASSERT_TRUE (processor.loadPreset (3));
    processor.toggleCurrentFavourite();
    ASSERT_TRUE (processor.loadPreset (1));
    processor.toggleCurrentFavourite();

    EXPECT_EQ (liveFavourites (processor), "Intimate Whisper\nVocal Presence");
    EXPECT_EQ (processor.favouriteNames, juce::StringArray ("Intimate Whisper", "Vocal Presence"));

    // Membership follows the loaded preset's name: preset 3 was marked and preset 2 was not.
    ASSERT_TRUE (processor.loadPreset (3));
    EXPECT_TRUE (processor.isCurrentPresetFavourite());
    ASSERT_TRUE (processor.loadPreset (2));
    EXPECT_FALSE (processor.isCurrentPresetFavourite());
}

TEST_F (Favourites, MatchLetterCaseExactly)
{
    // Neither restored entry equals "Worship Vocal" exactly; one differs in letter case and the
    // other has a trailing space, so no case folding or trimming is applied.
    restoreCurrentPresetAndFavourites (processor, "Worship Vocal", "worship vocal\nWorship Vocal ");

    EXPECT_FALSE (processor.isCurrentPresetFavourite());

    processor.toggleCurrentFavourite();
    // Marking appends the exact name after the restored near-matches and leaves both of them in
    // place.
    EXPECT_EQ (processor.favouriteNames, juce::StringArray ("worship vocal", "Worship Vocal ", "Worship Vocal"));
}

TEST_F (Favourites, OneToggleRemovesARestoredDuplicate)
{
    restoreCurrentPresetAndFavourites (processor, "Worship Vocal", "Worship Vocal\nPrayer Piano\nWorship Vocal");
    ASSERT_EQ (processor.favouriteNames.size(), 3);

    // A single unmark removes every copy of the current name, not just the first, so only the
    // other preset remains.
    processor.toggleCurrentFavourite();

    EXPECT_FALSE (processor.isCurrentPresetFavourite());
    EXPECT_EQ (processor.favouriteNames, juce::StringArray ("Prayer Piano"));
    EXPECT_EQ (liveFavourites (processor), "Prayer Piano");
}

TEST_F (Favourites, AreOneListSharedByBothSlots)
{
    processor.selectABSlot (1);
    processor.toggleCurrentFavourite();
    // Slot A's stored tree has no favourites property, so the list seen after switching back
    // cannot come from A's snapshot and must be kept apart from the per-slot trees.
    ASSERT_FALSE (processor.abStates[0].hasProperty ("favourites"));

    processor.selectABSlot (0);

    EXPECT_EQ (liveFavourites (processor), "Worship Vocal");
    EXPECT_TRUE (processor.isCurrentPresetFavourite());
}

TEST_F (Comparison, IgnoresTheActiveSlotAndUnknownSlots)
{
    ASSERT_TRUE (processor.loadPreset (5));
    makeUndoableChange (processor);
    const auto before = captureObservableState (processor);

    // Slot 0 is already active here, and 2, -1 and the int extremes name no slot; each must leave
    // the observable state unchanged, including the pending undo step.
    for (const int slot : { 0, 2, -1, INT_MIN, INT_MAX })
    {
        processor.selectABSlot (slot);
        expectSameObservableState (before, captureObservableState (processor));
    }
}

TEST_F (Comparison, SwitchingRightAfterConstructionKeepsEverythingAndLeavesNothingToUndo)
{
    const auto before = captureObservableState (processor);

    // Both slots start from the same constructed state, so B shows preset 0 with the same values,
    // and the switch itself records no undo transaction.
    processor.selectABSlot (1);

    const auto after = captureObservableState (processor);
    EXPECT_EQ (processor.activeABSlot.load(), 1);
    EXPECT_EQ (after.parameterValues, before.parameterValues);
    EXPECT_EQ (after.currentProgram, 0);
    EXPECT_EQ (after.currentPresetName, "Worship Vocal");
    EXPECT_EQ (after.undoTransactions, 0);
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (Comparison, EachSlotKeepsItsPresetAndTurnedKnobs)
{
    ASSERT_TRUE (processor.loadPreset (5));
    // Only "character" is moved off the preset's value, so slot A differs from preset 5 in exactly
    // one knob.
    setRealValue (processor, "character", 77.0f);

    // Slot B was never loaded, so it shows the construction state, which equals factory preset 0.
    processor.selectABSlot (1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getCurrentPresetName(), "Worship Vocal");
    for (size_t v = 0; v < factoryValueIds.size(); ++v)
        EXPECT_NEAR (realValue (processor, factoryValueIds[v]), factoryPresetTable[0].values[v], 1.0e-5)
            << factoryValueIds[v];

    processor.selectABSlot (0);
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_EQ (processor.getCurrentPresetName(), "Prayer Piano");
    for (size_t v = 0; v < factoryValueIds.size(); ++v)
    {
        // Every other value must equal row 5 of the factory table, while the turned knob keeps 77.
        const auto expected = juce::String (factoryValueIds[v]) == "character" ? 77.0f
                                                                                : static_cast<float> (factoryPresetTable[5].values[v]);
        EXPECT_NEAR (realValue (processor, factoryValueIds[v]), expected, 1.0e-5f) << factoryValueIds[v];
    }
}

TEST_F (Comparison, SizeAttributesComeBackWithTheirSlot)
{
    // Writes through a ValueTree handle that shares the live tree's data, so the properties land
    // on the processor's state; no undo manager is passed, so the change adds no undo step.
    auto setSize = [this] (int width, int height, const char* schema)
    {
        auto live = processor.parameterState.state;
        live.setProperty ("uiWidth", width, nullptr);
        live.setProperty ("uiHeight", height, nullptr);
        live.setProperty ("uiSizeSchema", schema, nullptr);
    };
    auto liveSize = [this]
    {
        const auto& live = processor.parameterState.state;
        return live.getProperty ("uiWidth").toString() + " " + live.getProperty ("uiHeight").toString() + " "
             + live.getProperty ("uiSizeSchema").toString();
    };

    setSize (1000, 659, "medium");
    processor.selectABSlot (1);
    EXPECT_FALSE (processor.parameterState.state.hasProperty ("uiWidth"));  // B was stored before any size
    setSize (1740, 1147, "large");

    // Each slot brings back the size it had when it was left, not the size written last.
    processor.selectABSlot (0);
    EXPECT_EQ (liveSize(), "1000 659 medium");
    processor.selectABSlot (1);
    EXPECT_EQ (liveSize(), "1740 1147 large");
}

TEST_F (Comparison, SwitchesAndRestoresClearTheUndoHistory)
{
    // The chunk is saved before any change, so the later restore lands on a different state.
    const auto savedChunk = saveState (processor);

    makeUndoableChange (processor);
    processor.selectABSlot (1);
    // Switching slots leaves nothing to undo, although a change was pending just before.
    EXPECT_FALSE (processor.undoManager.canUndo());

    makeUndoableChange (processor, 12.0f);
    restoreState (processor, savedChunk);
    // Restoring a chunk also leaves nothing to undo.
    EXPECT_FALSE (processor.undoManager.canUndo());
}
