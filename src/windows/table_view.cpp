/*
 * Keeps what the table shows (looks, label texts, prompt, ring) and puts it on the screen in two
 * stages. After Create the window paints places and labels itself from that state; once
 * MakeControls has run, child windows take over, painting through the same PaintControl. Changes
 * are stored first and then invalidate either the child or its area in the parent, so they survive
 * the switch. Pictures, accessibility annotations and some fonts are loaded when first needed.
 * Presses on a place go back to the window as WM_COMMAND.
 */
#include "windows/table_view.h"

#include <windowsx.h>

#include <cstddef>
#include <string>

#include "shared/place_names.h"
#include "windows/control_ids.h"
#include "windows/place_annotations.h"
#include "windows/table_painting.h"
#include "windows/wide_text.h"

namespace porukamin::win {

namespace {

constexpr wchar_t kPlaceClass[] = L"PorukaminPlace";
constexpr wchar_t kLabelClass[] = L"PorukaminLabel";

// The order here is the index into labels_ and texts_. The prompt has to stay first: ShowPrompt,
// MakeControls and PaintControlsOnTable treat index 0 as the prompt.
constexpr int kLabelIds[] = {ids::kGuessPrompt, ids::kHitsCaption, ids::kPlaysCaption,
                             ids::kHitsCounter, ids::kPlaysCounter};

bool IsPlace(int id) {
    return ids::PlaceOf(id).has_value();
}

std::size_t LabelIndex(int label_id) {
    for (std::size_t i = 0; i < std::size(kLabelIds); ++i) {
        if (kLabelIds[i] == label_id) {
            return i;
        }
    }
    // An unknown id falls back to the prompt's slot, so callers should pass ids from the table
    // above.
    return 0;
}

std::string_view FirstText(int label_id) {
    switch (label_id) {
        case ids::kGuessPrompt:
            return captions::kPrompt;
        case ids::kHitsCaption:
            return captions::kHitsCaption;
        case ids::kPlaysCaption:
            return captions::kPlaysCaption;
        default:
            // The counters start without text; they are filled through SetLabelText.
            return "";
    }
}

}  // namespace

TableView::TableView(const Catalog& catalog) : catalog_(catalog) {
    looks_.fill(Stock::EmptyTablePlace);
    looks_[static_cast<std::size_t>(Place::Target)] = Stock::EmptyTarget;
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        const std::string_view first = FirstText(kLabelIds[i]);
        texts_[i] = first.empty() ? std::wstring() : Wide(catalog_.Text(first));
    }
}

void TableView::RegisterClasses(HINSTANCE instance) {
    WNDCLASSEXW control{};
    control.cbSize = sizeof control;
    // Without CS_DBLCLKS the system would send a plain second press instead of WM_LBUTTONDBLCLK.
    // The label class below clears the style, since labels are not clicked.
    control.style = CS_DBLCLKS;
    control.lpfnWndProc = ControlProc;
    control.hInstance = instance;
    control.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    control.lpszClassName = kPlaceClass;
    RegisterClassExW(&control);
    control.style = 0;
    control.lpszClassName = kLabelClass;
    RegisterClassExW(&control);
}

HWND TableView::AddControl(Control kind, int id, std::wstring_view text, bool visible,
                           const RECT& where) {
    // CreateWindowExW needs a null-terminated string, which a view does not promise.
    const std::wstring wide(text);
    HWND control = CreateWindowExW(
        0, kind == Control::Place ? kPlaceClass : kLabelClass, wide.c_str(),
        WS_CHILD | (visible ? WS_VISIBLE : 0), where.left, where.top, where.right - where.left,
        where.bottom - where.top, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE)), nullptr);
    // The pointer is set once creation has returned, so messages sent during creation find null in
    // ControlProc and get default handling. From here on this object must stay at its address for
    // as long as the control lives.
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return control;
}

void TableView::Create(HWND window, UINT dpi) {
    window_ = window;
    scale_ = TableScale(dpi);
    // The captions' font is made now because LabelFont hands it out without making it; the other
    // two are made there on first use.
    caption_font_.Reset(CreateLabelFont(layout::kCaptionFont, scale_.Dpi()));
}

