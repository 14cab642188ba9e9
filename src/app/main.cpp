/*
 * Builds the Qt application and its window and runs the event loop; the display check lives just
 * across the QApplication constructor.
 */
#include <QApplication>
#include <optional>

#include "platform/display_check.h"
#include "ui/game_window.h"
#include "ui/label_font.h"

int main(int argc, char* argv[]) {
    std::optional<porukamin::DisplayCheck> display_check(std::in_place);
    QApplication app(argc, argv);
    display_check.reset();
    porukamin::WarnIfNoJapaneseFont();
    porukamin::GameWindow window;
    window.show();
    return QApplication::exec();
}
