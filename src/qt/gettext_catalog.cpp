#include "qt/gettext_catalog.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>

#include "shared/language_choice.h"

namespace porukamin {

namespace {

constexpr char kDomain[] = "porukamin";

// The value of a header field ("Language: en") of a catalog's header entry.
std::string HeaderField(std::string_view header, std::string_view field) {
    const std::string key = std::string("\n").append(field).append(": ");
    const std::string whole = std::string("\n").append(header);
    const std::size_t start = whole.find(key);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t value = start + key.size();
    return whole.substr(value, whole.find('\n', value) - value);
}

}  // namespace

GettextCatalog::GettextCatalog(const std::string& locale_dir) {
    // The messages' locale as the environment names it now (Qt set every
    // category from it as the application started).
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(kDomain, locale_dir.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    // The header entry is the catalog's answer to the empty text.
    const std::string language = HeaderField(dgettext(kDomain, ""), "Language");
    language_ = language.empty() ? std::string(kOwnLanguage) : LanguageTag(language);
}

std::string GettextCatalog::Text(std::string_view source) const {
    if (source.empty()) {
        return {};
    }
    const std::string key(source);
    return dgettext(kDomain, key.c_str());
}

std::string LocaleDirOfProgram(const std::string& program_dir) {
    const std::filesystem::path program(program_dir);
    const std::filesystem::path installed = program / PORUKAMIN_LOCALE_FROM_INSTALLED_PROGRAM;
    std::error_code no_throw;
    if (std::filesystem::is_directory(installed, no_throw)) {
        return installed.lexically_normal().string();
    }
    return (program / PORUKAMIN_LOCALE_FROM_BUILT_PROGRAM).lexically_normal().string();
}

}  // namespace porukamin
