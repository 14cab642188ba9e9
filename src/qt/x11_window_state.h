#pragma once

// The X11 side of a dialog's place on the desktop: the state hints a client
// sets on its own window before it is mapped. Built only where the program
// talks to an X server through xcb.

#include <QWindow>

namespace porukamin {

// Adds _NET_WM_STATE_SKIP_TASKBAR to the native window's _NET_WM_STATE, so
// that a taskbar shows no entry of its own for it. Qt merges the hints it
// sets itself at the next show with those already there. Does nothing on
// another platform.
void X11SkipTaskbar(WId window);

// Gives the native window a legacy icon name (WM_ICON_NAME) that is its
// legacy title (WM_NAME), in the same encoding, as Xlib wrote that for Qt.
// Does nothing where the window has no such title or on another platform.
void X11IconNameFromTitle(WId window);

}  // namespace porukamin
