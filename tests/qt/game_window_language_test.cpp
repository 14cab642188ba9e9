// The window speaks the language the environment names, as gettext reads it
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): English from its catalog, and the
// game's own Japanese, character for character, wherever no catalog answers.
// Each case sets the environment itself before the window is made, so the
// developer's own locale changes nothing.

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "qt/label_font.h"
#include "ui_fixture.h"

using ui_test::WindowUnderTest;

namespace {

// The locale variables as a player's session has them; null: unset.
struct Settings {
    const char* language = nullptr;
    const char* lc_all = nullptr;
    const char* lang = nullptr;
};

void Use(const Settings& settings) {
    const std::pair<const char*, const char*> variables[] = {
        {"LANGUAGE", settings.language},
        {"LC_ALL", settings.lc_all},
        {"LC_MESSAGES", nullptr},
        {"LANG", settings.lang},
    };
    for (const auto& [name, value] : variables) {
        if (value != nullptr) {
            qputenv(name, value);
        } else {
            qunsetenv(name);
        }
    }
}

// What a player meets first: the window's title, the menu bar's entries
// and the items of every submenu, the captions, and a place's names.
struct Face {
    QString title;
    QStringList menus;
    QStringList items;     // faces, card counts, speeds, then help
    QStringList captions;  // prompt, hits, plays
    QString place_name;    // of the first table place, empty
    QString key_hint;
    QString target_name;  // empty
};

Face FaceOf(const WindowUnderTest& window) {
    Face face;
    face.title = window.form->windowTitle();
    for (const QAction* entry : window.form->menuBar()->actions()) {
        face.menus << entry->text();
        if (entry->menu() != nullptr) {
            for (const QAction* item : entry->menu()->actions()) {
                face.items << item->text();
            }
        }
    }
    for (const char* name : {"mes", "L01", "L02"}) {
        face.captions << window.Control<QLabel>(name)->text();
    }
    face.place_name = window.Place(1)->accessibleName();
    face.key_hint = window.Place(1)->accessibleDescription();
    face.target_name = window.Control("Pic0")->accessibleName();
    return face;
}

const Face kJapanese{
    QStringLiteral("ﾎﾟﾙｶﾐﾝ"),
    {"ｹﾞｰﾑｽﾀｰﾄ", "終了", "ｶｰﾄﾞ絵柄", "ｶｰﾄﾞ枚数", "移動速度", "ヘルプ"},
    {"数字", "ｲﾗｽﾄ", "３枚", "４枚", "５枚", "遅め", "普通", "早い", "ｹﾞｰﾑ遊び方", "ﾊﾞｰｼﾞｮﾝ情報"},
    {"これと同じカードは？", "正 解 数", "ﾌﾟﾚｲ回数"},
    QStringLiteral("場所 1：空き"),
    QStringLiteral("1 を押すと選べます"),
    QStringLiteral("探すカード：空き"),
};

const Face kEnglish{
    QStringLiteral("Porukamin"),
    {"Start", "Exit", "Faces", "Cards", "Speed", "Help"},
    {"Numbers", "Pictures", "3 cards", "4 cards", "5 cards", "Slow", "Normal", "Fast",
     "How to play", "Version"},
    {"Find this card!", "Hits", "Plays"},
    QStringLiteral("place 1: empty"),
    QStringLiteral("press 1 to choose"),
    QStringLiteral("card to find: empty"),
};

void CompareFaces(const Face& actual, const Face& expected) {
    QCOMPARE(actual.title, expected.title);
    QCOMPARE(actual.menus, expected.menus);
    QCOMPARE(actual.items, expected.items);
    QCOMPARE(actual.captions, expected.captions);
    QCOMPARE(actual.place_name, expected.place_name);
    QCOMPARE(actual.key_hint, expected.key_hint);
    QCOMPARE(actual.target_name, expected.target_name);
}

// Whether text holds a character of the Japanese scripts or a full-width
// form (U+3000 and above: kana, kanji, full-width and half-width forms).
bool HasJapanese(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x3000) {
            return true;
        }
    }
    return false;
}

}  // namespace

Q_DECLARE_METATYPE(Settings)

class FormLanguageTest : public QObject {
    Q_OBJECT

  private:
    // The window, made after the environment says the language.
    static std::unique_ptr<WindowUnderTest> WindowIn(const Settings& settings) {
        Use(settings);
        auto window = std::make_unique<WindowUnderTest>();
        return window;
    }

    // The box a menu command opens.
    static QMessageBox* OpenBox(const WindowUnderTest& window, const QString& command) {
        window.Action(qPrintable(command))->trigger();
        QMessageBox* box = nullptr;
        [&] { QTRY_VERIFY((box = ui_test::VisibleBox(*window.form)) != nullptr); }();
        return box;
    }

