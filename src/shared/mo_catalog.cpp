/*
 * Turns the bytes of a compiled gettext catalog into a map from source text to translation, and
 * looks texts up in it. Read first has the Reader settle the byte order, which every later word
 * depends on, then takes the entry count and the places of two parallel tables, where entry i of
 * one translates entry i of the other. Reads outside the bytes come back as nothing, and a single
 * bad entry rejects the whole catalog.
 */
#include "shared/mo_catalog.h"

#include <cstdint>

namespace porukamin {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;

class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    // Tries the magic number as little-endian, then as big-endian; swapped_ keeps the order that
    // the one-argument Word uses from then on.
    bool ReadOrder() {
        const std::optional<std::uint32_t> magic = Word(0, false);
        if (magic == kMagic) {
            return true;
        }
        swapped_ = true;
        return Word(0, true) == kMagic;
    }

    std::optional<std::uint32_t> Word(std::size_t at) const { return Word(at, swapped_); }

    // The string of table entry i of the table at table_at.
    std::optional<std::string_view> Entry(std::uint32_t table_at, std::uint32_t i) const {
        const std::size_t at = std::size_t{table_at} + std::size_t{i} * 8;
        const std::optional<std::uint32_t> length = Word(at);
        const std::optional<std::uint32_t> offset = Word(at + 4);
        // The offset is tested first so that the subtraction cannot wrap. A string of 5 at offset
        // 10 needs 16 bytes in all.
        if (!length || !offset || *offset > bytes_.size() ||
            *length >= bytes_.size() - *offset) {  // the NUL after it must be there too
            return std::nullopt;
        }
        return bytes_.substr(*offset, *length);
    }

  private:
    std::optional<std::uint32_t> Word(std::size_t at, bool swapped) const {
        if (at > bytes_.size() || bytes_.size() - at < 4) {
            return std::nullopt;
        }
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(
                bytes_[at + static_cast<std::size_t>(swapped ? i : 3 - i)]);
            word = (word << 8U) | byte;
        }
        return word;
    }

    std::string_view bytes_;
    bool swapped_ = false;
};

}  // namespace

std::optional<MoCatalog> MoCatalog::Read(std::string_view bytes, std::string language) {
    Reader reader(bytes);
    if (!reader.ReadOrder()) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> count = reader.Word(8);
    const std::optional<std::uint32_t> sources = reader.Word(12);
    const std::optional<std::uint32_t> translations = reader.Word(16);
    // An entry takes eight bytes in its table, so a larger count cannot be true and is refused
    // before the loop.
    if (!count || !sources || !translations || *count > bytes.size() / 8) {
        return std::nullopt;
    }
    MoCatalog catalog(std::move(language));
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::optional<std::string_view> source = reader.Entry(*sources, i);
        const std::optional<std::string_view> text = reader.Entry(*translations, i);
        if (!source || !text) {
            return std::nullopt;
        }
        // The header has an empty key; a context or a plural has a control
        // character in it.
        const bool plain = !source->empty() && source->find('\x04') == std::string_view::npos &&
                           source->find('\0') == std::string_view::npos && !text->empty();
        if (plain) {
            // emplace keeps the first of two equal sources.
            catalog.texts_.emplace(*source, text->substr(0, text->find('\0')));
        }
    }
    return catalog;
}

std::string MoCatalog::Text(std::string_view source) const {
    // A source without a translation is returned unchanged.
    const auto found = texts_.find(std::string(source));
    return found != texts_.end() ? found->second : std::string(source);
}

}  // namespace porukamin
