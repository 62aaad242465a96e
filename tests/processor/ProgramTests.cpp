/*
 * Tests the processor's list of factory presets. It covers a new instance's state, program names,
 * loading by index and through setCurrentProgram, next and previous steps with wrap-around, and
 * out-of-range or empty-list requests. expectFactoryValues compares live parameters with one row
 * of factoryPresetTable. restorePresetIndex puts the processor at any index through a minimal
 * state chunk. Requests that must do nothing are checked by comparing a full ObservableState
 * before and after, so a stray change to parameters, slots, favourites or undo history shows.
 */
#include "FactoryPresetTable.h"
#include "ProcessorTestSupport.h"

#include <climits>

namespace
{
// Only the ids in factoryValueIds are compared, against the row at presetIndex, each within 1e-5.
void expectFactoryValues (OlvanProcessor& processor, size_t presetIndex)
{
    const auto& row = factoryPresetTable[presetIndex];
    for (size_t v = 0; v < factoryValueIds.size(); ++v)
        EXPECT_NEAR (realValue (processor, factoryValueIds[v]), row.values[v], 1.0e-5)
            << row.name << ": " << factoryValueIds[v];
}

// Puts the processor at a preset index that may lie outside the list, as a restore can.
void restorePresetIndex (OlvanProcessor& processor, int index)
{
    // The chunk's root carries only presetIndex. The ASSERT confirms the restore took the index as
    // given, even outside 0 to 39.
    restoreState (processor, makeStateChunk ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <NORVEL_STATE presetIndex=\""
                                             + juce::String (index) + "\"/>"));
    ASSERT_EQ (processor.getCurrentProgram(), index);
}

using Programs = ProcessorTest;
} // namespace

TEST_F (Programs, ANewInstanceStartsAtTheFirstFactoryPreset)
{
    // Forty presets, starting at index 0. Preset 0 sets reduction to 46, while the parameter's own
    // default, checked below, is 37.
    EXPECT_EQ (processor.presets.size(), 40u);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getCurrentPresetName(), "Worship Vocal");
    EXPECT_FLOAT_EQ (realValue (processor, "reduction"), 46.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "gain"), 8.5f);
    EXPECT_FLOAT_EQ (realValue (processor, "sidechain"), 95.0f);
    expectFactoryValues (processor, 0);

    auto* reduction = processor.parameterState.getParameter ("reduction");
    EXPECT_FLOAT_EQ (reduction->convertFrom0to1 (reduction->getDefaultValue()), 37.0f);
    EXPECT_EQ (realValue (processor, "meter"), 0.0f);
    EXPECT_EQ (realValue (processor, "bypass"), 0.0f);

    EXPECT_EQ (processor.activeABSlot.load(), 0);
    // Both A/B slots start on preset 0 with its name.
    EXPECT_EQ (processor.abPresetIndices, (std::array<int, 2> { 0, 0 }));
    EXPECT_EQ (processor.abPresetNames[0], "Worship Vocal");
    EXPECT_EQ (processor.abPresetNames[1], "Worship Vocal");

    const auto& live = processor.parameterState.state;
    // ValueTree's != compares identity, so each slot holds a tree equivalent to the live one but
    // separate from it, and the two slots are separate from each other.
    for (const auto& slotTree : processor.abStates)
    {
        EXPECT_TRUE (slotTree.isEquivalentTo (live)) << treeText (slotTree) << "\n" << treeText (live);
        EXPECT_TRUE (slotTree != live);
    }
    EXPECT_TRUE (processor.abStates[0] != processor.abStates[1]);

    EXPECT_TRUE (processor.favouriteNames.isEmpty());
    EXPECT_FALSE (processor.isCurrentPresetFavourite());
    EXPECT_FALSE (live.hasProperty ("favourites"));

    // The meters start at 0 dB reduction and -100 dB levels, the same values a cleared engine
    // holds.
    EXPECT_EQ (processor.meterGainReductionDb.load(), 0.0f);
    EXPECT_EQ (processor.meterInputDb.load(), -100.0f);
    EXPECT_EQ (processor.meterOutputDb.load(), -100.0f);
}

