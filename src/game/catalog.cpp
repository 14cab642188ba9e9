/*
 * Supplies the game's own untranslated texts and two string helpers, one that evens out line
 * breaks for display and one that puts values into numbered places in a single pass.
 */
#include "game/catalog.h"

namespace porukamin {

namespace {

class Source final : public Catalog {
  public:
    std::string Text(std::string_view source) const override { return std::string(source); }
    std::string_view Language() const override { return "ja"; }
};

}  // namespace

const Catalog& SourceTexts() {
    static const Source source;
    return source;
}

std::string Shown(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A line feed gains a carriage return only where none precedes it, so text already in CR
        // LF passes through unchanged.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            shown += '\r';
        }
        shown += text[i];
    }
    return shown;
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    std::size_t at = 0;
    while (at < pattern.size()) {
        // "%N$s" with N from 1 to 9.
        const bool place = pattern[at] == '%' && at + 3 < pattern.size() &&
                           pattern[at + 1] >= '1' && pattern[at + 1] <= '9' &&
                           pattern[at + 2] == '$' && pattern[at + 3] == 's';
        if (!place) {
            text += pattern[at++];
            continue;
        }
        // "%1$s" gives index 0. A number beyond the given values, such as "%3$s" with two, is
        // removed and leaves nothing.
        const auto n = static_cast<std::size_t>(pattern[at + 1] - '1');
        if (n < values.size()) {
            text += values.begin()[n];
        }
        at += 4;
    }
    return text;
}

}  // namespace porukamin
