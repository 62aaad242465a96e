/*
 * Checks that state restores exactly. For each history in histories, a saved chunk restored into a
 * new processor and into the one that saved it must save back to the same bytes. The other tests
 * check that parameters left by the host between two steps read back as their exact step after a
 * restore, and that an A/B switch sets each slot's value exactly while keeping the present value
 * of any parameter the slot's document leaves out.
 */
#include "ProcessorTestSupport.h"

#include <functional>
#include <vector>

namespace
{
using ExactRestore = ProcessorTest;

// Bytes as a string, so a mismatch prints the chunk text.
std::string chunkText (const juce::MemoryBlock& chunk)
{
    return std::string (static_cast<const char*> (chunk.getData()), chunk.getSize());
}

// Ways a user or a host may have left the processor before it is saved.
const std::vector<std::pair<const char*, std::function<void (OlvanProcessor&)>>> histories {
    { "fresh", [] (OlvanProcessor&) {} },
    { "program picked, then edited", [] (OlvanProcessor& p)
      {
          p.setCurrentProgram (31);
          setRealValue (p, "mix", 33.3f);
          setRealValue (p, "attack", 12.3f);
      } },
    { "favourites, window sizes, slot B edited", [] (OlvanProcessor& p)
      {
          p.loadPreset (5);
          p.toggleCurrentFavourite();
          p.parameterState.state.setProperty ("uiWidth", 1000, nullptr);
          p.selectABSlot (1);
          p.loadPreset (13);
          p.toggleCurrentFavourite();
          setRealValue (p, "gain", 22.0f);
      } },
    { "restored, then switched back and forth", [] (OlvanProcessor& p)
      {
          p.loadPreset (3);
          p.selectABSlot (1);
          restoreState (p, saveState (p));
          p.selectABSlot (0);
          p.toggleCurrentFavourite();
          p.selectABSlot (1);
      } },
    { "a chunk without comparison attributes", [] (OlvanProcessor& p)
      {
          // The favourites text holds empty and whitespace-only lines and a carriage return, and
          // the root has an unknown "extra" attribute; whatever the first restore makes of them
          // must survive the round trip.
          restoreState (p, makeStateChunk ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <NORVEL_STATE presetName=\"Custom\" "
                                           "favourites=\"A&#10;&#10;  &#13;&#10;B\" uiWidth=\"1450\" extra=\"kept\">"
                                           "<PARAM id=\"gain\" value=\"3.5\"/></NORVEL_STATE>"));
      } },
    { "a chunk whose slot documents carry the current preset", [] (OlvanProcessor& p)
      {
          // One slot document, used for both slots, that carries its own preset name, index and
          // favourites as well as a parameter.
          juce::XmlElement slot ("NORVEL_STATE");
          slot.setAttribute ("presetName", "Old Name");
          slot.setAttribute ("presetIndex", 7);
          slot.setAttribute ("favourites", "Old Name");
          slot.createNewChildElement ("PARAM")->setAttribute ("id", "mix");
          slot.getChildByName ("PARAM")->setAttribute ("value", 40.0);

          juce::XmlElement root ("NORVEL_STATE");
          root.setAttribute ("activeAB", 1);
          root.setAttribute ("abStateA", slot.toString());
          root.setAttribute ("abStateB", slot.toString());
          restoreState (p, makeStateChunk (root));
      } },
};
} // namespace

// Restoring into the instance that saved it must also give the same bytes, though its history left
// it with a different A/B and favourite state than a fresh one.
TEST_F (ExactRestore, ASavedChunkRestoresAndSavesBackToTheSameBytes)
{
    for (const auto& [name, history] : histories)
    {
        SCOPED_TRACE (name);
        OlvanProcessor original;
        history (original);
        const auto saved = saveState (original);

        OlvanProcessor restored;
        restoreState (restored, saved);
        EXPECT_EQ (chunkText (saveState (restored)), chunkText (saved));

        // Into the instance that saved it, too.
        restoreState (original, saved);
        EXPECT_EQ (chunkText (saveState (original)), chunkText (saved));
    }
}

TEST_F (ExactRestore, EveryParameterReadsBackExactlyTheRestoredValue)
{
    // The host leaves each parameter between two of its steps: the switch at 0.35 counts as off.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.35f);

    // Saved with every parameter between steps, then set the same way again, so the restore starts
    // from values that are not on a step.
    const auto chunk = saveState (processor);

    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.35f);

    // After the restore each normalised value must equal exactly the normalised form of its real
    // value, with no trace of 0.35; for the switch that is 0.0.
    restoreState (processor, chunk);

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getValue(), ranged->convertTo0to1 (realValue (processor, ranged->paramID))) << ranged->paramID;
    }

    EXPECT_EQ (processor.parameterState.getParameter ("bypass")->getValue(), 0.0f);
}

// Slot B holds bypass on; slot A is left by the host at 0.35, which counts as off.
TEST_F (ExactRestore, ASwitchSetsTheSlotsValuesExactly)
{
    processor.selectABSlot (1);
    setRealValue (processor, "bypass", 1.0f);
    processor.selectABSlot (0);
    processor.parameterState.getParameter ("bypass")->setValueNotifyingHost (0.35f);  // off, as the host left it

    processor.selectABSlot (1);
    // Switching must give exactly 1.0 and, after 0.65 is left in slot B, exactly 0.0 back in slot
    // A, not the raw host values.
    EXPECT_EQ (processor.parameterState.getParameter ("bypass")->getValue(), 1.0f);

    processor.parameterState.getParameter ("bypass")->setValueNotifyingHost (0.65f);  // on
    processor.selectABSlot (0);
    EXPECT_EQ (processor.parameterState.getParameter ("bypass")->getValue(), 0.0f);
}

TEST_F (ExactRestore, ASwitchToASlotWithoutAParameterKeepsItsPresentValue)
{
    // Slot B comes from a chunk whose slot document holds no "gain" and no "bypass".
    auto root = savedDocument (processor);
    ASSERT_NE (root, nullptr);
    // Slot B's document is taken out of the saved chunk, stripped of gain and bypass, given mix
    // 55, and put back before restoring.
    auto slotB = juce::parseXML (root->getStringAttribute ("abStateB"));
    ASSERT_NE (slotB, nullptr);
    // With true, removeChildElement also deletes the removed element.
    slotB->removeChildElement (slotB->getChildByAttribute ("id", "gain"), true);
    slotB->removeChildElement (slotB->getChildByAttribute ("id", "bypass"), true);
    slotB->getChildByAttribute ("id", "mix")->setAttribute ("value", 55.0);
    root->setAttribute ("abStateB", slotB->toString());
    restoreState (processor, makeStateChunk (*root));

    // Set after the restore, so these are the present values the switch to slot B must keep, while
    // mix still takes slot B's 55.
    setRealValue (processor, "gain", 17.0f);
    setRealValue (processor, "bypass", 1.0f);
    processor.selectABSlot (1);

    EXPECT_FLOAT_EQ (realValue (processor, "gain"), 17.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "bypass"), 1.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "mix"), 55.0f);
}
