// The part of win_probe that runs inside the game: a call-window hook that
// reads the menu of a window from the window's own thread, where a menu
// handle means something (another process cannot read menu items), and
// writes it as JSON into the probe's shared memory.

#include <windows.h>

#include <algorithm>
#include <string>

#include "probe_json.h"

namespace {

std::string MenuItems(HWND owner, HMENU menu);

// Where an item shows on the screen, while it shows: the menu bar's
// entries always, a submenu's items while it is open.
std::string ItemRect(HWND owner, HMENU menu, int index) {
    RECT r{};
    if (!GetMenuItemRect(owner, menu, static_cast<UINT>(index), &r) || r.right <= r.left) {
        return "null";
    }
    return probe::Rect(r.left, r.top, r.right, r.bottom);
}

std::string Item(HWND owner, HMENU menu, int index) {
    wchar_t caption[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_STRING | MIIM_SUBMENU | MIIM_ID | MIIM_FTYPE;
    info.dwTypeData = caption;
    info.cch = static_cast<UINT>(std::size(caption) - 1);
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &info)) {
        return "null";
    }
    std::string json = "{\"caption\":";
    json += probe::Quote(caption);
    json += ",\"id\":" + std::to_string(info.wID);
    json += ",\"enabled\":" + probe::Bool((info.fState & (MFS_DISABLED | MFS_GRAYED)) == 0);
    json += ",\"checked\":" + probe::Bool((info.fState & MFS_CHECKED) != 0);
    json += ",\"separator\":" + probe::Bool((info.fType & MFT_SEPARATOR) != 0);
    json += ",\"rect\":" + ItemRect(owner, menu, index);
    if (info.hSubMenu != nullptr) {
        json += ",\"items\":" + MenuItems(nullptr, info.hSubMenu);
    }
    return json + "}";
}

std::string MenuItems(HWND owner, HMENU menu) {
    std::string json = "[";
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            json += ",";
        }
        json += Item(owner, menu, i);
    }
    return json + "]";
}

void Write(const std::string& json) {
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, probe::kMenuMapping);
    if (mapping == nullptr) {
        return;
    }
    if (void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, probe::kMenuMappingSize)) {
        const std::size_t length = std::min(json.size(), probe::kMenuMappingSize - 1);
        auto* bytes = static_cast<char*>(view);
        std::copy_n(json.data(), length, bytes);
        bytes[length] = '\0';
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ProbeCallWndProc(int code, WPARAM wparam, LPARAM lparam) {
    static const UINT request = RegisterWindowMessageW(probe::kMenuRequest);
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
        if (call->message == request) {
            HMENU menu = GetMenu(call->hwnd);
            Write(menu != nullptr ? MenuItems(call->hwnd, menu) : "null");
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}
