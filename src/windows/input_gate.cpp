#include "windows/input_gate.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "shared/midend.h"
#include "windows/game_keys.h"
#include "windows/menu_bar.h"
#include "windows/message_window.h"

namespace porukamin::win {

namespace {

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

bool IsPress(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_XBUTTONDOWN:
        case WM_XBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDOWN:
        case WM_NCMBUTTONDBLCLK:
        case WM_NCXBUTTONDOWN:
        case WM_NCXBUTTONDBLCLK:
            return true;
        default:
            return false;
    }
}

// Windows delivers the second press of a double click as a double click.
int ClicksOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case WM_XBUTTONDBLCLK:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDBLCLK:
        case WM_NCXBUTTONDBLCLK:
            return 2;
        default:
            return 1;
    }
}

}  // namespace

InputGate::InputGate(Midend& midend, HWND window) : midend_(midend), window_(window) {}

bool InputGate::Filter(MSG& message) {
    if (IsForMessageBox(message)) {
        return MessageBoxInput(message);
    }
    if (!IsGameWindowInput(message)) {
        return false;
    }
    if (message.message == WM_KEYDOWN) {
        if (const std::optional<KeyPress> press = KeyPressOf(message)) {
            return midend_.Key(*press) != Verdict::Pass;
        }
    }
    const WindowInput input{AimOf(message), IsPress(message.message), ClicksOf(message.message)};
    return midend_.Input(input) != Verdict::Pass;
}

bool InputGate::IsGameWindowInput(const MSG& message) const {
    if (message.hwnd == nullptr ||
        (message.hwnd != window_ && GetAncestor(message.hwnd, GA_ROOT) != window_)) {
        return false;
    }
    return IsMouseButton(message.message) || IsFrameButton(message.message) ||
           IsKey(message.message);
}

// Windows counts a double click within one window only: the second press of
// a double click on the OK of a box that opened after the first click comes
// as a press of its own. Counted here across the boxes, as Windows counts:
// within the double-click time and rectangle of the press before.
int InputGate::BoxClicks(const MSG& message) {
    const auto close_by = [](LONG a, LONG b, int metric) {
        return std::abs(a - b) <= GetSystemMetrics(metric) / 2;
    };
    const bool follows = last_box_press_ &&
                         message.time - last_box_press_->time <= GetDoubleClickTime() &&
                         close_by(message.pt.x, last_box_press_->at.x, SM_CXDOUBLECLK) &&
                         close_by(message.pt.y, last_box_press_->at.y, SM_CYDOUBLECLK);
    last_box_press_ = BoxPress{message.pt, message.time};
    return std::max(ClicksOf(message.message), follows ? 2 : 1);
}

WindowInput::Aim InputGate::AimOf(const MSG& message) const {
    using Aim = WindowInput::Aim;
    if ((message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP) &&
        message.wParam == VK_F4) {
        return Aim::Frame;
    }
    if (!IsFrameButton(message.message)) {
        return Aim::Table;
    }
    switch (message.wParam) {
        case HTCLOSE:
        case HTMINBUTTON:
        case HTCAPTION:
        case HTSYSMENU:
            return Aim::Frame;
        case HTMENU: {
            const POINT at{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
            return OnExitEntry(window_, at) ? Aim::ExitCommand : Aim::MenuBar;
        }
        default:
            return Aim::Table;
    }
}

// While a box is open: a message for the box or one of its children, or a
// key for the game window or its children (the window manager may keep the
// focus there), which goes to the box.
bool InputGate::IsForMessageBox(const MSG& message) const {
    const HWND box = OpenMessageBox();
    if (box == nullptr || message.hwnd == nullptr) {
        return false;
    }
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (message.hwnd == box || root == box) {
        return true;
    }
    const bool typed =
        message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR;
    return typed && (message.hwnd == window_ || root == window_);
}

// The game's keys are the midend's, which answers the box itself when it
// says so; every other key and the box's mouse go to the box's own keyboard
// handling, but for the presses the midend drops.
bool InputGate::MessageBoxInput(MSG& message) {
    const HWND box = OpenMessageBox();
    if (message.message == WM_KEYDOWN || message.message == WM_CHAR) {
        if (std::optional<KeyPress> press = KeyPressOf(message)) {
            press->where = KeyPress::Where::Message;
            if (midend_.Key(*press) == Verdict::AnswerMessage) {
                AnswerOpenMessage();
            }
            return true;
        }
    }
    if (IsMouseButton(message.message)) {
        const bool press = IsPress(message.message);
        const WindowInput input{WindowInput::Aim::Message, press, press ? BoxClicks(message) : 1};
        if (midend_.Input(input) == Verdict::Drop) {
            return true;
        }
    }
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (message.hwnd != box && root != box) {
        SetActiveWindow(box);
        message.hwnd = GetDlgItem(box, IDOK);
    }
    return IsDialogMessageW(box, &message) != FALSE;
}

}  // namespace porukamin::win
