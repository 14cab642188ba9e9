#pragma once

// The numbers the Windows program gives its child windows (GetDlgCtrlID) and
// its menu commands (WM_COMMAND). Accessibility tools and test probes find
// the controls by them; each place's window text is its accessible name,
// each label's and counter's its caption.

#include <optional>

#include "game/looks.h"

namespace porukamin::win::ids {

// The places: the target place, then the table places left to right, one
// after the other in the order of Place.
inline constexpr int kTargetPlace = 1000;
inline constexpr int kPlaceCount = 6;

constexpr int Of(Place place) {
    return kTargetPlace + static_cast<int>(place);
}

// The place a child window's number stands for, if it is one.
constexpr std::optional<Place> PlaceOf(int id) {
    if (id < kTargetPlace || id >= kTargetPlace + kPlaceCount) {
        return std::nullopt;
    }
    return static_cast<Place>(id - kTargetPlace);
}

// The labels. The prompt is hidden (not visible) while no guess is awaited.
inline constexpr int kGuessPrompt = 1010;   // mes: これと同じカードは？
inline constexpr int kHitsCaption = 1011;   // L01: 正 解 数
inline constexpr int kPlaysCaption = 1012;  // L02: ﾌﾟﾚｲ回数
inline constexpr int kHitsCounter = 1013;   // L1: first-try finds of the series
inline constexpr int kPlaysCounter = 1014;  // L2: plays of the series

constexpr int Of(Counter counter) {
    return counter == Counter::FirstTryFinds ? kHitsCounter : kPlaysCounter;
}

// The menu commands. The submenus (ｶｰﾄﾞ絵柄, ｶｰﾄﾞ枚数, 移動速度, ヘルプ) have no
// number of their own: they are the third to sixth entries of the menu bar.
inline constexpr int kNewGameCommand = 101;  // mnuSTART: ｹﾞｰﾑｽﾀｰﾄ
inline constexpr int kQuitCommand = 102;     // mnuEND: 終了
inline constexpr int kFaceItem0 = 110;       // mnuE(0): 数字
inline constexpr int kFaceItem1 = 111;       // mnuE(1): ｲﾗｽﾄ
inline constexpr int kThreeCardsItem = 120;  // mnuMAI(0): ３枚
inline constexpr int kFourCardsItem = 121;   // mnuMAI(1): ４枚
inline constexpr int kFiveCardsItem = 122;   // mnuMAI(2): ５枚
inline constexpr int kSpeedItem0 = 130;      // mnuSOKU(0): 遅め
inline constexpr int kSpeedItem1 = 131;      // mnuSOKU(1): 普通
inline constexpr int kSpeedItem2 = 132;      // mnuSOKU(2): 早い
inline constexpr int kHowToPlay = 141;       // mnuASOBI: ｹﾞｰﾑ遊び方
inline constexpr int kVersion = 142;         // mnuVER: ﾊﾞｰｼﾞｮﾝ情報

// The item of a settings menu by its index; items of one menu are numbered
// one after the other.
constexpr int Of(SettingsMenu menu, int index) {
    constexpr int kFirst[] = {kFaceItem0, kThreeCardsItem, kSpeedItem0};
    return kFirst[static_cast<int>(menu)] + index;
}

// The message box: a top-level window owned by the game window, its text in
// a static child of this number, and one button, IDOK (1), the default.
inline constexpr int kMessageText = 1020;

}  // namespace porukamin::win::ids
