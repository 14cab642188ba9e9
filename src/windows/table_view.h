#pragma once

// The table of the game window: its six places and five labels as child
// windows (each place's window text is its accessible name), what each
// shows, the fonts and the card art at the window's density, and the focus
// ring. The window under them paints the table through PaintTable.
//
// The first frame is painted by the window alone, places and labels
// included: the child windows are made right after it (MakeControls), each
// painting what the window painted there, so that the frame waits for no
// window but its own.
//
// A click on a place (the left button pressed and let go on it) reaches the
// game window as a button's would: WM_COMMAND with BN_CLICKED, the place's
// control id and its window.

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/catalog.h"
#include "game/looks.h"
#include "shared/midend.h"
#include "windows/card_pictures.h"
#include "windows/label_fonts.h"
#include "windows/table_layout.h"

namespace porukamin::win {

class TableView {
  public:
    // Its captions, prompt and places' names in the catalog's language.
    explicit TableView(const Catalog& catalog);
    TableView(const TableView&) = delete;
    TableView& operator=(const TableView&) = delete;

    // Registers the places' and the labels' window classes; once.
    static void RegisterClasses(HINSTANCE instance);

    // The table of window, laid out for a density; its places and labels
    // are painted by the window until MakeControls.
    void Create(HWND window, UINT dpi);
    // Makes the places and labels as child windows, showing what the table
    // shows now; once. Anything that needs them (a picture, the focus ring,
    // an accessibility tool) makes them first.
    void MakeControls();
    // Lays the table out for another density, its fonts and art with it.
    void ApplyDpi(UINT dpi);
    const TableScale& Scale() const { return scale_; }
    HWND Window() const { return window_; }

    // The places and labels as windows, their fonts and the card art, which
    // the first frame does without; once.
    void LoadDeferred();
    // An accessibility tool asks the window or a place for its accessible
    // object (WM_GETOBJECT): the places' names and key hints go to the
    // system's annotations now, before it reads them. No player without
    // such a tool loads the accessibility library.
    void AccessibilityAsked();
    bool AccessibilityToolSeen() const { return annotated_; }

    // Paints the window under the places and labels.
    void PaintTable(HDC dc) const;

    // ---- What the game changes -------------------------------------------
    void ShowPicture(Place place, Stock look);
    void SetLabelText(int id, std::string_view text);
    void ShowPrompt(bool visible);
    // Paints what changed, now.
    void PaintNow();

    // The ring stands around table place ring, if any.
    void ShowRing(std::optional<int> ring);
    // A table place has the keyboard focus.
    bool PlaceFocused() const;
    // Moves the keyboard focus as the midend says, so that accessibility
    // tools announce the place in the ring.
    void MoveFocus(const FocusMove& move);

  private:
    enum class Control { Place, Label };

    static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT OnControlMessage(HWND control, UINT message, WPARAM wparam, LPARAM lparam);
    HWND AddControl(Control kind, int id, std::wstring_view text, bool visible, const RECT& where);
    void LayOut();
    void PaintControl(HWND control, HDC dc) const;
    void PaintControl(int id, const RECT& client, HDC dc) const;
    void PaintControlsOnTable(HDC dc) const;
    HFONT LabelFont(int id) const;
    bool ControlsMade() const { return places_[0] != nullptr; }

    const Catalog& catalog_;
    HWND window_ = nullptr;
    TableScale scale_;
    std::array<HWND, 6> places_{};       // by Place
    std::array<Stock, 6> looks_{};       // by Place: what each place shows
    std::array<HWND, 5> labels_{};       // the prompt, the captions and the counters
    std::array<std::wstring, 5> texts_;  // by label: what each says
    bool prompt_shown_ = true;
    // Made when first drawn with, or once the first frame is out: the
    // first frame shows the captions alone.
    mutable GdiFont prompt_font_;
    GdiFont caption_font_;
    mutable GdiFont counter_font_;
    CardArt art_;
    bool deferred_loaded_ = false;
    bool annotated_ = false;
    bool pressed_ = false;       // the left button went down on a place
    bool second_click_ = false;  // as the second press of a double click
    std::optional<int> ring_;    // where the focus ring is drawn
};

}  // namespace porukamin::win
