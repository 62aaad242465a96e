/*
 * Holds the factory presets as the tests expect them: 40 rows of name, category and eleven numbers
 * ordered as factoryValueIds, the indices of the eight rows whose mode is 1, and
 * engineParametersOf, which turns a row into the LevelerParameters block the engine takes. A row's
 * index is its preset number, so row 3 is "Intimate Whisper" and row 13 "Drum Room Glue", the
 * presets the state tests load by number. The document tests rebuild the shipped JSON from this
 * table, so any edit here must match the shipped text.
 */
#pragma once

#include "LevelerParameters.h"

#include <array>
#include <cstddef>

// The factory presets as the product ships them, in document order: name, category and the
// eleven values in the document's member order (see factoryValueIds).
struct FactoryPresetRow
{
    // Copied into the expected document text verbatim, with no escaping, so it must contain no
    // quote or backslash.
    const char* name;
    const char* category;
    // Indexed in factoryValueIds order; "mode" at index 10 holds 0.0 or 1.0.
    std::array<double, 11> values;
};

// The member order of each preset's "values" object in the document; parameters with no column
// here, such as bypass and meter, are not part of a factory preset.
inline constexpr std::array<const char*, 11> factoryValueIds {
    "input", "reduction", "gain", "output", "mix", "sidechain", "link", "character", "attack", "release", "mode",
};

