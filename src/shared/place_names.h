#pragma once

// What screen readers say of the places and the window's captions: the same
// words on every desktop. A face-down card is told as a card back, never by
// its face.

#include <array>
#include <string>
#include <string_view>

#include "game/looks.h"

namespace porukamin {

// What a look shows, in words.
std::string LookName(Stock look);

// A place's name: which place it is and what it shows ("場所 2：カードの裏").
std::string PlaceAccessibleName(Place place, Stock look);

// How a table place is chosen by keys ("2 を押すと選べます").
std::string PlaceKeyHint(int position);

// What the screen reader is told of an exchange as it starts: the numbers of
// its two places and never their faces ("1 と 3"). A card dealt face up and
// the target as it is shown are told by their place's name.
std::string ExchangeAnnouncement(int first, int second);

namespace captions {

inline constexpr std::string_view kPrompt = "これと同じカードは？";
inline constexpr std::string_view kHitsCaption = "正 解 数";
inline constexpr std::string_view kPlaysCaption = "ﾌﾟﾚｲ回数";

// The menu bar, by Menu.
inline constexpr std::array<std::string_view, 6> kMenus{
    "ｹﾞｰﾑｽﾀｰﾄ", "終了", "ｶｰﾄﾞ絵柄", "ｶｰﾄﾞ枚数", "移動速度", "ヘルプ",
};

// The items of the settings menus, by SettingsMenu and index.
inline constexpr std::array<std::string_view, 2> kFaceItems{"数字", "ｲﾗｽﾄ"};
inline constexpr std::array<std::string_view, 3> kCardCountItems{"３枚", "４枚", "５枚"};
inline constexpr std::array<std::string_view, 3> kSpeedItems{"遅め", "普通", "早い"};

constexpr std::string_view SettingsItem(SettingsMenu menu, int index) {
    const auto i = static_cast<std::size_t>(index);
    switch (menu) {
        case SettingsMenu::Faces:
            return kFaceItems[i];
        case SettingsMenu::CardCount:
            return kCardCountItems[i];
        case SettingsMenu::Speed:
            return kSpeedItems[i];
    }
    return {};
}

// The items of the help menu.
inline constexpr std::string_view kHowToPlay = "ｹﾞｰﾑ遊び方";
inline constexpr std::string_view kVersion = "ﾊﾞｰｼﾞｮﾝ情報";

}  // namespace captions

}  // namespace porukamin
