#pragma once

// The page's markup and the stylesheet of its layout, written from the shared
// layer at build time: the window's places, colours, faces and captions come
// from the same figures as every desktop window, and the page paints its
// table before any script has run.

#include <string>
#include <string_view>
#include <vector>

#include "game/catalog.h"
#include "game/looks.h"

namespace porukamin::web {

// The art file a look shows, relative to the page ("art/back.svg"); empty
// for the two looks with no picture.
std::string ArtFile(Stock look);

// What the page itself says, besides the game's own texts.
namespace page_texts {
// TRANSLATORS: (page-menu-bar) The menu bar's name, as a screen reader says it.
inline constexpr std::string_view kMenuBar = N_("メニュー");
// TRANSLATORS: (page-ended) Shown once 終了 has stopped the game in the page.
inline constexpr std::string_view kEnded = N_("ゲームを終了しました。");
// TRANSLATORS: (page-restart) The button that starts a fresh game after that.
inline constexpr std::string_view kRestart = N_("もう一度はじめる");
inline constexpr std::string_view kNeedsServer =
    // TRANSLATORS: (page-needs-server) Over the window of a page opened from a file.
    N_("このページはファイルから直接開くと動きません。フォルダーをウェブサーバーで配信して"
       "開いてください（例：python3 -m http.server）。");
inline constexpr std::string_view kNeedsScript =
    // TRANSLATORS: (page-needs-script) Shown by a browser that runs no script.
    N_("このゲームを遊ぶには JavaScript と WebAssembly が必要です。");
inline constexpr std::string_view kOk = "OK";
}  // namespace page_texts

// A text of the page's markup in the player's language: an element's text,
// or one of its attributes.
struct PageText {
    std::string id;
    std::string attribute;  // empty for the element's text
    std::string text;
};

// Every text of the markup that speaks the player's language, the window's
// title first: the page shows these once it knows the language.
std::vector<PageText> PageTexts(const Catalog& catalog);

// index.html: the window with its menu bar, table and message box, in the
// state the game finds at load, its texts in the game's own language until
// the game shows them in the player's (noscript's in every language).
std::string IndexHtml();

// layout.css: where every place and label stands, its colours and faces.
std::string LayoutCss();

// The web app manifest's file, relative to the page.
inline constexpr std::string_view kManifestFile = "manifest.webmanifest";

// A picture of the game's icon for the manifest: its file, relative to the
// page, and its side in pixels.
struct AppIcon {
    std::string file;
    int side;
};

// manifest.webmanifest: what a browser needs to install the page as an
// app, with the table's green as its colour.
std::string Manifest(const std::vector<AppIcon>& icons);

// The CSS font-family list of the labels.
std::string LabelFamilies();

}  // namespace porukamin::web