// Values go through "%.1f" when the expected text is built, so any value needing more than one
// decimal would break the byte comparison.
inline constexpr std::array<FactoryPresetRow, 40> factoryPresetTable { {
    { "Worship Vocal", "Worship / Voice", { 1.0, 46.0, 8.5, 0.0, 100.0, 95.0, 100.0, 44.0, 42.0, 55.0, 0.0 } },
    { "Vocal Presence", "Voice", { 2.0, 40.0, 7.0, 0.0, 100.0, 110.0, 100.0, 36.0, 58.0, 62.0, 0.0 } },
    { "Velvet Lead", "Voice", { 0.0, 55.0, 10.0, -1.0, 92.0, 125.0, 100.0, 62.0, 35.0, 42.0, 0.0 } },
    { "Intimate Whisper", "Voice", { 5.0, 60.0, 11.0, -2.0, 88.0, 150.0, 100.0, 28.0, 62.0, 68.0, 0.0 } },
    { "Choir Embrace", "Worship / Voice", { 0.0, 35.0, 5.5, 0.0, 82.0, 80.0, 100.0, 48.0, 28.0, 36.0, 0.0 } },
    { "Prayer Piano", "Worship / Piano", { 0.0, 32.0, 4.0, 0.0, 78.0, 70.0, 100.0, 38.0, 30.0, 46.0, 0.0 } },
    { "Worship Piano Glow", "Worship / Piano", { 1.5, 43.0, 6.5, -0.5, 86.0, 88.0, 100.0, 57.0, 22.0, 40.0, 0.0 } },
    { "Jazz Piano Noir", "Jazz / Piano", { 1.0, 38.0, 5.0, 0.0, 72.0, 62.0, 92.0, 66.0, 18.0, 28.0, 0.0 } },
    { "Midnight Rhodes", "Jazz / Keys", { 2.5, 48.0, 7.5, -1.0, 80.0, 75.0, 90.0, 76.0, 26.0, 34.0, 0.0 } },
    { "Upright After Dark", "Jazz / Bass", { 0.0, 50.0, 8.0, -1.0, 100.0, 42.0, 85.0, 70.0, 20.0, 30.0, 0.0 } },
    { "Acoustic Olvan", "Instrument", { 0.0, 36.0, 5.0, 0.0, 82.0, 100.0, 100.0, 42.0, 48.0, 58.0, 0.0 } },
    { "Bass Foundation", "Instrument", { 1.0, 58.0, 9.0, -1.5, 100.0, 32.0, 100.0, 58.0, 35.0, 45.0, 0.0 } },
    { "Strings in Candlelight", "Instrument", { 0.0, 30.0, 4.0, 0.0, 76.0, 120.0, 100.0, 52.0, 16.0, 26.0, 0.0 } },
    { "Drum Room Glue", "Drums", { 3.0, 52.0, 7.0, -2.0, 64.0, 145.0, 75.0, 64.0, 74.0, 78.0, 1.0 } },
    { "Parallel Fire", "Drums", { 6.0, 82.0, 13.0, -5.0, 45.0, 180.0, 70.0, 84.0, 86.0, 88.0, 1.0 } },
    { "Mix Bus Candle", "Production", { 0.0, 22.0, 2.0, 0.0, 68.0, 135.0, 100.0, 32.0, 18.0, 52.0, 0.0 } },
    { "Spoken Olvan", "Vocal", { 2.0, 34.0, 5.0, -0.5, 100.0, 135.0, 100.0, 30.0, 64.0, 58.0, 0.0 } },
    { "Airy Adlibs", "Vocal", { 1.0, 42.0, 7.5, -1.0, 86.0, 165.0, 100.0, 39.0, 54.0, 72.0, 0.0 } },
    { "Broadcast Voice", "Vocal", { 3.0, 52.0, 8.0, -1.5, 100.0, 120.0, 100.0, 52.0, 48.0, 48.0, 1.0 } },
    { "Grand Piano Leveler", "Keys", { 0.5, 36.0, 4.5, 0.0, 82.0, 74.0, 100.0, 34.0, 28.0, 48.0, 0.0 } },
    { "Soft Felt Piano", "Keys", { 2.0, 44.0, 6.0, -1.0, 74.0, 95.0, 100.0, 47.0, 20.0, 38.0, 0.0 } },
    { "Gospel Keys Glue", "Keys", { 1.5, 49.0, 6.5, -1.0, 84.0, 105.0, 96.0, 61.0, 34.0, 44.0, 0.0 } },
    { "Synth Pad Balance", "Keys", { 0.0, 29.0, 3.5, 0.0, 72.0, 145.0, 100.0, 43.0, 12.0, 24.0, 0.0 } },
    { "Warm Acoustic Guitar", "Instrument", { 1.0, 39.0, 5.0, -0.5, 83.0, 115.0, 100.0, 49.0, 43.0, 57.0, 0.0 } },
    { "Electric Guitar Polish", "Instrument", { 0.0, 33.0, 4.0, 0.0, 78.0, 130.0, 92.0, 58.0, 38.0, 46.0, 0.0 } },
    { "Cello Bloom", "Instrument", { 0.5, 41.0, 5.5, -0.5, 80.0, 85.0, 100.0, 55.0, 18.0, 33.0, 0.0 } },
    { "Brass Control", "Instrument", { 1.0, 47.0, 5.0, -1.0, 88.0, 155.0, 95.0, 46.0, 70.0, 64.0, 1.0 } },
    { "Punchy Drums", "Rhythm", { 3.5, 58.0, 8.0, -2.5, 72.0, 170.0, 78.0, 68.0, 82.0, 74.0, 1.0 } },
    { "Soft Worship Drums", "Rhythm", { 1.0, 34.0, 4.0, -0.5, 76.0, 125.0, 88.0, 38.0, 58.0, 66.0, 0.0 } },
    { "Bass Drum Lock", "Rhythm", { 2.0, 63.0, 8.5, -2.0, 100.0, 38.0, 100.0, 59.0, 68.0, 52.0, 1.0 } },
    { "Percussion Leveler", "Rhythm", { 1.5, 46.0, 6.0, -1.0, 80.0, 210.0, 72.0, 51.0, 72.0, 79.0, 0.0 } },
    { "Snare Presence", "Rhythm", { 2.5, 54.0, 7.0, -1.5, 69.0, 240.0, 84.0, 63.0, 88.0, 61.0, 1.0 } },
    { "Drum Bus Velvet", "Rhythm", { 2.0, 49.0, 6.0, -1.5, 74.0, 155.0, 90.0, 72.0, 63.0, 70.0, 0.0 } },
    { "Gentle Master", "Production", { 0.0, 16.0, 1.5, -0.2, 100.0, 160.0, 100.0, 24.0, 12.0, 48.0, 0.0 } },
    { "Vocal Bus Glow", "Production", { 1.0, 31.0, 4.0, -0.5, 82.0, 145.0, 100.0, 45.0, 44.0, 58.0, 0.0 } },
    { "Instrument Bus Glue", "Production", { 0.5, 28.0, 3.0, -0.5, 76.0, 115.0, 100.0, 41.0, 28.0, 46.0, 0.0 } },
    { "Live Worship Bus", "Production", { 1.0, 35.0, 4.0, -1.0, 80.0, 150.0, 100.0, 48.0, 38.0, 62.0, 0.0 } },
    { "Streaming Level", "Production", { 2.0, 44.0, 5.5, -1.0, 100.0, 180.0, 100.0, 37.0, 56.0, 64.0, 1.0 } },
    { "Analog Mix Polish", "Production", { 0.5, 24.0, 2.5, -0.5, 72.0, 125.0, 100.0, 67.0, 24.0, 54.0, 0.0 } },
    { "Final Touch", "Production", { 0.0, 20.0, 2.0, -0.3, 88.0, 175.0, 100.0, 35.0, 16.0, 50.0, 0.0 } },
} };

// The presets that select "Limit".
inline constexpr std::array<int, 8> factoryLimitPresets { 13, 14, 18, 26, 27, 29, 31, 37 };

// A factory preset's values as the engine's parameter block, not bypassed.
inline LevelerParameters engineParametersOf (const FactoryPresetRow& row)
{
    // Reads one column as float; columns 0 to 9 map to the fields below in factoryValueIds order.
    const auto f = [&row] (std::size_t index) { return static_cast<float> (row.values[index]); };
    // Fields not set below keep whatever LevelerParameters initialises them to.
    LevelerParameters p;
    p.inputDb = f (0);
    p.reduction = f (1);
    p.gainDb = f (2);
    p.outputDb = f (3);
    p.mix = f (4);
    p.sidechainHz = f (5);
    p.link = f (6);
    p.character = f (7);
    p.attack = f (8);
    p.release = f (9);
    // Mode is 0.0 or 1.0, so comparing with 0.5 makes 1.0 select limit mode and 0.0 leave it off.
    p.limitMode = row.values[10] > 0.5;
    return p;
}
