#pragma once

// A catalog read from a compiled gettext catalog (a .mo file), for the front
// ends that carry their catalogs inside the program.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/catalog.h"

namespace porukamin {

class MoCatalog final : public Catalog {
  public:
    // The catalog in bytes, or nothing where they are not a whole catalog.
    // Contexts and plural forms are not used by the game and are left out.
    static std::optional<MoCatalog> Read(std::string_view bytes, std::string language);

    std::string Text(std::string_view source) const override;
    std::string_view Language() const override { return language_; }
    std::size_t Size() const { return texts_.size(); }

  private:
    explicit MoCatalog(std::string language) : language_(std::move(language)) {}

    std::string language_;
    std::unordered_map<std::string, std::string> texts_;
};

}  // namespace porukamin
