/*
 * Tests saving and restoring the processor's state chunk. A saved chunk is a 4-byte magic, a
 * little-endian length, one line of XML text and a trailing zero byte. The XML root NORVEL_STATE
 * carries the live tree's properties plus the preset name and index, the active slot, favourites,
 * and each slot's preset name, index and whole tree, nested as an XML string. The fixture gives a
 * second processor, source, a distinct state; its saved document is altered in some tests and then
 * restored into the fixture's processor or a fresh instance, with results compared through
 * captureObservableState. Damaged or missing parts must either leave the state untouched or fall
 * back to values from the rest of the document.
 */
#include "ProcessorTestSupport.h"

#include <climits>
#include <functional>

namespace
{
// The attributes that describe only the two comparison slots; removing them leaves a chunk shaped
// like a single-state save.
const char* const comparisonAttributes[] {
    "abStateA", "abStateB", "activeAB", "presetNameA", "presetNameB", "presetIndexA", "presetIndexB",
};

// The attributes a save appends after the live tree's own properties, in the order the save test
// expects.
const char* const savedAttributesInOrder[] {
    "presetName",  "presetIndex",  "activeAB", "favourites", "presetNameA",
    "presetIndexA", "abStateA",    "presetNameB", "presetIndexB", "abStateB",
};

// Writes through a handle that shares the live tree, with no undo manager, so the size is set
// without adding an undo step.
void setWindowSize (OlvanProcessor& processor, int width, int height, const char* schema)
{
    auto live = processor.parameterState.state;
    live.setProperty ("uiWidth", width, nullptr);
    live.setProperty ("uiHeight", height, nullptr);
    live.setProperty ("uiSizeSchema", schema, nullptr);
}

// Two favourites; slot A on "Intimate Whisper" at one window size; slot B active on
// "Drum Room Glue" at another size, with a knob turned since the load.
void giveDistinctState (OlvanProcessor& processor)
{
    ASSERT_TRUE (processor.loadPreset (5));
    // Preset 5 is marked before preset 3, so the favourites read "Prayer Piano" then "Intimate
    // Whisper", not in index order.
    processor.toggleCurrentFavourite();
    ASSERT_TRUE (processor.loadPreset (3));
    processor.toggleCurrentFavourite();
    // Slot A's size is set while A is live, so the switch below stores it with A.
    setWindowSize (processor, 1000, 659, "medium");
    processor.selectABSlot (1);
    ASSERT_TRUE (processor.loadPreset (13));
    setWindowSize (processor, 1740, 1147, "large");
    // Turned after loading preset 13, so slot B differs from its preset.
    setRealValue (processor, "gain", 22.0f);
}

std::string chunkText (const juce::MemoryBlock& chunk)
{
    // Skips the 8-byte header and the trailing zero byte: a 100-byte chunk yields bytes 8 to 98,
    // which is 91 characters of XML. The chunk must hold at least 9 bytes.
    return std::string (static_cast<const char*> (chunk.getData()) + 8, chunk.getSize() - 9);
}

juce::ValueTree slotTreeOf (const juce::XmlElement& savedRoot, const char* attribute)
{
    // An absent or unparseable attribute gives an invalid ValueTree, which callers check with
    // isValid.
    const auto slotXml = juce::parseXML (savedRoot.getStringAttribute (attribute));
    return slotXml != nullptr ? juce::ValueTree::fromXml (*slotXml) : juce::ValueTree();
}

juce::ValueTree withoutSavedAttributes (juce::ValueTree tree)
{
    // Works on a deep copy, so the caller's tree keeps its properties; names the tree lacks are
    // simply not removed.
    tree = tree.createCopy();
    for (const auto* attribute : savedAttributesInOrder)
        tree.removeProperty (attribute, nullptr);
    return tree;
}

class PluginState : public ProcessorTest
{
protected:
    // Each test starts with source in the distinct state, while the base fixture's processor stays
    // freshly built as a restore target.
    void SetUp() override { giveDistinctState (source); }

    // The distinct state's saved document, for tests that alter it before restoring.
    std::unique_ptr<juce::XmlElement> sourceDocument() { return savedDocument (source); }

    OlvanProcessor source;
};
} // namespace

