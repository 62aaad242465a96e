#include "EditorTestSupport.h"

namespace
{
using EditorSizes = EditorTest;

juce::var property (OlvanProcessor& processor, const char* name)
{
    return processor.parameterState.state.getProperty (name);
}
} // namespace

// The width governs; a requested height counts only where it is positive and below the height
// the width implies. The ratio is 1450 / 955 in single precision, which decides the halves.
TEST_F (EditorSizes, RequestsComeOntoTheRatioAndIntoTheLimits)
{
    const struct
    {
        int requestedWidth, requestedHeight, width, height;
    } cases[] {
        { 1450, 955, 1450, 955 }, { 1200, 790, 1200, 790 }, { 960, 633, 960, 632 }, { 760, 501, 760, 501 },
        { 1740, 1147, 1740, 1146 }, { 2000, 2000, 1740, 1146 }, { 1300, 10000, 1300, 856 },
        { 1450, 900, 1366, 900 }, { 1450, 501, 761, 501 }, { 1450, 500, 760, 501 }, { 1450, 400, 760, 501 },
        { 0, 0, 760, 501 }, { 1450, 0, 1450, 955 }, { 1450, -5, 1450, 955 }, { 1305, 10000, 1305, 859 },
    };

    auto& window = openEditor();
    const auto transactions = undoableTransactions (processor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.requestedWidth << " x " << c.requestedHeight);
        window.applySize (c.requestedWidth, c.requestedHeight, false);
        EXPECT_EQ (window.getWidth(), c.width);
        EXPECT_EQ (window.getHeight(), c.height);
        EXPECT_TRUE (property (processor, "uiSizeSchema").isVoid());

        window.applySize (c.requestedWidth, c.requestedHeight, true);
        EXPECT_EQ (window.getWidth(), c.width);
        EXPECT_EQ (static_cast<int> (property (processor, "uiWidth")), c.width);
        EXPECT_EQ (static_cast<int> (property (processor, "uiHeight")), c.height);
        EXPECT_EQ (static_cast<int> (property (processor, "uiSizeSchema")), 3);
        EXPECT_EQ (undoableTransactions (processor), transactions);

        for (const auto* name : { "uiWidth", "uiHeight", "uiSizeSchema" })
            processor.parameterState.state.removeProperty (name, nullptr);
    }
}

// A window opens at the size last saved on the state tree, brought onto the ratio again, and
// writes nothing back.
TEST_F (EditorSizes, WindowOpensAtTheSavedSize)
{
    const struct
    {
        juce::var schema, width, height;
        int openWidth, openHeight;
    } cases[] {
        { {}, {}, {}, 1450, 955 },
        { {}, 1200, 790, 1450, 955 },
        { 2, 1200, 790, 1450, 955 },
        { 3, 1200, 790, 1200, 790 },
        { 4, 1200, 790, 1200, 790 },
        { 3, 1000, 500, 760, 501 },
        { 3, {}, {}, 1450, 955 },
        { "3", "1200", "790", 1200, 790 },
        { 3, "wide", "tall", 760, 501 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.schema.toString() << ": " << c.width.toString() << " x "
                                         << c.height.toString());
        auto& state = processor.parameterState.state;
        const std::pair<const char*, const juce::var*> attributes[] {
            { "uiSizeSchema", &c.schema }, { "uiWidth", &c.width }, { "uiHeight", &c.height }
        };

        for (const auto& [name, value] : attributes)
        {
            state.removeProperty (name, nullptr);

            if (! value->isVoid())
                state.setProperty (name, *value, nullptr);
        }

        const auto treeBefore = treeText (state);
        auto& window = openEditor();
        EXPECT_EQ (window.getWidth(), c.openWidth);
        EXPECT_EQ (window.getHeight(), c.openHeight);
        EXPECT_EQ (treeText (state), treeBefore);
        editor.reset();
    }
}
