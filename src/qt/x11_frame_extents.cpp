/*
 * Reads a window's frame widths from the X server and recognises the events that report a change
 * to them. Both use the connection Qt already holds and the same atom, so an event that passes the
 * check can be followed by a fresh read. The read waits for the server's reply.
 */
#include "qt/x11_frame_extents.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace porukamin {

namespace {

constexpr char kFrameExtents[] = "_NET_FRAME_EXTENTS";

// Null when Qt is not running on X11; both public functions then give their negative answer.
xcb_connection_t* Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The atom, looked up once; 0 where the server has never heard of it, which
// means no window manager has set it either.
xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection) {
    // The static is set on the first call only, so later events cost a comparison instead of a
    // round trip to the server.
    static const xcb_atom_t atom = [connection] {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
            connection, /*only_if_exists=*/0, std::strlen(kFrameExtents), kFrameExtents);
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{0};
    }();
    return atom;
}

}  // namespace

std::optional<QMargins> X11FrameExtents(WId window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == 0) {
        return std::nullopt;
    }
    const xcb_atom_t atom = FrameExtentsAtom(connection);
    if (atom == 0) {
        return std::nullopt;
    }
    // Offset and length count 32-bit units: this asks for four values from the start.
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, static_cast<xcb_window_t>(window), atom, XCB_ATOM_CARDINAL, 0, 4);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A window without the property gives a reply of format 0. Four values of 32 bits make 4 * 4 =
    // 16 bytes.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    // The property holds left, right, top, bottom.
    std::array<std::uint32_t, 4> widths{};
    std::memcpy(widths.data(), xcb_get_property_value(reply.get()), sizeof widths);
    // QMargins takes left, top, right, bottom, so the middle two change places: 1, 2, 30, 4 in the
    // property becomes QMargins(1, 30, 2, 4).
    return QMargins(static_cast<int>(widths[0]), static_cast<int>(widths[2]),
                    static_cast<int>(widths[1]), static_cast<int>(widths[3]));
}

bool IsFrameExtentsChange(const QByteArray& type, const void* message, WId window) {
    if (type != "xcb_generic_event_t" || window == 0) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client, so it is masked off before the type
    // is compared.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    xcb_connection_t* connection = Connection();
    return connection != nullptr && change->window == window &&
           change->atom == FrameExtentsAtom(connection);
}

}  // namespace porukamin
