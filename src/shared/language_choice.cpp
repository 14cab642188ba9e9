/*
 * Brings each wanted tag to the catalogs' form, in the player's order, and stops at the first
 * match. The available names pass through LanguageTag too before they are compared, so their case
 * and separators make no difference.
 */
#include "shared/language_choice.h"

#include <algorithm>

namespace porukamin {

namespace {

std::string_view Primary(std::string_view tag) {
    return tag.substr(0, tag.find('-'));
}

bool Has(std::span<const std::string_view> available, std::string_view tag) {
    return std::any_of(available.begin(), available.end(),
                       [&](std::string_view a) { return LanguageTag(a) == tag; });
}

}  // namespace

std::string LanguageTag(std::string_view platform_tag) {
    std::string tag(platform_tag.substr(0, platform_tag.find_first_of(".@")));
    for (char& c : tag) {
        if (c == '_') {
            c = '-';
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return tag;
}

std::string ChooseLanguage(std::span<const std::string> wanted,
                           std::span<const std::string_view> available) {
    for (const std::string& w : wanted) {
        std::string tag = LanguageTag(w);
        // The C and POSIX locales name no language; "C.UTF-8" arrives here as "c".
        if (tag.empty() || tag == "c" || tag == "posix") {
            continue;
        }
        // Asked before the catalogs, as Japanese has none: "ja_JP" becomes "ja-jp", whose primary
        // part is "ja".
        if (Primary(tag) == kOwnLanguage) {
            return std::string(kOwnLanguage);
        }
        if (Has(available, tag)) {
            return tag;
        }
        if (Has(available, Primary(tag))) {
            return std::string(Primary(tag));
        }
    }
    return std::string(kOwnLanguage);
}

}  // namespace porukamin
