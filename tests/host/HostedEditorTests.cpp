#include "FaceplateOnScreen.h"
#include "HostedNorvel.h"
#include "ImageTestSupport.h"
#include "PictureFiles.h"
#include "XWindows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>

// These tests open real windows: they need an X display (scripts/test.sh runs them under Xvfb).
namespace
{
constexpr int referenceWidth = 1450;
constexpr int referenceHeight = 955;
constexpr double aspectRatio = static_cast<double> (1450.0f / 955.0f);

// The host's window around the plug-in's view, without decorations of its own.
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& view)
        : juce::DocumentWindow ("NORVEL", juce::Colours::black, 0, true)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&view, true);
        setTopLeftPosition (0, 0);
        setVisible (true);
    }

    void closeButtonPressed() override {}

    unsigned long nativeWindow() const
    {
        auto* peer = getPeer();
        return peer != nullptr ? static_cast<unsigned long> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle())) : 0;
    }
};

// Runs the host's message loop, which also carries the plug-in's own events, until the condition
// holds or a generous limit passes; returns whether it held.
bool runMessagesUntil (const std::function<bool()>& condition)
{
    for (int round = 0; round < 500; ++round)
    {
        if (condition())
            return true;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    return condition();
}

void runMessagesFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

using imageTest::imageOf;
using imageTest::meanColour;
using imageTest::sameImages;

// The preset name in the preset bar, in window pixels at the reference size.
const juce::Rectangle<int> presetNameField { 568, 35, 316, 62 };


// Audio on a thread of its own, as a host's audio thread runs beside its message thread.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& pluginToRun)
        : plugin (pluginToRun), thread ([this] { run(); })
    {
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

    int blocks() const { return processed.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> audio (2, hosted::blockSize);
        juce::MidiBuffer midi;

        while (running)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < hosted::blockSize; ++i)
                    audio.setSample (channel, i, 0.25f * std::sin (0.05f * static_cast<float> (i)));

            plugin.processBlock (audio, midi);
            ++processed;
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::atomic<int> processed { 0 };
    std::thread thread;
};
} // namespace

TEST (HostedEditor, OpensAtTheReferenceSizeResizesWithinTheLimitsAndClosesDuringAudio)
{
    ASSERT_TRUE (xwindows::displayAvailable()) << "no X display (DISPLAY is \""
                                               << juce::SystemStats::getEnvironmentVariable ("DISPLAY", {})
                                               << "\"): run this test under Xvfb, as scripts/test.sh does";

    auto plugin = hosted::loadNorvel();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (hosted::sampleRate, hosted::blockSize);

    std::unique_ptr<juce::AudioProcessorEditor> view (plugin->createEditorIfNeeded());
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getWidth(), referenceWidth);
    EXPECT_EQ (view->getHeight(), referenceHeight);

    auto window = std::make_unique<HostWindow> (*view);
    const auto windowId = window->nativeWindow();
    ASSERT_NE (windowId, 0u);

    // The plug-in paints its window on its own time: wait until the faceplate shows.
    std::optional<xwindows::Capture> shot;
    const auto faceplateShows = runMessagesUntil ([&]
    {
        shot = xwindows::capture (windowId);
        return shot.has_value() && shot->width == referenceWidth && shot->height == referenceHeight
            && faceplateOnScreen::panelShows (imageOf (*shot));
    });

    ASSERT_TRUE (shot.has_value()) << "the host window could not be captured";
    const auto image = imageOf (*shot);
    EXPECT_TRUE (pictureFiles::writePng (image, "screenshots", "hosted-editor-1450x955.png"));
    EXPECT_TRUE (faceplateShows) << "panel colour " << faceplateOnScreen::freePanelColour (image).toDisplayString (false)
                                 << ", faceplate " << faceplateOnScreen::panelColour().toDisplayString (false);
    EXPECT_TRUE (xwindows::hasDescendantOfSize (windowId, referenceWidth, referenceHeight));

    // Host-side resizes: the plug-in holds every size to its limits at its fixed ratio.
    const struct
    {
        int width, height;
    } requests[] { { 1200, 790 }, { 960, 632 }, { 1740, 1146 }, { 2400, 2000 }, { 500, 300 }, { 1450, 700 }, { 1450, 955 } };

    for (const auto& request : requests)
    {
        SCOPED_TRACE (testing::Message() << "requested " << request.width << " x " << request.height);
        window->setContentComponentSize (request.width, request.height);
        runMessagesFor (50);

        const auto width = view->getWidth();
        const auto height = view->getHeight();
        EXPECT_GE (width, 760);
        EXPECT_LE (width, 1740);
        EXPECT_GE (height, 501);
        EXPECT_LE (height, 1147);
        EXPECT_NEAR (width, height * aspectRatio, 1.0) << width << " x " << height;

        const auto withinLimits = request.width >= 760 && request.width <= 1740 && request.height >= 501
                               && request.height <= 1147 && std::abs (request.width - request.height * aspectRatio) <= 1.0;
        if (withinLimits)
        {
            EXPECT_NEAR (width, request.width, 1);
            EXPECT_NEAR (height, request.height, 1);
        }

        EXPECT_TRUE (runMessagesUntil ([&] { return xwindows::hasDescendantOfSize (windowId, width, height); }))
            << "the plug-in's own window did not follow to " << width << " x " << height;
    }

    // The host closes the window while its audio thread keeps processing.
    AudioThread audio (*plugin);
    ASSERT_TRUE (runMessagesUntil ([&] { return audio.blocks() > 10; }));
    window.reset();
    view.reset();
    const auto blocksAtClose = audio.blocks();
    EXPECT_TRUE (runMessagesUntil ([&] { return audio.blocks() > blocksAtClose + 10; }));
    audio.stop();

    plugin->releaseResources();
}

