// The plug-in's window in a host's window, through the bare VST3 interfaces: the host hands the
// view its run loop, as Ardour does, so the test thread becomes the plug-in's message thread.
// Runs as a test program of its own (see CMakeLists.txt).

#include "ArdourLikeHost.h"
#include "EditorSizes.h"
#include "FaceplateOnScreen.h"
#include "HostedNorvel.h"
#include "ImageTestSupport.h"
#include "PictureFiles.h"
#include "XWindows.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{
using namespace Steinberg;

struct ViewSize
{
    int width = 0, height = 0;

    bool operator== (const ViewSize& other) const { return width == other.width && height == other.height; }
    bool operator!= (const ViewSize& other) const { return ! (*this == other); }
};

std::ostream& operator<< (std::ostream& stream, const ViewSize& size)
{
    return stream << size.width << " x " << size.height;
}

ViewSize sizeOf (const ViewRect& rect)
{
    return { rect.getWidth(), rect.getHeight() };
}

ViewRect rectOf (ViewSize size)
{
    return { 0, 0, size.width, size.height };
}

juce::uint32 now()
{
    return juce::Time::getMillisecondCounter();
}

// How the host answers the view's request for a new size.
enum class Answer
{
    grant,              // resizes its window and passes the size on
    refuse,             // leaves its window as it is and says no
    minimumAtOnce,      // keeps its window at least its minimum size, and says so at once
    minimumAfterwards,  // passes the size on at once, keeps its window, and a moment later gives
                        // the view the size the window keeps (as Ardour 7's window, which does
                        // not shrink below the size it opened at)
};

