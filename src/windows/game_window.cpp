#include "windows/game_window.h"

#include <utility>

#include "game/texts.h"
#include "shared/builtin_catalogs.h"
#include "shared/midend.h"
#include "windows/announcer.h"
#include "windows/control_ids.h"
#include "windows/cue_sound.h"
#include "windows/input_gate.h"
#include "windows/late_libraries.h"
#include "windows/menu_bar.h"
#include "windows/message_window.h"
#include "windows/pause_timers.h"
#include "windows/table_layout.h"
#include "windows/trace_log.h"
#include "windows/ui_languages.h"
#include "windows/wide_text.h"
#include "windows/window_frontend.h"

namespace porukamin::win {

namespace {

constexpr wchar_t kWindowClass[] = L"PorukaminWindow";

// Posted to the window: the box that is open takes the keyboard back; what
// the first frame does without is loaded once it is out.
constexpr UINT kTakeBackFocus = WM_APP + 10;
constexpr UINT kAfterFirstFrame = WM_APP + 11;
constexpr UINT kPrepareBoxes = WM_APP + 12;
// Ends the pauses while a modal loop of the system runs.
constexpr UINT_PTR kModalLoopTimer = 1;

}  // namespace

GameWindow::GameWindow(HINSTANCE instance, PauseTimers& timers, CueSound& sound)
    : instance_(instance),
      timers_(timers),
      sound_(sound),
      catalog_(BuiltinCatalogFor(UserUiLanguages())),
      table_(*catalog_) {}

GameWindow::~GameWindow() {
    gate_.reset();
    midend_.reset();
    if (window_ != nullptr && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void GameWindow::RegisterClasses() const {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = WindowProc;
    type.hInstance = instance_;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = kWindowClass;
    RegisterClassExW(&type);
    TableView::RegisterClasses(instance_);
    RegisterMessageClass(instance_);
}

bool GameWindow::Create() {
    RegisterClasses();
    const std::wstring title = Wide(catalog_->Text(texts::kProgramName));
    // Made where it goes at the system's density, which is the screen's:
    // placing it afterwards costs a round of the window system each time.
    const TableScale expected(GetDpiForSystem());
    const RECT frame = PlacedFrame(expected, OuterSize(expected));
    window_ =
        CreateWindowExW(kGameWindowExStyle, kWindowClass, title.c_str(), kGameWindowStyle,
                        frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                        nullptr, BuildMenuBar(*catalog_), instance_, this);
    if (window_ == nullptr) {
        return false;
    }
    table_.Create(window_, GetDpiForWindow(window_));
    frontend_ = std::make_unique<WindowFrontend>(table_, timers_, sound_, *catalog_);
    announcer_ = std::make_unique<WindowAnnouncer>(
        window_, [this] { return table_.AccessibilityToolSeen(); });
    midend_ = std::make_unique<Midend>(
        *frontend_, [this] { Changed(); }, TraceSink(), announcer_.get(), *catalog_);
    gate_ = std::make_unique<InputGate>(*midend_, window_);
    PlaceOnScreen(window_, table_.Scale());
    midend_->Load();
    return true;
}

void GameWindow::Show(int how) {
    ShowWindow(window_, how);
    // Paints at once, without waiting for the message loop; the first WM_PAINT then posts the
    // deferred loading.
    UpdateWindow(window_);
}

bool GameWindow::FilterMessage(MSG& message) {
    return gate_ && gate_->Filter(message);
}

// After every input the midend handled, and whenever a wait began or ended.
// Once the game first waits, a message box is near: the libraries of its
// button load in the wait (a box that comes first loads them itself).
void GameWindow::Changed() {
    table_.ShowRing(midend_->RingPlace());
    table_.MoveFocus(midend_->FocusAfterRing(table_.PlaceFocused()));
    if (!boxes_prepared_ && midend_->Busy()) {
        boxes_prepared_ = true;
        PostMessageW(window_, kPrepareBoxes, 0, 0);
    }
}

// ---- Messages -----------------------------------------------------------

LRESULT CALLBACK GameWindow::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto* self = static_cast<GameWindow*>(create->lpCreateParams);
        // CreateWindowExW has not returned yet, but the messages that follow are handled with
        // window_, so it is set here. Messages that come before WM_NCCREATE get the default
        // handling.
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
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_GETOBJECT:
            table_.AccessibilityAsked();
            return DefWindowProcW(window_, message, wparam, lparam);
        case kAfterFirstFrame:
            AfterFirstFrame();
            return 0;
        case kPrepareBoxes:
            late::LoadAll();
            return 0;
        case WM_COMMAND:
            OnCommand(wparam, lparam);
            return 0;
        case WM_SYSCOMMAND: {
            const WPARAM command = wparam & 0xFFF0;
            // While a chain runs the menu bar stays shut, by mouse and by keys.
            if (midend_ && (command == SC_KEYMENU || command == SC_MOUSEMENU) &&
                midend_->Input({WindowInput::Aim::MenuBar}) == Verdict::Drop) {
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
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
            return 0;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window_, message, wparam, lparam);
    }
}

void GameWindow::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    table_.PaintTable(dc);
    EndPaint(window_, &paint);
    if (first_frame_) {
        first_frame_ = false;
        PostMessageW(window_, kAfterFirstFrame, 0, 0);
    }
}

// What the first frame does without: the places and labels as windows of
// their own, the card art, the fonts of the prompt and the counters, the
// multimedia library and the cues, and the window's icon (which the frame's
// title bar and the taskbar show).
void GameWindow::AfterFirstFrame() {
    table_.LoadDeferred();
    late::LoadMultimedia();
    sound_.Preload();
    SetIcons();
}

void GameWindow::SetIcons() {
    const auto icon = [this](int width, int height) {
        return reinterpret_cast<LPARAM>(LoadImageW(instance_, L"IDI_ICON1", IMAGE_ICON,
                                                   GetSystemMetrics(width),
                                                   GetSystemMetrics(height), LR_DEFAULTCOLOR));
    };
    SendMessageW(window_, WM_SETICON, ICON_BIG, icon(SM_CXICON, SM_CYICON));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, icon(SM_CXSMICON, SM_CYSMICON));
}

// A menu item (no notification, no control) or a click on a place (a
// button's notification from the place, BN_DOUBLECLICKED for the second
// click of a double click).
void GameWindow::OnCommand(WPARAM wparam, LPARAM lparam) {
    if (!midend_) {
        return;
    }
    const int id = LOWORD(wparam);
    const WORD notification = HIWORD(wparam);
    if (lparam == 0) {
        const std::optional<MenuCommand> command = CommandOf(id);
        if (command && notification == 0) {
            midend_->Command(*command);
        }
    } else if (const std::optional<Place> place = ids::PlaceOf(id)) {
        if (notification == BN_CLICKED || notification == BN_DOUBLECLICKED) {
            midend_->PlaceClick(static_cast<int>(*place), notification == BN_DOUBLECLICKED ? 2 : 1);
        }
    }
}

void GameWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
    table_.ApplyDpi(dpi);
    const SIZE outer = OuterSize(table_.Scale());
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, FALSE);
}

// Whatever asked for it: the close box, Alt+F4, 終了.
void GameWindow::OnClose() {
    if (midend_) {
        if (midend_->Closed()) {
            return;
        }
        midend_->Close();
    }
    DestroyWindow(window_);
}

}  // namespace porukamin::win
