#pragma once

// The catalogs a program carries inside it (the Windows program, the page),
// compiled from po/ by the build.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/catalog.h"

namespace porukamin {

// The languages carried, besides the game's own Japanese.
std::vector<std::string_view> BuiltinLanguages();

// The catalog for the first of the player's languages that the game has
// (language_choice.h); the game's own texts where it has none of them.
std::unique_ptr<Catalog> BuiltinCatalogFor(std::span<const std::string> wanted);

}  // namespace porukamin