// The start-up preset is where a new instance begins, not a change the user made: UNDO right after
// inserting the plug-in must not take the knobs to values nobody chose.
TEST_F (Programs, ANewInstanceHasNothingToUndo)
{
    // This lets the parameter state record its values, as makeUndoableChange does, before checking
    // that nothing can be undone.
    processor.parameterState.copyState();
    EXPECT_FALSE (processor.undoManager.canUndo());
    EXPECT_FALSE (processor.undoManager.undo());
    expectFactoryValues (processor, 0);
}

TEST_F (Programs, NamesThePresetsAndNothingOutsideTheList)
{
    EXPECT_EQ (processor.getNumPrograms(), 40);

    // 40, -1 and INT_MIN fall outside 0 to 39 and give an empty name. The rename below is ignored.
    const std::pair<int, const char*> cases[] {
        { 0, "Worship Vocal" }, { 5, "Prayer Piano" }, { 39, "Final Touch" }, { 40, "" }, { -1, "" }, { INT_MIN, "" },
    };

    for (const auto& [index, name] : cases)
        EXPECT_EQ (processor.getProgramName (index), name) << index;

    processor.changeProgramName (5, "Renamed");
    EXPECT_EQ (processor.getProgramName (5), "Prayer Piano");
}

TEST_F (Programs, EveryPresetLoadsItsValuesAndBecomesCurrent)
{
    // The loop counts down from the last preset, so each load starts from a different preset's
    // values.
    for (int index = 39; index >= 0; --index)
    {
        ASSERT_TRUE (processor.loadPreset (index));
        EXPECT_EQ (processor.getCurrentProgram(), index);
        EXPECT_EQ (processor.getCurrentPresetName(), factoryPresetTable[static_cast<size_t> (index)].name);
        expectFactoryValues (processor, static_cast<size_t> (index));
    }
}

TEST_F (Programs, LoadingSwitchesModeBothWays)
{
    // Preset 13 sets limit mode and preset 33 compress mode, so mode is checked switching each
    // way.
    ASSERT_TRUE (processor.loadPreset (13));
    EXPECT_EQ (realValue (processor, "mode"), 1.0f);
    EXPECT_TRUE (processor.getParameterSnapshot().limitMode);

    ASSERT_TRUE (processor.loadPreset (33));
    EXPECT_EQ (realValue (processor, "mode"), 0.0f);
    EXPECT_NEAR (realValue (processor, "output"), -0.2f, 1.0e-5f);
}

TEST_F (Programs, LoadingLeavesMeterAndBypass)
{
    setRealValue (processor, "meter", 2.0f);
    setRealValue (processor, "bypass", 1.0f);

    ASSERT_TRUE (processor.loadPreset (7));

    EXPECT_EQ (realValue (processor, "meter"), 2.0f);
    EXPECT_EQ (realValue (processor, "bypass"), 1.0f);
}

TEST_F (Programs, IndicesOutsideTheListLoadNothing)
{
    ASSERT_TRUE (processor.loadPreset (5));
    setRealValue (processor, "gain", 17.0f);  // live differs from the slot, so a stray slot copy would show
    const auto before = captureObservableState (processor);

    // Each index goes through both loadPreset, which must return false, and setCurrentProgram.
    // After each, the whole observable state must be unchanged.
    for (const int index : { 40, -1, 1000, INT_MIN })
    {
        EXPECT_FALSE (processor.loadPreset (index)) << index;
        processor.setCurrentProgram (index);
        expectSameObservableState (before, captureObservableState (processor));
    }
}

