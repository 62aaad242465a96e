#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// The editor tests run inside one JUCE runtime, on the thread that is its message thread.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    return RUN_ALL_TESTS();
}
