#pragma once

// The X11 side of the window frame: what the window manager announces in a
// client window's _NET_FRAME_EXTENTS. Built only where the program talks to
// an X server through xcb; every function answers "none" when the program
// runs on another platform (Wayland, say) or the window manager announces
// nothing.

#include <QMargins>
#include <QWindow>
#include <optional>

namespace porukamin {

// left, top, right and bottom widths of the frame of the native window, in
// device pixels.
std::optional<QMargins> X11FrameExtents(WId window);

// Whether an event of Qt's native event filter (type "xcb_generic_event_t")
// tells a new _NET_FRAME_EXTENTS of the native window.
bool IsFrameExtentsChange(const QByteArray& type, const void* message, WId window);

}  // namespace porukamin
