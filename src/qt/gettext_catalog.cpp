#include "qt/gettext_catalog.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <vector>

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

// The languages the player asked for, as gettext reads them: none in the C
// locale; otherwise LANGUAGE's list where it is set, else the locale of the
// messages.
std::vector<std::string> WantedLanguages() {
    const char* locale = std::setlocale(LC_MESSAGES, nullptr);
    const std::string name = locale != nullptr ? locale : "C";
    if (name == "C" || name == "POSIX") {
        return {};
    }
    const char* list = std::getenv("LANGUAGE");
    if (list == nullptr || *list == '\0') {
        return {name};
    }
    std::vector<std::string> wanted;
    std::string_view rest(list);
    for (std::size_t colon = rest.find(':'); !rest.empty(); colon = rest.find(':')) {
        wanted.emplace_back(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return wanted;
}

}  // namespace

GettextCatalog::GettextCatalog(const std::string& locale_dir) {
    // The messages' locale as the environment names it now (Qt set every
    // category from it as the application started).
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(kDomain, locale_dir.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    // The header entry is the catalog's answer to the empty text. gettext
    // knows of no catalog for the game's own Japanese: where the player puts
    // Japanese before the language that answered, the texts stay as written.
    const std::string answered = LanguageTag(HeaderField(dgettext(kDomain, ""), "Language"));
    const std::string_view available[] = {answered};
    language_ =
        answered.empty() ? std::string(kOwnLanguage) : ChooseLanguage(WantedLanguages(), available);
}

std::string GettextCatalog::Text(std::string_view source) const {
    if (language_ == kOwnLanguage || source.empty()) {
        return std::string(source);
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
