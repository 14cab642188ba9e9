#pragma once

// Every text the game shows, character for character. Line breaks are CR LF.
// The title of the window and of every message box is the program's name,
// FileDescription of the version record (version_record.h).

#include <array>
#include <string_view>

namespace porukamin::texts {

inline constexpr std::string_view kLineBreak = "\r\n";

inline constexpr std::string_view kMemorize =
    "ゲームをスタートします。\r\nちゃんと記憶できましたか？";
inline constexpr std::string_view kFirstTryFind = "スゴイ！一発・発見！";
inline constexpr std::string_view kLaterFind = "発見です。";
inline constexpr std::string_view kMiss = "ハズレ！";
inline constexpr std::string_view kTooManyTries = "ちょっと…かかりすぎ！";
inline constexpr std::string_view kPlayOver = "１プレイ終了。\r\n次も頑張って！";

inline constexpr std::string_view kSeriesOver = "全プレイ終了。\r\nおつかれさまでした！\r\n \r\n";

struct RatingLines {
    std::string_view praise;
    std::string_view advice;
};

// Rows of the series rating, best first.
inline constexpr std::array<RatingLines, 5> kRatings{{
    {"オール正解なんてスゴイ！", "記憶力バツグンですね！！"},
    {"かなり記憶力が良さそう！", "さらなる精進を！"},
    {"まずまずのレベルですね。", "次回はもっと上を狙おう！"},
    {"うーん、苦しんでますねえ…。", "もう少し頑張りましょう！"},
    {"すべて不正解なんてスゴイ！", "…次回は頑張ってね。(^^;"},
}};

// Confirmation of each settings item, by menu array and item index.
inline constexpr std::array<std::string_view, 2> kFaceChanged{
    "「数字」に変更しました。",
    "「ｲﾗｽﾄ」に変更しました。",
};
inline constexpr std::array<std::string_view, 3> kCardsChanged{
    "「３枚」に変更しました。",
    "「４枚」に変更しました。",
    "「５枚」に変更しました。",
};
inline constexpr std::array<std::string_view, 3> kSpeedChanged{
    "「遅め」に変更しました。",
    "「普通」に変更しました。",
    "「早い」に変更しました。",
};

inline constexpr std::array<std::string_view, 13> kHowToPlay{
    "☆☆☆☆ このｹﾞｰﾑの遊び方 ☆☆☆☆",
    " ",
    "まず、並べられたカードの絵柄を覚えます。",
    "「ＯＫ」すると、裏向きになり、ランダムに",
    "２枚のカードがチェンジされていくので、",
    "移動するカードを目で追って下さい。",
    "移動終了後、あるカードが選ばれますので、",
    "それと同じ絵柄のものを裏返しのカードの中",
    "から選び出します。",
    "見事、一発正解を目指して下さい。",
    "「ゲームスタート」をすると５回連続プレイ",
    "となります。",
    "記憶力がものを言うゲームです。",
};

inline constexpr std::string_view kVersionPrefix = "バージョン ";

}  // namespace porukamin::texts
