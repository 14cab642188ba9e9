#pragma once

// The game window: the green table with its card places, the target panel,
// the counters and the menu bar, drawn with GDI at the window's density. It
// owns the game and hands it the player's clicks, menu commands and keys;
// while a chain runs it drops them (all but 終了 and the close box).

#include <windows.h>

#include <array>
#include <memory>
#include <optional>

#include "game/looks.h"
#include "windows/card_art.h"
#include "windows/label_fonts.h"

namespace porukamin {
class Frontend;
class Game;
class KeyboardRules;
}  // namespace porukamin

namespace porukamin::win {

class CueSound;
class PauseTimers;
class WindowFrontend;

class GameWindow {
  public:
    GameWindow(HINSTANCE instance, PauseTimers& timers, CueSound& sound);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Makes the window and its controls, runs the game's load handler and
    // places the window on the screen; false if the window could not be made.
    bool Create();
    void Show(int how);

    // Takes a message of the thread before it is dispatched: drops the
    // player's input while the game is busy, and turns keys into play.
    // True when the message must not be dispatched.
    bool FilterMessage(MSG& message);

    // For the front end.
    HWND Handle() const { return window_; }
    void ShowPicture(Place place, Stock look);
    void SetLabelText(int id, std::string_view text);
    void ShowPrompt(bool visible);
    // Paints what changed, before a pause begins.
    void PaintNow();
    // Starts closing the window, once.
    void Close();

  private:
    enum class Control { Place, Label };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT OnControlMessage(HWND control, UINT message, WPARAM wparam, LPARAM lparam);

    void RegisterClasses() const;
    HMENU BuildMenuBar();
    void CreateControls();
    HWND AddControl(Control kind, int id, std::string_view text);
    void ApplyDpi(UINT dpi);
    void LayOut();
    SIZE OuterSize() const;
    void PlaceOnScreen();
    void LoadDeferred();

    void OnCommand(int id);
    void PaintTable(HDC dc) const;
    void PaintPlace(HWND control, HDC dc) const;
    void PaintLabel(HWND control, HDC dc) const;
    void OnPlaceClick(HWND control);

    bool IsGameWindowInput(const MSG& message) const;
    bool AllowedWhileBusy(const MSG& message);
    bool HandleKey(const MSG& message);
    void RefreshKeys();
    RECT RingRect(int position) const;
    bool StartEnabled() const;

    int Px(int pixels) const;
    RECT FromTwipsRect(int left, int top, int width, int height) const;

    HINSTANCE instance_;
    PauseTimers& timers_;
    CueSound& sound_;
    HWND window_ = nullptr;
    HMENU menu_bar_ = nullptr;
    UINT dpi_ = 96;
    std::array<HWND, 6> places_{};  // by Place
    std::array<Stock, 6> looks_{};  // by Place: what each place shows
    HWND prompt_ = nullptr;
    std::array<HWND, 4> labels_{};  // the captions and counters
    GdiFont prompt_font_;
    GdiFont caption_font_;
    GdiFont counter_font_;
    CardArt art_;
    bool art_wanted_ = false;
    bool first_frame_ = true;
    bool closing_ = false;
    bool pressed_ = false;     // the left button went down on a place
    std::optional<int> ring_;  // where the focus ring is drawn

    std::unique_ptr<WindowFrontend> frontend_;
    std::unique_ptr<Frontend> waits_;    // tells the keys when the game starts or ends a wait
    std::unique_ptr<Frontend> tracing_;  // only while the trace is on
    std::unique_ptr<Game> game_;
    std::unique_ptr<KeyboardRules> keys_;  // asks the game, so it goes first
};

}  // namespace porukamin::win