// The host's window around the view: its frame, and the run loop that the plug-in's file
// descriptors are watched in.
class HostWindowFrame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    explicit HostWindowFrame (xwindows::TopLevelWindow& windowToResize)
        : window (windowToResize)
    {
    }

    tresult PLUGIN_API queryInterface (const TUID wanted, void** object) override
    {
        if (FUnknownPrivate::iidEqual (wanted, FUnknown::iid) || FUnknownPrivate::iidEqual (wanted, IPlugFrame::iid))
            *object = static_cast<IPlugFrame*> (this);
        else if (FUnknownPrivate::iidEqual (wanted, Linux::IRunLoop::iid))
            *object = static_cast<Linux::IRunLoop*> (this);
        else
            *object = nullptr;

        return *object != nullptr ? kResultOk : kNoInterface;
    }

    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
    {
        const auto asked = sizeOf (*newSize);
        requests.push_back ({ asked, now() });
        auto kept = rectOf ({ std::max (asked.width, minimum.width), std::max (asked.height, minimum.height) });

        switch (answer)
        {
            case Answer::grant:
                window.resize (asked.width, asked.height);
                return view->onSize (newSize);

            case Answer::refuse:
                return kResultFalse;

            case Answer::minimumAtOnce:
                window.resize (kept.getWidth(), kept.getHeight());
                return view->onSize (&kept);

            case Answer::minimumAfterwards:
                lateAnswer = [this, view, kept]() mutable
                {
                    window.resize (kept.getWidth(), kept.getHeight());
                    view->onSize (&kept);
                };
                lateAnswerDue.reset();
                return view->onSize (newSize);
        }

        return kResultFalse;
    }

    // The user drags the edge of the host's window: the host holds the size to the view's
    // constraints, resizes its window and passes the size on.
    void resizeByUser (IPlugView* view, ViewSize size)
    {
        auto rect = rectOf (size);
        view->checkSizeConstraint (&rect);
        window.resize (rect.getWidth(), rect.getHeight());
        view->onSize (&rect);
    }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        handlers.emplace_back (handler, fd);
        return kResultOk;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        handlers.erase (std::remove_if (handlers.begin(), handlers.end(), [handler] (const auto& entry) { return entry.first == handler; }),
                        handlers.end());
        return kResultOk;
    }

    // The plug-in registers no timers of its own.
    tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override { return kNotImplemented; }
    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override { return kNotImplemented; }

    // One pass of the host's loop: the handlers of the descriptors that became readable within
    // the timeout, then the host's own layout work. A late answer comes answerDelay after the
    // end of the pass that asked for the size.
    void runOnce (int timeoutMilliseconds)
    {
        std::vector<pollfd> watched;

        for (const auto& entry : handlers)
            watched.push_back ({ entry.second, POLLIN, 0 });

        if (poll (watched.data(), watched.size(), timeoutMilliseconds) > 0)
        {
            const auto current = handlers;

            for (size_t i = 0; i < watched.size(); ++i)
                if ((watched[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0)
                    current[i].first->onFDIsSet (current[i].second);
        }

        if (lateAnswer == nullptr)
            return;

        if (! lateAnswerDue.has_value())
        {
            lateAnswerDue = now() + answerDelay;
        }
        else if (now() >= *lateAnswerDue)
        {
            lateAnswerTime = now();
            std::exchange (lateAnswer, nullptr)();
        }
    }

    // Runs the loop until the condition holds or a generous limit passes; returns whether it held.
    bool runUntil (const std::function<bool()>& condition)
    {
        const auto limit = now() + 10000;

        while (now() < limit)
        {
            if (condition())
                return true;

            runOnce (10);
        }

        return condition();
    }

    void runFor (juce::uint32 milliseconds)
    {
        const auto end = now() + milliseconds;

        while (now() < end)
            runOnce (10);
    }

    bool awaitingLateAnswer() const { return lateAnswer != nullptr; }

    struct Request
    {
        ViewSize size;
        juce::uint32 time = 0;
    };

    Answer answer = Answer::grant;
    ViewSize minimum;
    juce::uint32 answerDelay = 0;
    std::vector<Request> requests;
    juce::uint32 lateAnswerTime = 0;

private:
    xwindows::TopLevelWindow& window;
    std::vector<std::pair<Linux::IEventHandler*, Linux::FileDescriptor>> handlers;
    std::function<void()> lateAnswer;
    std::optional<juce::uint32> lateAnswerDue;
};

// When a host on a scaled display tells the view the display's scale.
enum class ScaleTold
{
    beforeAttaching,
    afterAttaching,
};

// The plug-in's view in a host's window, opened as Ardour opens it: the host asks the view's
// size, makes its window that size, attaches the view and passes the size on. A host on a
// scaled display also tells the view the display's scale, before attaching it or after.
class OpenView
{
public:
    explicit OpenView (bareVst3::ArdourLikeHost& host, float scale = 1.0f, ScaleTold told = ScaleTold::afterAttaching)
        : view (host.createView())
    {
        if (view == nullptr)
            throw std::runtime_error ("the plug-in made no view");

        if (told == ScaleTold::beforeAttaching)
            tellScale (scale);

        ViewRect size;
        view->getSize (&size);
        window = std::make_unique<xwindows::TopLevelWindow> (size.getWidth(), size.getHeight());
        frame = std::make_unique<HostWindowFrame> (*window);
        view->setFrame (frame.get());

        if (view->attached (reinterpret_cast<void*> (window->id()), kPlatformTypeX11EmbedWindowID) != kResultTrue)
            throw std::runtime_error ("the view could not be attached");

        view->onSize (&size);

        if (told == ScaleTold::afterAttaching)
            tellScale (scale);

        if (! frame->runUntil ([this] { return settled(); }))
            throw std::runtime_error ("the view did not settle at the size of the host's window");

        frame->requests.clear();
    }

    ~OpenView()
    {
        view->removed();
        view->setFrame (nullptr);
        view->release();
    }

    ViewSize viewSize() const
    {
        ViewRect size;
        return view->getSize (&size) == kResultTrue ? sizeOf (size) : ViewSize {};
    }

    ViewSize windowSize() const { return { window->size().width, window->size().height }; }

    // Every request answered, and the view and the plug-in's own window at the size of the host's.
    bool settled() const
    {
        const auto shown = windowSize();
        return ! frame->awaitingLateAnswer() && viewSize() == shown && xwindows::hasDescendantOfSize (window->id(), shown.width, shown.height);
    }

    // A point given in window pixels at the reference size, where the window shows it now.
    juce::Point<int> whereShown (juce::Point<int> reference) const
    {
        const auto shown = windowSize();
        return { reference.x * shown.width / 1450, reference.y * shown.height / 955 };
    }

    // A click on a size button; waits until the host has answered the request it makes.
    bool clickAndAwaitAnswer (juce::Point<int> button)
    {
        frame->requests.clear();
        const auto point = whereShown (button);
        return xwindows::click (window->id(), point.x, point.y) && frame->runUntil ([this] { return ! frame->requests.empty() && settled(); });
    }

    // Drags the window's corner resizer until the window would have the given size.
    bool dragCornerTo (ViewSize size)
    {
        const auto shown = windowSize();
        constexpr int insideCorner = 5;
        return xwindows::drag (window->id(), shown.width - insideCorner, shown.height - insideCorner,
                               size.width - insideCorner, size.height - insideCorner)
            && frame->runUntil ([this, shown] { return windowSize() != shown && settled(); });
    }

    IPlugView* const view;
    std::unique_ptr<xwindows::TopLevelWindow> window;
    std::unique_ptr<HostWindowFrame> frame;

private:
    void tellScale (float scale)
    {
        if (auto* support = bareVst3::queryFrom<IPlugViewContentScaleSupport> (view))
        {
            support->setContentScaleFactor (scale);
            support->release();
        }
    }
};

// The size saved in the plug-in's state, as its next window will open at; 0 x 0 when none is saved.
ViewSize savedSize (const juce::MemoryBlock& state)
{
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize())))
        return { xml->getIntAttribute ("uiWidth"), xml->getIntAttribute ("uiHeight") };

    return {};
}

