/*
 * Queries an X server for test checks: whether a display can be opened, a window's pixels as
 * packed RGB values, and the sizes of every window below a given one. Each public call opens its
 * own Connection and closes it on return, so calls share no connection and may run independently.
 * ignoreErrors replaces Xlib's default error handler, which ends the process, with one that drops
 * every error. capture reads the window with XGetImage and turns each pixel into 8-bit channels
 * through channel, which scales a masked field to 0..255 whatever the visual's bit depth.
 */
#include "XWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace xwindows
{
namespace
{
// Returning 0 drops the error, so a failing request only makes its own call report failure.
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

// Owns one display connection for the length of a call; copying is deleted so the display is
// closed exactly once.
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

    // With nullptr, Xlib takes the display from the DISPLAY environment variable; the pointer is
    // null when no server can be reached.
    Display* display = XOpenDisplay (nullptr);
};

// One colour channel of a pixel, as 8 bits.
std::uint32_t channel (unsigned long pixel, unsigned long mask)
{
    // A zero mask would make the shift loop below run forever, so it gives 0.
    if (mask == 0)
        return 0;

    // Counts the mask's trailing zero bits. Example: mask 0xF800 gives shift 11 and maximum 31, so
    // a field of 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131.
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;

    const auto maximum = mask >> shift;
    return static_cast<std::uint32_t> (((pixel & mask) >> shift) * 255u / maximum);
}

// Depth first, each child's size is appended before its own descendants'; the starting window's
// own size is never included, and a failed XQueryTree leaves sizes as they were.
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

    // XQueryTree allocates the children array, so it is released here after the recursion is done
    // with it.
    if (children != nullptr)
        XFree (children);
}
} // namespace

bool displayAvailable()
{
    const Connection connection;
    return connection.display != nullptr;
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

    // An unmapped or unviewable window gives nothing, as does a failed attribute query.
    if (XGetWindowAttributes (connection.display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return std::nullopt;

    auto* image = XGetImage (connection.display, window, 0, 0, static_cast<unsigned int> (attributes.width),
                             static_cast<unsigned int> (attributes.height), AllPlanes, ZPixmap);

    if (image == nullptr)
        return std::nullopt;

    // One value per pixel, in row-major order: index y * width + x.
    Capture result { attributes.width, attributes.height, {} };
    result.rgb.reserve (static_cast<size_t> (result.width) * static_cast<size_t> (result.height));

    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            // Packed as 0xRRGGBB; for example red 255, green 0, blue 128 gives 0xFF0080.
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
} // namespace xwindows
