#pragma once

// Files from resources/, embedded at build time. Each array holds the file's bytes
// followed by one zero byte that the size does not count.
namespace BinaryData
{
extern const char factory_json[];
extern const int factory_jsonSize;
extern const char norvel_faceplate_skin_premium_png[];
extern const int norvel_faceplate_skin_premium_pngSize;
} // namespace BinaryData