// The host's saved state with another window size in it, as a project saved with that size.
juce::MemoryBlock stateWithSavedSize (bareVst3::ArdourLikeHost& host, ViewSize size)
{
    const auto state = host.saveState();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    xml->setAttribute ("uiWidth", size.width);
    xml->setAttribute ("uiHeight", size.height);
    xml->setAttribute ("uiSizeSchema", 3);
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
    return chunk;
}

// The size buttons, in window pixels at the reference size.
const juce::Point<int> smallerButton { 1259, 60 }, largerButton { 1323, 60 };

const ViewSize noneSaved {};

// How far, on average over its pixels' colours, a window's picture brought to a reference
// picture's size differs from it.
double differenceFrom (const juce::Image& reference, const xwindows::Capture& shot)
{
    const auto picture = imageTest::imageOf (shot).rescaled (reference.getWidth(), reference.getHeight(), juce::Graphics::highResamplingQuality);
    return imageTest::meanChannelDifference (picture, reference);
}
} // namespace

// The window asks the host for the next smaller size, 1200 x 790. However the host answers, the
// view ends at the size of the host's window, and the size saved for the next window is that one,
// when the answer comes within the answer time; an answer after it leaves the size asked for saved.
TEST (HostWindowSizes, TheViewAndTheSavedSizeFollowTheHostsAnswer)
{
    ASSERT_TRUE (xwindows::displayAvailable()) << "no X display: run this test under Xvfb, as scripts/test.sh does";

    constexpr juce::uint32 margin = 250;
    const ViewSize opened { 1450, 955 }, asked { 1200, 790 }, minimum { 1305, 859 };
    const struct
    {
        const char* what;
        Answer answer;
        juce::uint32 delay;
        ViewSize shown, saved;
    } cases[] {
        { "granted", Answer::grant, 0, asked, asked },
        { "refused", Answer::refuse, 0, opened, opened },
        { "held to a minimum at once", Answer::minimumAtOnce, 0, minimum, minimum },
        { "held to a minimum afterwards", Answer::minimumAfterwards, 0, minimum, minimum },
        { "held to a minimum half a second later", Answer::minimumAfterwards, 500, minimum, minimum },
        { "held to a minimum just inside the answer time", Answer::minimumAfterwards, hostAnswerMilliseconds - margin, minimum, minimum },
        { "held to a minimum just after the answer time", Answer::minimumAfterwards, hostAnswerMilliseconds + margin, minimum, asked },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // An answer meant to come within the answer time counts only when the machine delivered
        // it in time; a busy machine may delay it, and then the case is tried again.
        for (int attempt = 1;; ++attempt)
        {
            bareVst3::ArdourLikeHost host;
            OpenView open (host);
            ASSERT_EQ (open.windowSize(), opened);
            open.frame->answer = c.answer;
            open.frame->minimum = minimum;
            open.frame->answerDelay = c.delay;

            ASSERT_TRUE (open.clickAndAwaitAnswer (smallerButton)) << "the click asked the host for no size, or the view did not settle";
            const auto meantInTime = c.delay > 0 && c.delay < hostAnswerMilliseconds;
            const auto& choice = open.frame->requests.front();

            if (meantInTime && open.frame->lateAnswerTime - choice.time >= hostAnswerMilliseconds && attempt < 3)
                continue;

            EXPECT_EQ (choice.size, asked);
            EXPECT_EQ (open.viewSize(), c.shown) << "the view's size";
            EXPECT_EQ (open.windowSize(), c.shown) << "the host's window";
            EXPECT_EQ (savedSize (host.saveState()), c.saved) << "the saved size";
            break;
        }
    }
}

