#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The little of Xlib the hosted-window tests need, kept apart from JUCE's headers (Xlib's macros
// clash with them). Every call opens its own connection to the display named by DISPLAY.
namespace xwindows
{
// Whether an X display can be reached, trying for a few seconds before giving up: an X server
// that is starting, or one that resets while its last client leaves, refuses connections for a
// moment.
bool displayAvailable();

// Makes Xlib ignore protocol errors instead of ending the process: a console program that opens
// windows under a bare X server (no window manager) meets errors such as BadAtom.
void ignoreErrors();

struct Capture
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, row by row
};

// What a mapped window shows on screen, its child windows included; nothing when it is not
// viewable.
std::optional<Capture> capture (unsigned long window);

struct Size
{
    int width = 0, height = 0;
};

// The sizes of every window below the given one, depth first.
std::vector<Size> descendantSizes (unsigned long window);

// Whether a window below the given one has the given size, as a plug-in's own window inside a
// host's window has once it has followed the host's.
bool hasDescendantOfSize (unsigned long window, int width, int height);

struct Connection;

// A plain top-level window, mapped, such as a host holds a plug-in's view in. It keeps a connection
// of its own, and goes when that closes.
class TopLevelWindow
{
public:
    TopLevelWindow (int width, int height);
    ~TopLevelWindow();

    unsigned long id() const { return window; }
    void resize (int width, int height);
    Size size() const;

private:
    std::unique_ptr<Connection> connection;
    unsigned long window = 0;
};

// A left click at a point of a window, delivered to the innermost window under that point as
// the X server would deliver the user's click; false when there is no such point.
bool click (unsigned long window, int x, int y);

// A press of the left button at one point of a window, moves to another and a release there, all
// delivered to the innermost window under the first point, as under the grab the user's press
// makes; false when there is no such point.
bool drag (unsigned long window, int fromX, int fromY, int toX, int toY);

// A press and release of the key with the given X name ("Return", "space", "Tab", "Left"), sent
// to the window that holds the X input focus, as the X server sends the user's typing; false when
// no window holds it or the name is unknown.
bool pressKey (const char* keyName);
} // namespace xwindows
