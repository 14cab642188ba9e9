#include "qt/window_frame.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QRect>
#include <QWidget>
#include <optional>

#ifdef PORUKAMIN_X11_FRAMES
#include "qt/x11_frame_extents.h"
#include "qt/x11_window_state.h"
#endif

namespace porukamin {

namespace {

// The frame as Qt has it; none while that is not a frame around the window.
QMarginsF QtFrameMargins(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    if (!outer.contains(inner)) {
        return {};
    }
    return QMarginsF(inner.left() - outer.left(), inner.top() - outer.top(),
                     outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// The frame the window manager announced, in logical pixels.
std::optional<QMarginsF> AnnouncedFrameMargins(const QWidget& window) {
#ifdef PORUKAMIN_X11_FRAMES
    if (window.internalWinId() == 0) {
        return std::nullopt;
    }
    if (const std::optional<QMargins> extents = X11FrameExtents(window.internalWinId())) {
        return QMarginsF(*extents) / window.devicePixelRatioF();
    }
#else
    Q_UNUSED(window);
#endif
    return std::nullopt;
}

}  // namespace

QMarginsF FrameMargins(const QWidget& window) {
    return AnnouncedFrameMargins(window).value_or(QtFrameMargins(window));
}

void KeepOffTaskbar(QWidget& dialog) {
#ifdef PORUKAMIN_X11_FRAMES
    X11SkipTaskbar(dialog.winId());
#else
    Q_UNUSED(dialog);
#endif
}

void NameIconAfterTitle(QWidget& window) {
    window.setWindowIconText(window.windowTitle());
#ifdef PORUKAMIN_X11_FRAMES
    X11IconNameFromTitle(window.internalWinId());
#endif
}

FrameWatch::FrameWatch(QWidget& window, std::function<void()> changed)
    : QObject(&window), window_(window), changed_(std::move(changed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameWatch::~FrameWatch() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) {
#ifdef PORUKAMIN_X11_FRAMES
    if (IsFrameExtentsChange(type, message, window_.internalWinId())) {
        // Out of the native event's delivery: the answer moves the window.
        QMetaObject::invokeMethod(this, changed_, Qt::QueuedConnection);
    }
#else
    Q_UNUSED(type);
    Q_UNUSED(message);
#endif
    return false;  // Qt handles the event as ever
}

}  // namespace porukamin
