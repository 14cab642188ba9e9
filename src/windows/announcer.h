#pragma once

// The Windows channel to the player's screen reader. Where UI Automation can
// raise a notification (Windows 10 1709 and later), each announcement is
// one, on the game window's own element, marked so that a newer one cuts an
// older one (Narrator and NVDA speak them wherever the focus is). Elsewhere
// the announcement becomes the name of a child window that takes no room on
// the screen, marked as a polite live region and told to the screen reader
// as its change (EVENT_OBJECT_LIVEREGIONCHANGED); withdrawn, it empties. Both are looked up
// when first wanted: uiautomationcore.dll and oleaut32.dll stay out of the program's start.
//
// Nothing is announced while no screen reader is there to hear it: none has
// told the system it runs (SPI_GETSCREENREADER) and no accessibility tool
// has asked the window for its accessible object. A player without one
// never loads the accessibility libraries.

#include <windows.h>
// IUnknown and BSTR, after the types of windows.h.
#include <unknwn.h>

#include <functional>
#include <string_view>
#include <utility>

#include "shared/announcer.h"

namespace porukamin::win {

class WindowAnnouncer final : public Announcer {
  public:
    enum class Channel { Unknown, Notification, LiveRegion };

    // tool_seen: whether an accessibility tool has asked the window or one
    // of its places for its accessible object.
    WindowAnnouncer(HWND window, std::function<bool()> tool_seen)
        : window_(window), tool_seen_(std::move(tool_seen)) {}
    ~WindowAnnouncer() override;
    WindowAnnouncer(const WindowAnnouncer&) = delete;
    WindowAnnouncer& operator=(const WindowAnnouncer&) = delete;

    void Announce(std::string_view text) override;
    void Withdraw() override;

    // The way the announcements went, once the first one did.
    Channel Used() const { return channel_; }

  private:
    bool Heard() const;
    void Choose();
    void UseLiveRegion();
    bool Notify(const std::wstring& text);
    void SetRegion(const std::wstring& text);

    HWND window_;
    std::function<bool()> tool_seen_;
    HWND region_ = nullptr;
    Channel channel_ = Channel::Unknown;
    IUnknown* provider_ = nullptr;  // the window's element, for the notifications
};

}  // namespace porukamin::win