// Only the host's answer to a size choice is saved: a resize by the host or by the window's
// corner with no choice before it, or after the answer time has run out, leaves the saved size
// as it was.
TEST (HostWindowSizes, OnlyTheAnswerToASizeChoiceIsSaved)
{
    ASSERT_TRUE (xwindows::displayAvailable()) << "no X display: run this test under Xvfb, as scripts/test.sh does";

    const ViewSize chosen { 1200, 790 }, resized { 1305, 859 };
    const struct
    {
        const char* what;
        bool choiceBefore;
        bool byCorner;
        ViewSize saved;
    } cases[] {
        { "the host resizes with no size chosen", false, false, noneSaved },
        { "the corner is dragged with no size chosen", false, true, noneSaved },
        { "the host resizes after the answer time", true, false, chosen },
        { "the corner is dragged after the answer time", true, true, chosen },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        bareVst3::ArdourLikeHost host;
        OpenView open (host);

        if (c.choiceBefore)
        {
            ASSERT_TRUE (open.clickAndAwaitAnswer (smallerButton));
            ASSERT_EQ (savedSize (host.saveState()), chosen);
            open.frame->runFor (hostAnswerMilliseconds + 100);
        }

        if (c.byCorner)
        {
            ASSERT_TRUE (open.dragCornerTo (resized)) << "the corner drag did not resize the window";
        }
        else
        {
            open.frame->resizeByUser (open.view, resized);
        }

        ASSERT_TRUE (open.frame->runUntil ([&] { return open.settled(); }));
        EXPECT_NEAR (open.windowSize().width, resized.width, 1);
        EXPECT_NEAR (open.windowSize().height, resized.height, 1);
        EXPECT_EQ (savedSize (host.saveState()), c.saved);
    }
}

