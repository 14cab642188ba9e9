#include "windows/game_window.h"

#include <objbase.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/game.h"
#include "game/version_record.h"
#include "shared/keyboard_rules.h"
#include "shared/layout.h"
#include "shared/place_names.h"
#include "shared/wait_watching_frontend.h"
#include "shared/window_placement.h"
#include "windows/control_ids.h"
#include "windows/cue_sound.h"
#include "windows/late_libraries.h"
#include "windows/message_window.h"
#include "windows/pause_timers.h"
#include "windows/place_annotations.h"
#include "windows/trace_log.h"
#include "windows/wide_text.h"
#include "windows/window_frontend.h"

namespace porukamin::win {

namespace {

constexpr wchar_t kWindowClass[] = L"PorukaminWindow";
constexpr wchar_t kPlaceClass[] = L"PorukaminPlace";
constexpr wchar_t kLabelClass[] = L"PorukaminLabel";

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;

// Posted to the window: the box that is open takes the keyboard back; the
// art is made once the first frame is out.
constexpr UINT kTakeBackFocus = WM_APP + 10;
constexpr UINT kAfterFirstFrame = WM_APP + 11;
// Ends the pauses while a modal loop of the system runs.
constexpr UINT_PTR kModalLoopTimer = 1;

// Paints a control into a bitmap of its size and puts that on the window in
// one copy: nothing that brings the window's pixels to the screen meanwhile
// (Wine flushes them whenever a thread of the program looks for messages)
// can show the paint half done, such as a place's ground before its picture.
template <typename Paint>
void PaintInOneCopy(HWND control, HDC dc, Paint paint) {
    RECT client{};
    GetClientRect(control, &client);
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    if (buffer == nullptr || bitmap == nullptr) {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
        if (buffer != nullptr) {
            DeleteDC(buffer);
        }
        paint(dc);
        return;
    }
    HGDIOBJ before = SelectObject(buffer, bitmap);
    paint(buffer);
    BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, before);
    DeleteObject(bitmap);
    DeleteDC(buffer);
}

COLORREF Colour(layout::Rgb rgb) {
    return RGB(rgb.red, rgb.green, rgb.blue);
}

void Fill(HDC dc, const RECT& where, layout::Rgb rgb) {
    SetDCBrushColor(dc, Colour(rgb));
    FillRect(dc, &where, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void FillSys(HDC dc, int left, int top, int width, int height, int colour) {
    const RECT r{left, top, left + width, top + height};
    FillRect(dc, &r, GetSysColorBrush(colour));
}

struct LabelLook {
    layout::Rgb text;
    layout::Rgb ground;  // the label's own, or that of the panel it lies on
    UINT alignment;
};

constexpr LabelLook kPromptLook{layout::kWhite, layout::kSalmon, DT_LEFT};
constexpr LabelLook kCaptionLook{layout::kYellow, layout::kBlack, DT_CENTER};
constexpr LabelLook kCounterLook{layout::kBrightGreen, layout::kBlack, DT_CENTER};

layout::TwipsRect LabelRect(int id) {
    switch (id) {
        case ids::kPrompt:
            return layout::kPrompt;
        case ids::kHitsCaption:
            return layout::kHitsCaption;
        case ids::kPlaysCaption:
            return layout::kPlaysCaption;
        case ids::kHitsCounter:
            return layout::kHitsCounter;
        default:
            return layout::kPlaysCounter;
    }
}

const LabelLook& LookOf(int id) {
    if (id == ids::kPrompt) {
        return kPromptLook;
    }
    if (id == ids::kHitsCaption || id == ids::kPlaysCaption) {
        return kCaptionLook;
    }
    return kCounterLook;
}

bool IsPlace(int id) {
    return id >= ids::kTargetPlace && id <= ids::kTablePlace5;
}

bool IsMouseButton(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
        case WM_XBUTTONDOWN:
        case WM_XBUTTONUP:
        case WM_XBUTTONDBLCLK:
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            return true;
        default:
            return false;
    }
}

bool IsFrameButton(UINT message) {
    switch (message) {
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDOWN:
        case WM_NCMBUTTONUP:
        case WM_NCMBUTTONDBLCLK:
        case WM_NCXBUTTONDOWN:
        case WM_NCXBUTTONUP:
        case WM_NCXBUTTONDBLCLK:
            return true;
        default:
            return false;
    }
}

bool IsKey(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

// The game's key for a virtual key, if it is one.
std::optional<GameKey> GameKeyOf(WPARAM key, bool shift) {
    if ((key >= '1' && key <= '5') || (key >= VK_NUMPAD1 && key <= VK_NUMPAD5)) {
        return GameKey::Digit;
    }
    switch (key) {
        case VK_F2:
            return GameKey::StartCommand;
        case VK_RIGHT:
        case VK_DOWN:
            return GameKey::Next;
        case VK_LEFT:
        case VK_UP:
            return GameKey::Previous;
        case VK_TAB:
            return shift ? GameKey::Previous : GameKey::Next;
        case VK_SPACE:
        case VK_RETURN:
            return GameKey::Choose;
        default:
            return std::nullopt;
    }
}

int DigitOf(WPARAM key) {
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        return static_cast<int>(key - VK_NUMPAD0);
    }
    return static_cast<int>(key - '0');
}

HMENU AddPopup(HMENU bar, Menu which, SettingsMenu items) {
    HMENU popup = CreatePopupMenu();
    for (int i = 0; i < ItemCount(items); ++i) {
        AppendMenuW(popup, MF_STRING | (i == 0 ? MF_CHECKED : MF_UNCHECKED),
                    static_cast<UINT_PTR>(ids::Of(items, i)),
                    Wide(captions::SettingsItem(items, i)).c_str());
    }
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                Wide(captions::kMenus[static_cast<std::size_t>(which)]).c_str());
    return popup;
}

}  // namespace

