#pragma once

// The page's markup and the stylesheet of its layout, written from the shared
// layer at build time: the window's places, colours, faces and captions come
// from the same figures as every desktop window, and the page paints its
// table before any script has run.

#include <string>
#include <string_view>
#include <vector>

#include "game/looks.h"

namespace porukamin::web {

// The art file a look shows, relative to the page ("art/back.svg"); empty
// for the two looks with no picture.
std::string ArtFile(Stock look);

// What the page itself says, besides the game's own texts.
namespace page_texts {
inline constexpr std::string_view kMenuBar = "メニュー";
inline constexpr std::string_view kEnded = "ゲームを終了しました。";
inline constexpr std::string_view kRestart = "もう一度はじめる";
inline constexpr std::string_view kNeedsServer =
    "このページはファイルから直接開くと動きません。フォルダーをウェブサーバーで配信して"
    "開いてください（例：python3 -m http.server）。";
inline constexpr std::string_view kNeedsScript =
    "このゲームを遊ぶには JavaScript と WebAssembly が必要です。";
inline constexpr std::string_view kOk = "OK";
}  // namespace page_texts

// index.html: the window with its menu bar, table and message box, in the
// state the game finds at load.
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
