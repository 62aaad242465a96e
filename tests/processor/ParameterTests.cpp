/*
 * Pins the processor's parameter layout and value handling against an expected table. Each row of
 * floatOrChoiceRows gives id, display name, range, step, skew, default in real units, unit label
 * and, for choice parameters, the items. The first test walks the first twelve parameters against
 * the rows in order and then checks the thirteenth, a bool bypass, by hand. The other tests set
 * real or normalised values and read them back, checking snapping to the step, clamping to the
 * range, the skewed sidechain mapping and choice indexing.
 */
#include "ProcessorTestSupport.h"

namespace
{
struct ParameterRow
{
    const char* id;
    const char* name;
    // A skew of 1 gives a linear mapping; below 1, more of the normalised travel goes to the low
    // end of the range.
    float start, end, interval, skew, defaultValue;
    const char* label;
    std::vector<const char*> choices;  // empty for the float parameters and the switch
};

// Row order must match the processor's parameter order, because the layout test indexes both lists
// by the same i.
const ParameterRow floatOrChoiceRows[] {
    { "input", "Input", -24, 24, 0.1f, 1, 0, "dB", {} },
    { "reduction", "Peak Reduction", 0, 100, 0.1f, 1, 37, "%", {} },
    { "gain", "Gain", -20, 40, 0.1f, 1, 8, "dB", {} },
    { "output", "Output", -24, 24, 0.1f, 1, 0, "dB", {} },
    { "mix", "Mix", 0, 100, 0.1f, 1, 100, "%", {} },
    { "sidechain", "Sidechain HPF", 20, 1000, 1, 0.42f, 80, "Hz", {} },
    { "link", "Stereo Link", 0, 100, 0.1f, 1, 100, "%", {} },
    { "character", "Analog Character", 0, 100, 0.1f, 1, 42, "%", {} },
    { "attack", "Attack Feel", 0, 100, 0.1f, 1, 50, "%", {} },
    { "release", "Release Feel", 0, 100, 0.1f, 1, 60, "%", {} },
    { "mode", "Mode", 0, 1, 1, 1, 0, "", { "Compress", "Limit" } },
    { "meter", "Meter", 0, 2, 1, 1, 0, "", { "Gain Reduction", "Input", "Output" } },
};

using ParameterTests = ProcessorTest;
} // namespace

TEST_F (ParameterTests, LayoutListsTheThirteenParametersInOrder)
{
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 13);

    // Only twelve rows exist; the bypass at index 12 is checked separately below.
    for (int i = 0; i < 12; ++i)
    {
        const auto& row = floatOrChoiceRows[i];
        SCOPED_TRACE (row.id);
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), row.id);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        // A length limit of 100 lets the full names be compared without truncation.
        EXPECT_EQ (parameter->getName (100), row.name);
        EXPECT_EQ (parameter->getLabel(), row.label);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        EXPECT_FLOAT_EQ (range.skew, row.skew);
        EXPECT_FALSE (range.symmetricSkew);
        // The default is held normalised, so it is converted back to real units before being
        // compared with the row.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), row.defaultValue);

        // An empty choice list marks a float row; otherwise the parameter must be a choice
        // parameter with exactly these items in this order.
        if (row.choices.empty())
        {
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter), nullptr);
        }
        else
        {
            auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter);
            ASSERT_NE (choice, nullptr);
            EXPECT_EQ (choice->choices, juce::StringArray (row.choices.data(), static_cast<int> (row.choices.size())));
        }
    }

    auto* bypass = dynamic_cast<juce::AudioParameterBool*> (parameters[12]);
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getParameterID(), "bypass");
    EXPECT_EQ (bypass->getVersionHint(), 1);
    EXPECT_EQ (bypass->getName (100), "Bypass");
    EXPECT_EQ (bypass->getLabel(), "");
    // Read through the base-class interface; a normalised default of 0 means bypass starts off.
    EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (bypass)->getDefaultValue(), 0.0f);
}

TEST_F (ParameterTests, ValuesSnapToTheStepAndClampToTheRange)
{
    struct Case
    {
        const char* id;
        float requested, held;
    };

    // With a step of 0.1, 37.04 snaps down to 37.0 and 37.06 up to 37.1. Values past either end
    // clamp, so 41 dB of gain holds 40 and a 5 Hz sidechain holds its 20 Hz floor. The sidechain's
    // step of 1 turns 80.4 into 80.
    const Case cases[] {
        { "reduction", 37.04f, 37.0f }, { "reduction", 37.06f, 37.1f }, { "input", 30.0f, 24.0f },
        { "input", -30.0f, -24.0f },    { "gain", 41.0f, 40.0f },       { "sidechain", 80.4f, 80.0f },
        { "sidechain", 5.0f, 20.0f },   { "mix", -1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        setRealValue (processor, c.id, c.requested);
        EXPECT_FLOAT_EQ (realValue (processor, c.id), c.held) << c.id << " " << c.requested;
    }
}

TEST_F (ParameterTests, SidechainGivesTheLowFrequenciesMoreTravel)
{
    auto* sidechain = processor.parameterState.getParameter ("sidechain");
    ASSERT_NE (sidechain, nullptr);

    // With start 20, end 1000 and skew 0.42, half travel gives 20 + 980 × 0.5^(1/0.42), about 20 +
    // 980 × 0.192 = 208.2, which snaps to 208 Hz.
    const std::pair<float, float> positions[] { { 0.0f, 20.0f }, { 1.0f, 1000.0f }, { 0.5f, 208.0f } };

    for (const auto& [normalised, hertz] : positions)
    {
        sidechain->setValueNotifyingHost (normalised);
        EXPECT_FLOAT_EQ (realValue (processor, "sidechain"), hertz) << normalised;
    }

    // Inverse of the mapping: (80 − 20) / 980 is about 0.0612, and raised to 0.42 that gives about
    // 0.309, so the 80 Hz default sits near a third of the travel.
    EXPECT_NEAR (sidechain->convertTo0to1 (80.0f), 0.309f, 0.0005f);
}

TEST_F (ParameterTests, ChoicesMapNormalisedValuesToItems)
{
    auto* meter = dynamic_cast<juce::AudioParameterChoice*> (processor.parameterState.getParameter ("meter"));
    auto* mode = dynamic_cast<juce::AudioParameterChoice*> (processor.parameterState.getParameter ("mode"));
    ASSERT_NE (meter, nullptr);
    ASSERT_NE (mode, nullptr);

    // With three items, 0.5 maps to the middle index 1; with two items, 1.0 maps to the last
    // index.
    meter->setValueNotifyingHost (0.5f);
    EXPECT_EQ (meter->getIndex(), 1);
    EXPECT_EQ (meter->getCurrentChoiceName(), "Input");

    mode->setValueNotifyingHost (1.0f);
    EXPECT_EQ (mode->getIndex(), 1);
    EXPECT_EQ (mode->getCurrentChoiceName(), "Limit");
}
