#pragma once

// Which of the game's languages a player gets, from the languages the
// platform says the player reads, most wanted first ("en-US", "fr_CA.UTF-8",
// "ja"): the first that the game has a catalog for, by its whole tag or by
// its language alone. Japanese, the game's own, needs no catalog; a player
// none of whose languages the game has gets Japanese too.

#include <span>
#include <string>
#include <string_view>

namespace porukamin {

inline constexpr std::string_view kOwnLanguage = "ja";

// A tag as the catalogs are named: lower case, '-' between its parts, no
// encoding or variant ("en_US.UTF-8@euro" is "en-us").
std::string LanguageTag(std::string_view platform_tag);

std::string ChooseLanguage(std::span<const std::string> wanted,
                           std::span<const std::string_view> available);

}  // namespace porukamin