// A host on a scaled display tells the view the display's scale before or after attaching it. At
// opening and after every answer to a size choice, the view reports the size of the host's window,
// the plug-in's own window fills it, the editor's size (the saved one) times the scale fills it to
// within rounding, and the whole faceplate shows: the window's picture, brought to the editor's
// size, looks like the picture at scale 1.
TEST (HostWindowSizes, TheViewAndTheEditorFillTheHostsWindowAtEveryDisplayScale)
{
    ASSERT_TRUE (xwindows::displayAvailable()) << "no X display: run this test under Xvfb, as scripts/test.sh does";

    const ViewSize opened { 960, 632 }, smallest { 760, 501 };

    // The window opened afresh at the smallest size, at scale 1, once the plug-in has painted it.
    juce::Image pictureAtScaleOne;
    {
        bareVst3::ArdourLikeHost host;
        host.reopen (stateWithSavedSize (host, smallest), 0);
        OpenView open (host);
        ASSERT_TRUE (open.frame->runUntil ([&]
        {
            const auto shot = xwindows::capture (open.window->id());
            pictureAtScaleOne = shot.has_value() ? imageTest::imageOf (*shot) : juce::Image();
            return pictureAtScaleOne.isValid() && faceplateOnScreen::panelShows (pictureAtScaleOne);
        })) << "the faceplate never showed at scale 1";
    }

    for (const auto scale : { 1.0f, 1.25f, 1.5f, 2.0f })
    {
        for (const auto told : { ScaleTold::beforeAttaching, ScaleTold::afterAttaching })
        {
            SCOPED_TRACE (testing::Message() << "scale " << scale
                                             << (told == ScaleTold::beforeAttaching ? ", told before attaching" : ", told after attaching"));
            bareVst3::ArdourLikeHost host;
            host.reopen (stateWithSavedSize (host, opened), 0);
            OpenView open (host, scale, told);

            const auto expectFilled = [&] (const char* when, ViewSize editor)
            {
                SCOPED_TRACE (when);
                ASSERT_TRUE (open.frame->runUntil ([&] { return open.settled(); }))
                    << "the view reports " << open.viewSize() << " in a host window of " << open.windowSize();
                EXPECT_EQ (savedSize (host.saveState()), editor) << "the saved size";
                const auto shown = open.windowSize();
                EXPECT_LT (std::abs (static_cast<float> (editor.width) * scale - static_cast<float> (shown.width)), 1.0f)
                    << "the editor at " << editor << " in a host window of " << shown;
                EXPECT_LT (std::abs (static_cast<float> (editor.height) * scale - static_cast<float> (shown.height)), 1.0f)
                    << "the editor at " << editor << " in a host window of " << shown;
            };

            expectFilled ("at opening", opened);

            // As Ardour 7's window, which does not shrink below the size it opened at.
            open.frame->answer = Answer::minimumAfterwards;
            open.frame->minimum = open.windowSize();
            ASSERT_TRUE (open.clickAndAwaitAnswer (smallerButton));
            expectFilled ("after a late answer", opened);

            open.frame->answer = Answer::grant;
            ASSERT_TRUE (open.clickAndAwaitAnswer (smallerButton));
            expectFilled ("after a size button", smallest);

            // The plug-in repaints its window a moment after it has taken its new size.
            std::optional<xwindows::Capture> shot;
            const auto looksAsAtScaleOne = open.frame->runUntil ([&]
            {
                shot = xwindows::capture (open.window->id());
                return shot.has_value() && differenceFrom (pictureAtScaleOne, *shot) <= 6.0;
            });
            ASSERT_TRUE (shot.has_value()) << "the host's window could not be captured";
            EXPECT_TRUE (looksAsAtScaleOne) << "the window's picture differs from the one at scale 1 by "
                                            << differenceFrom (pictureAtScaleOne, *shot) << " on average";

            if (juce::exactlyEqual (scale, 2.0f) && told == ScaleTold::afterAttaching)
            {
                EXPECT_TRUE (pictureFiles::writePng (imageTest::imageOf (*shot), "screenshots", "hosted-editor-760x501-at-scale-2.png"));
            }

            open.frame->answer = Answer::refuse;
            ASSERT_TRUE (open.clickAndAwaitAnswer (largerButton));
            expectFilled ("after a refused size choice", smallest);
        }
    }
}
