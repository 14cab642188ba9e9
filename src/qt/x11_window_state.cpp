/*
 * Edits properties of a native window over the xcb connection Qt already holds. Both entry points
 * give up without a connection or with window 0, and flush after their change, because xcb only
 * queues requests. Looking up an atom or reading a property waits for the server's reply.
 */
#include "qt/x11_window_state.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace porukamin {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, /*only_if_exists=*/0, std::strlen(name), name);
    // The caller owns an xcb reply and releases it with free. A failed request gives null, passed
    // on as atom 0, which X11SkipTaskbar tests for.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{0};
}

xcb_connection_t* Connection() {
    // Null when Qt runs on another platform than X11.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

void X11SkipTaskbar(WId window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == 0) {
        return;
    }
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == 0 || skip == 0) {
        return;
    }
    // Appending keeps the state hints already on the window; replacing would drop them.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window), state,
                        XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(connection);
}

void X11IconNameFromTitle(WId window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == 0) {
        return;
    }
    // A title far longer than any window's: the whole of it in one read.
    constexpr std::uint32_t kLongestTitleWords = 1024;
    const auto id = static_cast<xcb_window_t>(window);
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, /*_delete=*/0, id, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY,
                         0, kLongestTitleWords);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> title(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // The server answers type none for a property that is not set. Format 8 means single bytes, so
    // the length in bytes is also the item count passed below.
    if (!title || title->type == XCB_NONE || title->format != 8) {
        return;
    }
    // The title's own type goes along with its bytes, since it tells readers their encoding.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_ICON_NAME, title->type,
                        8, static_cast<std::uint32_t>(xcb_get_property_value_length(title.get())),
                        xcb_get_property_value(title.get()));
    xcb_flush(connection);
}

}  // namespace porukamin
