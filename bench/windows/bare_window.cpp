// The reference of the Windows start-up and memory benchmarks: a bare Win32
// window of the game's client size (417 × 266 at 96 DPI, scaled as the
// game scales it) under a menu bar of the same six entries and items, made
// with CreateMenu as the game's is, painting only the table green and the
// two panels that the start-up probe looks for. No game, no art, no labels,
// no sound: only where a cue is named (`--cue FILE.wav`), F2 plays it once,
// from memory through PlaySound as the game plays its cues, so that the
// system's sound stack weighs on both sides of the working set through a
// play.

#include <windows.h>

#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kClass[] = L"PorukaminBenchBareWindow";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr COLORREF kTableGreen = RGB(0, 128, 0);
constexpr COLORREF kSalmon = RGB(255, 128, 128);
constexpr COLORREF kPaleGreen = RGB(192, 255, 192);

UINT dpi = 96;
std::vector<char> cue;  // the named cue file, whole

using PlaySoundFunction = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);

void ReadCue(const wchar_t* path) {
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (1 << 24)) {
        cue.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file, cue.data(), static_cast<DWORD>(cue.size()), &read, nullptr) ||
            read != cue.size()) {
            cue.clear();
        }
    }
    CloseHandle(file);
}

// The multimedia library is loaded at the first cue, as the game loads it
// after its first frame.
void PlayCue() {
    if (cue.empty()) {
        return;
    }
    HMODULE winmm = LoadLibraryW(L"winmm.dll");
    const auto play = reinterpret_cast<PlaySoundFunction>(
        reinterpret_cast<void*>(GetProcAddress(winmm, "PlaySoundW")));
    if (play != nullptr) {
        play(reinterpret_cast<LPCWSTR>(cue.data()), nullptr, 0x0004 | 0x0001 | 0x0002);
    }
}

int Px(int pixels) {
    return MulDiv(pixels, static_cast<int>(dpi), 96);
}

HMENU Submenu(std::initializer_list<const wchar_t*> items, bool checks) {
    HMENU menu = CreatePopupMenu();
    UINT id = 1000;
    bool first = true;
    for (const wchar_t* item : items) {
        AppendMenuW(menu, MF_STRING | (checks && first ? MF_CHECKED : 0), id++, item);
        first = false;
    }
    return menu;
}

HMENU MenuBar() {
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_STRING, 1, L"ｹﾞｰﾑｽﾀｰﾄ");
    AppendMenuW(bar, MF_STRING, 2, L"終了");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(Submenu({L"数字", L"ｲﾗｽﾄ"}, true)),
                L"ｶｰﾄﾞ絵柄");
    AppendMenuW(bar, MF_POPUP,
                reinterpret_cast<UINT_PTR>(Submenu({L"３枚", L"４枚", L"５枚"}, true)),
                L"ｶｰﾄﾞ枚数");
    AppendMenuW(bar, MF_POPUP,
                reinterpret_cast<UINT_PTR>(Submenu({L"遅め", L"普通", L"早い"}, true)),
                L"移動速度");
    AppendMenuW(bar, MF_POPUP,
                reinterpret_cast<UINT_PTR>(Submenu({L"ｹﾞｰﾑ遊び方", L"ﾊﾞｰｼﾞｮﾝ情報"}, false)),
                L"ヘルプ");
    return bar;
}

void Fill(HDC dc, RECT r, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    Fill(dc, client, kTableGreen);
    // The counter panel: black inside a pale green line.
    Fill(dc, {Px(192), Px(128), Px(401), Px(249)}, kPaleGreen);
    Fill(dc, {Px(193), Px(129), Px(400), Px(248)}, RGB(0, 0, 0));
    // The salmon panel, with rounded corners.
    SelectObject(dc, GetStockObject(DC_BRUSH));
    SelectObject(dc, GetStockObject(DC_PEN));
    SetDCBrushColor(dc, kSalmon);
    SetDCPenColor(dc, kSalmon);
    RoundRect(dc, Px(8), Px(120), Px(185), Px(257), Px(16), Px(16));
    EndPaint(window, &paint);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            Paint(window);
            return 0;
        case WM_KEYDOWN:
            if (wparam == VK_F2) {
                PlayCue();
            }
            return 0;
        case WM_COMMAND:
            if (LOWORD(wparam) == 2) {
                DestroyWindow(window);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

void BeDpiAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const auto set_context = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (set_context != nullptr) {
        set_context(reinterpret_cast<HANDLE>(-4));  // per monitor, version 2, as the game
    }
    dpi = GetDpiForSystem();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // The rest of the command line after "--cue ", quotes taken off (no
    // shell32 for its words: the reference loads what the game loads).
    if (const wchar_t* after = wcsstr(GetCommandLineW(), L"--cue ")) {
        std::wstring path(after + 6);
        std::erase(path, L'"');
        ReadCue(path.c_str());
    }
    BeDpiAware();
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    window_class.lpszClassName = kClass;
    RegisterClassW(&window_class);
    // 6255 × 3990 twips.
    RECT frame{0, 0, MulDiv(6255, static_cast<int>(dpi), 1440),
               MulDiv(3990, static_cast<int>(dpi), 1440)};
    AdjustWindowRectExForDpi(&frame, kStyle, TRUE, 0, dpi);
    HWND window = CreateWindowExW(0, kClass, L"ﾎﾟﾙｶﾐﾝ", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  MenuBar(), instance, nullptr);
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
