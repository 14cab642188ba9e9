#pragma once

// The game's windows, the table and its message boxes, have one size each.
// Desktops differ in how far they let a program keep it that way.

#include <QObject>
#include <QSize>

class QWidget;

namespace porukamin {

// True on Wayland, which lets no client place its own windows or keep a
// state the compositor has acknowledged without obeying it.
bool CompositorPlacesWindows();

// Turns a maximised or full-screen window back to its normal state at once;
// call it on every window state change of a window of fixed size. Such a
// request comes from a window manager.
void KeepAtFixedSize(QWidget& window);

// Gives a top-level window its one size and keeps it there, also against
// the title bar's maximise button that Qt draws on Wayland whatever the
// window's flags say, and against the compositor's own maximise, full-screen
// and resize.
//
// On X11 that is a fixed size, which window managers honour. A Wayland
// compositor holds a window it maximised until the window has shown a frame
// of the size it chose (a frame of another size is a protocol error), and
// takes a request to leave that state only after that frame. So there the
// size is only a least size: the window shows that one frame, then asks to
// leave the state, and the compositor puts it back where it stood, at its
// size, its dialogs still above it. A size dragged at an edge is turned back
// likewise.
class OneSizeKeeper final : public QObject {
  public:
    OneSizeKeeper(QWidget& window, QSize size);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Mode { Steady, LeavingState };

    void OnStateChange();
    void OnResize();

    QWidget& window_;
    QSize size_;
    Mode mode_ = Mode::Steady;
};

}  // namespace porukamin
