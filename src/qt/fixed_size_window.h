#pragma once

// The game's windows, the table and its message boxes, have one size each.
// Desktops differ in how far they let a program keep it that way.

class QWidget;

namespace porukamin {

// True on Wayland, which lets no client place its own windows or keep a
// state the compositor has acknowledged without obeying it.
bool CompositorPlacesWindows();

// Turns a maximised or full-screen window back to its normal state at once;
// call it on every window state change. Such a request comes from a window
// manager, or from a title bar that offers it anyway (Qt's own on Wayland,
// which draws a maximise button whatever the window's flags say).
void KeepAtFixedSize(QWidget& window);

}  // namespace porukamin
