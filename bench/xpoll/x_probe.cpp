/*
 * Asks the X server about another process's window, with requests that are allowed to fail. Open
 * connects and installs the error handler before it builds a probe; FindWindowOf then walks the
 * root's children for one whose pid property and size fit, and PanelsShown compares single pixels
 * of it with the expected colours. Neither keeps anything between calls, so a caller can repeat
 * them until they succeed.
 */
#include "xpoll/x_probe.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <utility>

#include "first_frame_probe.h"

namespace bench {

namespace {

// The window may vanish or change between two requests; a failed request
// then just means "not yet".
int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
    // Xlib's default handler would end the process; returning lets the failed request show up as a
    // zero or null result.
    return 0;
}

// Scales one channel to 0..255 whatever its width. With mask 0xF800 the shift is 11 and max is 31,
// so a field of 16 gives 16 * 255 / 31 = 131, rounded down.
int ChannelOf(unsigned long pixel, unsigned long mask) {
    // A zero mask has no set bit to stop the loop below.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) {
        ++shift;
    }
    const unsigned long max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255UL / max);
}

}  // namespace

std::optional<XProbe> XProbe::Open(const char* display_name) {
    Display* display = XOpenDisplay(display_name);
    if (display == nullptr) {
        return std::nullopt;
    }
    XSetErrorHandler(IgnoreXError);
    return XProbe(display);
}

XProbe::XProbe(Display* display)
    : display_(display), wm_pid_(XInternAtom(display, "_NET_WM_PID", False)) {}

// The source is left with a null display, so its destructor does not close the connection now
// owned here.
XProbe::XProbe(XProbe&& other) noexcept
    : display_(std::exchange(other.display_, nullptr)), wm_pid_(other.wm_pid_) {}

XProbe::~XProbe() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

std::optional<pid_t> XProbe::WindowPid(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display_, window, wm_pid_, 0, 1, False, XA_CARDINAL,
                                          &type, &format, &count, &remaining, &data);
    std::optional<pid_t> pid;
    if (status == Success && data != nullptr && format == 32 && count == 1) {
        // Xlib hands over format-32 items as C longs, even where a long has 64 bits.
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

bool XProbe::IsCandidate(Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return false;
    }
    return attributes.map_state == IsViewable && attributes.width >= kClientWidth &&
           attributes.height >= kClientHeight;
}

std::optional<Window> XProbe::FindWindowOf(pid_t pid) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        // A window without a readable pid gives an empty optional, which equals no pid.
        if (WindowPid(children[i]) == pid && IsCandidate(children[i])) {
            found = children[i];
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

bool XProbe::PanelsShown(Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return false;
    }
    // Extra height is taken to lie above the client area: a window 20 pixels taller than
    // kClientHeight gives 20.
    const int client_top = attributes.height - kClientHeight;
    for (const ProbePoint& point : kProbePoints) {
        XImage* image =
            XGetImage(display_, window, point.x, client_top + point.y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return false;
        }
        const unsigned long pixel = XGetPixel(image, 0, 0);
        const bool matches = ChannelOf(pixel, image->red_mask) == point.colour.red &&
                             ChannelOf(pixel, image->green_mask) == point.colour.green &&
                             ChannelOf(pixel, image->blue_mask) == point.colour.blue;
        // Freed before the result is acted on, so a mismatch does not leak the image.
        XDestroyImage(image);
        if (!matches) {
            return false;
        }
    }
    return true;
}

}  // namespace bench
