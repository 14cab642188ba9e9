// bench_menu_geometry
//
// Builds the game's own menu bar on a window of the game's width, shows it,
// and prints where each menu bar entry lies, one line each:
//   <name> <centre x> <centre y>
// in pixels from the top left corner of the window, then "height <menu bar
// height>". The play driver clicks the game window at these points; it runs
// this on the same display, so fonts and style are the game's.

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>

#include "first_frame_probe.h"
#include "ui/game_window_controls.h"
#include "ui/game_window_menus.h"

namespace {

void PrintGeometry(QMenuBar& bar) {
    for (QAction* entry : bar.actions()) {
        const QRect where = bar.actionGeometry(entry);
        const QString name = entry->menu<QMenu*>() != nullptr ? entry->menu<QMenu*>()->objectName()
                                                              : entry->objectName();
        std::printf("%s %d %d\n", qPrintable(name), where.center().x(), where.center().y());
    }
    std::printf("height %d\n", bar.height());
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* client = new QWidget(&window);
    client->setFixedSize(bench::kClientWidth, bench::kClientHeight);
    window.setCentralWidget(client);
    QMenuBar* bar = window.menuBar();
    bar->setNativeMenuBar(false);
    porukamin::GameWindowControls controls;
    porukamin::BuildMenuBar(*bar, controls);
    window.setFixedSize(bench::kClientWidth,
                        bench::kClientHeight + bar->heightForWidth(bench::kClientWidth));
    window.show();
    QTimer::singleShot(0, [bar] {
        PrintGeometry(*bar);
        QApplication::quit();
    });
    return QApplication::exec();
}
