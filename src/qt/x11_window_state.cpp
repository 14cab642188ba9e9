/*
 * Marks a window as one to leave off the taskbar by writing to its _NET_WM_STATE property
 * directly. Window managers read that property when the window is mapped, so the call belongs
 * before the window is shown.
 */
#include "qt/x11_window_state.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstring>
#include <memory>

namespace porukamin {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, /*only_if_exists=*/0, std::strlen(name), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{0};
}

}  // namespace

void X11SkipTaskbar(WId window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || window == 0) {
        return;
    }
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == 0 || skip == 0) {
        return;
    }
    // Appending keeps the states already in the property, which replacing would wipe out.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window), state,
                        XCB_ATOM_ATOM, 32, 1, &skip);
    // xcb only queues the request; the flush sends it now rather than with some later one.
    xcb_flush(connection);
}

}  // namespace porukamin
