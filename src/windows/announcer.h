#pragma once

// The Windows channel to the player's screen reader. Where UI Automation can
// raise a notification (Windows 10 1709 and later), each announcement is
// one, on the game window's own element, marked so that a newer one cuts an
// older one (Narrator and NVDA speak them wherever the focus is). Elsewhere
// the announcement becomes the name of a child window that takes no room on
// the screen, marked as a polite live region and told to the screen reader
// as its change (EVENT_OBJECT_LIVEREGIONCHANGED); withdrawn, it empties. Both are looked up
// when first wanted: uiautomationcore.dll and oleaut32.dll stay out of the program's start.

#include <windows.h>
// IUnknown and BSTR, after the types of windows.h.
#include <unknwn.h>

#include <string_view>

#include "shared/announcer.h"

namespace porukamin::win {

class WindowAnnouncer final : public Announcer {
  public:
    enum class Channel { Unknown, Notification, LiveRegion };

    explicit WindowAnnouncer(HWND window) : window_(window) {}
    ~WindowAnnouncer() override;
    WindowAnnouncer(const WindowAnnouncer&) = delete;
    WindowAnnouncer& operator=(const WindowAnnouncer&) = delete;

    void Announce(std::string_view text) override;
    void Withdraw() override;

    // The way the announcements went, once the first one did.
    Channel Used() const { return channel_; }

  private:
    void Choose();
    void UseLiveRegion();
    bool Notify(const std::wstring& text);
    void SetRegion(const std::wstring& text);

    HWND window_;
    HWND region_ = nullptr;
    Channel channel_ = Channel::Unknown;
    IUnknown* provider_ = nullptr;  // the window's element, for the notifications
};

}  // namespace porukamin::win
