// Chunks that JUCE's XML reader mishandles (malformed UTF-8, a processing instruction before
// text, repeated attributes), chunks that leave parameters out, and valid chunks that must not be
// mistaken for damaged ones.

#include "ProcessorTestSupport.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace
{
// The root attributes that carry the A/B comparison; a restore must never copy any of them onto
// the live parameter tree.
const char* const comparisonAttributes[] {
    "abStateA", "abStateB", "activeAB", "presetNameA", "presetNameB", "presetIndexA", "presetIndexB",
};

// The raw bytes of a chunk, so two chunks compare byte for byte and a mismatch prints as text.
std::string bytesOf (const juce::MemoryBlock& chunk)
{
    return std::string (static_cast<const char*> (chunk.getData()), chunk.getSize());
}

// An attribute value with the characters that XML needs escaped turned into references; any
// other character, non-ASCII ones included, stays as it is.
juce::String escaped (const juce::String& value)
{
    // "&" goes first, because replacing it later would also hit the "&" of references already
    // made, turning "<" into "&amp;lt;". Carriage return and line feed become references because
    // an XML reader normalises literal ones in attribute values to spaces.
    return value.replace ("&", "&amp;")
        .replace ("<", "&lt;")
        .replace (">", "&gt;")
        .replace ("\"", "&quot;")
        .replace ("\r", "&#13;")
        .replace ("\n", "&#10;");
}

using Attributes = std::vector<std::pair<juce::String, juce::String>>;

// A state document with the root attributes in the order given, repeats included.
juce::String stateDocument (const Attributes& attributes, const juce::String& children)
{
    // Built as text because juce::XmlElement keeps one value per attribute name and so could not
    // hold the repeats these tests need.
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <NORVEL_STATE");

    for (const auto& [name, value] : attributes)
        text << " " << name << "=\"" << escaped (value) << "\"";

    return text + ">" + children + "</NORVEL_STATE>";
}

// Fails once for each repeated property name, in this tree and recursively in every child, naming
// the tree's type.
void expectEachPropertyOnce (const juce::ValueTree& tree)
{
    juce::StringArray names;

    for (int i = 0; i < tree.getNumProperties(); ++i)
        EXPECT_TRUE (names.addIfNotAlreadyThere (tree.getPropertyName (i).toString()))
            << tree.getType().toString() << " repeats " << tree.getPropertyName (i).toString();

    for (const auto& child : tree)
        expectEachPropertyOnce (child);
}

// Slot A on "Intimate Whisper"; slot B active on "Drum Room Glue" with "gain" turned to 22 dB.
class DamagedState : public ProcessorTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (source.loadPreset (3));
        source.selectABSlot (1);
        ASSERT_TRUE (source.loadPreset (13));
        setRealValue (source, "gain", 22.0f);
        // sourceRoot is source's saved document; the tests copy it and cut or damage its abStateA
        // and abStateB texts.
        sourceRoot = savedDocument (source);
        ASSERT_NE (sourceRoot, nullptr);
        // The text of both slot trees as saved, for checking that an undamaged slot restores
        // unchanged.
        sourceSlotTrees = captureObservableState (source).slotTrees;
    }

    OlvanProcessor source;
    std::unique_ptr<juce::XmlElement> sourceRoot;
    std::array<std::string, 2> sourceSlotTrees;
};
} // namespace

