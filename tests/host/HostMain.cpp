#include "HostedNorvel.h"
#include "XWindows.h"

#include <gtest/gtest.h>

#include <iostream>

// Usage: norvel_host_tests [gtest options] <path to NORVEL.vst3>
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " [gtest options] <path to NORVEL.vst3>\n";
        return 2;
    }

    hosted::setBundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    // The plug-in's window and the host's meet errors under a bare X server; Xlib's default
    // handler would end the process on the first.
    xwindows::ignoreErrors();

    // The test thread is the host's message thread, as VST3 hosting requires.
    const juce::ScopedJuceInitialiser_GUI messageManager;
    return RUN_ALL_TESTS();
}
