#include "XWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// The on-screen editor tests: one JUCE runtime on a real X display, its thread the message thread.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // The windows and the popup meet errors under a bare X server; Xlib's default handler would
    // end the process on the first.
    xwindows::ignoreErrors();

    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    return RUN_ALL_TESTS();
}
