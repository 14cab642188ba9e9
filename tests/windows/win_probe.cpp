// win_probe: reads what a player of the Windows program sees, from beside it
// under the same Wine: the top-level windows titled like the game (its main
// window and its message boxes), their child windows with control ids,
// classes, texts, visibility and places, the menu bar with captions, check
// marks and enabled states, and which window has the keyboard focus.
//
//   win_probe [TITLE]        one snapshot as a JSON line, then exits
//   win_probe serve [TITLE]  a snapshot for every line read from stdin, until
//                            "quit"; "screen-reader" first tells the system a
//                            screen reader runs, as one does when it starts
//
// TITLE is the game's name in the user's language (ﾎﾟﾙｶﾐﾝ unless given).
//
// The menu is read inside the game's own thread by a call-window hook
// (probe_menu_hook.dll, beside this program): menu items cannot be read
// from another process.

#include <windows.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "probe_json.h"

namespace {

using probe::Bool;

// The title of the game's window and of its message boxes, in Japanese.
constexpr const wchar_t* kOwnTitle = L"ﾎﾟﾙｶﾐﾝ";
using probe::Quote;

std::string Rect(const RECT& r) {
    return probe::Rect(r.left, r.top, r.right, r.bottom);
}

// GetWindowTextW cuts the text to 4095 characters plus the terminator. If it fails, the zeroed
// buffer yields an empty string.
std::wstring Text(HWND window) {
    wchar_t text[4096] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

// Window handles go into the JSON as plain decimal numbers, so a null handle, such as a missing
// owner or focus, reads as 0.
std::string Handle(HWND window) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

// GetDpiForWindow is looked up once at run time because older systems lack it and a direct import
// would stop the program from loading. Without it the result is 0.
UINT DpiOf(HWND window) {
    using GetDpi = UINT(WINAPI*)(HWND);
    static const auto get_dpi = reinterpret_cast<GetDpi>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return get_dpi != nullptr ? get_dpi(window) : 0;
}

// Child windows, in z-order, with their places in the top-level window's
// client coordinates.
std::string Children(HWND top) {
    std::vector<HWND> children;
    // EnumChildWindows also descends into children of children, which is why each entry names its
    // parent. The lambda captures nothing so that it can serve as a plain callback, and the vector
    // travels through the LPARAM.
    EnumChildWindows(
        top,
        [](HWND child, LPARAM found) {
            reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    std::string json = "[";
    for (std::size_t i = 0; i < children.size(); ++i) {
        HWND child = children[i];
        RECT r{};
        GetWindowRect(child, &r);
        // Converts both corners at once by treating the RECT as two points. With the client origin
        // at (100,150), a child at 110,170,190,195 on the screen becomes 10,20,90,45.
        MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&r), 2);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        json += i > 0 ? "," : "";
        json += "{\"hwnd\":" + Handle(child);
        json += ",\"parent\":" + Handle(GetParent(child));
        json += ",\"id\":" + std::to_string(GetDlgCtrlID(child));
        json += ",\"class\":" + Quote(ClassOf(child));
        json += ",\"text\":" + Quote(Text(child));
        json += ",\"visible\":" + Bool(IsWindowVisible(child) != FALSE);
        json += ",\"enabled\":" + Bool(IsWindowEnabled(child) != FALSE);
        json += ",\"style\":" + std::to_string(static_cast<unsigned long>(style));
        json += ",\"rect\":" + Rect(r) + "}";
    }
    return json + "]";
}

// Holds the reading side of the menu exchange: the shared memory, the hook DLL and the hooks set
// so far. One object serves every snapshot of a run.
class MenuReader {
  public:
    MenuReader() {
        // The mapping must exist before the hook runs, since the hook opens it by name and
        // silently writes nothing if that fails. The handle stays open because the named object
        // goes away with its last handle.
        memory_ =
            CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                               static_cast<DWORD>(probe::kMenuMappingSize), probe::kMenuMapping);
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring folder(path);
        // Keeps the trailing separator: in C:\t\win_probe.exe the last one is at index 4, so the
        // first 5 characters, C:\t\, remain.
        folder.resize(folder.find_last_of(L"\\/") + 1);
        hook_module_ = LoadLibraryW((folder + L"probe_menu_hook.dll").c_str());
        if (hook_module_ != nullptr) {
            hook_ = reinterpret_cast<HOOKPROC>(
                reinterpret_cast<void*>(GetProcAddress(hook_module_, "ProbeCallWndProc")));
        }
        // Registering the same string gives the same message number in both processes, which is
        // how the hook recognises the request.
        request_ = RegisterWindowMessageW(probe::kMenuRequest);
    }

    // The menu of window as JSON, "null" if it has none, or an error object.
    std::string Read(HWND window) {
        // Checked before the hook, so a window without a menu gives "null" even when the DLL did
        // not load.
        if (GetMenu(window) == nullptr) {
            return "null";
        }
        if (memory_ == nullptr || hook_ == nullptr) {
            return "{\"error\":\"no menu hook\"}";
        }
        const DWORD thread = GetWindowThreadProcessId(window, nullptr);
        // One hook per thread is enough for all its windows and is kept for later snapshots. A
        // failed attempt is stored as null too, so it is reported each time and not retried.
        if (hooks_.find(thread) == hooks_.end()) {
            hooks_[thread] = SetWindowsHookExW(WH_CALLWNDPROC, hook_, hook_module_, thread);
        }
        if (hooks_[thread] == nullptr) {
            return "{\"error\":\"SetWindowsHookEx failed\"}";
        }
        auto* bytes = static_cast<char*>(
            MapViewOfFile(memory_, FILE_MAP_ALL_ACCESS, 0, 0, probe::kMenuMappingSize));
        if (bytes == nullptr) {
            return "{\"error\":\"no shared memory\"}";
        }
        // Empties the buffer so that a menu left from an earlier read cannot pass for this answer.
        // If it is still empty afterwards, the hook wrote nothing.
        bytes[0] = '\0';
        DWORD_PTR result = 0;
        // The request must be sent, not posted, because a WH_CALLWNDPROC hook sees only sent
        // messages. The hook runs before the window procedure, so a successful return means its
        // writing is over. A hung window fails early, others after at most 5 seconds.
        const bool answered =
            SendMessageTimeoutW(window, request_, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
        // Copies up to the terminator, which the hook puts inside the mapping even when it has to
        // cut the JSON, and does so before the view is unmapped.
        std::string json = bytes;
        UnmapViewOfFile(bytes);
        if (!answered) {
            return "{\"error\":\"the window did not answer\"}";
        }
        return json.empty() ? "{\"error\":\"the hook wrote nothing\"}" : json;
    }

  private:
    HANDLE memory_ = nullptr;
    HMODULE hook_module_ = nullptr;
    HOOKPROC hook_ = nullptr;
    UINT request_ = 0;
    // Keyed by the id of the thread that owns the window.
    std::map<DWORD, HHOOK> hooks_;
};

// Focus, capture and menu mode belong to a thread, not a window, so a main window and a message
// box on the same thread report the same values.
std::string Focus(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
        return "null";
    }
    std::string json = "{\"active\":";
    json += Handle(info.hwndActive);
    json += ",\"focus\":" + Handle(info.hwndFocus);
    json += ",\"capture\":" + Handle(info.hwndCapture);
    json += ",\"menu_owner\":" + Handle(info.hwndMenuOwner);
    json += ",\"in_menu_mode\":" + Bool((info.flags & GUI_INMENUMODE) != 0);
    json += ",\"popup_menu\":" + Bool((info.flags & GUI_POPUPMENUMODE) != 0);
    return json + "}";
}

std::vector<HWND> TopLevels() {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM found) {
            reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string Snapshot(const std::wstring& title, MenuReader& menus) {
    std::string json = "{\"windows\":[";
    int menus_open = 0;
    bool first = true;
    for (HWND window : TopLevels()) {
        // #32768 is the system's class for popup menus. They are counted before the title test,
        // which they would not pass, and whichever process owns them.
        if (ClassOf(window) == L"#32768" && IsWindowVisible(window)) {
            ++menus_open;
        }
        if (Text(window) != title) {
            continue;
        }
        // Zeroed because a window may close after it was listed; the calls below then fail and
        // leave zeros.
        RECT outer{};
        RECT client{};
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        json += first ? "" : ",";
        // A flag rather than the loop position, since windows with other titles are skipped and
        // must not leave a comma.
        first = false;
        json += "{\"hwnd\":" + Handle(window);
        // The X window that Wine shows it in, for input from the X server.
        json += ",\"xid\":" + std::to_string(reinterpret_cast<std::uintptr_t>(
                                  GetPropW(window, L"__wine_x11_whole_window")));
        json += ",\"owner\":" + Handle(GetWindow(window, GW_OWNER));
        json += ",\"pid\":" + std::to_string(pid);
        json += ",\"class\":" + Quote(ClassOf(window));
        json += ",\"visible\":" + Bool(IsWindowVisible(window) != FALSE);
        json += ",\"enabled\":" + Bool(IsWindowEnabled(window) != FALSE);
        // Made unsigned because WS_POPUP is the top bit: alone it would print as -2147483648
        // instead of 2147483648.
        json += ",\"style\":" +
                std::to_string(static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)));
        json += ",\"dpi\":" + std::to_string(DpiOf(window));
        json += ",\"outer\":" + Rect(outer);
        // GetClientRect puts left and top at 0, so right and bottom are the width and height. The
        // four numbers are thus the screen position of the client area followed by its size, while
        // "outer" holds four screen edges.
        json += ",\"client\":" + probe::Rect(origin.x, origin.y, client.right, client.bottom);
        json += ",\"focus\":" + Focus(window);
        json += ",\"children\":" + Children(window);
        json += ",\"menu\":" + (IsWindowVisible(window) ? menus.Read(window) : "null");
        json += "}";
    }
    json += "],\"foreground\":" + Handle(GetForegroundWindow());
    return json + ",\"menus_open\":" + std::to_string(menus_open) + "}";
}

void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Stdout to a pipe is buffered in blocks, so without the flush a caller in serve mode would
    // wait for a line that has not left yet.
    std::fflush(stdout);
}

// Must run before any window is measured; otherwise the system may hand this process scaled
// coordinates on a high-DPI screen. Systems without the function are left as they are.
void SeeAllPixels() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const auto set_context = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (set_context != nullptr) {
        set_context(reinterpret_cast<HANDLE>(-4));  // per monitor, version 2
    }
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    SeeAllPixels();
    MenuReader menus;
    const bool serve = argc > 1 && std::wstring(argv[1]) == L"serve";
    const int title_at = serve ? 2 : 1;
    const std::wstring title = argc > title_at ? argv[title_at] : kOwnTitle;
    if (argc > title_at + 1) {
        std::fputs("usage: win_probe [serve] [TITLE]\n", stderr);
        return 2;
    }
    if (!serve) {
        Print(Snapshot(title, menus));
        return 0;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "quit") {
            break;
        }
        if (line == "screen-reader") {
            SystemParametersInfoW(SPI_SETSCREENREADER, TRUE, nullptr, SPIF_SENDCHANGE);
        }
        Print(Snapshot(title, menus));
    }
    return 0;
}
