// The player's language: the catalogs the programs carry, how a language is
// chosen from what the platform says, and a whole series played in English.

#include "game/catalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/texts.h"
#include "recording_frontend.h"
#include "shared/builtin_catalogs.h"
#include "shared/language_choice.h"
#include "shared/midend.h"
#include "shared/mo_catalog.h"
#include "shared/place_names.h"

namespace porukamin {
namespace {

// Values may be used out of order or repeated. A number past the last value fills in as nothing,
// and a percent sign that does not start a complete place, such as "%1$", stays as written.
TEST(Fill, PutsEachValueInItsNumberedPlace) {
    struct Case {
        std::string_view pattern;
        std::vector<std::string_view> values;
        std::string_view filled;
    };
    const Case cases[] = {
        {"場所 %1$s：%2$s", {"2", "カードの裏"}, "場所 2：カードの裏"},
        {"%2$s before %1$s", {"one", "two"}, "two before one"},
        {"%1$s and %1$s", {"x"}, "x and x"},
        {"no places", {"x"}, "no places"},
        {"a place with nothing for it: %3$s.", {"x"}, "a place with nothing for it: ."},
        {"100% and %1 and %1$", {"x"}, "100% and %1 and %1$"},
    };
    for (const Case& c : cases) {
        std::string filled;
        // Fill gets a braced list, whose length is fixed where the call is written, so each count
        // of values needs its own call. A case must have one or two values: none would read past
        // an empty vector, and a third would be dropped.
        if (c.values.size() == 1) {
            filled = Fill(c.pattern, {c.values[0]});
        } else {
            filled = Fill(c.pattern, {c.values[0], c.values[1]});
        }
        EXPECT_EQ(filled, c.filled) << c.pattern;
    }
}

// Text that already has CR LF comes back unchanged, so passing a text through Shown twice does no
// harm.
TEST(Shown, BreaksEveryLineWithCrLfOnce) {
    EXPECT_EQ(Shown("a\nb\n \n"), "a\r\nb\r\n \r\n");
    EXPECT_EQ(Shown("a\r\nb"), "a\r\nb");
    EXPECT_EQ(Shown("\n"), "\r\n");
}

// Japanese is not in the available list, yet it is an answer in its own right: "ja-JP" before "en"
// ends the search at "ja", and it is also the result when nothing matches. A bare "en" serves any
// English region, while "pt-br" needs its region to match.
TEST(LanguageChoice, TakesThePlayersFirstLanguageTheGameHas) {
    const std::vector<std::string_view> available{"en", "pt-br"};
    struct Case {
        std::vector<std::string> wanted;
        std::string_view chosen;
    };
    const Case cases[] = {
        {{"en-US"}, "en"},
        {{"en_GB.UTF-8"}, "en"},
        {{"EN"}, "en"},
        {{"fr", "en"}, "en"},
        {{"ja-JP", "en"}, "ja"},
        {{"ja_JP.UTF-8"}, "ja"},
        {{"pt_BR@variant"}, "pt-br"},
        {{"pt-PT"}, "ja"},  // Portuguese of Portugal is not Brazil's
        {{"fr", "de"}, "ja"},
        {{"C", "en"}, "en"},
        {{"POSIX"}, "ja"},
        {{}, "ja"},
        {{""}, "ja"},
    };
    for (const Case& c : cases) {
        // Calling front() on an empty vector is undefined, so the case that wants no language gets
        // its own label.
        EXPECT_EQ(ChooseLanguage(c.wanted, available), c.chosen)
            << (c.wanted.empty() ? std::string("(none)") : c.wanted.front());
    }
}

// A compiled catalog in the layout msgfmt writes, in either byte order.
std::string MoImage(const std::vector<std::pair<std::string, std::string>>& texts,
                    bool big_endian) {
    std::string image;
    // Appends 32 bits byte by byte, so the image does not depend on the machine running the test.
    // The first word comes out as de 12 04 95 in little endian and 95 04 12 de in big endian.
    const auto word = [&](std::uint32_t w) {
        for (int i = 0; i < 4; ++i) {
            const int shift = big_endian ? 24 - 8 * i : 8 * i;
            image += static_cast<char>((w >> static_cast<unsigned>(shift)) & 0xffU);
        }
    };
    const auto n = static_cast<std::uint32_t>(texts.size());
    // The header is seven words, 28 bytes, and each table entry is a length and an offset, 8
    // bytes. With two texts the tables start at 28 and 44 and the strings at 60.
    const std::uint32_t sources = 28;
    const std::uint32_t translations = sources + 8 * n;
    std::uint32_t data = translations + 8 * n;
    word(0x950412de);
    word(0);
    word(n);
    word(sources);
    word(translations);
    word(0);
    word(0);
    std::string strings;
    std::vector<std::uint32_t> table;
    // Sources go first, then translations, which matches the order of the two tables. A length
    // leaves out the closing NUL but the offsets count it: for the single pair "a" and "bc" the
    // entries are (1, 44) and (2, 46).
    for (int side = 0; side < 2; ++side) {
        for (const auto& [source, text] : texts) {
            const std::string& s = side == 0 ? source : text;
            table.push_back(static_cast<std::uint32_t>(s.size()));
            table.push_back(data + static_cast<std::uint32_t>(strings.size()));
            strings += s;
            strings += '\0';
        }
    }
    for (const std::uint32_t w : table) {
        word(w);
    }
    return image + strings;
}

TEST(MoCatalog, ReadsACatalogInEitherByteOrder) {
    const std::vector<std::pair<std::string, std::string>> texts{
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"ハズレ！", "Miss!"},
        {"menu\x04終了", "Quit"},                 // a text with a context: not the game's
        {std::string("枚\0枚たち", 10), "card"},  // a plural: not the game's either
        {"未訳", ""},                             // not yet translated
    };
    for (const bool big : {false, true}) {
        const std::optional<MoCatalog> catalog = MoCatalog::Read(MoImage(texts, big), "en");
        ASSERT_TRUE(catalog) << "big endian: " << big;
        EXPECT_EQ(catalog->Text("ハズレ！"), "Miss!");
        EXPECT_EQ(catalog->Text("終了"), "終了");
        EXPECT_EQ(catalog->Text("未訳"), "未訳");
        EXPECT_EQ(catalog->Text(""), "");
        // One entry of the five counts; the header, the context, the plural and the untranslated
        // text are all left out.
        EXPECT_EQ(catalog->Size(), 1U);
        EXPECT_EQ(catalog->Language(), "en");
    }
}

TEST(MoCatalog, RefusesBytesThatAreNotAWholeCatalog) {
    const std::string whole = MoImage({{"ハズレ！", "Miss!"}, {"発見です。", "Found it."}}, false);
    // The longest cut loses just the NUL that closes the last string, so a reader that checks only
    // the string's own length would fail here.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_FALSE(MoCatalog::Read(std::string_view(whole).substr(0, size), "en"))
            << "cut at " << size;
    }
    std::string far_offset = whole;
    // Byte 32 is the low byte of that offset, which goes from 60 to 127, while the image is 105
    // bytes long. Longer or additional texts above could bring 127 back inside the image, and this
    // check would then test nothing.
    far_offset[28 + 4] = '\x7f';  // the first text's offset, far past the end
    EXPECT_FALSE(MoCatalog::Read(far_offset, "en"));
    std::string huge_count = whole;
    // Byte 11 is the high byte of the count, which becomes 0x7f000002. At 8 bytes an entry the
    // table size no longer fits in 32 bits, so a size check that wraps around could let it pass.
    huge_count[8 + 3] = '\x7f';
    EXPECT_FALSE(MoCatalog::Read(huge_count, "en"));
    EXPECT_FALSE(MoCatalog::Read(std::string(64, '\0'), "en"));
}

