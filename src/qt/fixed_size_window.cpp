#include "qt/fixed_size_window.h"

#include <QGuiApplication>
#include <QWidget>

namespace porukamin {

bool CompositorPlacesWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void KeepAtFixedSize(QWidget& window) {
    constexpr Qt::WindowStates kResizingStates = Qt::WindowMaximized | Qt::WindowFullScreen;
    const Qt::WindowStates states = window.windowState();
    if (!(states & kResizingStates)) {
        return;
    }
    window.setWindowState(states & ~kResizingStates);
    if (CompositorPlacesWindows()) {
        // By now the new state is acknowledged, and a Wayland compositor
        // refuses the next frame of a maximised window that is not of the
        // size it chose; it does not answer a request to leave the state
        // before that frame. A new surface starts afresh at its own size.
        window.hide();
        window.show();
    }
}

}  // namespace porukamin