TEST_F (PluginState, SaveWritesOneLineOfXmlInTheFrameworkChunk)
{
    const auto chunk = saveState (source);
    const auto* bytes = static_cast<const unsigned char*> (chunk.getData());
    // The 8-byte header and the trailing zero must both be present before any field is read.
    ASSERT_GT (chunk.getSize(), 9u);

    EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    // The length field counts only the XML text, excluding the header and the trailing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), chunk.getSize() - 9);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);

    const auto text = chunkText (chunk);
    // rfind at position 0 tests that the text begins with the declaration followed by the root tag
    // on the same line.
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <NORVEL_STATE ", 0), 0u) << text.substr (0, 80);
    EXPECT_EQ (text.find_first_of ("\r\n"), std::string::npos);

    const auto root = juce::parseXML (juce::String (text));
    ASSERT_NE (root, nullptr);
    // Each nested slot tree is a full XML document with its own declaration and line breaks;
    // stored as an attribute value it is escaped, which keeps the outer text on one line.
    EXPECT_TRUE (root->getStringAttribute ("abStateA").startsWith ("<?xml"));
    EXPECT_TRUE (root->getStringAttribute ("abStateA").contains ("\r\n"));
}

TEST_F (PluginState, SaveWritesItsAttributesInOneOrderAfterThoseOfTheLiveTree)
{
    const auto root = sourceDocument();
    ASSERT_NE (root, nullptr);

    juce::StringArray names;
    for (int i = 0; i < root->getNumAttributes(); ++i)
        names.add (root->getAttributeName (i));

    // The size attributes come first because they are properties of the live tree; the attributes
    // added by the save follow in a fixed order.
    EXPECT_EQ (names.joinIntoString (" "),
               "uiWidth uiHeight uiSizeSchema presetName presetIndex activeAB favourites presetNameA presetIndexA "
               "abStateA presetNameB presetIndexB abStateB");
    EXPECT_EQ (root->getStringAttribute ("favourites"), "Prayer Piano\nIntimate Whisper");
    EXPECT_EQ (root->getStringAttribute ("presetName"), "Drum Room Glue");
    EXPECT_EQ (root->getIntAttribute ("presetIndex"), 13);
    EXPECT_EQ (root->getIntAttribute ("activeAB"), 1);
}

TEST_F (PluginState, RoundTripsIntoAFreshInstance)
{
    const auto chunk = saveState (source);
    const auto expected = captureObservableState (source);

    OlvanProcessor restored;
    // The target holds a pending undo step, so the restore is seen to clear it.
    makeUndoableChange (restored);
    restoreState (restored, chunk);
    const auto actual = captureObservableState (restored);

    EXPECT_EQ (actual.parameterValues, expected.parameterValues);
    EXPECT_EQ (actual.activeSlot, 1);
    EXPECT_EQ (actual.slotTrees, expected.slotTrees);
    // Slot A keeps preset 3, the last load before the switch, and B holds 13.
    EXPECT_EQ (actual.slotPresetIndices, (std::array<int, 2> { 3, 13 }));
    EXPECT_EQ (actual.slotPresetNames, expected.slotPresetNames);
    EXPECT_EQ (actual.favourites, (std::vector<std::string> { "Prayer Piano", "Intimate Whisper" }));
    EXPECT_EQ (actual.currentProgram, 13);
    EXPECT_EQ (actual.currentPresetName, "Drum Room Glue");
    EXPECT_EQ (actual.undoTransactions, 0);
    EXPECT_FLOAT_EQ (realValue (restored, "gain"), 22.0f);
    EXPECT_EQ (restored.parameterState.state.getProperty ("uiWidth").toString(), "1740");

    // Switching back brings slot A's preset and the window width it had when it was left.
    restored.selectABSlot (0);
    EXPECT_EQ (restored.getCurrentPresetName(), "Intimate Whisper");
    EXPECT_EQ (restored.parameterState.state.getProperty ("uiWidth").toString(), "1000");
}

