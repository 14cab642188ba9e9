#include "windows/ui_languages.h"

#include <windows.h>

#include <string_view>

#include "windows/wide_text.h"

namespace porukamin::win {

std::vector<std::string> UserUiLanguages() {
    ULONG count = 0;
    ULONG length = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) || length == 0) {
        return {};
    }
    // The names one after another, each ended by a NUL, the list by one more.
    std::wstring names(length, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length)) {
        return {};
    }
    std::vector<std::string> languages;
    for (std::size_t at = 0; at < names.size() && names[at] != L'\0';) {
        const std::wstring_view name(names.c_str() + at);
        languages.push_back(Utf8(name));
        at += name.size() + 1;
    }
    return languages;
}

}  // namespace porukamin::win