GameWindow::GameWindow(HINSTANCE instance, PauseTimers& timers, CueSound& sound)
    : instance_(instance), timers_(timers), sound_(sound) {
    looks_.fill(Stock::EmptyTablePlace);
    looks_[static_cast<std::size_t>(Place::Target)] = Stock::EmptyTarget;
}

GameWindow::~GameWindow() {
    keys_.reset();
    game_.reset();
    if (window_ != nullptr && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

int GameWindow::Px(int pixels) const {
    return MulDiv(pixels, static_cast<int>(dpi_), 96);
}

RECT GameWindow::FromTwipsRect(int left, int top, int width, int height) const {
    const auto scale = [this](int twips) {
        return MulDiv(twips, static_cast<int>(dpi_), 96 * layout::kTwipsPerPixel);
    };
    const int x = scale(left);
    const int y = scale(top);
    return {x, y, x + scale(width), y + scale(height)};
}

void GameWindow::RegisterClasses() const {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = WindowProc;
    type.hInstance = instance_;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hIcon = static_cast<HICON>(LoadImageW(instance_, L"IDI_ICON1", IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON),
                                               GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    type.hIconSm = static_cast<HICON>(LoadImageW(instance_, L"IDI_ICON1", IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    type.lpszClassName = kWindowClass;
    RegisterClassExW(&type);

    WNDCLASSEXW control{};
    control.cbSize = sizeof control;
    control.style = CS_DBLCLKS;
    control.lpfnWndProc = ControlProc;
    control.hInstance = instance_;
    control.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    control.lpszClassName = kPlaceClass;
    RegisterClassExW(&control);
    control.style = 0;
    control.lpszClassName = kLabelClass;
    RegisterClassExW(&control);

    RegisterMessageClass(instance_);
}

// The captions hold no '&', so no item gets an access key; none gets a
// shortcut either. The first item of each settings menu is marked at start.
HMENU GameWindow::BuildMenuBar() {
    HMENU bar = CreateMenu();
    const auto caption = [](Menu menu) {
        return Wide(captions::kMenus[static_cast<std::size_t>(menu)]);
    };
    AppendMenuW(bar, MF_STRING, ids::kStartCommand, caption(Menu::Start).c_str());
    AppendMenuW(bar, MF_STRING, ids::kExitCommand, caption(Menu::Exit).c_str());
    AddPopup(bar, Menu::FaceSet, SettingsMenu::Faces);
    AddPopup(bar, Menu::CardCount, SettingsMenu::CardCount);
    AddPopup(bar, Menu::Speed, SettingsMenu::Speed);
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, ids::kHowToPlay, Wide(captions::kHowToPlay).c_str());
    AppendMenuW(help, MF_STRING, ids::kVersion, Wide(captions::kVersion).c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), caption(Menu::Help).c_str());
    return bar;
}

bool GameWindow::Create() {
    RegisterClasses();
    menu_bar_ = BuildMenuBar();
    const std::wstring title = Wide(ProgramVersion().FileDescription);
    window_ =
        CreateWindowExW(kExStyle, kWindowClass, title.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, menu_bar_, instance_, this);
    if (window_ == nullptr) {
        return false;
    }
    CreateControls();
    ApplyDpi(GetDpiForWindow(window_));

    frontend_ = std::make_unique<WindowFrontend>(*this, timers_, sound_);
    waits_ = std::make_unique<WaitWatchingFrontend>(*frontend_, [this] {
        if (keys_) {
            RefreshKeys();
        }
    });
    tracing_ = TracedFrontend(*waits_);
    game_ = std::make_unique<Game>(tracing_ ? *tracing_ : *waits_);
    keys_ = std::make_unique<KeyboardRules>(*game_);

    PlaceOnScreen();
    game_->OnLoad();
    return true;
}

void GameWindow::Show(int how) {
    ShowWindow(window_, how);
    UpdateWindow(window_);
}

HWND GameWindow::AddControl(Control kind, int id, std::string_view text) {
    const std::wstring wide = Wide(text);
    HWND control = CreateWindowExW(
        0, kind == Control::Place ? kPlaceClass : kLabelClass, wide.c_str(), WS_CHILD | WS_VISIBLE,
        0, 0, 0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return control;
}

void GameWindow::CreateControls() {
    for (int i = 0; i < 6; ++i) {
        const auto place = static_cast<Place>(i);
        places_[static_cast<std::size_t>(i)] =
            AddControl(Control::Place, ids::Of(place),
                       PlaceAccessibleName(place, looks_[static_cast<std::size_t>(i)]));
    }
    prompt_ = AddControl(Control::Label, ids::kPrompt, captions::kPrompt);
    labels_[0] = AddControl(Control::Label, ids::kHitsCaption, captions::kHitsCaption);
    labels_[1] = AddControl(Control::Label, ids::kPlaysCaption, captions::kPlaysCaption);
    labels_[2] = AddControl(Control::Label, ids::kHitsCounter, "");
    labels_[3] = AddControl(Control::Label, ids::kPlaysCounter, "");
}

void GameWindow::ApplyDpi(UINT dpi) {
    dpi_ = dpi == 0 ? 96 : dpi;
    prompt_font_.Reset(CreateLabelFont(layout::kPromptFont, dpi_));
    caption_font_.Reset(CreateLabelFont(layout::kCaptionFont, dpi_));
    counter_font_.Reset(CreateLabelFont(layout::kCounterFont, dpi_));
    if (art_wanted_) {
        art_.Load(dpi_);
    }
    LayOut();
}

void GameWindow::LayOut() {
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const layout::TwipsRect t = layout::kPlaces[i];
        const RECT r = FromTwipsRect(t.left, t.top, t.width, t.height);
        MoveWindow(places_[i], r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    for (HWND label : {prompt_, labels_[0], labels_[1], labels_[2], labels_[3]}) {
        const layout::TwipsRect t = LabelRect(GetDlgCtrlID(label));
        const RECT r = FromTwipsRect(t.left, t.top, t.width, t.height);
        MoveWindow(label, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

// The outer size for the client area at the window's density. A menu bar
// that takes two lines where the calculation gave it one is made up for.
SIZE GameWindow::OuterSize() const {
    const RECT client = FromTwipsRect(0, 0, layout::kClientWidthTwips, layout::kClientHeightTwips);
    RECT frame = client;
    AdjustWindowRectExForDpi(&frame, kStyle, TRUE, kExStyle, dpi_);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// Centred across the screen, and 200 twips above its middle.
void GameWindow::PlaceOnScreen() {
    SIZE outer = OuterSize();
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT wanted = FromTwipsRect(0, 0, layout::kClientWidthTwips, layout::kClientHeightTwips);
    RECT client{};
    GetClientRect(window_, &client);
    outer.cx += wanted.right - client.right;
    outer.cy += wanted.bottom - client.bottom;
    const PlacedCorner corner =
        PlacedTopLeft(outer.cx, outer.cy, GetSystemMetrics(SM_CXSCREEN),
                      GetSystemMetrics(SM_CYSCREEN), dpi_ / (96.0 * layout::kTwipsPerPixel));
    SetWindowPos(window_, nullptr, static_cast<int>(std::lround(corner.left)),
                 static_cast<int>(std::lround(corner.top)), outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// What the first frame does not need: the card art, the cues and the
// places' annotations. A picture that is wanted sooner loads them itself.
void GameWindow::LoadDeferred() {
    if (!art_wanted_) {
        art_wanted_ = true;
        late::LoadAll();
        late::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        art_.Load(dpi_);
        sound_.Preload();
        StartPlaceAnnotations();
        for (std::size_t i = 0; i < places_.size(); ++i) {
            NamePlace(places_[i], PlaceAccessibleName(static_cast<Place>(i), looks_[i]));
            if (i > 0) {
                DescribePlace(places_[i], PlaceKeyHint(static_cast<int>(i)));
            }
        }
    }
}

// ---- What the front end changes ---------------------------------------

void GameWindow::ShowPicture(Place place, Stock look) {
    LoadDeferred();
    const auto i = static_cast<std::size_t>(place);
    looks_[i] = look;
    const std::string name = PlaceAccessibleName(place, look);
    SetWindowTextW(places_[i], Wide(name).c_str());
    NamePlace(places_[i], name);
    InvalidateRect(places_[i], nullptr, FALSE);
}

void GameWindow::SetLabelText(int id, std::string_view text) {
    HWND label = GetDlgItem(window_, id);
    SetWindowTextW(label, Wide(text).c_str());
    InvalidateRect(label, nullptr, FALSE);
}

void GameWindow::ShowPrompt(bool visible) {
    ShowWindow(prompt_, visible ? SW_SHOWNA : SW_HIDE);
}

void GameWindow::PaintNow() {
    RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void GameWindow::Close() {
    if (!closing_ && window_ != nullptr) {
        SendMessageW(window_, WM_CLOSE, 0, 0);
    }
}

// ---- Drawing ----------------------------------------------------------

void GameWindow::PaintTable(HDC dc) const {
    RECT client{};
    GetClientRect(window_, &client);
    Fill(dc, client, layout::kTableGreen);

    // The counters' panel: black with a one-pixel pale green outline.
    const layout::TwipsRect c = layout::kCounterPanel;
    RECT counters = FromTwipsRect(c.left, c.top, c.width, c.height);
    Fill(dc, counters, layout::kPaleGreen);
    InflateRect(&counters, -Px(1), -Px(1));
    Fill(dc, counters, layout::kBlack);

    // The target's panel: salmon with rounded corners.
    const layout::TwipsRect t = layout::kTargetPanel;
    const RECT target = FromTwipsRect(t.left, t.top, t.width, t.height);
    const int corner = std::min(target.right - target.left, target.bottom - target.top) / 5;
    SetDCBrushColor(dc, Colour(layout::kSalmon));
    SetDCPenColor(dc, Colour(layout::kSalmon));
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(DC_BRUSH));
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(DC_PEN));
    RoundRect(dc, target.left, target.top, target.right, target.bottom, corner, corner);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);

    // The keyboard's focus ring, on the table green around its place.
    if (ring_) {
        const RECT ring = RingRect(*ring_);
        const int w = Px(layout::kRingWidth);
        Fill(dc, {ring.left, ring.top, ring.right, ring.top + w}, layout::kRing);
        Fill(dc, {ring.left, ring.bottom - w, ring.right, ring.bottom}, layout::kRing);
        Fill(dc, {ring.left, ring.top, ring.left + w, ring.bottom}, layout::kRing);
        Fill(dc, {ring.right - w, ring.top, ring.right, ring.bottom}, layout::kRing);
    }
}

// The place's own colour, its picture inside a sunken frame of two pixels
// (scaled), the classic two-tone edge.
void GameWindow::PaintPlace(HWND control, HDC dc) const {
    const int id = GetDlgCtrlID(control);
    const auto place = static_cast<std::size_t>(id - ids::kTargetPlace);
    RECT client{};
    GetClientRect(control, &client);
    Fill(dc, client,
         place == static_cast<std::size_t>(Place::Target) ? layout::kSalmon : layout::kTableGreen);
    const int edge = PlaceFrame(dpi_);
    if (HBITMAP picture = art_.Picture(looks_[place])) {
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, edge, edge, client.right - edge, client.bottom - edge);
        DrawPicture(dc, picture, edge, edge);
        RestoreDC(dc, saved);
    }
    const int w = client.right;
    const int h = client.bottom;
    const int outer = std::max(1, edge / 2);
    const int inner = edge - outer;
    // Outer band: shadow at the upper left, highlight at the lower right;
    // inner band: dark shadow and light.
    FillSys(dc, 0, 0, w, outer, COLOR_BTNSHADOW);
    FillSys(dc, 0, 0, outer, h, COLOR_BTNSHADOW);
    FillSys(dc, 0, h - outer, w, outer, COLOR_BTNHIGHLIGHT);
    FillSys(dc, w - outer, 0, outer, h, COLOR_BTNHIGHLIGHT);
    FillSys(dc, outer, outer, w - 2 * outer, inner, COLOR_3DDKSHADOW);
    FillSys(dc, outer, outer, inner, h - 2 * outer, COLOR_3DDKSHADOW);
    FillSys(dc, outer, h - edge, w - 2 * outer, inner, COLOR_3DLIGHT);
    FillSys(dc, w - edge, outer, inner, h - 2 * outer, COLOR_3DLIGHT);
}

void GameWindow::PaintLabel(HWND control, HDC dc) const {
    const int id = GetDlgCtrlID(control);
    const LabelLook& look = LookOf(id);
    RECT client{};
    GetClientRect(control, &client);
    Fill(dc, client, look.ground);
    HFONT font = id == ids::kPrompt                                      ? prompt_font_.get()
                 : (id == ids::kHitsCaption || id == ids::kPlaysCaption) ? caption_font_.get()
                                                                         : counter_font_.get();
    wchar_t text[64] = {};
    const int length = GetWindowTextW(control, text, 64);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Colour(look.text));
    DrawTextW(dc, text, length, &client, look.alignment | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

// ---- Window procedures ------------------------------------------------

LRESULT CALLBACK GameWindow::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto* self = static_cast<GameWindow*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<GameWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wparam, lparam);
    }
    return self->OnMessage(message, wparam, lparam);
}

LRESULT GameWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window_, &paint);
            PaintTable(dc);
            EndPaint(window_, &paint);
            if (first_frame_) {
                first_frame_ = false;
                PostMessageW(window_, kAfterFirstFrame, 0, 0);
            }
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case kAfterFirstFrame:
            LoadDeferred();
            return 0;
        case WM_COMMAND:
            if (HIWORD(wparam) == 0 && lparam == 0) {
                OnCommand(LOWORD(wparam));
            }
            return 0;
        case WM_SYSCOMMAND: {
            const WPARAM command = wparam & 0xFFF0;
            // While a chain runs the menu bar stays shut, by mouse and by keys.
            if (game_ && game_->Busy() && (command == SC_KEYMENU || command == SC_MOUSEMENU)) {
                return 0;
            }
            return DefWindowProcW(window_, message, wparam, lparam);
        }
        case WM_ACTIVATE:
            if (LOWORD(wparam) != WA_INACTIVE && OpenMessageBox() != nullptr) {
                PostMessageW(window_, kTakeBackFocus, 0, 0);
            }
            return DefWindowProcW(window_, message, wparam, lparam);
        case kTakeBackFocus:
            if (HWND box = OpenMessageBox()) {
                SetActiveWindow(box);
            }
            return 0;
        case WM_ENTERSIZEMOVE:
        case WM_ENTERMENULOOP:
            SetTimer(window_, kModalLoopTimer, USER_TIMER_MINIMUM, nullptr);
            return 0;
        case WM_EXITSIZEMOVE:
        case WM_EXITMENULOOP:
            KillTimer(window_, kModalLoopTimer);
            return 0;
        case WM_TIMER:
            if (wparam == kModalLoopTimer) {
                timers_.FireDue();
            }
            return 0;
        case WM_DPICHANGED: {
            ApplyDpi(HIWORD(wparam));
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            const SIZE outer = OuterSize();
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, outer.cx, outer.cy,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            InvalidateRect(window_, nullptr, FALSE);
            return 0;
        }
        case WM_CLOSE:
            closing_ = true;
            if (game_) {
                game_->OnUnload();
            }
            DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window_, message, wparam, lparam);
    }
}

LRESULT CALLBACK GameWindow::ControlProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<GameWindow*>(GetWindowLongPtrW(control, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(control, message, wparam, lparam);
    }
    return self->OnControlMessage(control, message, wparam, lparam);
}

LRESULT GameWindow::OnControlMessage(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(control, &paint);
            PaintInOneCopy(control, dc, [this, control](HDC buffer) {
                if (IsPlace(GetDlgCtrlID(control))) {
                    PaintPlace(control, buffer);
                } else {
                    PaintLabel(control, buffer);
                }
            });
            EndPaint(control, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
            pressed_ = IsPlace(GetDlgCtrlID(control));
            if (pressed_) {
                SetCapture(control);
            }
            return 0;
        case WM_LBUTTONDBLCLK:
            // The second press of a double click is no click of its own.
            pressed_ = false;
            return 0;
        case WM_LBUTTONUP: {
            const bool was_pressed = pressed_;
            pressed_ = false;
            if (GetCapture() == control) {
                ReleaseCapture();
            }
            RECT client{};
            GetClientRect(control, &client);
            const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            if (was_pressed && PtInRect(&client, at)) {
                OnPlaceClick(control);
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            pressed_ = false;
            return 0;
        default:
            return DefWindowProcW(control, message, wparam, lparam);
    }
}

// ---- Commands and clicks ----------------------------------------------

void GameWindow::OnCommand(int id) {
    if (!game_) {
        return;
    }
    switch (id) {
        case ids::kStartCommand:
            game_->OnStartCommand();
            break;
        case ids::kExitCommand:
            game_->OnExitCommand();
            return;
        case ids::kHowToPlay:
            game_->OnHowToPlay();
            break;
        case ids::kVersion:
            game_->OnVersion();
            break;
        default:
            for (const SettingsMenu menu :
                 {SettingsMenu::Faces, SettingsMenu::CardCount, SettingsMenu::Speed}) {
                const int index = id - ids::Of(menu, 0);
                if (index >= 0 && index < ItemCount(menu)) {
                    game_->OnSettingsItem(menu, index);
                }
            }
            break;
    }
}

void GameWindow::OnPlaceClick(HWND control) {
    const int position = GetDlgCtrlID(control) - ids::kTargetPlace;
    if (game_ && position >= 1 && position <= 5) {
        game_->OnPlaceClick(position);
    }
}

// ---- The input gate and the keys --------------------------------------

bool GameWindow::IsGameWindowInput(const MSG& message) const {
    if (message.hwnd == nullptr ||
        (message.hwnd != window_ && GetAncestor(message.hwnd, GA_ROOT) != window_)) {
        return false;
    }
    return IsMouseButton(message.message) || IsFrameButton(message.message) ||
           IsKey(message.message);
}

// While a chain runs: the close box, the minimise box, the title bar (to
// move the window) and the system menu work; a click on 終了 ends the game;
// Alt+F4 closes. Everything else the player does is dropped.
bool GameWindow::AllowedWhileBusy(const MSG& message) {
    if (IsFrameButton(message.message)) {
        switch (message.wParam) {
            case HTCLOSE:
            case HTMINBUTTON:
            case HTCAPTION:
            case HTSYSMENU:
                return true;
            case HTMENU: {
                RECT exit{};
                const POINT at{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
                if (message.message == WM_NCLBUTTONDOWN &&
                    GetMenuItemRect(window_, menu_bar_, static_cast<UINT>(Menu::Exit), &exit) &&
                    PtInRect(&exit, at)) {
                    game_->OnExitCommand();
                }
                return false;
            }
            default:
                return false;
        }
    }
    return (message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP) &&
           message.wParam == VK_F4;
}

bool GameWindow::FilterMessage(MSG& message) {
    if (HandleMessageBoxKeys(message)) {
        return true;
    }
    if (!game_ || !IsGameWindowInput(message)) {
        return false;
    }
    if (game_->Busy()) {
        // A key meant for an open box that reached the game window (the
        // window manager may keep the focus there) goes to the box.
        HWND box = OpenMessageBox();
        if (box != nullptr && (message.message == WM_KEYDOWN || message.message == WM_KEYUP ||
                               message.message == WM_CHAR)) {
            SetActiveWindow(box);
            message.hwnd = GetDlgItem(box, IDOK);
            IsDialogMessageW(box, &message);
            return true;
        }
        return !AllowedWhileBusy(message);
    }
    if (IsMouseButton(message.message)) {
        const bool ring_shown = ring_.has_value();
        keys_->OnMouse();
        if (ring_shown) {
            RefreshKeys();
        }
        return false;
    }
    if (message.message == WM_KEYDOWN) {
        return HandleKey(message);
    }
    return false;
}

bool GameWindow::StartEnabled() const {
    const UINT state = GetMenuState(menu_bar_, ids::kStartCommand, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

bool GameWindow::HandleKey(const MSG& message) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const std::optional<GameKey> key = GameKeyOf(message.wParam, shift);
    if (!key || control) {
        return false;
    }
    const bool repeat = (message.lParam & (1 << 30)) != 0;
    const KeyAnswer answer = keys_->OnKey(*key, DigitOf(message.wParam), repeat);
    if (answer == KeyAnswer::StartCommand && StartEnabled()) {
        game_->OnStartCommand();
    }
    // The native menu bar opens by itself on F10 and Alt.
    if (!closing_) {
        RefreshKeys();
    }
    return true;
}

RECT GameWindow::RingRect(int position) const {
    const layout::TwipsRect t = layout::kPlaces[static_cast<std::size_t>(position)];
    RECT r = FromTwipsRect(t.left, t.top, t.width, t.height);
    const int out = Px(layout::kRingGap + layout::kRingWidth);
    InflateRect(&r, out, out);
    return r;
}

// The ring stands where the rules say, and the place it surrounds has the
// keyboard focus, so that accessibility tools announce it.
void GameWindow::RefreshKeys() {
    if (closing_ || window_ == nullptr) {
        return;
    }
    keys_->Refresh();
    const std::optional<int> ring = keys_->RingPlace();
    if (ring != ring_) {
        if (ring_) {
            const RECT old = RingRect(*ring_);
            InvalidateRect(window_, &old, FALSE);
        }
        if (ring) {
            const RECT now = RingRect(*ring);
            InvalidateRect(window_, &now, FALSE);
        }
        ring_ = ring;
    }
    HWND focus = GetFocus();
    const bool place_focused =
        focus != nullptr && GetParent(focus) == window_ && IsPlace(GetDlgCtrlID(focus));
    if (ring) {
        SetFocus(places_[static_cast<std::size_t>(*ring)]);
    } else if (!keys_->GuessAwaited() && place_focused) {
        SetFocus(window_);
    }
}

}  // namespace porukamin::win
