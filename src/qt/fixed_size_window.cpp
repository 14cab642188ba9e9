#include "qt/fixed_size_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "qt/trace_log.h"

namespace porukamin {

namespace {

constexpr Qt::WindowStates kResizingStates = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

bool CompositorPlacesWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void KeepAtFixedSize(QWidget& window) {
    const Qt::WindowStates states = window.windowState();
    if (states & kResizingStates) {
        window.setWindowState(states & ~kResizingStates);
    }
}

OneSizeKeeper::OneSizeKeeper(QWidget& window, QSize size)
    : QObject(&window), window_(window), size_(size) {
    if (CompositorPlacesWindows()) {
        window_.setMinimumSize(size_);
        window_.resize(size_);
    } else {
        window_.setFixedSize(size_);
    }
    window_.installEventFilter(this);
}

bool OneSizeKeeper::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        OnStateChange();
    } else if (event->type() == QEvent::Resize && CompositorPlacesWindows()) {
        OnResize();
    }
    return false;
}

void OneSizeKeeper::OnStateChange() {
    if (!(window_.windowState() & kResizingStates)) {
        return;
    }
    if (!CompositorPlacesWindows()) {
        KeepAtFixedSize(window_);
        qCDebug(lcTrace) << "window state turned back";
        return;
    }
    // The frame of the compositor's size is painted in this same turn of
    // the event loop; the request to leave follows it.
    mode_ = Mode::LeavingState;
    QTimer::singleShot(0, this, [this] {
        KeepAtFixedSize(window_);
        qCDebug(lcTrace) << "window state turned back";
    });
}

void OneSizeKeeper::OnResize() {
    if (mode_ == Mode::LeavingState) {
        // Back at its size: the compositor has let the state go.
        if (window_.size() == size_ && !(window_.windowState() & kResizingStates)) {
            mode_ = Mode::Steady;
        }
        return;
    }
    if (window_.size() == size_) {
        return;
    }
    // Dragged at an edge. Looked at once the whole configuration is in: a
    // size that comes with a maximise is the compositor's to keep.
    QTimer::singleShot(0, this, [this] {
        if (mode_ == Mode::Steady && !(window_.windowState() & kResizingStates) &&
            window_.size() != size_) {
            window_.resize(size_);
        }
    });
}

}  // namespace porukamin