TEST_F (PluginState, UnreadableChunksChangeNothing)
{
    const auto root = sourceDocument();
    const auto text = root->toString (juce::XmlElement::TextFormat().singleLine());
    const auto length = static_cast<std::int32_t> (text.getNumBytesAsUTF8());
    auto otherRoot = *root;
    otherRoot.setTagName ("OTHER_STATE");
    // valid is a well-formed chunk; each damaged case below is cut from it or built from its text
    // and length.
    const auto valid = makeStateChunk (text);

    // Each case breaks one part: too few bytes for the header, a different magic, a length of zero
    // or below, a length that ends mid-text, text that is not XML, or XML with another root tag.
    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "no bytes", {} },
        { "four bytes", juce::MemoryBlock (valid.getData(), 4) },
        { "header only", juce::MemoryBlock (valid.getData(), 8) },
        { "wrong magic", makeStateChunk (text, length, 0x21324357) },
        { "length 0", makeStateChunk (text, 0) },
        { "negative length", makeStateChunk (text, -1) },
        { "most negative length", makeStateChunk (text, INT_MIN) },
        { "length cuts the text", makeStateChunk (text, length / 2) },
        { "not XML", makeStateChunk ("this is not a state { \"presets\": [] }") },
        { "another root type", makeStateChunk (otherRoot) },
    };

    // A pending undo step is part of the snapshot, so a rejected chunk must not clear the history
    // either.
    makeUndoableChange (processor);
    const auto before = captureObservableState (processor);

    for (const auto& [name, chunk] : cases)
    {
        SCOPED_TRACE (name);
        restoreState (processor, chunk);
        expectSameObservableState (before, captureObservableState (processor));
    }

    // A null pointer with size zero is rejected the same way.
    processor.setStateInformation (nullptr, 0);
    expectSameObservableState (before, captureObservableState (processor));
}

TEST_F (PluginState, ALengthBeyondTheDataUsesWhatIsThere)
{
    const auto text = sourceDocument()->toString (juce::XmlElement::TextFormat().singleLine());

    // A length 1000 bytes past the text is still accepted; the restore reads up to the end of the
    // data instead of failing.
    restoreState (processor, makeStateChunk (text, static_cast<std::int32_t> (text.getNumBytesAsUTF8()) + 1000));

    EXPECT_EQ (processor.getCurrentPresetName(), "Drum Room Glue");
    EXPECT_FLOAT_EQ (realValue (processor, "gain"), 22.0f);
}

TEST_F (PluginState, ADamagedSlotFallsBackToTheRestoredLiveState)
{
    const std::pair<const char*, std::function<void (juce::XmlElement&, const char*)>> damages[] {
        { "absent", [] (juce::XmlElement& root, const char* a) { root.removeAttribute (a); } },
        { "empty", [] (juce::XmlElement& root, const char* a) { root.setAttribute (a, ""); } },
        { "not XML", [] (juce::XmlElement& root, const char* a) { root.setAttribute (a, "NORVEL_STATE"); } },
        { "cut short", [] (juce::XmlElement& root, const char* a)
          { root.setAttribute (a, root.getStringAttribute (a).dropLastCharacters (40)); } },
        { "another root", [] (juce::XmlElement& root, const char* a)
          { root.setAttribute (a, root.getStringAttribute (a).replace ("NORVEL_STATE", "OTHER_STATE")); } },
    };

    saveState (source);  // a save refreshes the active slot, as each save below does
    const auto expected = captureObservableState (source);

    // Each slot attribute is damaged in turn, in all five ways, while the other slot attribute
    // stays intact.
    for (size_t damaged = 0; damaged < 2; ++damaged)
    {
        const auto* attribute = damaged == 0 ? "abStateA" : "abStateB";

        for (const auto& [name, damage] : damages)
        {
            SCOPED_TRACE (testing::Message() << attribute << " " << name);
            auto root = sourceDocument();
            damage (*root, attribute);

            OlvanProcessor restored;
            restoreState (restored, makeStateChunk (*root));

            const auto& live = restored.parameterState.state;
            // The damaged slot gets a copy of the restored live tree: the same text but a separate
            // tree object, so later edits to the live tree do not reach the slot.
            EXPECT_EQ (treeText (restored.abStates[damaged]), treeText (live));
            EXPECT_TRUE (restored.abStates[damaged] != live);
            // The undamaged slot still brings back its own saved tree.
            EXPECT_EQ (treeText (restored.abStates[1 - damaged]), expected.slotTrees[1 - damaged]);
            // Slot B is active, so the current preset is the same whichever slot was damaged.
            EXPECT_EQ (restored.getCurrentPresetName(), "Drum Room Glue");
        }
    }
}

