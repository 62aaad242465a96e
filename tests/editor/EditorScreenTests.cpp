#include "EditorTestSupport.h"
#include "PictureFiles.h"
#include "XWindows.h"

#include <functional>
#include <memory>

namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

// These tests need an X display with one 1920 x 1080 screen and no window manager, as
// scripts/test.sh provides by running CTest inside Xvfb.
namespace
{
class EditorOnScreen : public EditorTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (xwindows::displayAvailable())
            << "no X display (DISPLAY is \"" << juce::SystemStats::getEnvironmentVariable ("DISPLAY", {})
            << "\"): run under xvfb-run -a -s \"-screen 0 1920x1080x24 -noreset\", as scripts/test.sh does";
    }
};

// Runs the message loop until the condition holds or a generous limit passes. The library this
// program links was built without modal loops, so it steps the framework's loop itself.
bool runMessagesUntil (const std::function<bool()>& condition)
{
    const auto giveUpAt = juce::Time::getMillisecondCounter() + 5000;

    while (! condition() && juce::Time::getMillisecondCounter() < giveUpAt)
        if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (5);

    return condition();
}
} // namespace

// Under Xvfb without a window manager the whole screen is the user area: 86 % of 1920 and 78 %
// of 1080 ask for 1450 x 842, which the ratio makes 1278 x 842.
TEST_F (EditorOnScreen, FitToScreenSizesTheWindowFromThePrimaryDisplay)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    ASSERT_EQ (display->userArea, juce::Rectangle<int> (0, 0, 1920, 1080))
        << "expects the 1920 x 1080 screen that scripts/test.sh starts";

    auto& window = openEditor();
    OlvanEditor::handleSettingsMenuResult (&window, 5);

    EXPECT_EQ (window.getWidth(), 1278);
    EXPECT_EQ (window.getHeight(), 842);
    const auto& state = processor.parameterState.state;
    EXPECT_EQ (static_cast<int> (state.getProperty ("uiWidth")), 1278);
    EXPECT_EQ (static_cast<int> (state.getProperty ("uiHeight")), 842);
    EXPECT_EQ (static_cast<int> (state.getProperty ("uiSizeSchema")), 3);
}

// The real popup, shown at the gear button and driven with the keyboard: down to "SCREEN SIZE",
// down past the separator to "POWER ON", return. The pick bypasses the plug-in while the window
// is open, and does nothing when the window closed before the choice arrived.
TEST_F (EditorOnScreen, PopupPickReachesTheWindowOnlyWhileItIsOpen)
{
    for (const auto closeBeforeThePick : { false, true })
    {
        SCOPED_TRACE (closeBeforeThePick ? "window closed first" : "window open");
        setRealValue (processor, "bypass", 0.0f);
        auto& window = openEditor();
        window.addToDesktop (0);
        window.setVisible (true);

        window.showSettingsMenu();
        auto* popup = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (popup, nullptr);
        EXPECT_TRUE (popup->isOnDesktop());
        EXPECT_EQ (&popup->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
        const auto gear = window.settingsButton.getScreenBounds();
        EXPECT_TRUE (popup->getScreenBounds().expanded (8).intersects (gear))
            << popup->getScreenBounds().toString() << " is not at the gear " << gear.toString();

        // Enlarged three times, for people to look at.
        if (! closeBeforeThePick)
        {
            EXPECT_TRUE (pictureFiles::writePng (popup->createComponentSnapshot (popup->getLocalBounds(), true, 3.0f),
                                                 "screenshots", "settings-popup.png"));
        }

        for (const auto key : { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey })
            popup->keyPressed (juce::KeyPress (key));

        if (closeBeforeThePick)
            editor.reset();

        // The popup's choice is already on its way; a message posted now arrives after it.
        const HostRecorder host (processor);
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        ASSERT_TRUE (runMessagesUntil ([delivered] { return *delivered; }));
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

        EXPECT_EQ (realValue (processor, "bypass"), closeBeforeThePick ? 0.0f : 1.0f);
        EXPECT_EQ (host.allGestureBegins(), closeBeforeThePick ? 0 : 1);
        editor.reset();
    }
}
