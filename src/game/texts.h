#pragma once

// Every text the game shows, character for character, in the game's own
// language. Each is also its key in the catalogs of the other languages
// (catalog.h): a text marked N_ is in the template. The texts break their
// lines with LF, as catalogs do; the game shows every line break as CR LF
// (Shown).

#include <array>
#include <string_view>

#include "game/catalog.h"

namespace porukamin::texts {

inline constexpr std::string_view kLineBreak = "\r\n";

// The program's name, the title of the window and of every message box: the
// version record's FileDescription.
// TRANSLATORS: (program-name) The title of the window and of every message box.
inline constexpr std::string_view kProgramName = N_("ﾎﾟﾙｶﾐﾝ");

inline constexpr std::string_view kMemorize =
    // TRANSLATORS: (memorise) Shown over the dealt cards, before they turn down.
    N_("ゲームをスタートします。\nちゃんと記憶できましたか？");
// TRANSLATORS: (first-try-find) The card was found at the first click.
inline constexpr std::string_view kFirstTryFind = N_("スゴイ！一発・発見！");
// TRANSLATORS: (later-find) The card was found after a miss.
inline constexpr std::string_view kLaterFind = N_("発見です。");
// TRANSLATORS: (miss) The clicked card is not the one to find.
inline constexpr std::string_view kMiss = N_("ハズレ！");
// TRANSLATORS: (too-many-tries) Only the right card is left face down.
inline constexpr std::string_view kTooManyTries = N_("ちょっと…かかりすぎ！");
// TRANSLATORS: (play-over) The end of a play that is not the last of five.
inline constexpr std::string_view kPlayOver = N_("１プレイ終了。\n次も頑張って！");

inline constexpr std::string_view kSeriesOver =
    // TRANSLATORS: (series-over) The start of the rating after the fifth play;
    // the rating's two lines follow it.
    N_("全プレイ終了。\nおつかれさまでした！\n \n");

struct RatingLines {
    std::string_view praise;
    std::string_view advice;
};

// Rows of the series rating, best first.
inline constexpr std::array<RatingLines, 5> kRatings{{
    {// TRANSLATORS: (rating-5) The first line of the rating for all five found at the first click.
     N_("オール正解なんてスゴイ！"),
     // TRANSLATORS: (rating-5-advice) Its second line.
     N_("記憶力バツグンですね！！")},
    {// TRANSLATORS: (rating-4) The first line of the rating for four found at the first click.
     N_("かなり記憶力が良さそう！"),
     // TRANSLATORS: (rating-4-advice) Its second line.
     N_("さらなる精進を！")},
    {// TRANSLATORS: (rating-2) The first line of the rating for two or three found at the first
     // click.
     N_("まずまずのレベルですね。"),
     // TRANSLATORS: (rating-2-advice) Its second line.
     N_("次回はもっと上を狙おう！")},
    {// TRANSLATORS: (rating-1) The first line of the rating for one found at the first click.
     N_("うーん、苦しんでますねえ…。"),
     // TRANSLATORS: (rating-1-advice) Its second line.
     N_("もう少し頑張りましょう！")},
    {// TRANSLATORS: (rating-0) The first line of the rating for none found at the first click.
     N_("すべて不正解なんてスゴイ！"),
     // TRANSLATORS: (rating-0-advice) Its second line.
     N_("…次回は頑張ってね。(^^;")},
}};

// Confirmation of each settings item, by menu array and item index.
inline constexpr std::array<std::string_view, 2> kFaceChanged{
    // TRANSLATORS: (changed-faces-numbers) Confirms a settings item.
    N_("「数字」に変更しました。"),
    // TRANSLATORS: (changed-faces-pictures) Confirms a settings item.
    N_("「ｲﾗｽﾄ」に変更しました。"),
};
inline constexpr std::array<std::string_view, 3> kCardsChanged{
    // TRANSLATORS: (changed-cards-3) Confirms a settings item.
    N_("「３枚」に変更しました。"),
    // TRANSLATORS: (changed-cards-4) Confirms a settings item.
    N_("「４枚」に変更しました。"),
    // TRANSLATORS: (changed-cards-5) Confirms a settings item.
    N_("「５枚」に変更しました。"),
};
inline constexpr std::array<std::string_view, 3> kSpeedChanged{
    // TRANSLATORS: (changed-speed-slow) Confirms a settings item.
    N_("「遅め」に変更しました。"),
    // TRANSLATORS: (changed-speed-normal) Confirms a settings item.
    N_("「普通」に変更しました。"),
    // TRANSLATORS: (changed-speed-fast) Confirms a settings item.
    N_("「早い」に変更しました。"),
};

inline constexpr std::string_view kHowToPlay =
    // TRANSLATORS: (how-to-play) The help message, line by line.
    N_("☆☆☆☆ このｹﾞｰﾑの遊び方 ☆☆☆☆\n"
       " \n"
       "まず、並べられたカードの絵柄を覚えます。\n"
       "「ＯＫ」すると、裏向きになり、ランダムに\n"
       "２枚のカードがチェンジされていくので、\n"
       "移動するカードを目で追って下さい。\n"
       "移動終了後、あるカードが選ばれますので、\n"
       "それと同じ絵柄のものを裏返しのカードの中\n"
       "から選び出します。\n"
       "見事、一発正解を目指して下さい。\n"
       "「ゲームスタート」をすると５回連続プレイ\n"
       "となります。\n"
       "記憶力がものを言うゲームです。");

// The version message's second line.
// TRANSLATORS: (version-line) %1$s is the version number, such as 1.0.0.
inline constexpr std::string_view kVersionLine = N_("バージョン %1$s");

}  // namespace porukamin::texts