bool HasJapanese(std::string_view text) {
    // Every character of the Japanese scripts, their punctuation and the
    // half-width and full-width forms is in U+3000..U+30FF, U+4E00..U+9FFF
    // or U+FF00..U+FFEF: in UTF-8 their first byte is E3, E4..E9 or EF BC..EF BF.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        // Later bytes of a UTF-8 character lie in 80..BF, so they cannot be mistaken for one of
        // these first bytes, and the scan can step by bytes rather than characters.
        if ((b >= 0xe3 && b <= 0xe9) || (b == 0xef && next >= 0xbc)) {
            return true;
        }
    }
    return false;
}

TEST(BuiltinCatalogs, GiveEnglishToAnEnglishPlayerAndJapaneseToEveryOther) {
    const std::vector<std::string> english{"en-US"};
    const std::unique_ptr<Catalog> en = BuiltinCatalogFor(english);
    EXPECT_EQ(en->Language(), "en");
    EXPECT_EQ(en->Text(texts::kProgramName), "Porukamin");
    const std::vector<std::string> other{"fr-FR"};
    const std::unique_ptr<Catalog> fr = BuiltinCatalogFor(other);
    EXPECT_EQ(fr->Language(), "ja");
    EXPECT_EQ(fr->Text(texts::kMemorize), texts::kMemorize);
}

