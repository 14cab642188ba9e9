/*
 * Shows a message in a popup window and lets the game go on once the player has closed it. Closing
 * takes two steps: Answer hides the box and posts kAnswered to it, and MessageProc calls Resume
 * when the message loop delivers that. The window reaches its object through GWLP_USERDATA, and
 * other code reaches the box through g_open_box. The window class must be registered before the
 * first box is made.
 */
#include "windows/message_window.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/texts.h"
#include "shared/message_placement.h"
#include "shared/place_names.h"
#include "windows/control_ids.h"
#include "windows/dpi_scale.h"
#include "windows/label_fonts.h"
#include "windows/late_libraries.h"
#include "windows/message_metrics.h"
#include "windows/wide_text.h"

namespace porukamin::win {

namespace {

using namespace message_metrics;

constexpr wchar_t kClassName[] = L"PorukaminMessage";
constexpr UINT kAnswered = WM_APP + 1;

// Arrange works out the frame's size from these two styles, so the box must be created with the
// same ones.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// The box still waiting for an answer. It is null again from Answer on, although the hidden window
// lives until its MessageWindow is destroyed.
HWND g_open_box = nullptr;

class MessageWindow;

// Null while CreateWindowExW and DestroyWindow send their messages, as the pointer is set after
// the one and cleared before the other; MessageProc tests for it.
MessageWindow* Of(HWND box) {
    return reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(box, GWLP_USERDATA));
}

// Turns edges into corner and size: left 100, top 50, right 400, bottom 250 become 100, 50, 300,
// 200.
Rect FromRECT(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

class MessageWindow final : public PendingWait {
  public:
    MessageWindow(HWND owner, const KeptInSight& in_sight, const Catalog& texts,
                  std::string_view text, Frontend::Resume resume)
        : resume_(std::move(resume)) {
        const UINT dpi = GetDpiForWindow(owner);
        font_.Reset(CreateMessageFont(dpi));
        const std::wstring title = Wide(texts.Text(texts::kProgramName));
        box_ = CreateWindowExW(kExStyle, kClassName, title.c_str(), kStyle, 0, 0, 0, 0, owner,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        if (box_ == nullptr) {
            return;
        }
        // Set before the children exist and the box is shown, since painting, activation and the
        // button's command all need the object.
        SetWindowLongPtrW(box_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        const std::wstring wide = Wide(text);
        // The button in the look of the system, should the box come before
        // the libraries the first frame leaves for later.
        late::LoadAll();
        text_ = CreateWindowExW(0, L"STATIC", wide.c_str(),
                                WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, box_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kMessageText)),
                                nullptr, nullptr);
        button_ =
            CreateWindowExW(0, L"BUTTON", Wide(texts.Text(captions::kOk)).c_str(),
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0, box_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), nullptr, nullptr);
        SendMessageW(text_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        SendMessageW(button_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        Arrange(owner, in_sight, wide, dpi);
        // Set before the box is shown, so that code run by the activation inside ShowWindow
        // already finds it open.
        g_open_box = box_;
        ShowWindow(box_, SW_SHOW);
        SetFocus(button_);
    }

    ~MessageWindow() override {
        if (box_ != nullptr) {
            SetWindowLongPtrW(box_, GWLP_USERDATA, 0);
            // After an answer, resume may have opened another box before this one is destroyed;
            // that newer box must stay registered.
            if (g_open_box == box_) {
                g_open_box = nullptr;
            }
            // The members are destroyed after this body, so the font is deleted only once the
            // controls that draw with it are gone.
            DestroyWindow(box_);
        }
    }
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    // The player closed the box: it goes at once, and the game goes on from
    // the message loop.
    void Answer() {
        // A second click or key before kAnswered arrives must not post it again.
        if (answered_) {
            return;
        }
        answered_ = true;
        if (g_open_box == box_) {
            g_open_box = nullptr;
        }
        ShowWindow(box_, SW_HIDE);
        // Posted, not sent, so that the button's own click handling has returned before resume can
        // destroy the window.
        PostMessageW(box_, kAnswered, 0, 0);
    }

    void Resume() {
        // May destroy this message; nothing of it is touched afterwards.
        const Frontend::Resume resume = std::move(resume_);
        if (resume) {
            resume();
        }
    }

    HWND Button() const { return button_; }
    int StripTop() const { return strip_top_; }

  private:
    // Sizes the box around its text, then places it. At 96 dots per inch a text of 200 by 30 gives
    // a width of max(200 + 48, 88 + 24) = 248, a strip top of 48 + 30 = 78 and a height of 78 + 26
    // + 24 = 128, with the button at 148, 90.
    void Arrange(HWND owner, const KeptInSight& in_sight, const std::wstring& text, UINT dpi) {
        const auto px = [dpi](int pixels) { return ScaledPixels(pixels, dpi); };
        HDC dc = GetDC(box_);
        // A fresh device context holds the system's default font; the text must be measured in the
        // font the static child draws with.
        HGDIOBJ old = SelectObject(dc, font_.get());
        RECT measured{0, 0, 0, 0};
        // DT_CALCRECT draws nothing and grows the rectangle to fit. Without DT_WORDBREAK lines
        // break only where the text does, and DT_NOPREFIX matches the child's SS_NOPREFIX.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
                  DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
        SelectObject(dc, old);
        ReleaseDC(box_, dc);

        const int text_width = std::max<int>(measured.right, px(kMinimumTextWidth));
        const int text_height = measured.bottom;
        const int width =
            std::max(text_width + 2 * px(kTextIndent), px(kButtonWidth) + 2 * px(kMargin));
        strip_top_ = 2 * px(kTextIndent) + text_height;
        const int height = strip_top_ + px(kButtonHeight) + 2 * px(kMargin);
        MoveWindow(text_, px(kTextIndent), px(kTextIndent), text_width, text_height, FALSE);
        MoveWindow(button_, width - px(kMargin) - px(kButtonWidth), strip_top_ + px(kMargin),
                   px(kButtonWidth), px(kButtonHeight), FALSE);

        RECT frame{0, 0, width, height};
        AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, dpi);
        // The adjustment moves left and top below zero, so the outer size is the difference of the
        // edges, not right and bottom alone.
        const SIZE outer{frame.right - frame.left, frame.bottom - frame.top};
        RECT window{};
        GetWindowRect(owner, &window);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
        const MessageRoom room{FromRECT(monitor.rcWork), FromRECT(window), FromRECT(in_sight.cards),
                               FromRECT(in_sight.target), FromRECT(in_sight.prompt)};
        const Point corner = MessageBoxCorner({outer.cx, outer.cy}, room);
        SetWindowPos(box_, nullptr, corner.x, corner.y, outer.cx, outer.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    GdiFont font_;
    HWND box_ = nullptr;
    HWND text_ = nullptr;
    HWND button_ = nullptr;
    // In client pixels: where the text's background ends and the button's strip begins.
    int strip_top_ = 0;
    Frontend::Resume resume_;
    bool answered_ = false;
};

LRESULT CALLBACK MessageProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    MessageWindow* self = Of(box);
    switch (message) {
        case WM_COMMAND:
            // IDCANCEL is what Windows' dialog key handling sends for Escape; no button here
            // carries it.
            if (self != nullptr && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
                self->Answer();
            }
            return 0;
        // The default handling would destroy the window at once; here it stays, hidden, until its
        // owner lets go of it.
        case WM_CLOSE:
            if (self != nullptr) {
                self->Answer();
            }
            return 0;
        case kAnswered:
            if (self != nullptr) {
                self->Resume();
            }
            return 0;
        // Dialog key handling asks this to learn which button Return presses. A window of an
        // ordinary class has to answer for itself.
        case DM_GETDEFID:
            return MAKELRESULT(IDOK, DC_HASDEFID);
        // Without this the text would stand on the grey of a button face. The returned brush
        // belongs to the system and is not deleted.
        case WM_CTLCOLORSTATIC:
            SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOW));
            SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(box, &paint);
            RECT client;
            GetClientRect(box, &client);
            // BeginPaint has already erased the whole client area with the class brush, so only
            // the strip is left to fill.
            if (self != nullptr) {
                RECT strip = client;
                strip.top = self->StripTop();
                FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
            }
            EndPaint(box, &paint);
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wparam) != WA_INACTIVE && self != nullptr) {
                SetFocus(self->Button());
            }
            return 0;
        default:
            return DefWindowProcW(box, message, wparam, lparam);
    }
}

}  // namespace

void RegisterMessageClass(HINSTANCE instance) {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = MessageProc;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    type.lpszClassName = kClassName;
    RegisterClassExW(&type);
}

HWND OpenMessageBox() {
    return g_open_box;
}

// Goes the same way as a click on OK, so it returns to its caller before the game goes on.
void AnswerOpenMessage() {
    if (MessageWindow* open = g_open_box != nullptr ? Of(g_open_box) : nullptr) {
        open->Answer();
    }
}

std::unique_ptr<PendingWait> ShowMessage(HWND owner, const KeptInSight& in_sight,
                                         const Catalog& texts, std::string_view text,
                                         Frontend::Resume resume) {
    return std::make_unique<MessageWindow>(owner, in_sight, texts, text, std::move(resume));
}

}  // namespace porukamin::win
