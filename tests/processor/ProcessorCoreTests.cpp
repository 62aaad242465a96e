#include "OlvanProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorCore, AnswersTheHostsQuestions)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OlvanProcessor processor;
    EXPECT_EQ (processor.getName(), "NORVEL");
    EXPECT_EQ (processor.getNumPrograms(), 40);
}
