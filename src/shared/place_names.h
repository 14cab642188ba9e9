#pragma once

// What screen readers say of the places and the window's captions: the same
// words on every desktop, in the player's language (catalog.h). A face-down
// card is told as a card back, never by its face.

#include <array>
#include <string>
#include <string_view>

#include "game/catalog.h"
#include "game/looks.h"

namespace porukamin {

// What a look shows, in words.
std::string LookName(const Catalog& catalog, Stock look);

// A place's name: which place it is and what it shows ("場所 2：カードの裏").
std::string PlaceAccessibleName(const Catalog& catalog, Place place, Stock look);

// How a table place is chosen by keys ("2 を押すと選べます").
std::string PlaceKeyHint(const Catalog& catalog, int position);

// What the screen reader is told of an exchange as it starts: the numbers of
// its two places and never their faces ("1 と 3"). A card dealt face up and
// the target as it is shown are told by their place's name.
std::string ExchangeAnnouncement(const Catalog& catalog, int first, int second);

// The captions as written; a front end shows each through its catalog.
namespace captions {

// TRANSLATORS: (prompt) Beside the card to find, while a click is awaited.
inline constexpr std::string_view kPrompt = N_("これと同じカードは？");
// TRANSLATORS: (hits-caption) Above the count of cards found at the first click.
inline constexpr std::string_view kHitsCaption = N_("正 解 数");
// TRANSLATORS: (plays-caption) Above the count of plays of the series.
inline constexpr std::string_view kPlaysCaption = N_("ﾌﾟﾚｲ回数");

// The menu bar, by Menu.
inline constexpr std::array<std::string_view, 6> kMenus{
    // TRANSLATORS: (menu-start) The menu bar's command that starts a series.
    N_("ｹﾞｰﾑｽﾀｰﾄ"),
    // TRANSLATORS: (menu-exit) The menu bar's command that closes the game.
    N_("終了"),
    // TRANSLATORS: (menu-faces) The menu of the cards' faces.
    N_("ｶｰﾄﾞ絵柄"),
    // TRANSLATORS: (menu-cards) The menu of how many cards are dealt.
    N_("ｶｰﾄﾞ枚数"),
    // TRANSLATORS: (menu-speed) The menu of how fast the cards move.
    N_("移動速度"),
    // TRANSLATORS: (menu-help) The help menu.
    N_("ヘルプ"),
};

// The items of the settings menus, by SettingsMenu and index.
inline constexpr std::array<std::string_view, 2> kFaceItems{
    // TRANSLATORS: (item-faces-numbers) Cards that show numbers.
    N_("数字"),
    // TRANSLATORS: (item-faces-pictures) Cards that show pictures.
    N_("ｲﾗｽﾄ"),
};
inline constexpr std::array<std::string_view, 3> kCardCountItems{
    // TRANSLATORS: (item-cards-3) Three cards are dealt.
    N_("３枚"),
    // TRANSLATORS: (item-cards-4) Four cards are dealt.
    N_("４枚"),
    // TRANSLATORS: (item-cards-5) Five cards are dealt.
    N_("５枚"),
};
inline constexpr std::array<std::string_view, 3> kSpeedItems{
    // TRANSLATORS: (item-speed-slow) The cards move slowly.
    N_("遅め"),
    // TRANSLATORS: (item-speed-normal) The cards move at the usual pace.
    N_("普通"),
    // TRANSLATORS: (item-speed-fast) The cards move fast.
    N_("早い"),
};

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
// TRANSLATORS: (item-how-to-play) The help menu's item that shows how to play.
inline constexpr std::string_view kHowToPlay = N_("ｹﾞｰﾑ遊び方");
// TRANSLATORS: (item-version) The help menu's item that shows the version.
inline constexpr std::string_view kVersion = N_("ﾊﾞｰｼﾞｮﾝ情報");

}  // namespace captions

}  // namespace porukamin
