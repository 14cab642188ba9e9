#include "qt/utf8_locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

namespace porukamin {

namespace {

bool CharacterTypeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// The locale's name without its codeset and modifier: "ja_JP" of
// "ja_JP.eucJP@x"; empty for C and POSIX, whose UTF-8 locale is C.UTF-8.
std::string Language(const char* name) {
    std::string language = name != nullptr ? name : "";
    language = language.substr(0, language.find_first_of(".@"));
    return language == "C" || language == "POSIX" ? std::string() : language;
}

}  // namespace

void UseUtf8CharacterType() {
    if (CharacterTypeIsUtf8()) {
        return;
    }
    const std::string language = Language(std::setlocale(LC_CTYPE, nullptr));
    for (const std::string& name : {language.empty() ? std::string() : language + ".UTF-8",
                                    std::string("C.UTF-8"), std::string("C.utf8")}) {
        if (!name.empty() && std::setlocale(LC_CTYPE, name.c_str()) != nullptr &&
            CharacterTypeIsUtf8()) {
            return;
        }
    }
}

}  // namespace porukamin