namespace
{
// A steady sine loud enough to light the knobs and move the needle.
void playSignal (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> audio (2, hosted::blockSize * 40);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (channel, i, 0.5f * std::sin (0.03f * static_cast<float> (i)));

    hosted::process (plugin, audio);
}

int colourDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}
} // namespace

// Pictures of the window as the host shows it: playing a signal at two sizes, bypassed by the
// host, and with the preset library opened by a click on the preset name, before and after keys
// are typed into it.
TEST (HostedEditor, ShowsTheLightBypassAndThePresetLibraryInTheHostWindow)
{
    ASSERT_TRUE (xwindows::displayAvailable()) << "no X display: run this test under Xvfb, as scripts/test.sh does";

    auto plugin = hosted::loadNorvel();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (hosted::sampleRate, hosted::blockSize);
    playSignal (*plugin);

    std::unique_ptr<juce::AudioProcessorEditor> view (plugin->createEditorIfNeeded());
    ASSERT_NE (view, nullptr);
    auto window = std::make_unique<HostWindow> (*view);
    const auto windowId = window->nativeWindow();
    ASSERT_NE (windowId, 0u);

    // Shows the window at a size once the plug-in has followed and its light has settled.
    const auto shoot = [&] (const juce::String& what, int width, int height)
    {
        SCOPED_TRACE (testing::Message() << what << " at " << width << " x " << height);
        window->setContentComponentSize (width, height);
        runMessagesFor (50);

        // The plug-in may round the size onto its aspect ratio (760 x 501 becomes 761 x 501).
        const auto shownWidth = view->getWidth();
        const auto shownHeight = view->getHeight();
        EXPECT_TRUE (runMessagesUntil ([&] { return xwindows::hasDescendantOfSize (windowId, shownWidth, shownHeight); }));
        runMessagesFor (1200);
        const auto shot = xwindows::capture (windowId);
        EXPECT_TRUE (shot.has_value());

        if (! shot.has_value())
            return juce::Image();

        auto image = imageOf (*shot);
        const auto name = "hosted-" + what + "-" + juce::String (shownWidth) + "x" + juce::String (shownHeight) + ".png";
        EXPECT_TRUE (pictureFiles::writePng (image, "screenshots", name)) << name;
        return image;
    };

    const juce::Rectangle<int> largeKnob { 96, 228, 228, 228 };
    const juce::Rectangle<int> smallKnobs { 51, 715, 1332, 118 };

    const auto playing = shoot ("playing", referenceWidth, referenceHeight);
    shoot ("playing", 760, 501);

    hosted::setParameter (*plugin, hosted::pluginBypassIndex, 1.0f);
    hosted::processOneSilentBlock (*plugin);
    playSignal (*plugin);
    shoot ("bypassed", 760, 501);
    const auto bypassed = shoot ("bypassed", referenceWidth, referenceHeight);
    hosted::setParameter (*plugin, hosted::pluginBypassIndex, 0.0f);
    hosted::processOneSilentBlock (*plugin);
    playSignal (*plugin);

    ASSERT_TRUE (playing.isValid() && bypassed.isValid());
    EXPECT_GT (colourDistance (meanColour (playing, largeKnob), meanColour (bypassed, largeKnob)), 6)
        << "the knob's light did not go out";

    const auto presetName = juce::Point<int> (726, 66);
    ASSERT_TRUE (xwindows::click (windowId, presetName.x, presetName.y));
    const auto library = shoot ("library", referenceWidth, referenceHeight);
    ASSERT_TRUE (library.isValid());
    EXPECT_GT (colourDistance (meanColour (playing, smallKnobs), meanColour (library, smallKnobs)), 12)
        << "the preset library did not open over the knobs";

    // The open library holds the keyboard: no key acts on the controls behind it.
    for (const auto* key : { "Return", "space", "Tab", "Return" })
        EXPECT_TRUE (xwindows::pressKey (key)) << key;

    const auto afterKeys = shoot ("library-after-keys", referenceWidth, referenceHeight);
    ASSERT_TRUE (afterKeys.isValid());
    EXPECT_TRUE (sameImages (library.getClippedImage (presetNameField), afterKeys.getClippedImage (presetNameField)))
        << "the keys changed the preset";
    EXPECT_LE (colourDistance (meanColour (library, smallKnobs), meanColour (afterKeys, smallKnobs)), 2)
        << "the keys closed the preset library";

    window.reset();
    view.reset();
    plugin->releaseResources();
}