  private slots:
    void englishFromItsCatalog_data() {
        QTest::addColumn<Settings>("settings");
        QTest::newRow("LANG") << Settings{nullptr, nullptr, "en_US.UTF-8"};
        QTest::newRow("LC_ALL over a Japanese LANG")
            << Settings{nullptr, "en_US.UTF-8", "ja_JP.UTF-8"};
        QTest::newRow("LANGUAGE over a Japanese locale") << Settings{"en", nullptr, "ja_JP.UTF-8"};
        QTest::newRow("the first language with a catalog")
            << Settings{"fr:en:ja", nullptr, "en_US.UTF-8"};
        QTest::newRow("LANGUAGE in the plain UTF-8 locale") << Settings{"en", "C.UTF-8", nullptr};
    }

    void englishFromItsCatalog() {
        QFETCH(Settings, settings);
        const auto window = WindowIn(settings);
        QVERIFY(window->ShowAndWait());
        CompareFaces(FaceOf(*window), kEnglish);
    }

    // Every text the English window shows or names is English: nothing was
    // left in Japanese.
    void englishWindowHasNoJapaneseLeft() {
        const auto window = WindowIn({nullptr, nullptr, "en_US.UTF-8"});
        QVERIFY(window->ShowAndWait());
        QStringList texts{window->form->windowTitle()};
        for (const QAction* action : window->form->findChildren<QAction*>()) {
            texts << action->text();
        }
        for (const QLabel* label : window->form->findChildren<QLabel*>()) {
            texts << label->text();
        }
        for (const QWidget* widget : window->form->findChildren<QWidget*>()) {
            texts << widget->accessibleName() << widget->accessibleDescription();
        }
        for (const QString& text : texts) {
            QVERIFY2(!HasJapanese(text), qPrintable(text));
        }
    }

    // The boxes of the help menu and of a settings item.
    void englishMessageBoxes_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("version") << "mnuVER" << 1 << "Version ";
        QTest::newRow("how to play") << "mnuASOBI" << 0 << "☆☆☆☆ How to play this game ☆☆☆☆";
        QTest::newRow("speed") << "mnuSOKU2" << 0 << "Changed to \"Fast\".";
    }

    void englishMessageBoxes() {
        QFETCH(QString, command);
        QFETCH(int, line);
        QFETCH(QString, text);
        const auto window = WindowIn({nullptr, nullptr, "en_US.UTF-8"});
        QVERIFY(window->ShowAndWait());
        QMessageBox* box = OpenBox(*window, command);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Porukamin"));
        QVERIFY2(box->text().split(QLatin1Char('\n')).value(line).startsWith(text),
                 qPrintable(box->text()));
        ui_test::ClickOk(*box);
    }

    void japaneseWhereNoCatalogAnswers_data() {
        QTest::addColumn<Settings>("settings");
        QTest::newRow("nothing set") << Settings{};
        QTest::newRow("the C locale") << Settings{nullptr, "C", nullptr};
        // gettext ignores LANGUAGE in the C locale, as POSIX wants.
        QTest::newRow("LANGUAGE in the C locale") << Settings{"en", "C", nullptr};
        QTest::newRow("the plain UTF-8 locale") << Settings{nullptr, nullptr, "C.UTF-8"};
        QTest::newRow("a language without a catalog") << Settings{"fr", "C.UTF-8", nullptr};
        QTest::newRow("Japanese") << Settings{nullptr, nullptr, "ja_JP.UTF-8"};
        QTest::newRow("Japanese asked on an English desktop")
            << Settings{"ja", nullptr, "en_US.UTF-8"};
        QTest::newRow("Japanese first, English second")
            << Settings{"ja:en", nullptr, "en_US.UTF-8"};
    }

    void japaneseWhereNoCatalogAnswers() {
        QFETCH(Settings, settings);
        const auto window = WindowIn(settings);
        QVERIFY(window->ShowAndWait());
        CompareFaces(FaceOf(*window), kJapanese);
        QMessageBox* box = OpenBox(*window, QStringLiteral("mnuVER"));
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("ﾎﾟﾙｶﾐﾝ"));
        QVERIFY2(
            box->text().split(QLatin1Char('\n')).value(1).startsWith(QStringLiteral("バージョン ")),
            qPrintable(box->text()));
        ui_test::ClickOk(*box);
    }

    // The labels' Japanese gothic is found by its name in every locale; in a
    // Japanese one the font database lists it by its Japanese name.
    void labelFaceInEveryLocale() {
        QCOMPARE(porukamin::LabelFont(12).families(), QStringList{QStringLiteral("IPAPGothic")});
    }
};

QTEST_MAIN(FormLanguageTest)
#include "game_window_language_test.moc"
