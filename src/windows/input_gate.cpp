#include "windows/input_gate.h"

#include <windowsx.h>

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

}  // namespace

InputGate::InputGate(Midend& midend, HWND window) : midend_(midend), window_(window) {}

bool InputGate::Filter(MSG& message) {
    const auto may_take = [this](const MSG& key) { return MessageBoxMayTake(key); };
    if (HandleMessageBoxKeys(message, window_, may_take)) {
        return true;
    }
    if (!IsGameWindowInput(message)) {
        return false;
    }
    if (!midend_.TakesInput()) {
        return !AllowedWhileBusy(message);
    }
    if (IsMouseButton(message.message)) {
        midend_.PointerDown();
        return false;
    }
    if (message.message == WM_KEYDOWN) {
        return TableKey(message);
    }
    return false;
}

bool InputGate::IsGameWindowInput(const MSG& message) const {
    if (message.hwnd == nullptr ||
        (message.hwnd != window_ && GetAncestor(message.hwnd, GA_ROOT) != window_)) {
        return false;
    }
    return IsMouseButton(message.message) || IsFrameButton(message.message) ||
           IsKey(message.message);
}

bool InputGate::AllowedWhileBusy(const MSG& message) {
    if (IsFrameButton(message.message)) {
        switch (message.wParam) {
            case HTCLOSE:
            case HTMINBUTTON:
            case HTCAPTION:
            case HTSYSMENU:
                return true;
            case HTMENU: {
                const POINT at{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
                if (message.message == WM_NCLBUTTONDOWN && OnExitEntry(window_, at)) {
                    midend_.Command(MenuCommand{MenuCommand::Kind::Exit});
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

// A key the game does not play is the platform's (the native menu bar opens
// by itself on F10 and Alt); a key it plays is the midend's.
bool InputGate::TableKey(const MSG& message) {
    const std::optional<KeyPress> press = KeyPressOf(message);
    if (!press) {
        return false;
    }
    return midend_.Key(*press) != Verdict::Pass;
}

// A key the game does not play goes to the box as it is (Alt+F4, a letter);
// one it plays only when the midend says it answers the box.
bool InputGate::MessageBoxMayTake(const MSG& message) {
    const std::optional<KeyPress> press = KeyPressOf(message);
    return !press || midend_.Key(*press) == Verdict::AnswerMessage;
}

}  // namespace porukamin::win
