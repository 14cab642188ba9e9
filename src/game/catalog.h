#pragma once

// The player's language. Japanese is the game's own: every text is written
// in the code in Japanese, and that text is also its key in the catalogs of
// the other languages (gettext's msgid). A text the player's language has no
// translation for is shown as written.

#include <initializer_list>
#include <string>
#include <string_view>

namespace porukamin {

// Marks a source text for the catalog template; the text itself, unchanged.
constexpr std::string_view N_(std::string_view source) {
    return source;
}

class Catalog {
  public:
    virtual ~Catalog() = default;

    // The text to show for a source text.
    virtual std::string Text(std::string_view source) const = 0;
    // The language's tag, as the catalogs are named ("ja", "en").
    virtual std::string_view Language() const = 0;
};

// The game's own language: every text as written.
const Catalog& SourceTexts();

// A text as the game shows it: every line break CR LF.
std::string Shown(std::string_view text);

// A text with its numbered places ("%1$s", "%2$s") filled in order.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace porukamin