// Each case is fed as raw chunk bytes to a processor already holding source's state; the
// observable state captured beforehand must be the same after every case, so a damaged chunk
// changes nothing at all.
TEST_F (DamagedState, ChunksTheXmlReaderMishandlesChangeNothing)
{
    const std::pair<const char*, std::string> cases[] {
        { "text ends inside a character", "<NORVEL_STATE favourites=\"Caf\xC3" },
        { "a lone 0xFF", "<NORVEL_STATE presetName=\"A\xFF\"><PARAM id=\"gain\" value=\"3.0\"/></NORVEL_STATE>" },
        { "close tag of malformed characters",
          "<NORVEL_STATE><PARAM id=\"gain\" value=\"3.0\"/></" + std::string (24, '\xDC') + ">" },
        { "processing instruction before text",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
          "<NORVEL_STATE><PARAM id=\"gain\" value=\"3.0\"/><?a?>x</NORVEL_STATE>" },
        { "an entity that expands to a processing instruction",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <!DOCTYPE NORVEL_STATE [<x y <!ENTITY e \"<a>&lt;?b?>x</a>\">]>"
          "<NORVEL_STATE>&e;</NORVEL_STATE>" },
        { "a self-referencing entity",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <!DOCTYPE NORVEL_STATE [x <!ENTITY e \"ab&e;\">]>"
          "<NORVEL_STATE favourites=\"&e;\"/>" },
    };

    // A real restore plus an undoable change first, so the state that must survive is not just a
    // fresh processor's.
    restoreState (processor, saveState (source));
    makeUndoableChange (processor);
    const auto before = captureObservableState (processor);

    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        restoreState (processor, makeStateChunkOfBytes (text));
        expectSameObservableState (before, captureObservableState (processor));
    }
}

TEST_F (DamagedState, ASlotDocumentTheReaderMishandlesFallsBackToTheRestoredLiveState)
{
    // Each damage rewrites one slot's document text; the outer loop applies all three to abStateA
    // and then to abStateB.
    const std::pair<const char*, std::function<juce::String (const juce::String&)>> damages[] {
        { "before text in the root",
          [] (const juce::String& document) { return document.replace ("</NORVEL_STATE>", "<?a?>x</NORVEL_STATE>"); } },
        { "between the declaration and the root",
          [] (const juce::String& document) { return document.replace ("<NORVEL_STATE", "<?a?><NORVEL_STATE"); } },
        { "a document type declaration",
          [] (const juce::String& document) {
              return document.replace ("<NORVEL_STATE", "<!DOCTYPE NORVEL_STATE [<!ENTITY e \"x\">]><NORVEL_STATE");
          } },
    };

    for (size_t damaged = 0; damaged < 2; ++damaged)
    {
        // damaged is also the index into abStates: 0 for slot A, 1 for slot B.
        const auto* attribute = damaged == 0 ? "abStateA" : "abStateB";

        for (const auto& [name, damage] : damages)
        {
            SCOPED_TRACE (testing::Message() << attribute << ", " << name);
            auto root = std::make_unique<juce::XmlElement> (*sourceRoot);
            root->setAttribute (attribute, damage (root->getStringAttribute (attribute)));

            OlvanProcessor restored;
            restoreState (restored, makeStateChunk (*root));

            const auto& live = restored.parameterState.state;
            // The damaged slot falls back to the live tree's contents but must be a separate tree:
            // ValueTree's != compares identity, so sharing the live tree itself would fail.
            EXPECT_EQ (treeText (restored.abStates[damaged]), treeText (live));
            EXPECT_TRUE (restored.abStates[damaged] != live);
            // The other slot and the live state (slot B's preset, gain at 22) must come through
            // untouched.
            EXPECT_EQ (treeText (restored.abStates[1 - damaged]), sourceSlotTrees[1 - damaged]);
            EXPECT_EQ (restored.getCurrentPresetName(), "Drum Room Glue");
            EXPECT_FLOAT_EQ (realValue (restored, "gain"), 22.0f);
        }
    }
}

// Every root attribute, one slot attribute and one PARAM value appear twice with differing values;
// only the first of each may take effect, e.g. abStateA gets slotA, whose note is "first", not
// slotB.
TEST_F (DamagedState, TheFirstOfRepeatedAttributesWins)
{
    const auto slotA = sourceRoot->getStringAttribute ("abStateA").replace (
        "<NORVEL_STATE", "<NORVEL_STATE note=\"first\" note=\"second\"");
    const auto slotB = sourceRoot->getStringAttribute ("abStateB");
    const auto document = stateDocument ({
        { "presetName", "Drum Room Glue" },    { "presetName", "Second Name" },
        { "presetIndex", "13" },               { "presetIndex", "2" },
        { "favourites", "Worship Vocal" },     { "favourites", "Final Touch\nBass Foundation" },
        { "activeAB", "1" },                   { "activeAB", "0" },
        { "presetNameA", "Intimate Whisper" }, { "presetNameA", "Second A" },
        { "presetIndexA", "3" },               { "presetIndexA", "7" },
        { "abStateA", slotA },                 { "abStateA", slotB },
        { "presetNameB", "Drum Room Glue" },   { "presetNameB", "Second B" },
        { "presetIndexB", "13" },              { "presetIndexB", "8" },
        { "abStateB", slotB },                 { "abStateB", slotA },
    }, "<PARAM id=\"gain\" value=\"22.0\" value=\"-5.0\"/>");

    restoreState (processor, makeStateChunk (document));

    // The second favourites value would have given two names; only "Worship Vocal" is expected.
    EXPECT_EQ (processor.favouriteNames, juce::StringArray ("Worship Vocal"));
    EXPECT_EQ (processor.activeABSlot.load(), 1);
    EXPECT_EQ (processor.abPresetNames[0], "Intimate Whisper");
    EXPECT_EQ (processor.abPresetNames[1], "Drum Room Glue");
    EXPECT_EQ (processor.abPresetIndices, (std::array<int, 2> { 3, 13 }));
    EXPECT_EQ (processor.abStates[0].getProperty ("note").toString(), "first");
    expectEachPropertyOnce (processor.abStates[0]);
    EXPECT_EQ (treeText (processor.abStates[1]), sourceSlotTrees[1]);
    EXPECT_EQ (processor.getCurrentPresetName(), "Drum Room Glue");
    EXPECT_FLOAT_EQ (realValue (processor, "gain"), 22.0f);

    // Even with repeats, none of the comparison attributes may land on the live tree, and it must
    // hold no repeated property.
    const auto& live = processor.parameterState.state;
    for (const auto* attribute : comparisonAttributes)
        EXPECT_FALSE (live.hasProperty (attribute)) << attribute;
    expectEachPropertyOnce (live);

    // The saved chunk must be free of repeats and restore to exactly the same bytes.
    const auto saved = saveState (processor);
    const auto savedRoot = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (savedRoot, nullptr);
    expectEachPropertyOnce (juce::ValueTree::fromXml (*savedRoot));
    restoreState (processor, saved);
    EXPECT_EQ (bytesOf (saveState (processor)), bytesOf (saved));
}

// expected starts as every parameter's present value (gain 11, mix 40, bypass on, the rest as
// constructed) and takes the chunk's value only where the chunk has a PARAM child; the check
// covers both the parameter and its child in the live tree.
TEST_F (DamagedState, ParametersWithoutAChildKeepTheirPresentValues)
{
    const std::pair<const char*, std::map<juce::String, float>> cases[] {
        { "no children", {} },
        { "some children", { { "input", -6.0f }, { "reduction", 70.0f }, { "mode", 1.0f } } },
        { "all but gain and bypass",
          { { "input", 4.0f }, { "reduction", 12.0f }, { "output", -3.0f }, { "mix", 55.0f }, { "sidechain", 300.0f },
            { "link", 20.0f }, { "character", 90.0f }, { "attack", 10.0f }, { "release", 15.0f }, { "mode", 1.0f },
            { "meter", 2.0f } } },
    };

    for (const auto& [name, restoredValues] : cases)
    {
        SCOPED_TRACE (name);
        OlvanProcessor restored;
        setRealValue (restored, "gain", 11.0f);
        setRealValue (restored, "mix", 40.0f);
        setRealValue (restored, "bypass", 1.0f);

        std::map<juce::String, float> expected;
        for (auto* parameter : restored.getParameters())
        {
            // A reference dynamic_cast throws std::bad_cast for a parameter that is not ranged,
            // failing the test.
            const auto id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).paramID;
            expected[id] = realValue (restored, id);
        }

        juce::XmlElement root ("NORVEL_STATE");
        for (const auto& [id, value] : restoredValues)
        {
            auto* child = root.createNewChildElement ("PARAM");
            child->setAttribute ("id", id);
            child->setAttribute ("value", value);
            expected[id] = value;
        }

        restoreState (restored, makeStateChunk (root));

        for (const auto& [id, value] : expected)
        {
            EXPECT_FLOAT_EQ (realValue (restored, id), value) << id;
            EXPECT_FLOAT_EQ (static_cast<float> (restored.parameterState.state.getChildWithProperty ("id", id)
                                                     .getProperty ("value")),
                             value)
                << id;
        }
    }
}

