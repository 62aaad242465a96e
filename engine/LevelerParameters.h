#pragma once

// The engine's parameter block: ten controls in their own units, then the two switches.
// The declared defaults only describe a default-constructed block; the processor fills
// every field from the host parameters before the engine sees it.
struct LevelerParameters
{
    float inputDb = 0.0f;       // dB, -24 .. 24
    float reduction = 35.0f;    // %, 0 .. 100
    float gainDb = 8.0f;        // dB, -20 .. 40
    float outputDb = 0.0f;      // dB, -24 .. 24
    float mix = 100.0f;         // %, 0 .. 100
    float sidechainHz = 80.0f;  // Hz, 20 .. 1000
    float link = 100.0f;        // %, 0 .. 100
    float character = 35.0f;    // %, 0 .. 100
    float attack = 50.0f;       // %, 0 .. 100
    float release = 55.0f;      // %, 0 .. 100
    bool limitMode = false;
    bool bypass = false;
};
