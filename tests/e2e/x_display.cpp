/*
 * Asks the X server about the windows on one screen and can send a window a close request. The
 * constructor opens the connection and notes the root window and screen size, which the other
 * methods rely on. Each query sends a request, waits for its reply and owns that reply through a
 * freeing pointer. Windows belong to other programs and may vanish between two requests, so a
 * missing reply is treated as an absent window or property and not as an error.
 */
#include "x_display.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace xprobe {

namespace {

// XCB allocates replies with malloc, so they must go back through free and not delete.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Own(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

}  // namespace

Display::Display() {
    // xcb_connect fills this in from the display string: ":0.1" gives 1, so the loop below steps
    // once past the first screen.
    int screen_number = 0;
    connection_ = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(connection_) != 0) {
        // A failed connection object still has to be released, and the destructor does not run
        // when the constructor throws.
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot connect to the X server of $DISPLAY");
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screen_number; ++i) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;
    screen_width_ = screens.data->width_in_pixels;
    screen_height_ = screens.data->height_in_pixels;
}

Display::~Display() {
    xcb_disconnect(connection_);
}

xcb_atom_t Display::Atom(const char* name) const {
    // The 0 lets the server create the atom if no client has used the name yet. Waiting for the
    // reply costs one round trip per call.
    auto cookie = xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name);
    auto reply = Own(xcb_intern_atom_reply(connection_, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string Display::Name(xcb_window_t window) const {
    // Qt writes the caption as UTF-8 in _NET_WM_NAME; WM_NAME may hold a
    // lossy Latin-1 or compound-text copy.
    for (const xcb_atom_t property : {Atom("_NET_WM_NAME"), xcb_atom_t{XCB_ATOM_WM_NAME}}) {
        // The length limit counts 4-byte units, so up to 4096 bytes of the caption are read.
        auto cookie =
            xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
        auto reply = Own(xcb_get_property_reply(connection_, cookie, nullptr));
        // A property that is not set still yields a reply, with format 0 and length 0. The loop
        // then moves on to WM_NAME, and if that is missing too the name is empty.
        if (reply && reply->format == 8 && xcb_get_property_value_length(reply.get()) > 0) {
            // The property data has no terminating zero, so the length must be passed.
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               static_cast<size_t>(xcb_get_property_value_length(reply.get())));
        }
    }
    return {};
}

xcb_window_t Display::TransientFor(xcb_window_t window) const {
    auto cookie =
        xcb_get_property(connection_, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
    auto reply = Own(xcb_get_property_reply(connection_, cookie, nullptr));
    // An unset property has length 0. The check keeps the read below inside the reply, since a
    // window id takes four bytes.
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) {
        return 0;
    }
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

TopLevel Display::Describe(xcb_window_t window) const {
    TopLevel result;
    // Both replies are needed. If the window has gone, the default result is returned, and its id
    // 0 is what callers test for.
    auto attributes = Own(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    auto geometry =
        Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!attributes || !geometry) {
        return result;
    }
    // Geometry is relative to the parent window. Translating the window's own point (0, 0) to the
    // root gives screen coordinates at whatever depth the window lies; the geometry position is
    // just the fallback.
    auto origin = Own(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    result.id = window;
    result.x = origin ? origin->dst_x : geometry->x;
    result.y = origin ? origin->dst_y : geometry->y;
    result.width = geometry->width;
    result.height = geometry->height;
    result.override_redirect = attributes->override_redirect != 0;
    result.transient_for = TransientFor(window);
    result.name = Name(window);
    return result;
}

std::vector<TopLevel> Display::MappedTopLevels() const {
    std::vector<TopLevel> found;
    auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) {
        return found;
    }
    // The list lies inside the tree reply, so tree must stay alive while children is used.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        auto attributes = Own(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
        // A null reply means the window was destroyed after the tree was read.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            continue;
        }
        TopLevel window = Describe(children[i]);
        // The window may also vanish between the attribute check and Describe, which then leaves
        // the id at 0.
        if (window.id != 0) {
            found.push_back(window);
        }
    }
    return found;
}

TopLevel Display::WindowOfProcess(uint32_t pid, int min_width, int min_height) const {
    auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) {
        return {};
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // Looked up on the first call and kept for the life of the process, which saves a round trip
    // on each later poll.
    static const xcb_atom_t wm_pid = Atom("_NET_WM_PID");
    // Every request first, then every reply: one round trip for all children.
    std::vector<xcb_get_property_cookie_t> pids;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    for (int i = 0; i < count; ++i) {
        pids.push_back(
            xcb_get_property(connection_, 0, children[i], wm_pid, XCB_ATOM_CARDINAL, 0, 1));
        geometries.push_back(xcb_get_geometry(connection_, children[i]));
        attributes.push_back(xcb_get_window_attributes(connection_, children[i]));
    }
    TopLevel found;
    // The loop runs to the end even after a match, because each cookie sent above has a reply to
    // be collected and freed. The found.id test is what keeps the first match.
    for (int i = 0; i < count; ++i) {
        auto owner = Own(xcb_get_property_reply(connection_, pids[i], nullptr));
        auto geometry = Own(xcb_get_geometry_reply(connection_, geometries[i], nullptr));
        auto state = Own(xcb_get_window_attributes_reply(connection_, attributes[i], nullptr));
        // The length test must come before the pid is read: a window without _NET_WM_PID has an
        // empty value.
        if (found.id != 0 || !owner || !geometry || !state ||
            xcb_get_property_value_length(owner.get()) < 4 ||
            *static_cast<const uint32_t*>(xcb_get_property_value(owner.get())) != pid ||
            state->map_state != XCB_MAP_STATE_VIEWABLE || geometry->width < min_width ||
            geometry->height < min_height) {
            continue;
        }
        found.id = children[i];
        // A child of the root: its origin is on the screen, inside its border.
        found.x = geometry->x + geometry->border_width;
        found.y = geometry->y + geometry->border_width;
        found.width = geometry->width;
        found.height = geometry->height;
    }
    return found;
}

void Display::RequestClose(xcb_window_t window) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With propagation off and an empty event mask, the server delivers the event to the client
    // that created the window.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(
        connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // Waiting for the check also ensures the server has processed the request before the caller
    // goes on, possibly to disconnect. It does not wait for the window to close.
    if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
        // The code is copied out first because the error is freed before the throw.
        const int code = error->error_code;
        std::free(error);
        throw std::runtime_error("SendEvent failed with X error " + std::to_string(code));
    }
}

}  // namespace xprobe