// Each control is made where it stands: moving it costs as much again. The
// window painted the same there, so nothing on the screen changes.
void TableView::MakeControls() {
    if (ControlsMade() || window_ == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const auto place = static_cast<Place>(i);
        places_[i] = AddControl(Control::Place, ids::Of(place),
                                Wide(PlaceAccessibleName(catalog_, place, looks_[i])), true,
                                scale_.Place(static_cast<int>(i)));
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        // Text and prompt visibility come from the stored state, so changes made before the
        // controls existed carry over.
        labels_[i] = AddControl(Control::Label, kLabelIds[i], texts_[i], i != 0 || prompt_shown_,
                                scale_.FromTwips(LabelRect(kLabelIds[i])));
    }
}

void TableView::ApplyDpi(UINT dpi) {
    // Compared through a TableScale, so that a dpi of 0 counts as 96 here as well.
    if (TableScale(dpi).Dpi() == scale_.Dpi()) {
        return;
    }
    scale_ = TableScale(dpi);
    caption_font_.Reset(CreateLabelFont(layout::kCaptionFont, scale_.Dpi()));
    // LabelFont keeps a font it already has, so the old sizes must be dropped for new ones to be
    // made.
    prompt_font_.Reset(nullptr);
    counter_font_.Reset(nullptr);
    if (deferred_loaded_) {
        // Called for its side effect: the font is made now and not during the next paint. If
        // LoadDeferred has not run yet, it will do this later at the new density.
        LabelFont(ids::kGuessPrompt);
        LabelFont(ids::kHitsCounter);
        art_.Load(scale_.Dpi());
    }
    LayOut();
}

