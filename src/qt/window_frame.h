#pragma once

// The frame a window manager draws around a top-level window: its title bar
// and borders. A window placed by its whole outer size needs their widths,
// and needs to hear when they change: a window manager frames a window only
// once it is mapped, and may frame it anew later (another theme, a state
// turned back).
//
// Qt's own idea of the frame (QWidget::frameGeometry) is refreshed only at
// some geometry changes, so it can stay empty after the window was framed,
// or for a moment come out smaller than the window itself. Where the window
// manager announces the frame (on X11, in the window's _NET_FRAME_EXTENTS),
// that is read instead, and each new announcement is passed on. Elsewhere
// Qt's frame is used as it is, and no change is told.

#include <QAbstractNativeEventFilter>
#include <QMarginsF>
#include <QObject>
#include <functional>

class QWidget;

namespace porukamin {

// The widths of window's frame in logical pixels; none where the window is
// not framed (yet).
QMarginsF FrameMargins(const QWidget& window);

// Keeps a dialog off the taskbar: it belongs to its window, which has the
// entry. Call it on the native dialog before it is first shown.
void KeepOffTaskbar(QWidget& dialog);

// Names the window's icon after its title, as a taskbar or a pager shows it
// (on X11 the legacy WM_ICON_NAME too, in the encoding of the legacy title).
// Call it on the native window before it is mapped (from its show event),
// once its title is set.
void NameIconAfterTitle(QWidget& window);

// Calls changed whenever the window manager announces a new frame for the
// window, from the event loop. Lives as long as the window at most.
class FrameWatch final : public QObject, public QAbstractNativeEventFilter {
  public:
    FrameWatch(QWidget& window, std::function<void()> changed);
    ~FrameWatch() override;
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  private:
    QWidget& window_;
    std::function<void()> changed_;
};

}  // namespace porukamin