namespace
{
// Opens the plug-in's window in a host window at the reference size and waits until the
// faceplate shows; returns the host window, or nothing when the faceplate never showed.
std::unique_ptr<HostWindow> showInHostWindow (juce::AudioProcessorEditor& view)
{
    auto window = std::make_unique<HostWindow> (view);
    const auto windowId = window->nativeWindow();
    const auto faceplateShows = windowId != 0 && runMessagesUntil ([&]
    {
        const auto shot = xwindows::capture (windowId);
        return shot.has_value() && shot->width == referenceWidth && shot->height == referenceHeight
            && faceplateOnScreen::panelShows (imageOf (*shot));
    });

    return faceplateShows ? std::move (window) : nullptr;
}

juce::Image captureWindow (const HostWindow& window)
{
    const auto shot = xwindows::capture (window.nativeWindow());
    return shot.has_value() ? imageOf (*shot) : juce::Image();
}
} // namespace

// A program that the host picks while the window is open shows in the window's preset bar at
// once, just as a window opened afresh at that program shows it.
TEST (HostedEditor, ShowsAProgramPickedByTheHostWhileTheWindowIsOpen)
{
    ASSERT_TRUE (xwindows::displayAvailable()) << "no X display: run this test under Xvfb, as scripts/test.sh does";

    auto plugin = hosted::loadNorvel();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (hosted::sampleRate, hosted::blockSize);
    ASSERT_EQ (plugin->getCurrentProgram(), 0);

    std::unique_ptr<juce::AudioProcessorEditor> view (plugin->createEditorIfNeeded());
    ASSERT_NE (view, nullptr);
    auto window = showInHostWindow (*view);
    ASSERT_NE (window, nullptr) << "the faceplate did not show";
    const auto nameBefore = captureWindow (*window).getClippedImage (presetNameField);

    constexpr int drumRoomGlue = 13;
    plugin->setCurrentProgram (drumRoomGlue);
    hosted::processOneSilentBlock (*plugin);
    ASSERT_EQ (plugin->getCurrentProgram(), drumRoomGlue);

    juce::Image shown;
    EXPECT_TRUE (runMessagesUntil ([&]
    {
        shown = captureWindow (*window);
        return shown.isValid() && ! sameImages (shown.getClippedImage (presetNameField), nameBefore);
    })) << "the preset bar still shows the program before";
    runMessagesFor (200);
    shown = captureWindow (*window);
    ASSERT_TRUE (shown.isValid());
    EXPECT_TRUE (pictureFiles::writePng (shown, "screenshots", "hosted-program-from-host-1450x955.png"));

    // The host closes the window and opens it again, now at that program.
    window.reset();
    view.reset();
    view.reset (plugin->createEditorIfNeeded());
    ASSERT_NE (view, nullptr);
    window = showInHostWindow (*view);
    ASSERT_NE (window, nullptr) << "the faceplate did not show in the window opened afresh";
    const auto reopened = captureWindow (*window);
    EXPECT_TRUE (pictureFiles::writePng (reopened, "screenshots", "hosted-program-reopened-1450x955.png"));
    EXPECT_TRUE (sameImages (shown.getClippedImage (presetNameField), reopened.getClippedImage (presetNameField)))
        << "the open window's preset bar differs from a fresh window's at the same program";

    window.reset();
    view.reset();
    plugin->releaseResources();
}
