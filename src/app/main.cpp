#include <QApplication>

#include "ui/game_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    porukamin::GameWindow window;
    window.show();
    return QApplication::exec();
}
