/*
 * Each free function opens its own short-lived Connection, talks to the X server through it and
 * closes it on return; only TopLevelWindow keeps its Connection for as long as it lives, so its
 * window stays open. capture reads a window's pixels with XGetImage and scales each channel mask
 * to 8 bits. descendantSizes walks the window tree recursively. click and drag find the innermost
 * window under a point and send it synthetic button and motion events, while pressKey sends key
 * events to the focus window; each of these flushes before its connection closes.
 */
#include "XWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace xwindows
{
// Owns one Display, opened when constructed; copying is deleted so that XCloseDisplay runs once
// per open display. The display is null when no server could be reached, and every user checks for
// that.
struct Connection
{
    Connection() = default;
    Connection (const Connection&) = delete;
    Connection& operator= (const Connection&) = delete;

    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    // A null name makes Xlib use the DISPLAY environment variable.
    Display* display = XOpenDisplay (nullptr);
};

namespace
{
// Returning normally lets Xlib carry on after a protocol error, where its default handler would
// end the process.
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

// One colour channel of a pixel, as 8 bits.
std::uint32_t channel (unsigned long pixel, unsigned long mask)
{
    // A zero mask would make the shift search below loop forever, so that channel reads as 0.
    if (mask == 0)
        return 0;

    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;

    // The mask shifted down is the channel's largest value, used to scale it to 0..255: for a mask
    // of 0xf800, shift is 11 and maximum is 31, so a raw 16 gives 16 * 255 / 31 = 131.
    const auto maximum = mask >> shift;
    return static_cast<std::uint32_t> (((pixel & mask) >> shift) * 255u / maximum);
}

// Pre-order: each child's size is pushed before its own children's. A child whose attributes
// cannot be read adds no size but is still descended into.
void collectSizes (Display* display, Window window, std::vector<Size>& sizes)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    // When the query fails, nothing is added and there is no list to free.
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;

        if (XGetWindowAttributes (display, children[i], &attributes) != 0)
            sizes.push_back ({ attributes.width, attributes.height });

        collectSizes (display, children[i], sizes);
    }

    if (children != nullptr)
        XFree (children);
}
} // namespace

bool displayAvailable()
{
    using namespace std::chrono_literals;
    // Polling every 100 ms until this deadline makes about 50 attempts at most.
    const auto deadline = std::chrono::steady_clock::now() + 5s;

    for (;;)
    {
        // The connection is closed again at once, since only reachability is tested.
        if (const Connection connection; connection.display != nullptr)
            return true;

        if (std::chrono::steady_clock::now() >= deadline)
            return false;

        std::this_thread::sleep_for (100ms);
    }
}

void ignoreErrors()
{
    XSetErrorHandler (ignoreError);
}

std::optional<Capture> capture (unsigned long window)
{
    const Connection connection;

    if (connection.display == nullptr)
        return std::nullopt;

    XWindowAttributes attributes;

    // XGetImage on a window that is not viewable (it or an ancestor unmapped) raises a protocol
    // error, so such a window yields nothing.
    if (XGetWindowAttributes (connection.display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return std::nullopt;

    auto* image = XGetImage (connection.display, window, 0, 0, static_cast<unsigned int> (attributes.width),
                             static_cast<unsigned int> (attributes.height), AllPlanes, ZPixmap);

    if (image == nullptr)
        return std::nullopt;

    Capture result { attributes.width, attributes.height, {} };
    result.rgb.reserve (static_cast<size_t> (result.width) * static_cast<size_t> (result.height));

    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            // Packs the three 8-bit channels as 0x00RRGGBB, matching Capture's layout.
            result.rgb.push_back (channel (pixel, image->red_mask) << 16 | channel (pixel, image->green_mask) << 8
                                  | channel (pixel, image->blue_mask));
        }

    XDestroyImage (image);
    return result;
}

std::vector<Size> descendantSizes (unsigned long window)
{
    const Connection connection;
    std::vector<Size> sizes;

    if (connection.display != nullptr)
        collectSizes (connection.display, window, sizes);

    return sizes;
}

bool hasDescendantOfSize (unsigned long window, int width, int height)
{
    const auto sizes = descendantSizes (window);
    return std::any_of (sizes.begin(), sizes.end(), [width, height] (const Size& s) { return s.width == width && s.height == height; });
}

// When no display is reachable, window stays 0, resize does nothing and size reports 0 by 0.
TopLevelWindow::TopLevelWindow (int width, int height)
    : connection (std::make_unique<Connection>())
{
    auto* display = connection->display;

    if (display == nullptr)
        return;

    const auto screen = DefaultScreen (display);
    window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, static_cast<unsigned int> (width),
                                  static_cast<unsigned int> (height), 0, BlackPixel (display, screen),
                                  BlackPixel (display, screen));
    XMapWindow (display, window);
    // XSync waits until the server has processed the create and map requests, so the window id is
    // usable on other connections.
    XSync (display, False);
}

// Defined here, where Connection is complete, so that the unique_ptr can delete it; closing that
// display also makes the server destroy the window.
TopLevelWindow::~TopLevelWindow() = default;

void TopLevelWindow::resize (int width, int height)
{
    if (window == 0)
        return;

    XResizeWindow (connection->display, window, static_cast<unsigned int> (width), static_cast<unsigned int> (height));
    XSync (connection->display, False);
}

