#include "bare_window/bare_window.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QRect>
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

// The two captions of the game's counter panel, in the labels' bold
// Japanese gothic at their size and place: like the game, the reference
// draws Japanese text on its first frame, not only in its menus.
void AddCaption(QWidget& table, const QString& text, const QRect& where) {
    auto* caption = new QLabel(text, &table);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(15.75);
    font.setBold(true);
    caption->setFont(font);
    QPalette colours = caption->palette();
    colours.setColor(QPalette::WindowText, Qt::yellow);
    caption->setPalette(colours);
    caption->setGeometry(where);
}

}  // namespace

BareWindow::BareWindow() : table_(new PanelTable(this)) {
    // The menus take their Japanese glyphs from the captions' face, as the
    // game's do: one Japanese face in both windows.
    QFont menus = QApplication::font();
    menus.setFamilies({menus.family(), QStringLiteral("IPAPGothic")});
    QApplication::setFont(menus);
    setWindowTitle(QStringLiteral("ﾎﾟﾙｶﾐﾝ"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setCentralWidget(table_);
    AddCaption(*table_, QStringLiteral("正 解 数"), QRect(208, 152, 81, 33));
    AddCaption(*table_, QStringLiteral("ﾌﾟﾚｲ回数"), QRect(208, 192, 89, 33));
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
