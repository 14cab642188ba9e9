#include <QApplication>
#include <optional>

#include "qt/display_check.h"
#include "qt/game_window.h"
#include "qt/leak_check.h"
#include "qt/startup_steps.h"
#include "qt/utf8_locale.h"

namespace {

int RunGame(int argc, char* argv[]) {
    porukamin::MarkStartupStep("main");
    std::optional<porukamin::DisplayCheck> display_check(std::in_place);
    QApplication app(argc, argv);
    porukamin::UseUtf8CharacterType();
    display_check.reset();
    porukamin::MarkStartupStep("application");
    // The desktop matches the window to the installed desktop entry by
    // these: the X11 class (the entry's StartupWMClass) and the Wayland
    // application id (the entry's file name).
    QApplication::setApplicationName(QStringLiteral("porukamin"));
    QGuiApplication::setDesktopFileName(QStringLiteral(PORUKAMIN_APP_ID));
    porukamin::GameWindow window;
    porukamin::MarkStartupStep("window-made");
    window.show();
    porukamin::MarkStartupStep("shown");
    return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    const int status = RunGame(argc, argv);
    // The window and the application are gone: whatever the program made is
    // freed by now.
    porukamin::CheckLeaksNow();
    return status;
}
