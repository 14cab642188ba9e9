/*
 * Picks a catalog from the table compiled into the program: ChooseLanguage settles on one
 * language, and the entry for it is read. The caller owns the result and never gets null, because
 * the game's own texts stand in when no entry matches or can be read.
 */
#include "shared/builtin_catalogs.h"

#include "builtin_catalog_data.h"
#include "shared/language_choice.h"
#include "shared/mo_catalog.h"

namespace porukamin {

namespace {

// The game's own texts, as a catalog a front end can own like any other.
class OwnTexts final : public Catalog {
  public:
    // Forwards to the shared source texts, so each instance holds no texts itself.
    std::string Text(std::string_view source) const override { return SourceTexts().Text(source); }
    std::string_view Language() const override { return kOwnLanguage; }
};

}  // namespace

std::vector<std::string_view> BuiltinLanguages() {
    std::vector<std::string_view> languages;
    for (const builtin::Entry& entry : builtin::kCatalogs) {
        languages.push_back(entry.language);
    }
    return languages;
}

std::unique_ptr<Catalog> BuiltinCatalogFor(std::span<const std::string> wanted) {
    const std::string language = ChooseLanguage(wanted, BuiltinLanguages());
    for (const builtin::Entry& entry : builtin::kCatalogs) {
        if (entry.language != language) {
            continue;
        }
        // An entry that cannot be read does not end the search; the loop runs on to the fallback.
        if (std::optional<MoCatalog> catalog = MoCatalog::Read(entry.mo, language)) {
            return std::make_unique<MoCatalog>(std::move(*catalog));
        }
    }
    return std::make_unique<OwnTexts>();
}

}  // namespace porukamin
