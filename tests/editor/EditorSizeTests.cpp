#include "EditorSizes.h"
#include "EditorTestSupport.h"
#include "PictureFiles.h"

#include <string>
#include <thread>
#include <vector>

namespace
{
using EditorSizes = EditorTest;

juce::var property (OlvanProcessor& processor, const char* name)
{
    return processor.parameterState.state.getProperty (name);
}

void forgetSavedSize (OlvanProcessor& processor)
{
    for (const auto* name : { "uiWidth", "uiHeight", "uiSizeSchema" })
        processor.parameterState.state.removeProperty (name, nullptr);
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

        forgetSavedSize (processor);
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
        { "three", 1200, 790, 1450, 955 },
        { 3, 3000, 3000, 1740, 1146 },
        { 3, 1200, 955, 1200, 790 },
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

namespace
{
// The size on the state tree as "width x height / schema", or "none".
std::string savedSize (OlvanProcessor& processor)
{
    const auto& state = processor.parameterState.state;

    if (! state.hasProperty ("uiSizeSchema"))
        return "none";

    return (state.getProperty ("uiWidth").toString() + " x " + state.getProperty ("uiHeight").toString() + " / "
            + state.getProperty ("uiSizeSchema").toString())
        .toStdString();
}

std::string sizeText (int width, int height)
{
    return std::to_string (width) + " x " + std::to_string (height) + " / 3";
}

// One line per item: id, text, and what sets it apart.
std::vector<std::string> describeMenu (const juce::PopupMenu& menu)
{
    std::vector<std::string> lines;

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        const auto& item = items.getItem();

        if (item.isSeparator)
        {
            lines.push_back ("---");
            continue;
        }

        auto line = std::to_string (item.itemID) + " " + item.text.toStdString();
        line += item.isEnabled ? "" : " (disabled)";
        line += item.isTicked ? " (ticked)" : "";
        line += item.subMenu != nullptr ? " >" : "";
        lines.push_back (line);
    }

    return lines;
}

const juce::PopupMenu* subMenuOf (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        if (items.getItem().text == text)
            return items.getItem().subMenu.get();

    return nullptr;
}

void setBypass (OlvanProcessor& processor, bool bypassed)
{
    setRealValue (processor, "bypass", bypassed ? 1.0f : 0.0f);
}
} // namespace

// The buttons step through 760, 960, 1200 and 1450; a width within 4 pixels of a step counts
// as that step. Every step taken is saved, and nothing is saved where no step is taken.
TEST_F (EditorSizes, SizeButtonsStepThroughTheFourWidths)
{
    constexpr int unchanged = 0;
    const struct
    {
        int widthBefore;
        juce::TextButton OlvanEditor::*button;
        int width, height;
    } cases[] {
        { 1450, &OlvanEditor::largerButton, unchanged, unchanged },
        { 1450, &OlvanEditor::smallerButton, 1200, 790 },
        { 1446, &OlvanEditor::largerButton, unchanged, unchanged },
        { 1740, &OlvanEditor::smallerButton, 1450, 955 },
        { 1740, &OlvanEditor::largerButton, unchanged, unchanged },
        { 764, &OlvanEditor::smallerButton, unchanged, unchanged },
        { 765, &OlvanEditor::smallerButton, 760, 501 },
        { 760, &OlvanEditor::largerButton, 960, 632 },
        { 962, &OlvanEditor::largerButton, 1200, 790 },
        { 962, &OlvanEditor::smallerButton, 760, 501 },
        { 965, &OlvanEditor::smallerButton, 960, 632 },
        { 1200, &OlvanEditor::largerButton, 1450, 955 },
    };

    auto& window = openEditor();

    for (const auto& c : cases)
    {
        const auto larger = c.button == &OlvanEditor::largerButton;
        SCOPED_TRACE (testing::Message() << (larger ? "larger" : "smaller") << " at " << c.widthBefore);
        window.setSize (c.widthBefore, juce::roundToInt (c.widthBefore / 1.518324613571167));
        const auto heightBefore = window.getHeight();
        forgetSavedSize (processor);

        click (window.*c.button);

        if (c.width == unchanged)
        {
            EXPECT_EQ (window.getWidth(), c.widthBefore);
            EXPECT_EQ (window.getHeight(), heightBefore);
            EXPECT_EQ (savedSize (processor), "none");
        }
        else
        {
            EXPECT_EQ (window.getWidth(), c.width);
            EXPECT_EQ (window.getHeight(), c.height);
            EXPECT_EQ (savedSize (processor), sizeText (c.width, c.height));
        }
    }
}

// The popup marks no current size; "POWER ON" shows the bypass state at the moment it opens.
TEST_F (EditorSizes, SettingsMenuOffersTheScreenSizesAndThePowerSwitch)
{
    auto& window = openEditor();

    for (const auto bypassed : { false, true, false })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "running");
        setBypass (processor, bypassed);
        const auto menu = window.createSettingsMenu();

