#pragma once

// The card art: which drawing each stored look shows. Every front end finds
// its pictures here, and the build's list of drawings (cmake/assets.cmake)
// is held against it when this compiles.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "asset_lists.h"
#include "game/looks.h"

namespace porukamin {

enum class FaceKind { Back, Illustration, Number };

// What a card shows: its back, or a face of a value 1 to 5.
struct CardFace {
    FaceKind kind;
    int value;  // 0 for the back
};

namespace art {

// The drawing of each look, by Stock, without folder or ".svg"; none for the
// two empty looks, where the place's own colour shows.
inline constexpr std::array<std::string_view, kStockCount> kDrawings{
    "back", "illustration1", "illustration2", "illustration3", "illustration4", "illustration5", "",
    "",     "number1",       "number2",       "number3",       "number4",       "number5",
};

}  // namespace art

// What a look shows; nothing for the empty looks.
constexpr std::optional<CardFace> FaceOf(Stock look) {
    const int i = static_cast<int>(look);
    if (look == Stock::CardBack) {
        return CardFace{FaceKind::Back, 0};
    }
    if (i >= static_cast<int>(Stock::IllustrationFace1) &&
        i <= static_cast<int>(Stock::IllustrationFace5)) {
        return CardFace{FaceKind::Illustration, 1 + i - static_cast<int>(Stock::IllustrationFace1)};
    }
    if (i >= static_cast<int>(Stock::NumberFace1) && i <= static_cast<int>(Stock::NumberFace5)) {
        return CardFace{FaceKind::Number, 1 + i - static_cast<int>(Stock::NumberFace1)};
    }
    return std::nullopt;
}

// The drawing a look shows ("back", "number3"), or "" for an empty look.
constexpr std::string_view ArtName(Stock look) {
    return art::kDrawings[static_cast<std::size_t>(look)];
}

// Where a look's drawing stands in the build's order; nothing for an empty
// look.
constexpr std::optional<int> ArtIndex(Stock look) {
    const std::string_view name = ArtName(look);
    for (std::size_t i = 0; i < build::kCardArt.size(); ++i) {
        if (!name.empty() && build::kCardArt[i] == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

namespace art {

// The build lists every drawing of a look, and nothing else.
constexpr bool BuildListsTheDrawings() {
    std::size_t drawings = 0;
    for (std::size_t i = 0; i < kDrawings.size(); ++i) {
        if (!kDrawings[i].empty()) {
            ++drawings;
            if (!ArtIndex(static_cast<Stock>(i))) {
                return false;
            }
        }
    }
    return drawings == build::kCardArt.size();
}
static_assert(BuildListsTheDrawings(), "cmake/assets.cmake lists other drawings than kDrawings");

constexpr bool BuildListsTheCues() {
    for (int i = 0; i < kCueCount; ++i) {
        if (build::kCueFiles[static_cast<std::size_t>(i)] != CueFileName(static_cast<Cue>(i))) {
            return false;
        }
    }
    return build::kCueFiles.size() == kCueCount;
}
static_assert(BuildListsTheCues(), "cmake/assets.cmake lists other cues than CueFileName");

}  // namespace art

}  // namespace porukamin
