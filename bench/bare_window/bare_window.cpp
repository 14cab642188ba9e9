#include "bare_window/bare_window.h"

#include <QMenu>
#include <QMenuBar>
#include <initializer_list>

#include "bare_window/panel_table.h"
#include "qt/startup_steps.h"

namespace bench {

namespace {

void AddSubmenu(QMenuBar& bar, const QString& caption, std::initializer_list<QString> items) {
    QMenu* menu = bar.addMenu(caption);
    bool first = true;
    for (const QString& item : items) {
        QAction* action = menu->addAction(item);
        action->setCheckable(true);
        action->setChecked(first);
        first = false;
    }
}

}  // namespace

BareWindow::BareWindow() : table_(new PanelTable(this)) {
    setWindowTitle(QStringLiteral("ﾎﾟﾙｶﾐﾝ"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setCentralWidget(table_);
    porukamin::MarkStartupStep("frame-central");
    BuildMenuBar();
    porukamin::MarkStartupStep("frame-menus");
    setFixedSize(kClientWidth, kClientHeight + menuBar()->heightForWidth(kClientWidth));
}

// The same six entries as the game's, so that both windows look up the same
// fonts for their menu bars.
void BareWindow::BuildMenuBar() {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    bar->addAction(QStringLiteral("ｹﾞｰﾑｽﾀｰﾄ"));
    bar->addAction(QStringLiteral("終了"));
    AddSubmenu(*bar, QStringLiteral("ｶｰﾄﾞ絵柄"), {QStringLiteral("数字"), QStringLiteral("ｲﾗｽﾄ")});
    AddSubmenu(*bar, QStringLiteral("ｶｰﾄﾞ枚数"),
               {QStringLiteral("３枚"), QStringLiteral("４枚"), QStringLiteral("５枚")});
    AddSubmenu(*bar, QStringLiteral("移動速度"),
               {QStringLiteral("遅め"), QStringLiteral("普通"), QStringLiteral("早い")});
    QMenu* help = bar->addMenu(QStringLiteral("ヘルプ"));
    help->addAction(QStringLiteral("ｹﾞｰﾑ遊び方"));
    help->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
}

}  // namespace bench