        const std::vector<std::string> topLevel { "0 SCREEN SIZE >", "---",
                                                  bypassed ? "10 POWER ON" : "10 POWER ON (ticked)" };
        EXPECT_EQ (describeMenu (menu), topLevel);

        const auto* screenSizes = subMenuOf (menu, "SCREEN SIZE");
        ASSERT_NE (screenSizes, nullptr);
        const std::vector<std::string> sizes { "1 Compact - 760 x 501", "2 Standard - 960 x 633", "3 Large - 1200 x 790",
                                               "4 Extra large - 1450 x 955", "5 Fit to screen" };
        EXPECT_EQ (describeMenu (*screenSizes), sizes);
    }
}

// Each named size is applied through the size rules and saved as applied; a dismissed popup
// and ids without an entry change nothing.
TEST_F (EditorSizes, SettingsMenuChoicesResizeAndSaveTheWindow)
{
    constexpr int unchanged = 0;
    const struct
    {
        int id, width, height;
    } cases[] {
        { 1, 760, 501 },       { 2, 960, 632 },       { 3, 1200, 790 },      { 4, 1450, 955 },
        { 0, unchanged, 0 },   { 6, unchanged, 0 },   { 9, unchanged, 0 },   { 11, unchanged, 0 },
        { -1, unchanged, 0 },  { 100, unchanged, 0 },
    };

    auto& window = openEditor();
    const auto before = captureObservableState (processor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        window.setSize (1305, 859);
        forgetSavedSize (processor);
        const HostRecorder host (processor);

        OlvanEditor::handleSettingsMenuResult (&window, c.id);

        EXPECT_EQ (host.allChanges(), 0);
        EXPECT_EQ (window.getWidth(), c.width == unchanged ? 1305 : c.width);
        EXPECT_EQ (window.getHeight(), c.width == unchanged ? 859 : c.height);
        EXPECT_EQ (savedSize (processor), c.width == unchanged ? "none" : sizeText (c.width, c.height));
    }

    // Only the size attributes changed, and none of it entered the undo history.
    forgetSavedSize (processor);
    expectSameObservableState (before, captureObservableState (processor));
}

// Picking "POWER ON" flips "bypass" as one complete gesture and the hidden button at once;
// the window's size and the saved size stay.
TEST_F (EditorSizes, PowerOnFlipsBypassAsOneGesture)
{
    auto& window = openEditor();
    const auto bypass = parameterIndex ("bypass");

    for (const auto bypassedBefore : { false, true })
    {
        SCOPED_TRACE (bypassedBefore ? "from bypassed" : "from running");
        setBypass (processor, bypassedBefore);
        ASSERT_EQ (window.bypassButton.getToggleState(), bypassedBefore);
        const HostRecorder host (processor);

        OlvanEditor::handleSettingsMenuResult (&window, 10);

        EXPECT_EQ (realValue (processor, "bypass"), bypassedBefore ? 0.0f : 1.0f);
        EXPECT_EQ (window.bypassButton.getToggleState(), ! bypassedBefore);
        EXPECT_EQ (host.gestureBegins (bypass), 1);
        EXPECT_EQ (host.changes (bypass), 1);
        EXPECT_EQ (host.gestureEnds (bypass), 1);
        EXPECT_EQ (host.allChanges(), 1);
        EXPECT_EQ (window.getWidth(), 1450);
        EXPECT_EQ (savedSize (processor), "none");
    }
}

// A choice that arrives after the window has closed does nothing at all.
TEST_F (EditorSizes, ChoiceArrivingAfterTheWindowClosedIsIgnored)
{
    const juce::Component::SafePointer<OlvanEditor> closedWindow (&openEditor());
    editor.reset();
    ASSERT_EQ (closedWindow.getComponent(), nullptr);
    const auto before = captureObservableState (processor);
    const HostRecorder host (processor);

    for (const auto id : { 0, 1, 3, 5, 10 })
        OlvanEditor::handleSettingsMenuResult (closedWindow, id);

    EXPECT_EQ (host.allChanges(), 0);
    EXPECT_EQ (host.allGestureBegins(), 0);
    expectSameObservableState (before, captureObservableState (processor));
}

