#pragma once

// The limits the framework holds host and corner resizes to, at the window's fixed aspect ratio.
// At that ratio the tallest window is 1146 high.
namespace windowSizeLimits
{
constexpr int minimumWidth = 760;
constexpr int minimumHeight = 501;
constexpr int maximumWidth = 1740;
constexpr int maximumHeight = 1147;
} // namespace windowSizeLimits