// Slot B's gain of 22 is replaced by non-number text; in the live chunk and in slot B, gain must
// come back as 8, which this test takes as gain's default.
TEST_F (DamagedState, AValueThatIsNotAFiniteNumberGivesTheDefault)
{
    const auto slotB = sourceRoot->getStringAttribute ("abStateB").replace ("value=\"22.0\"", "value=\"nan\"");
    // Guards that the replacement happened; without it slot B would hold a valid 22 and its checks
    // would prove nothing.
    ASSERT_TRUE (slotB.contains ("\"nan\""));

    for (const auto* text : { "nan", "-nan", "inf", "-inf" })
    {
        SCOPED_TRACE (text);
        OlvanProcessor restored;
        setRealValue (restored, "gain", 11.0f);

        restoreState (restored, makeStateChunk (stateDocument ({ { "activeAB", "0" }, { "abStateB", slotB } },
                                                               "<PARAM id=\"gain\" value=\"" + juce::String (text)
                                                                   + "\"/><PARAM id=\"mix\" value=\"40.0\"/>")));

        EXPECT_FLOAT_EQ (realValue (restored, "gain"), 8.0f);
        EXPECT_FLOAT_EQ (realValue (restored, "mix"), 40.0f);
        // No non-number may survive into the saved chunk.
        EXPECT_FALSE (saveState (restored).toString().containsIgnoreCase ("nan"));

        restored.selectABSlot (1);
        EXPECT_FLOAT_EQ (realValue (restored, "gain"), 8.0f);
        // Slot B's other values still restore: 52 is the reduction of "Drum Room Glue", the preset
        // slot B was set to.
        EXPECT_FLOAT_EQ (realValue (restored, "reduction"), 52.0f);
    }
}