TEST_F (PluginState, ActiveSlotIsClampedAndBringsItsPreset)
{
    // An activeAB value above 1 clamps to 1 and a negative one to 0; text that is not a number, an
    // empty value or a missing attribute gives 0.
    const std::pair<const char*, int> cases[] {
        { "0", 0 }, { "1", 1 }, { "5", 1 }, { "-2", 0 }, { "abc", 0 }, { "", 0 }, { nullptr, 0 },
    };

    for (const auto& [activeAB, slot] : cases)
    {
        SCOPED_TRACE (activeAB != nullptr ? activeAB : "(absent)");
        auto root = sourceDocument();
        // The top-level name and index are overwritten with values no slot holds, so the current
        // preset must come from the chosen slot's own name and index.
        root->setAttribute ("presetName", "Saved Name");
        root->setAttribute ("presetIndex", 21);
        activeAB != nullptr ? root->setAttribute ("activeAB", activeAB) : root->removeAttribute ("activeAB");

        restoreState (processor, makeStateChunk (*root));

        EXPECT_EQ (processor.activeABSlot.load(), slot);
        EXPECT_EQ (processor.getCurrentPresetName(), slot == 0 ? "Intimate Whisper" : "Drum Room Glue");
        EXPECT_EQ (processor.getCurrentProgram(), slot == 0 ? 3 : 13);
    }
}

TEST_F (PluginState, SlotNamesAndIndicesFallBack)
{
    struct Case
    {
        const char* presetName;
        const char* presetIndex;
        const char* presetNameA;
        const char* presetIndexA;
        const char* presetNameB;
        const char* presetIndexB;
        std::array<const char*, 2> names;
        std::array<int, 2> indices;
    };

    // Case 1: nothing set gives "Custom" and 0 in both slots. Case 2: a slot without its own
    // attributes takes the top-level name and index. Case 3: A uses its own pair, while B takes
    // the top-level name and its own index 12. Case 4: an empty B name stays empty, and "abc",
    // "x5" and "" read as index 0. Case 5: a negative index is kept as -3.
    const Case cases[] {
        { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, { "Custom", "Custom" }, { 0, 0 } },
        { "Kept", "7", nullptr, nullptr, nullptr, nullptr, { "Kept", "Kept" }, { 7, 7 } },
        { "Kept", "7", "A", "99", nullptr, "12", { "A", "Kept" }, { 99, 12 } },
        { "Kept", "abc", nullptr, "x5", "", "", { "Kept", "" }, { 0, 0 } },
        { nullptr, "-3", "A", nullptr, "B", "4", { "A", "B" }, { -3, 4 } },
    };

    for (const auto& c : cases)
    {
        // The pointer difference is the case's position, shown in failure messages.
        SCOPED_TRACE (&c - cases);
        juce::XmlElement root ("NORVEL_STATE");
        const std::pair<const char*, const char*> attributes[] {
            { "presetName", c.presetName },   { "presetIndex", c.presetIndex },   { "presetNameA", c.presetNameA },
            { "presetIndexA", c.presetIndexA }, { "presetNameB", c.presetNameB }, { "presetIndexB", c.presetIndexB },
        };
        for (const auto& [name, value] : attributes)
            if (value != nullptr)
                root.setAttribute (name, value);

        restoreState (processor, makeStateChunk (root));

        EXPECT_EQ (processor.abPresetNames[0], c.names[0]);
        EXPECT_EQ (processor.abPresetNames[1], c.names[1]);
        EXPECT_EQ (processor.abPresetIndices, c.indices);
        // No activeAB attribute is written, so slot A is active and sets the current name and
        // program.
        EXPECT_EQ (processor.activeABSlot.load(), 0);
        EXPECT_EQ (processor.getCurrentPresetName(), c.names[0]);
        EXPECT_EQ (processor.getCurrentProgram(), c.indices[0]);
    }
}

TEST_F (PluginState, AChunkWithoutComparisonAttributesFillsBothSlotsFromIt)
{
    auto root = sourceDocument();
    // Without the comparison attributes the document looks like a single-state save, which must
    // fill both slots.
    for (const auto* attribute : comparisonAttributes)
        root->removeAttribute (attribute);

    restoreState (processor, makeStateChunk (*root));

    EXPECT_EQ (captureObservableState (processor).parameterValues, captureObservableState (source).parameterValues);
    EXPECT_EQ (processor.activeABSlot.load(), 0);
    // Both slots take the top-level preset, 13 "Drum Room Glue", which was current when source
    // saved.
    EXPECT_EQ (processor.abPresetIndices, (std::array<int, 2> { 13, 13 }));
    EXPECT_EQ (processor.abPresetNames[0], "Drum Room Glue");
    EXPECT_EQ (processor.abPresetNames[1], "Drum Room Glue");

    const auto& live = processor.parameterState.state;
    for (const auto& slotTree : processor.abStates)
    {
        EXPECT_EQ (treeText (slotTree), treeText (live));
        EXPECT_TRUE (slotTree != live);
    }
    // The two slot trees are separate objects from each other as well as from the live tree.
    EXPECT_TRUE (processor.abStates[0] != processor.abStates[1]);
}

