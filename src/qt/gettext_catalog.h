#pragma once

// The player's catalog, as Debian programs read theirs: gettext picks the
// language from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and
// reads the compiled catalog LANG/LC_MESSAGES/porukamin.mo under the
// program's locale folder. Where it finds none, every text is the game's own.

#include <string>
#include <string_view>

#include "game/catalog.h"

namespace porukamin {

class GettextCatalog final : public Catalog {
  public:
    // The catalogs under locale_dir, in the language the environment names
    // as the catalog is made.
    explicit GettextCatalog(const std::string& locale_dir);

    std::string Text(std::string_view source) const override;
    // The language of the catalog that answers, from its header; Japanese
    // where none does.
    std::string_view Language() const override { return language_; }

  private:
    std::string language_;
};

// The locale folder that goes with the program in program_dir (a path in
// the file system's encoding): share/locale under the install prefix, or
// the build tree's, whichever is there.
std::string LocaleDirOfProgram(const std::string& program_dir);

}  // namespace porukamin