// Two-, three- and four-byte UTF-8 sequences, in favourites, the slot A preset name and a note
// inside the slot A document.
TEST_F (DamagedState, ValidNonAsciiTextStillRestores)
{
    const auto cafe = juce::String (juce::CharPointer_UTF8 ("Caf\xC3\xA9"));
    const auto fader = juce::String (juce::CharPointer_UTF8 ("Fader \xF0\x9F\x8E\x9A"));
    const auto glue = juce::String (juce::CharPointer_UTF8 ("\xC3\x9C" "ber Glue \xE2\x82\xAC"));
    const auto slotA = sourceRoot->getStringAttribute ("abStateA").replace ("<NORVEL_STATE",
                                                                           "<NORVEL_STATE note=\"" + cafe + "\"");

    // Written by hand: the framework's writer would turn these characters into references.
    const auto chunk = makeStateChunk (stateDocument ({ { "favourites", cafe + "\n" + fader },
                                                        { "activeAB", "0" },
                                                        { "presetNameA", glue },
                                                        { "abStateA", slotA } },
                                                      "<PARAM id=\"gain\" value=\"14.0\"/>"));
    // Confirms the characters reached the chunk as UTF-8 bytes, not as references.
    ASSERT_NE (bytesOf (chunk).find ("Caf\xC3\xA9"), std::string::npos);

    restoreState (processor, chunk);

    EXPECT_EQ (processor.favouriteNames, juce::StringArray (cafe, fader));
    EXPECT_EQ (processor.getCurrentPresetName(), glue);
    EXPECT_EQ (processor.abStates[0].getProperty ("note").toString(), cafe);
    EXPECT_FLOAT_EQ (realValue (processor, "gain"), 14.0f);
}