TEST_F (PluginState, FavouritesKeepOnlyNonBlankLinesInOrder)
{
    // Lines split on CR, LF or CRLF, and lines holding only whitespace are dropped; a non-blank
    // line keeps its spaces, and duplicates stay.
    const std::pair<const char*, std::vector<const char*>> cases[] {
        { "", {} },
        { "A\n\nB", { "A", "B" } },
        { "A\r\n\r\nB\rC\r\n", { "A", "B", "C" } },
        { "   \n\t\nA\n  \r\n", { "A" } },
        { " A \nB\nA", { " A ", "B", "A" } },
        { "\r\r\n\n", {} },
    };

    for (const auto& [text, names] : cases)
    {
        // CR and LF are written as escapes so the trace reads on one line.
        SCOPED_TRACE (juce::String (text).replace ("\r", "\\r").replace ("\n", "\\n").toStdString());
        juce::XmlElement root ("NORVEL_STATE");
        root.setAttribute ("favourites", text);

        restoreState (processor, makeStateChunk (root));

        EXPECT_EQ (processor.favouriteNames, juce::StringArray (names.data(), static_cast<int> (names.size())));
    }
}

TEST_F (PluginState, AnIndexOutsideTheListIsKept)
{
    auto root = sourceDocument();
    root->setAttribute ("activeAB", 0);
    // Index 99 lies outside the factory list but still becomes the current program, neither
    // clamped nor replaced.
    root->setAttribute ("presetIndexA", 99);

    restoreState (processor, makeStateChunk (*root));

    EXPECT_EQ (processor.abPresetIndices[0], 99);
    EXPECT_EQ (processor.getCurrentProgram(), 99);
}

TEST_F (PluginState, TheLiveTreeKeepsAllButTheComparisonAttributes)
{
    // After the restore the live tree keeps the name, index, favourites and size, but none of the
    // per-slot attributes.
    restoreState (processor, saveState (source));

    const auto& live = processor.parameterState.state;
    for (const auto* attribute : { "presetName", "presetIndex", "favourites", "uiWidth", "uiHeight", "uiSizeSchema" })
        EXPECT_TRUE (live.hasProperty (attribute)) << attribute;
    for (const auto* attribute : comparisonAttributes)
        EXPECT_FALSE (live.hasProperty (attribute)) << attribute;

    // Each saved attribute must appear exactly once; the leading space and the trailing =" stop
    // "presetName" from matching inside "presetNameA".
    const auto text = chunkText (saveState (processor));
    for (const auto* attribute : savedAttributesInOrder)
    {
        const auto marker = std::string (" ") + attribute + "=\"";
        const auto first = text.find (marker);
        EXPECT_NE (first, std::string::npos) << attribute;
        EXPECT_EQ (text.find (marker, first + 1), std::string::npos) << attribute;
    }
}

TEST_F (PluginState, SavingStoresTheLiveStateInTheActiveSlot)
{
    const auto root = sourceDocument();  // slot B active, "gain" turned after the last load
    ASSERT_NE (root, nullptr);

    const auto saved = juce::ValueTree::fromXml (*root);
    const auto slotB = slotTreeOf (*root, "abStateB");
    ASSERT_TRUE (slotB.isValid());

    // Apart from the attributes the save adds, slot B's saved tree equals the saved live tree,
    // gain at 22 included, so the save copies the live state into the active slot before writing.
    EXPECT_EQ (treeText (withoutSavedAttributes (slotB)), treeText (withoutSavedAttributes (saved)));
    EXPECT_FLOAT_EQ (static_cast<float> (slotB.getChildWithProperty ("id", "gain").getProperty ("value")), 22.0f);
    EXPECT_EQ (root->getStringAttribute ("presetNameB"), root->getStringAttribute ("presetName"));
    EXPECT_EQ (root->getStringAttribute ("presetIndexB"), root->getStringAttribute ("presetIndex"));
    // The refreshed copy is also kept in source's own slot, not only written into the document.
    EXPECT_TRUE (source.abStates[1].isEquivalentTo (liveStateAsSlotStoresIt (source)));
}
