#include <QApplication>

#include "ui/game_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The desktop matches the window to the installed desktop entry by
    // these: the X11 class (the entry's StartupWMClass) and the Wayland
    // application id (the entry's file name).
    QApplication::setApplicationName(QStringLiteral("porukamin"));
    QGuiApplication::setDesktopFileName(QStringLiteral(PORUKAMIN_APP_ID));
    porukamin::GameWindow window;
    window.show();
    return QApplication::exec();
}