// 86 % of the user area's width and 78 % of its height, at most the reference size; the size
// rules then bring the request onto the ratio and into the limits.
TEST_F (EditorSizes, FitToScreenAsksForAShareOfTheUserArea)
{
    const struct
    {
        juce::Rectangle<int> userArea;
        int requestedWidth, requestedHeight, width, height;
    } cases[] {
        { { 0, 0, 1920, 1040 }, 1450, 811, 1231, 811 },
        { { 0, 40, 1920, 1040 }, 1450, 811, 1231, 811 },
        { { 0, 0, 2560, 1400 }, 1450, 955, 1450, 955 },
        { { 0, 0, 1366, 728 }, 1175, 568, 862, 568 },
        { { 0, 0, 800, 560 }, 688, 437, 760, 501 },
        { { 64, 0, 1856, 1080 }, 1450, 842, 1278, 842 },
    };

    auto& window = openEditor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.userArea.toString());
        const auto request = fitToScreenRequest (c.userArea);
        EXPECT_EQ (request, juce::Point<int> (c.requestedWidth, c.requestedHeight));

        window.applySize (request.x, request.y, true);
        EXPECT_EQ (window.getWidth(), c.width);
        EXPECT_EQ (window.getHeight(), c.height);
    }
}

// The size travels with the comparison slot whose tree it sits on; an open window keeps its size.
TEST_F (EditorSizes, SavedSizeFollowsTheComparisonSlot)
{
    auto& window = openEditor();
    OlvanEditor::handleSettingsMenuResult (&window, 3);
    processor.selectABSlot (1);
    EXPECT_EQ (window.getWidth(), 1200);
    EXPECT_EQ (savedSize (processor), "none");

    editor.reset();
    EXPECT_EQ (openEditor().getWidth(), 1450);

    processor.selectABSlot (0);
    editor.reset();
    EXPECT_EQ (openEditor().getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 790);
}

// The size saved with the buttons or the popup travels in the host's state; a size reached by
// dragging the corner is not saved, and a chunk saved before any size was chosen brings back
// the reference size.
TEST_F (EditorSizes, SavedSizeTravelsInTheHostsState)
{
    const auto chunkWithoutSize = saveState (processor);
    auto& window = openEditor();
    OlvanEditor::handleSettingsMenuResult (&window, 2);
    window.setSize (1600, 1054);
    const auto chunk = saveState (processor);
    editor.reset();

    OlvanProcessor restored;
    restoreState (restored, chunk);
    EXPECT_EQ (savedSize (restored), sizeText (960, 632));
    {
        OlvanEditor restoredWindow (restored);
        EXPECT_EQ (restoredWindow.getWidth(), 960);
        EXPECT_EQ (restoredWindow.getHeight(), 632);
    }

    restoreState (restored, chunkWithoutSize);
    EXPECT_EQ (savedSize (restored), "none");
    OlvanEditor reopened (restored);
    EXPECT_EQ (reopened.getWidth(), 1450);
    EXPECT_EQ (reopened.getHeight(), 955);
}

// A host thread saves, and now and then restores, while the window is resized and each size is
// saved: every chunk is well formed and carries one of the sizes whole, never half of each.
TEST_F (EditorSizes, HostSavesAndRestoresWhileTheWindowResizes)
{
    constexpr int rounds = 200;
    auto& window = openEditor();
    window.applySize (760, 501, true);

    std::vector<juce::MemoryBlock> chunks;
    std::thread host ([this, &chunks]
    {
        for (int round = 0; round < rounds; ++round)
        {
            chunks.push_back (saveState (processor));

            if (round % 4 == 3)
                restoreState (processor, chunks.back());
        }
    });

    for (int round = 0; round < rounds; ++round)
        window.applySize (round % 2 == 0 ? 1740 : 760, 2000, true);

    host.join();

    for (const auto& chunk : chunks)
    {
        const auto document = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
        ASSERT_NE (document, nullptr);
        ASSERT_TRUE (document->hasTagName ("NORVEL_STATE"));
        const auto size = sizeText (document->getIntAttribute ("uiWidth"), document->getIntAttribute ("uiHeight"));
        EXPECT_TRUE (size == sizeText (760, 501) || size == sizeText (1740, 1146)) << size;
        EXPECT_EQ (document->getIntAttribute ("uiSizeSchema"), 3);
    }
}

// Pictures for people to look at, in the build folder's screenshots/: the largest window, and
// the preset library open at the reference and at the smallest size.
TEST_F (EditorSizes, PaintsTheLargestWindowAndTheOpenLibrary)
{
    const auto saveScreenshot = [] (OlvanEditor& window, const juce::String& name)
    {
        EXPECT_TRUE (pictureFiles::writePng (window.createComponentSnapshot (window.getLocalBounds()), "screenshots", name))
            << name;
    };

    auto& window = openEditor();
    window.applySize (1740, 1147, false);
    ASSERT_EQ (window.getHeight(), 1146);
    saveScreenshot (window, "editor-1740x1146.png");

    window.applySize (1450, 955, false);
    click (window.presetBrowserButton);
    ASSERT_TRUE (window.presetBrowser->isVisible());
    saveScreenshot (window, "editor-library-1450x955.png");

    OlvanEditor::handleSettingsMenuResult (&window, 1);
    ASSERT_EQ (window.getWidth(), 760);
    saveScreenshot (window, "editor-library-760x501.png");
}
