/*
 * Speaks to a screen reader through one of two channels, settled at the first announcement that
 * someone can hear. Choose tries UI Automation notifications and otherwise takes the live region;
 * a notification that fails later also moves the announcer there, and it does not go back. The
 * notification functions are looked up at run time, so a system without them ends up with the live
 * region.
 */
#include "windows/announcer.h"

#include <string>

#include "windows/late_libraries.h"
#include "windows/place_annotations.h"
#include "windows/wide_text.h"

namespace porukamin::win {

namespace {

// UI Automation's own values, as its documentation gives them.
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingMostRecent = 3;
constexpr DWORD kEventObjectLiveRegionChanged = 0x8019;

using HostProviderFunction = HRESULT WINAPI(HWND, IUnknown**);
using RaiseNotificationFunction = HRESULT WINAPI(IUnknown*, int, int, BSTR, BSTR);
using AllocStringFunction = BSTR WINAPI(const OLECHAR*);
using FreeStringFunction = void WINAPI(BSTR);

struct Automation {
    HostProviderFunction* host_provider = nullptr;
    RaiseNotificationFunction* raise_notification = nullptr;
    AllocStringFunction* alloc_string = nullptr;
    FreeStringFunction* free_string = nullptr;

    // One missing function rules out the whole channel, since Choose and Notify together call all
    // four without checking them singly.
    bool Complete() const {
        return host_provider && raise_notification && alloc_string && free_string;
    }
};

const Automation& Functions() {
    // Looked up once, on the first call, and kept; a function not found then is not looked for
    // again.
    static const Automation automation = [] {
        Automation a;
        a.host_provider = late::SystemFunction<HostProviderFunction>(L"uiautomationcore.dll",
                                                                     "UiaHostProviderFromHwnd");
        a.raise_notification = late::SystemFunction<RaiseNotificationFunction>(
            L"uiautomationcore.dll", "UiaRaiseNotificationEvent");
        a.alloc_string =
            late::SystemFunction<AllocStringFunction>(L"oleaut32.dll", "SysAllocString");
        a.free_string = late::SystemFunction<FreeStringFunction>(L"oleaut32.dll", "SysFreeString");
        return a;
    }();
    return automation;
}

}  // namespace

// Only the element needs releasing here: the region is a child window, which Windows destroys
// along with its parent.
WindowAnnouncer::~WindowAnnouncer() {
    if (provider_ != nullptr) {
        provider_->Release();
    }
}

void WindowAnnouncer::Choose() {
    const Automation& uia = Functions();
    if (uia.Complete() && SUCCEEDED(uia.host_provider(window_, &provider_)) &&
        provider_ != nullptr) {
        channel_ = Channel::Notification;
        return;
    }
    // Cleared first, so that UseLiveRegion doesn't release a pointer that a failed call may have
    // left behind.
    provider_ = nullptr;
    UseLiveRegion();
}

// Gives up the window's element, if one is held, because only notifications use it. Choose runs
// only while the channel is Unknown, so this switch is final.
void WindowAnnouncer::UseLiveRegion() {
    if (provider_ != nullptr) {
        provider_->Release();
        provider_ = nullptr;
    }
    channel_ = Channel::LiveRegion;
}

// Asked anew for every announcement, so a screen reader started in mid-game is noticed. tool_seen_
// may be empty, and the system's flag counts only if the query itself succeeds.
bool WindowAnnouncer::Heard() const {
    BOOL screen_reader = FALSE;
    return (tool_seen_ && tool_seen_()) ||
           (SystemParametersInfoW(SPI_GETSCREENREADER, 0, &screen_reader, 0) != FALSE &&
            screen_reader != FALSE);
}

void WindowAnnouncer::Announce(std::string_view text) {
    if (!Heard()) {
        return;
    }
    if (channel_ == Channel::Unknown) {
        Choose();
    }
    const std::wstring wide = Wide(text);
    if (channel_ == Channel::Notification) {
        // On failure the same text goes on to SetRegion below, so the announcement that reveals
        // the problem is not lost.
        if (Notify(wide)) {
            return;
        }
        UseLiveRegion();  // a system that has the call but cannot raise it
    }
    SetRegion(wide);
}

// Needs provider_ set and the functions complete, which the Notification channel guarantees. Both
// strings are allocated here and freed here, whether or not the notification could be raised.
bool WindowAnnouncer::Notify(const std::wstring& text) {
    const Automation& uia = Functions();
    BSTR words = uia.alloc_string(text.c_str());
    BSTR activity = uia.alloc_string(L"porukamin.announcement");
    const HRESULT raised = uia.raise_notification(
        provider_, kNotificationKindOther, kNotificationProcessingMostRecent, words, activity);
    uia.free_string(activity);
    uia.free_string(words);
    return SUCCEEDED(raised);
}

void WindowAnnouncer::Withdraw() {
    // A notification keeps nothing to read again; the live region empties,
    // without a word.
    if (region_ != nullptr) {
        // Only the name change is told; raising the live region event as well would invite the
        // screen reader to speak.
        SetWindowTextW(region_, L"");
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, region_, OBJID_CLIENT, CHILDID_SELF);
    }
}

void WindowAnnouncer::SetRegion(const std::wstring& text) {
    if (region_ == nullptr) {
        // No size, so nothing shows; visible, so that screen readers read it.
        region_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_,
                                  nullptr, nullptr, nullptr);
        MarkPoliteLiveRegion(region_);
    }
    // The text is in place before either event goes out, because a screen reader reads the
    // window's name in answer to them.
    SetWindowTextW(region_, text.c_str());
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, region_, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(kEventObjectLiveRegionChanged, region_, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace porukamin::win
