#pragma once

// A connection to the X server and the top-level windows on its screen, as a
// window manager would see them (there is none under the test server: the
// program's windows are direct children of the root).

#include <xcb/xcb.h>

#include <string>
#include <vector>

namespace xprobe {

struct TopLevel {
    xcb_window_t id = 0;
    int x = 0;  // of the window's origin, on the screen
    int y = 0;
    int width = 0;
    int height = 0;
    xcb_window_t transient_for = 0;  // the owner of a dialog, 0 for a main window
    bool override_redirect = false;  // popup menus and tooltips
    std::string name;
};

class Display {
  public:
    Display();  // the display of $DISPLAY; throws std::runtime_error when unreachable
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    xcb_connection_t* Connection() const { return connection_; }
    xcb_window_t Root() const { return root_; }
    int ScreenWidth() const { return screen_width_; }
    int ScreenHeight() const { return screen_height_; }

    // Every mapped child of the root, in stacking order (bottom first).
    std::vector<TopLevel> MappedTopLevels() const;
    // nullopt-like: width 0 when the window is gone.
    TopLevel Describe(xcb_window_t window) const;
    // The first viewable child of the root that the process of that id owns
    // (by _NET_WM_PID) and that is at least min_width × min_height; only its
    // id and geometry are filled in, id 0 when there is none. Few round
    // trips: it is polled while the program starts.
    TopLevel WindowOfProcess(uint32_t pid, int min_width, int min_height) const;

    // Sends WM_DELETE_WINDOW the way a window manager does when the player
    // clicks the close box.
    void RequestClose(xcb_window_t window) const;

  private:
    xcb_atom_t Atom(const char* name) const;
    std::string Name(xcb_window_t window) const;
    xcb_window_t TransientFor(xcb_window_t window) const;

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    int screen_width_ = 0;
    int screen_height_ = 0;
};

}  // namespace xprobe