Size TopLevelWindow::size() const
{
    XWindowAttributes attributes;

    if (window == 0 || XGetWindowAttributes (connection->display, window, &attributes) == 0)
        return {};

    return { attributes.width, attributes.height };
}

namespace
{
// Where a point of a window lies: the innermost window under it, as the X server delivers the
// user's pointer events, and the point in that window's and in the root window's coordinates.
struct PointerTarget
{
    Window window = 0;
    int x = 0, y = 0, rootX = 0, rootY = 0;
};

// First maps the point to root coordinates, then repeatedly translates from the root into the
// current window; the child returned is the child window containing the point, and a zero child
// means the innermost window has been reached.
std::optional<PointerTarget> pointerTargetAt (Display* display, Window window, int x, int y)
{
    const auto root = DefaultRootWindow (display);
    PointerTarget target { window, x, y, 0, 0 };
    Window child = 0;

    if (XTranslateCoordinates (display, window, root, x, y, &target.rootX, &target.rootY, &child) == 0)
        return std::nullopt;

    // Down to the innermost window under the point.
    for (;;)
    {
        if (XTranslateCoordinates (display, root, target.window, target.rootX, target.rootY, &target.x, &target.y, &child) == 0)
            return std::nullopt;

        if (child == 0)
            return target;

        // Each pass descends one level of the tree.
        target.window = child;
    }
}

// A press, move or release of the left button at a point of the target window; state holds the
// buttons down before the event.
void sendPointerEvent (Display* display, const PointerTarget& target, int type, unsigned int state, long mask)
{
    // Zeroed, so every field not set below is 0.
    XEvent event {};
    auto& button = event.xbutton;
    button.type = type;
    button.display = display;
    button.window = target.window;
    button.root = DefaultRootWindow (display);
    button.subwindow = 0;
    button.time = CurrentTime;
    button.x = target.x;
    button.y = target.y;
    button.x_root = target.rootX;
    button.y_root = target.rootY;
    button.state = state;
    button.button = Button1;
    button.same_screen = True;

    // A motion event has the button event's layout up to the button, where it holds its hint.
    if (type == MotionNotify)
        event.xmotion.is_hint = NotifyNormal;

    // With propagate set, a window that has not selected the mask passes the event up to the
    // nearest ancestor that has.
    XSendEvent (display, target.window, True, mask, &event);
}
} // namespace

bool click (unsigned long window, int x, int y)
{
    const Connection connection;

    if (connection.display == nullptr)
        return false;

    const auto target = pointerTargetAt (connection.display, window, x, y);

    if (! target.has_value())
        return false;

    sendPointerEvent (connection.display, *target, ButtonPress, 0, ButtonPressMask);
    // The release carries Button1Mask because the button was down just before it.
    sendPointerEvent (connection.display, *target, ButtonRelease, Button1Mask, ButtonReleaseMask);
    XFlush (connection.display);
    return true;
}

bool drag (unsigned long window, int fromX, int fromY, int toX, int toY)
{
    const Connection connection;

    if (connection.display == nullptr)
        return false;

    auto target = pointerTargetAt (connection.display, window, fromX, fromY);

    if (! target.has_value())
        return false;

    // The window that took the press receives the whole drag, as under the pointer grab a press makes.
    sendPointerEvent (connection.display, *target, ButtonPress, 0, ButtonPressMask);
    constexpr int steps = 8;

    for (int step = 1; step <= steps; ++step)
    {
        // Differences of running totals telescope, so the eight moves sum exactly to the full
        // distance: 10 pixels over 8 steps gives moves of 1, 1, 1, 2, 1, 1, 1, 2.
        const auto dx = (toX - fromX) * step / steps - (toX - fromX) * (step - 1) / steps;
        const auto dy = (toY - fromY) * step / steps - (toY - fromY) * (step - 1) / steps;
        target->x += dx;
        target->y += dy;
        target->rootX += dx;
        target->rootY += dy;
        // Both masks are given so that a window selecting either button-1 motion or any motion
        // receives the move.
        sendPointerEvent (connection.display, *target, MotionNotify, Button1Mask, Button1MotionMask | PointerMotionMask);
        XFlush (connection.display);
    }

    sendPointerEvent (connection.display, *target, ButtonRelease, Button1Mask, ButtonReleaseMask);
    XFlush (connection.display);
    return true;
}

bool pressKey (const char* keyName)
{
    const Connection connection;
    // XStringToKeysym needs no display, so an unknown name and a missing display are rejected
    // together.
    const auto keySymbol = XStringToKeysym (keyName);

    if (connection.display == nullptr || keySymbol == NoSymbol)
        return false;

    auto* display = connection.display;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus (display, &focus, &revert);

    // None and PointerRoot name no single window to send the key to.
    if (focus == None || focus == PointerRoot)
        return false;

    XEvent event {};
    auto& key = event.xkey;
    key.display = display;
    key.window = focus;
    key.root = DefaultRootWindow (display);
    key.subwindow = 0;
    key.time = CurrentTime;
    key.state = 0;
    key.keycode = XKeysymToKeycode (display, keySymbol);
    key.same_screen = True;

    key.type = KeyPress;
    XSendEvent (display, focus, True, KeyPressMask, &event);

    // The same event is reused for the release; only its type changes.
    key.type = KeyRelease;
    XSendEvent (display, focus, True, KeyReleaseMask, &event);

    XFlush (display);
    return true;
}
} // namespace xwindows