TEST(BuiltinCatalogs, TranslateEveryCaptionAndNameWithoutAJapaneseCharacter) {
    const std::vector<std::string> english{"en"};
    const std::unique_ptr<Catalog> en = BuiltinCatalogFor(english);
    std::vector<std::string> shown;
    for (const std::string_view caption : captions::kMenus) {
        shown.push_back(en->Text(caption));
    }
    for (const SettingsMenu menu :
         {SettingsMenu::Faces, SettingsMenu::CardCount, SettingsMenu::Speed}) {
        for (int i = 0; i < ItemCount(menu); ++i) {
            shown.push_back(en->Text(captions::SettingsItem(menu, i)));
        }
    }
    for (const std::string_view text :
         {captions::kPrompt, captions::kHitsCaption, captions::kPlaysCaption, captions::kHowToPlay,
          captions::kVersion, texts::kHowToPlay}) {
        shown.push_back(en->Text(text));
    }
    // Relies on the looks being numbered without gaps up to NumberFace5; one added after it would
    // not be covered.
    for (int look = 0; look <= static_cast<int>(Stock::NumberFace5); ++look) {
        shown.push_back(PlaceAccessibleName(*en, Place::Target, static_cast<Stock>(look)));
        shown.push_back(PlaceAccessibleName(*en, TablePlace(3), static_cast<Stock>(look)));
    }
    shown.push_back(PlaceKeyHint(*en, 4));
    shown.push_back(ExchangeAnnouncement(*en, 2, 4));
    for (const std::string& text : shown) {
        // A text the catalog lacks comes back as its Japanese source, so this also finds missing
        // translations.
        EXPECT_FALSE(HasJapanese(text)) << text;
        EXPECT_FALSE(text.empty());
    }
    EXPECT_EQ(PlaceAccessibleName(*en, TablePlace(2), Stock::NumberFace4),
              "place 2: number card 4");
    EXPECT_EQ(ExchangeAnnouncement(*en, 2, 4), "2 and 4");
}

// Whole series through the midend in English: every message and every
// announcement the player meets is English, and the rules of the play are
// untouched by the language.
TEST(BuiltinCatalogs, AWholeSeriesInEnglishShowsNoJapanese) {
    const std::vector<std::string> english{"en-GB"};
    const std::unique_ptr<Catalog> en = BuiltinCatalogFor(english);
    testing::RecordingFrontend frontend;
    std::mt19937 draws(11);
    frontend.UseGenerator([&] { return std::uniform_real_distribution<>(0, 1)(draws); });
    std::vector<std::string> said;
    // No announcer is attached; the announcements are picked out of the trace lines below.
    Midend midend(
        frontend, [] {}, [&](const std::string& line) { said.push_back(line); }, nullptr, *en);
    midend.Load();
    std::vector<std::string> messages;
    for (int series = 0; series < 3; ++series) {
        ASSERT_EQ(midend.Command({MenuCommand::Kind::Start}), Verdict::Done);
        // Each turn either clicks a place or finishes one wait, and the guard turns a series that
        // never ends into a failure instead of a hang.
        for (int guard = 0; guard < 2000 && (frontend.Waiting() || midend.GuessAwaited());
             ++guard) {
            if (midend.GuessAwaited() && !frontend.Waiting()) {
                // Steps through the places in turn, so wrong guesses come up as well: with three
                // cards, guard 7 clicks place 2.
                midend.PlaceClick(1 + guard % CardsInPlay(midend.State().CardsSetting));
                continue;
            }
            // The text has to be read before FinishWait lets the play move on.
            if (midend.MessageOpen()) {
                messages.emplace_back(midend.MessageText());
            }
            frontend.FinishWait();
        }
        ASSERT_FALSE(frontend.Waiting()) << "a series did not end";
    }
    midend.Command({MenuCommand::Kind::HowToPlay});
    messages.emplace_back(midend.MessageText());
    frontend.FinishWait();
    midend.Command({MenuCommand::Kind::Version});
    messages.emplace_back(midend.MessageText());
    frontend.FinishWait();
    midend.Command(MenuCommand::Item(SettingsMenu::Speed, 2));
    messages.emplace_back(midend.MessageText());
    frontend.FinishWait();

    EXPECT_EQ(messages.front(), Shown(en->Text(texts::kMemorize)));
    // Without this, a missing translation would pass the line above, since both sides would be the
    // same Japanese text.
    EXPECT_NE(messages.front(), Shown(texts::kMemorize));
    int ratings = 0;
    for (const std::string& text : messages) {
        EXPECT_FALSE(HasJapanese(text)) << text;
        EXPECT_EQ(text.find('\n'), text.find("\r\n") == std::string::npos ? std::string::npos
                                                                          : text.find("\r\n") + 1)
            << "every line break is CR LF: " << text;
        // rfind from position 0 is a prefix test: a rating message opens with the series-over
        // text, and each of the three series must give exactly one.
        ratings += text.rfind(Shown(en->Text(texts::kSeriesOver)), 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(ratings, 3);
    int announcements = 0;
    for (const std::string& line : said) {
        if (line.rfind("announce ", 0) == 0) {
            ++announcements;
            EXPECT_FALSE(HasJapanese(line)) << line;
        }
    }
    // A loose lower bound, 45, which keeps the loop above from passing because it met no
    // announcements.
    EXPECT_GT(announcements, 3 * 5 * 3);
}

}  // namespace
}  // namespace porukamin