TEST_F (Programs, LoadingTheCurrentPresetAgainSetsEveryValueAndRefreshesTheSlot)
{
    struct HostNotifications final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.push_back (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

        std::vector<int> changed;
        int gestures = 0;
    } host;

    ASSERT_TRUE (processor.loadPreset (5));
    setRealValue (processor, "gain", 17.0f);

    processor.addListener (&host);
    // Reloading the preset that is already current must still send the host every preset value,
    // not just the changed gain, and must refresh slot A from the live state.
    ASSERT_TRUE (processor.loadPreset (5));
    processor.removeListener (&host);

    // attack, character, gain, input, link, mix, mode, output, reduction, release, sidechain
    EXPECT_EQ (host.changed, (std::vector<int> { 8, 7, 2, 0, 6, 4, 10, 3, 1, 9, 5 }));
    // The values are sent without any begin or end gesture calls.
    EXPECT_EQ (host.gestures, 0);
    expectFactoryValues (processor, 5);
    EXPECT_TRUE (processor.abStates[0].isEquivalentTo (processor.parameterState.copyState()));
}

TEST_F (Programs, SetCurrentProgramLoadsThePreset)
{
    processor.setCurrentProgram (5);

    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_EQ (processor.getCurrentPresetName(), "Prayer Piano");
    expectFactoryValues (processor, 5);
}

TEST_F (Programs, StepsWrapAroundTheList)
{
    struct Case
    {
        int from;
        bool next;
        int loaded;
    };

    // Start indices outside 0 to 39 come from a restore. The expected results match wrapping the
    // stepped index by 40: 45 next is 46, giving 6; -1 previous is -2, giving 38; -5 previous is
    // -6, giving 34.
    const Case cases[] {
        { 0, false, 39 }, { 0, true, 1 },  { 39, true, 0 },   { 45, true, 6 },
        { 45, false, 4 }, { -1, true, 0 }, { -1, false, 38 }, { -5, false, 34 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << (c.next ? " next" : " previous"));
        // Each case gets a fresh processor, so one case's load cannot set another case's start.
        OlvanProcessor stepping;
        restorePresetIndex (stepping, c.from);

        c.next ? stepping.nextPreset() : stepping.previousPreset();

        EXPECT_EQ (stepping.getCurrentProgram(), c.loaded);
        EXPECT_EQ (stepping.getCurrentPresetName(), factoryPresetTable[static_cast<size_t> (c.loaded)].name);
        expectFactoryValues (stepping, static_cast<size_t> (c.loaded));
    }
}

TEST_F (Programs, StepToANegativeIndexLoadsNothing)
{
    restorePresetIndex (processor, -5);
    setRealValue (processor, "gain", 17.0f);
    const auto before = captureObservableState (processor);

    // Next from -5 lands on -4, which is not brought into range, so nothing loads and nothing
    // observable changes.
    processor.nextPreset();  // -4

    expectSameObservableState (before, captureObservableState (processor));
}

TEST_F (Programs, LoadsWhileSlotBIsActiveUpdateOnlySlotB)
{
    // With slot B selected, the load must change only slot B's index, name and tree, and slot B's
    // stored reduction must be preset 9's 50.
    processor.selectABSlot (1);
    const auto slotABefore = treeText (processor.abStates[0]);

    ASSERT_TRUE (processor.loadPreset (9));

    EXPECT_EQ (processor.abPresetIndices, (std::array<int, 2> { 0, 9 }));
    EXPECT_EQ (processor.abPresetNames[0], "Worship Vocal");
    EXPECT_EQ (processor.abPresetNames[1], "Upright After Dark");
    EXPECT_EQ (treeText (processor.abStates[0]), slotABefore);
    EXPECT_TRUE (processor.abStates[1].isEquivalentTo (liveStateAsSlotStoresIt (processor)));
    EXPECT_FLOAT_EQ (static_cast<float> (processor.abStates[1].getChildWithProperty ("id", "reduction").getProperty ("value")), 50.0f);
}

TEST_F (Programs, AnEmptyPresetListOffersOneNamelessProgramAndLoadsNothing)
{
    // With the list emptied, the processor still reports one program with an empty name. Every way
    // of loading or stepping must then leave the observable state as it was.
    processor.presets.clear();
    setRealValue (processor, "gain", 17.0f);
    const auto before = captureObservableState (processor);

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_FALSE (processor.loadPreset (0));
    processor.previousPreset();
    processor.nextPreset();
    processor.setCurrentProgram (0);

    expectSameObservableState (before, captureObservableState (processor));
}
