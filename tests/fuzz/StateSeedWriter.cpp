// Writes the state fuzzer's seed chunks into the folder named on the command line: chunks saved by
// real processors after what users do (preset loads, parameter edits, favourites, A/B switches,
// window sizes), and two saved chunks whose attributes were then edited the way an old or damaged
// project could hold them.

#include "OlvanProcessor.h"

#include <cstdio>
#include <functional>
#include <utility>

namespace
{
// Takes the value in the parameter's own units and converts it to the 0..1 form that
// setValueNotifyingHost expects, so -6.5 for "input" is stored as its normalised equivalent; the
// ID must name one of parameterState's parameters.
void setRealValue (OlvanProcessor& processor, const char* parameterId, float value)
{
    auto* parameter = processor.parameterState.getParameter (parameterId);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

juce::MemoryBlock save (OlvanProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

// A chunk saved by a processor that went through the given steps.
juce::MemoryBlock savedAfter (const std::function<void (OlvanProcessor&)>& steps)
{
    // A new processor for each seed, so a chunk holds only what the given steps did to a freshly
    // built state.
    OlvanProcessor processor;
    steps (processor);
    return save (processor);
}

// A saved chunk with some root attributes replaced afterwards.
juce::MemoryBlock editedChunk (const juce::MemoryBlock& chunk, const juce::NamedValueSet& replacements)
{
    // The chunk must be one that getXmlFromBinary reads back to a tree, such as one saved by
    // getStateInformation.
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));

    // setAttribute replaces a root attribute of the same name or adds one, so each name appears
    // once; every value is written as its string form, so "5" for activeAB stays the text "5".
    for (const auto& [name, value] : replacements)
        xml->setAttribute (name, value.toString());

    juce::MemoryBlock edited;
    // copyXmlToBinary writes a new header around the edited text, so the length field matches the
    // text, as it would not after a raw byte edit.
    juce::AudioProcessor::copyXmlToBinary (*xml, edited);
    return edited;
}

// From preset 3, six parameters are moved away from what the preset left, each in its real units.
void editParameters (OlvanProcessor& processor)
{
    processor.loadPreset (3);
    setRealValue (processor, "input", -6.5f);
    setRealValue (processor, "gain", 12.3f);
    setRealValue (processor, "sidechain", 250.0f);
    setRealValue (processor, "mode", 1.0f);
    setRealValue (processor, "meter", 2.0f);
    setRealValue (processor, "bypass", 1.0f);
}

void markFavourites (OlvanProcessor& processor)
{
    // Presets 5 and 9 are toggled as favourites, then preset 2 is loaded, so the saved current
    // preset is not one of those toggled.
    processor.loadPreset (5);
    processor.toggleCurrentFavourite();
    processor.loadPreset (9);
    processor.toggleCurrentFavourite();
    processor.loadPreset (2);
}

void fillBothSlots (OlvanProcessor& processor)
{
    // Slot A gets preset 4 with mix at 62.5, then slot B gets preset 20 with reduction at 71 and a
    // favourite toggle; B stays active, which the "slot-b-active" seed relies on.
    processor.loadPreset (4);
    setRealValue (processor, "mix", 62.5f);
    processor.selectABSlot (1);
    processor.loadPreset (20);
    setRealValue (processor, "reduction", 71.0f);
    processor.toggleCurrentFavourite();
}

// Names no factory preset has, as a later version's presets or a user's own could bring along.
void addOddFavouriteNames (OlvanProcessor& processor)
{
    // Markup characters, padding, non-ASCII UTF-8 and a repeated name go straight into
    // favouriteNames, without toggleCurrentFavourite.
    processor.favouriteNames.add ("Drums & \"Bass\" <Live>");
    processor.favouriteNames.add ("  padded  ");
    processor.favouriteNames.add (juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x98\x95"));
    processor.favouriteNames.add ("Worship Vocal");
    processor.favouriteNames.add ("Worship Vocal");
}

bool writeSeed (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& chunk)
{
    // Each seed becomes "<name>.chunk" in the folder; an existing file of that name is
    // overwritten.
    const auto file = folder.getChildFile (name + ".chunk");

    if (file.replaceWithData (chunk.getData(), chunk.getSize()))
        return true;

    std::fprintf (stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
    return false;
}
} // namespace

int main (int argumentCount, char* arguments[])
{
    if (argumentCount != 2)
    {
        std::fprintf (stderr, "usage: %s <seed folder>\n", arguments[0]);
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    // A relative argument is resolved against the working directory.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (arguments[1]));

    // This also succeeds when the folder already exists.
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "could not create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    // Both are written as seeds and are also the bases of the two edited chunks below.
    const auto edited = savedAfter (editParameters);
    const auto bothSlots = savedAfter (fillBothSlots);

    juce::NamedValueSet oddFavourites;
    // Mixes CRLF, CR and LF line ends, blank and whitespace-only lines, a repeated name and a name
    // no preset has.
    oddFavourites.set ("favourites", "Worship Vocal\r\n\r\n   \nBass Foundation\rWorship Vocal\n\t\nNo Such Preset\n");

    juce::NamedValueSet damagedBookkeeping;
    // An out-of-range slot, indices past both ends, an empty name, slot state XML with another tag
    // and slot state that is not XML.
    damagedBookkeeping.set ("activeAB", "5");
    damagedBookkeeping.set ("presetIndexA", "99");
    damagedBookkeeping.set ("presetIndexB", "-3");
    damagedBookkeeping.set ("presetNameB", "");
    damagedBookkeeping.set ("abStateA", "<OTHER_STATE/>");
    damagedBookkeeping.set ("abStateB", "not xml");

    const std::pair<const char*, juce::MemoryBlock> seeds[] {
        { "fresh", savedAfter ([] (OlvanProcessor&) {}) },
        { "preset-loaded", savedAfter ([] (OlvanProcessor& p) { p.loadPreset (12); }) },
        { "parameters-edited", edited },
        { "favourites", savedAfter (markFavourites) },
        { "slot-b-active", bothSlots },
        { "slot-b-then-a", savedAfter ([] (OlvanProcessor& p) { fillBothSlots (p); p.selectABSlot (0); }) },
        { "window-size", savedAfter ([] (OlvanProcessor& p) {
              // Window size goes into the state tree as plain properties, not parameters.
              p.parameterState.state.setProperty ("uiWidth", 1200, nullptr);
              p.parameterState.state.setProperty ("uiHeight", 790, nullptr);
              p.parameterState.state.setProperty ("uiSizeSchema", 3, nullptr);
          }) },
        { "favourite-names-with-markup", savedAfter (addOddFavouriteNames) },
        { "favourites-line-ends", editedChunk (edited, oddFavourites) },
        { "damaged-bookkeeping", editedChunk (bothSlots, damagedBookkeeping) },
    };

    // The first failed write stops the run with 1; the seeds written before it stay.
    for (const auto& [name, chunk] : seeds)
        if (! writeSeed (folder, name, chunk))
            return 1;

    return 0;
}
