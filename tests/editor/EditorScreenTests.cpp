#include "EditorTestSupport.h"
#include "PictureFiles.h"
#include "XWindows.h"

#include <functional>
#include <iterator>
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

namespace
{
// Counts the keys that reach a component while it has the keyboard focus, and lets them on.
class KeyCounter : public juce::KeyListener
{
public:
    bool keyPressed (const juce::KeyPress&, juce::Component*) override
    {
        ++count;
        return false;
    }

    int count = 0;
};

unsigned long nativeWindowOf (juce::Component& window)
{
    auto* peer = window.getPeer();
    return peer != nullptr ? static_cast<unsigned long> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle())) : 0;
}

// A real left click at a point of a component, given in the window's own coordinates.
bool clickAt (juce::Component& window, juce::Point<int> position)
{
    return xwindows::click (nativeWindowOf (window), position.x, position.y);
}

// The first preset that the overlay lists in its first column.
int firstPresetOfFirstTab (const OlvanProcessor& processor)
{
    for (size_t index = 0; index < processor.presets.size(); ++index)
        if (NorvelPresetBrowser::classifyPresetCategory (processor.presets[index]) == 0)
            return static_cast<int> (index);

    return -1;
}
} // namespace

// Opened by a real click on the preset name, the library overlay takes the keyboard: no key typed
// while it is open reaches a control behind it, Tab included. Closed by "CERRAR" or by a pick, it
// hands the keyboard to the library button, where Return opens it again.
TEST_F (EditorOnScreen, LibraryOverlayHoldsTheKeyboardWhileOpenAndHandsItToTheLibraryButton)
{
    ASSERT_TRUE (processor.loadPreset (5));
    auto& window = openEditor();
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (runMessagesUntil ([&] { return xwindows::capture (nativeWindowOf (window)).has_value(); }));

    auto& overlay = *window.presetBrowser;
    KeyCounter keysAtTheOverlay;
    overlay.addKeyListener (&keysAtTheOverlay);

    const auto overlayPoint = [&] (juce::Rectangle<float> area)
    { return overlay.getBounds().getTopLeft() + area.getCentre().roundToInt(); };
    const auto layout = NorvelPresetBrowser::layoutFor (overlay.getWidth(), overlay.getHeight());

    for (const auto closeByPick : { false, true })
    {
        SCOPED_TRACE (closeByPick ? "closed by a pick" : "closed by CERRAR");
        ASSERT_TRUE (clickAt (window, window.presetBrowserButton.getBounds().getCentre()));
        ASSERT_TRUE (runMessagesUntil ([&] { return overlay.isVisible(); }));
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &overlay);

        const HostRecorder host (processor);
        const auto before = captureObservableState (processor);
        const char* const keys[] { "Return", "space", "Tab", "Return", "space", "ISO_Left_Tab", "Return",
                                   "Left", "Right", "Up", "Down", "Return" };
        const auto keysBefore = keysAtTheOverlay.count;

        for (const auto* key : keys)
            ASSERT_TRUE (xwindows::pressKey (key)) << key;

        EXPECT_TRUE (runMessagesUntil ([&] { return keysAtTheOverlay.count == keysBefore + static_cast<int> (std::size (keys)); }))
            << keysAtTheOverlay.count - keysBefore << " of " << std::size (keys) << " keys reached the overlay";
        EXPECT_TRUE (overlay.isVisible());
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &overlay);
        expectSameObservableState (before, captureObservableState (processor));
        EXPECT_EQ (host.allChanges(), 0);

        if (closeByPick)
        {
            const auto picked = firstPresetOfFirstTab (processor);
            ASSERT_GE (picked, 0);
            ASSERT_TRUE (clickAt (window, overlayPoint (layout.row (0, 0))));
            ASSERT_TRUE (runMessagesUntil ([&] { return ! overlay.isVisible(); }));
            EXPECT_EQ (processor.getCurrentProgram(), picked);
        }
        else
        {
            ASSERT_TRUE (clickAt (window, overlayPoint (layout.closeBox)));
            ASSERT_TRUE (runMessagesUntil ([&] { return ! overlay.isVisible(); }));
        }

        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &window.presetBrowserButton);

        const auto program = processor.getCurrentProgram();
        ASSERT_TRUE (xwindows::pressKey ("Return"));
        EXPECT_TRUE (runMessagesUntil ([&] { return overlay.isVisible(); })) << "Return did not reopen the library";
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &overlay);
        EXPECT_EQ (processor.getCurrentProgram(), program);
        window.togglePresetBrowser();
        ASSERT_FALSE (overlay.isVisible());
    }

    overlay.removeKeyListener (&keysAtTheOverlay);
}
