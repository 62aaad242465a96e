// The plug-in's window in a host's window, through the bare VST3 interfaces: the host hands the
// view its run loop, as Ardour does, so the test thread becomes the plug-in's message thread.
// Runs as a test program of its own (see CMakeLists.txt).

#include "ArdourLikeHost.h"
#include "HostedNorvel.h"
#include "XWindows.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace
{
using namespace Steinberg;

struct ViewSize
{
    int width = 0, height = 0;

    bool operator== (const ViewSize& other) const { return width == other.width && height == other.height; }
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
    HostWindowFrame (xwindows::TopLevelWindow& windowToResize, Answer howToAnswer, ViewSize minimumSize)
        : window (windowToResize), answer (howToAnswer), minimum (minimumSize)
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
        requests.push_back (asked);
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
                return view->onSize (newSize);
        }

        return kResultFalse;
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
    // the timeout, then the host's own layout work.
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

        if (const auto work = std::exchange (lateAnswer, nullptr))
            work();
    }

    // Runs the loop until the condition holds or a generous limit passes; returns whether it held.
    bool runUntil (const std::function<bool()>& condition)
    {
        for (int pass = 0; pass < 1000; ++pass)
        {
            if (condition())
                return true;

            runOnce (10);
        }

        return condition();
    }

    std::vector<ViewSize> requests;
    std::function<void()> lateAnswer;

private:
    xwindows::TopLevelWindow& window;
    const Answer answer;
    const ViewSize minimum;
    std::vector<std::pair<Linux::IEventHandler*, Linux::FileDescriptor>> handlers;
};

// The size saved in the plug-in's state, as its window will open at.
ViewSize savedSize (const juce::MemoryBlock& state)
{
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize())))
        return { xml->getIntAttribute ("uiWidth"), xml->getIntAttribute ("uiHeight") };

    return {};
}

bool hasDescendantOfSize (unsigned long window, ViewSize size)
{
    const auto sizes = xwindows::descendantSizes (window);
    return std::any_of (sizes.begin(), sizes.end(), [size] (const auto& s) { return s.width == size.width && s.height == size.height; });
}

// The "smaller interface" button, in window pixels at the reference size.
constexpr int smallerButtonX = 1259, smallerButtonY = 60;
} // namespace

// The window asks the host for the next smaller size, 1200 x 790. However the host answers, the
// view ends at the size of the host's window, and the size saved for the next window is that one.
TEST (HostWindowSizes, TheViewAndTheSavedSizeFollowTheHostsAnswer)
{
    ASSERT_TRUE (xwindows::displayAvailable()) << "no X display: run this test under Xvfb, as scripts/test.sh does";

    const ViewSize opened { 1450, 955 }, asked { 1200, 790 }, minimum { 1305, 859 };
    const struct
    {
        const char* what;
        Answer answer;
        ViewSize shown;
    } cases[] {
        { "granted", Answer::grant, asked },
        { "refused", Answer::refuse, opened },
        { "held to a minimum at once", Answer::minimumAtOnce, minimum },
        { "held to a minimum afterwards", Answer::minimumAfterwards, minimum },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        bareVst3::ArdourLikeHost host;
        auto* view = host.createView();
        ASSERT_NE (view, nullptr);

        // As Ardour opens it: the host asks the view's size, makes its window that size, attaches
        // the view and passes the size on.
        ViewRect size;
        ASSERT_EQ (view->getSize (&size), kResultTrue);
        ASSERT_EQ (sizeOf (size), opened);
        xwindows::TopLevelWindow window (opened.width, opened.height);
        HostWindowFrame frame (window, c.answer, minimum);
        view->setFrame (&frame);
        ASSERT_EQ (view->attached (reinterpret_cast<void*> (window.id()), kPlatformTypeX11EmbedWindowID), kResultTrue);
        view->onSize (&size);
        ASSERT_TRUE (frame.runUntil ([&] { return hasDescendantOfSize (window.id(), opened); }));
        frame.requests.clear();

        ASSERT_TRUE (xwindows::click (window.id(), smallerButtonX, smallerButtonY));
        ASSERT_TRUE (frame.runUntil ([&] { return ! frame.requests.empty() && frame.lateAnswer == nullptr; }))
            << "the click asked the host for no size";
        EXPECT_EQ (frame.requests.front(), asked);

        ASSERT_EQ (view->getSize (&size), kResultTrue);
        EXPECT_EQ (sizeOf (size), c.shown) << "the view's size";
        EXPECT_EQ ((ViewSize { window.size().width, window.size().height }), c.shown) << "the host's window";
        EXPECT_TRUE (frame.runUntil ([&] { return hasDescendantOfSize (window.id(), c.shown); }))
            << "the plug-in's own window did not follow the host's";
        EXPECT_EQ (savedSize (host.saveState()), c.shown) << "the saved size";

        view->removed();
        view->setFrame (nullptr);
        view->release();
    }
}