void TableView::LayOut() {
    if (!ControlsMade()) {
        return;
    }
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const RECT r = scale_.Place(static_cast<int>(i));
        MoveWindow(places_[i], r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    for (HWND label : labels_) {
        const RECT r = scale_.FromTwips(LabelRect(GetDlgCtrlID(label)));
        MoveWindow(label, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

// A picture that is wanted before the first frame is out loads them itself.
void TableView::LoadDeferred() {
    if (deferred_loaded_) {
        return;
    }
    // Set before the work, so a nested call returns at once; ApplyDpi also reads it to know
    // whether fonts and art need reloading.
    deferred_loaded_ = true;
    MakeControls();
    LabelFont(ids::kGuessPrompt);
    LabelFont(ids::kHitsCounter);
    art_.Load(scale_.Dpi());
}

void TableView::AccessibilityAsked() {
    if (annotated_) {
        return;
    }
    // Set first, so that a further WM_GETOBJECT arriving while this runs does not start it again.
    annotated_ = true;
    MakeControls();
    StartPlaceAnnotations();
    for (std::size_t i = 0; i < places_.size(); ++i) {
        NamePlace(places_[i], PlaceAccessibleName(catalog_, static_cast<Place>(i), looks_[i]));
        // Place 0 gets a name but no key hint.
        if (i > 0) {
            DescribePlace(places_[i], PlaceKeyHint(catalog_, static_cast<int>(i)));
        }
    }
}

// ---- What the game changes ----------------------------------------------

void TableView::ShowPicture(Place place, Stock look) {
    // Makes the controls as well as loading the art, so places_ can be used below.
    LoadDeferred();
    const auto i = static_cast<std::size_t>(place);
    // Stored before naming: NamePlace does nothing until the annotations have started, and
    // AccessibilityAsked then builds the names from looks_.
    looks_[i] = look;
    const std::string name = PlaceAccessibleName(catalog_, place, look);
    SetWindowTextW(places_[i], Wide(name).c_str());
    NamePlace(places_[i], name);
    InvalidateRect(places_[i], nullptr, FALSE);
}

void TableView::SetLabelText(int id, std::string_view text) {
    const std::size_t i = LabelIndex(id);
    texts_[i] = Wide(text);
    // With no label window yet, the parent paints the text, so the label's area of the parent is
    // what has to be repainted.
    if (!ControlsMade()) {
        const RECT where = scale_.FromTwips(LabelRect(id));
        InvalidateRect(window_, &where, FALSE);
        return;
    }
    SetWindowTextW(labels_[i], texts_[i].c_str());
    InvalidateRect(labels_[i], nullptr, FALSE);
}

void TableView::ShowPrompt(bool visible) {
    prompt_shown_ = visible;
    if (!ControlsMade()) {
        const RECT where = scale_.FromTwips(LabelRect(ids::kGuessPrompt));
        InvalidateRect(window_, &where, FALSE);
        return;
    }
    // SW_SHOWNA shows the label without activating it, so the focus stays where it is.
    ShowWindow(labels_[0], visible ? SW_SHOWNA : SW_HIDE);
}

void TableView::PaintNow() {
    // Without RDW_INVALIDATE this paints just what is already marked invalid, in the window and
    // its children, before returning.
    RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---- The focus ring ---------------------------------------------------------

void TableView::ShowRing(std::optional<int> ring) {
    if (window_ == nullptr) {
        return;
    }
    if (ring != ring_) {
        // Both the old and the new ring areas are invalidated: the first to be covered with the
        // table again, the second to gain the ring. PaintTable reads ring_ when the paint comes.
        if (ring_) {
            const RECT old = scale_.Ring(*ring_);
            InvalidateRect(window_, &old, FALSE);
        }
        if (ring) {
            const RECT now = scale_.Ring(*ring);
            InvalidateRect(window_, &now, FALSE);
        }
        ring_ = ring;
    }
}

bool TableView::PlaceFocused() const {
    HWND focus = GetFocus();
    // The parent is checked too, because a control id means something just among the children of
    // one window.
    return focus != nullptr && GetParent(focus) == window_ && IsPlace(GetDlgCtrlID(focus));
}

void TableView::MoveFocus(const FocusMove& move) {
    if (window_ == nullptr) {
        return;
    }
    switch (move.to) {
        case FocusMove::To::Stay:
            break;
        case FocusMove::To::Place:
            // The focus can't go to a place that has no window yet.
            MakeControls();
            SetFocus(places_[static_cast<std::size_t>(move.place)]);
            break;
        case FocusMove::To::Window:
            SetFocus(window_);
            break;
    }
}

// ---- Painting and the places' clicks ------------------------------------------

void TableView::PaintTable(HDC dc) const {
    RECT client{};
    GetClientRect(window_, &client);
    // Qualified, because inside the class the plain name finds this member instead of the free
    // function.
    win::PaintTable(dc, client, scale_, ring_);
    // Until the places and labels have windows of their own, the window
    // paints them too, straight onto itself: a copy of the whole client
    // area would cost half a megabyte at 96 DPI, and the window's pixels go
    // to the screen between messages, once the paint is over.
    if (!ControlsMade()) {
        PaintControlsOnTable(dc);
    }
}

// Where the places and labels will stand, what each of them will paint.
void TableView::PaintControlsOnTable(HDC dc) const {
    const auto at = [&](int id, const RECT& where) {
        const int saved = SaveDC(dc);
        // Moving the origin lets PaintControl draw from 0,0 as in a window of its own: with a
        // place at 100,50, its point 3,4 lands at 103,54. The clip is set afterwards, in the moved
        // coordinates, and RestoreDC undoes both before the next control.
        SetViewportOrgEx(dc, where.left, where.top, nullptr);
        IntersectClipRect(dc, 0, 0, where.right - where.left, where.bottom - where.top);
        PaintControl(id, {0, 0, where.right - where.left, where.bottom - where.top}, dc);
        RestoreDC(dc, saved);
    };
    for (std::size_t i = 0; i < places_.size(); ++i) {
        at(ids::Of(static_cast<Place>(i)), scale_.Place(static_cast<int>(i)));
    }
    // A hidden prompt is skipped by starting at index 1.
    for (std::size_t i = prompt_shown_ ? 0 : 1; i < labels_.size(); ++i) {
        at(kLabelIds[i], scale_.FromTwips(LabelRect(kLabelIds[i])));
    }
}

HFONT TableView::LabelFont(int id) const {
    const auto made = [this](GdiFont& font, layout::LabelFont look) {
        // Made on first use, at the current scale, and kept until ApplyDpi drops it.
        if (font.get() == nullptr) {
            font.Reset(CreateLabelFont(look, scale_.Dpi()));
        }
        return font.get();
    };
    if (id == ids::kGuessPrompt) {
        return made(prompt_font_, layout::kPromptFont);
    }
    if (id == ids::kHitsCaption || id == ids::kPlaysCaption) {
        return caption_font_.get();
    }
    return made(counter_font_, layout::kCounterFont);
}

void TableView::PaintControl(HWND control, HDC dc) const {
    RECT client{};
    GetClientRect(control, &client);
    const int id = GetDlgCtrlID(control);
    // The ground and the parts over it are composed off screen, then shown together.
    PaintInOneCopy(dc, client, [&](HDC buffer) { PaintControl(id, client, buffer); });
}

// Shared by the child windows and by PaintControlsOnTable, so both stages look the same. It draws
// from the stored looks and texts, not from the window's text.
void TableView::PaintControl(int id, const RECT& client, HDC dc) const {
    if (IsPlace(id)) {
        const auto place = static_cast<std::size_t>(*ids::PlaceOf(id));
        PaintPlace(dc, client, scale_, place == static_cast<std::size_t>(Place::Target),
                   art_.Picture(looks_[place]));
        return;
    }
    const std::wstring& text = texts_[LabelIndex(id)];
    // An empty text passes no font, so a counter without a value does not cause its font to be
    // made.
    PaintLabel(dc, client, id, text.empty() ? nullptr : LabelFont(id), text);
}

LRESULT CALLBACK TableView::ControlProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<TableView*>(GetWindowLongPtrW(control, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(control, message, wparam, lparam);
    }
    return self->OnControlMessage(control, message, wparam, lparam);
}

LRESULT TableView::OnControlMessage(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(control, &paint);
            PaintControl(control, dc);
            EndPaint(control, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            // Claims the background as erased: the paint fills the whole client area, and erasing
            // first would flicker.
            return 1;
        case WM_GETOBJECT:
            // Names and hints must be in place before the default handler answers with the
            // standard accessible object.
            AccessibilityAsked();
            return DefWindowProcW(control, message, wparam, lparam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The second press of a double click comes as a double click:
            // its click is told as such, for the midend to judge.
            pressed_ = IsPlace(GetDlgCtrlID(control));
            second_click_ = message == WM_LBUTTONDBLCLK;
            if (pressed_) {
                // With the capture, the release arrives here even if the pointer has left the
                // place by then.
                SetCapture(control);
            }
            return 0;
        case WM_LBUTTONUP: {
            // Copied before ReleaseCapture, which sends WM_CAPTURECHANGED at once, and that clears
            // pressed_.
            const bool was_pressed = pressed_;
            pressed_ = false;
            if (GetCapture() == control) {
                ReleaseCapture();
            }
            RECT client{};
            GetClientRect(control, &client);
            // These macros keep the sign. A release 5 pixels left of the place gives -5, which
            // PtInRect rejects; so a press dragged off the place is no click.
            const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            if (was_pressed && PtInRect(&client, at)) {
                const WORD notification = second_click_ ? BN_DOUBLECLICKED : BN_CLICKED;
                // Shaped like a button's notification, so the window handles places as it would
                // buttons. SendMessageW returns once the window has dealt with it.
                SendMessageW(window_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), notification),
                             reinterpret_cast<LPARAM>(control));
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Losing the capture to another window calls off the press, so a later release does
            // not count as a click.
            pressed_ = false;
            return 0;
        default:
            return DefWindowProcW(control, message, wparam, lparam);
    }
}

}  // namespace porukamin::win
