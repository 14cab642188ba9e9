#pragma once

// Looks at a program's window from outside, as the X server shows it: finds
// the top-level window of a process and reads pixels of its client area.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <optional>

namespace bench {

class XProbe {
  public:
    // Null display name: $DISPLAY.
    static std::optional<XProbe> Open(const char* display_name);
    ~XProbe();
    XProbe(XProbe&& other) noexcept;
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;
    XProbe& operator=(XProbe&&) = delete;

    // A viewable top-level window of that process at least as large as the
    // client area, if there is one yet.
    std::optional<Window> FindWindowOf(pid_t pid);

    // True when every probe point of the client area (which lies at the
    // bottom of the window, below its menu bar) shows its colour.
    bool PanelsShown(Window window);

  private:
    explicit XProbe(Display* display);
    std::optional<pid_t> WindowPid(Window window);
    bool IsCandidate(Window window);

    Display* display_;
    Atom wm_pid_;
};

}  // namespace bench
