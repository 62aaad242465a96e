#include "XWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace xwindows
{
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

    Display* display = XOpenDisplay (nullptr);
};

namespace
{
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

// One colour channel of a pixel, as 8 bits.
std::uint32_t channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;

    const auto maximum = mask >> shift;
    return static_cast<std::uint32_t> (((pixel & mask) >> shift) * 255u / maximum);
}

void collectSizes (Display* display, Window window, std::vector<Size>& sizes)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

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
    const auto deadline = std::chrono::steady_clock::now() + 5s;

    for (;;)
    {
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
    XSync (display, False);
}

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

bool click (unsigned long window, int x, int y)
{
    const Connection connection;

    if (connection.display == nullptr)
        return false;

    auto* display = connection.display;
    const auto root = DefaultRootWindow (display);
    Window target = window, child = 0;
    int targetX = x, targetY = y, rootX = 0, rootY = 0;

    if (XTranslateCoordinates (display, window, root, x, y, &rootX, &rootY, &child) == 0)
        return false;

    // Down to the innermost window under the point.
    for (;;)
    {
        int childX = 0, childY = 0;

        if (XTranslateCoordinates (display, root, target, rootX, rootY, &childX, &childY, &child) == 0)
            return false;

        targetX = childX;
        targetY = childY;

        if (child == 0)
            break;

        target = child;
    }

    XEvent event {};
    auto& button = event.xbutton;
    button.display = display;
    button.window = target;
    button.root = root;
    button.subwindow = 0;
    button.time = CurrentTime;
    button.x = targetX;
    button.y = targetY;
    button.x_root = rootX;
    button.y_root = rootY;
    button.button = Button1;
    button.same_screen = True;

    button.type = ButtonPress;
    button.state = 0;
    XSendEvent (display, target, True, ButtonPressMask, &event);

    button.type = ButtonRelease;
    button.state = Button1Mask;
    XSendEvent (display, target, True, ButtonReleaseMask, &event);

    XFlush (display);
    return true;
}

bool pressKey (const char* keyName)
{
    const Connection connection;
    const auto keySymbol = XStringToKeysym (keyName);

    if (connection.display == nullptr || keySymbol == NoSymbol)
        return false;

    auto* display = connection.display;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus (display, &focus, &revert);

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

    key.type = KeyRelease;
    XSendEvent (display, focus, True, KeyReleaseMask, &event);

    XFlush (display);
    return true;
}
} // namespace xwindows
