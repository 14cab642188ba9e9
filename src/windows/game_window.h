#pragma once

// The game window: the table (table_view.h) under the menu bar (menu_bar.h),
// over the midend, which builds the game and decides what the player's input
// does. The window translates its messages for the midend: menu commands,
// clicks on places, the close; the input gate (input_gate.h) takes the
// mouse buttons and keys before they are dispatched.

#include <windows.h>

#include <memory>

#include "windows/table_view.h"

namespace porukamin {
class Catalog;
class Midend;
}  // namespace porukamin

namespace porukamin::win {

class CueSound;
class InputGate;
class PauseTimers;
class WindowAnnouncer;
class WindowFrontend;

class GameWindow {
  public:
    GameWindow(HINSTANCE instance, PauseTimers& timers, CueSound& sound);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Makes the window and its table, runs the game's load handler and
    // places the window on the screen; false if the window could not be made.
    bool Create();
    void Show(int how);

    // Takes a message of the thread before it is dispatched; true when it
    // must not be dispatched.
    bool FilterMessage(MSG& message);

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
    void RegisterClasses() const;
    void OnCommand(WPARAM wparam, LPARAM lparam);
    void OnPaint();
    void OnDpiChanged(UINT dpi, const RECT& suggested);
    void OnClose();
    void AfterFirstFrame();
    void SetIcons();
    void Changed();

    HINSTANCE instance_;
    PauseTimers& timers_;
    CueSound& sound_;
    HWND window_ = nullptr;
    bool first_frame_ = true;
    bool boxes_prepared_ = false;

    // Each goes before what it serves: the midend's game holds waits of the
    // front end, which draws on the table; all of them speak the catalog's
    // language, the first of the user's display languages the game has.
    std::unique_ptr<Catalog> catalog_;
    TableView table_;
    std::unique_ptr<WindowFrontend> frontend_;
    std::unique_ptr<WindowAnnouncer> announcer_;
    std::unique_ptr<Midend> midend_;
    std::unique_ptr<InputGate> gate_;
};

}  // namespace porukamin::win
