#pragma once

#include <juce_graphics/juce_graphics.h>

// Pictures for people to look at, written as PNG files into folders of the build tree; the test
// targets define NORVEL_BUILD_DIR. They assert nothing about the art.
namespace pictureFiles
{
// Writes the image as <build>/<folder>/<name>, replacing an earlier file of that name; returns
// whether the whole picture was written.
inline bool writePng (const juce::Image& image, const juce::String& folder, const juce::String& name)
{
    const auto directory = juce::File (NORVEL_BUILD_DIR).getChildFile (folder);

    if (directory.createDirectory().failed())
        return false;

    const auto file = directory.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}
} // namespace pictureFiles
