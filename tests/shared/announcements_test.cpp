// What a screen reader is told during whole series, checked against the
// table as the trace shows it: every exchange once, as it starts, by its two
// places; every card dealt face up by its place and face; the target; never
// a card face down, and nothing else.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "recording_frontend.h"
#include "shared/control_names.h"
#include "shared/midend.h"
#include "shared/place_names.h"

namespace porukamin {
namespace {

using testing::RecordingFrontend;

// What the announcer heard, with the exchange the game was making then.
struct Heard {
    std::string text;
    int swap_a = 0;
    int swap_b = 0;
};

class HeardAnnouncements final : public Announcer {
  public:
    void Announce(std::string_view text) override {
        const GameState& s = midend->State();
        heard.push_back({std::string(text), s.SwapA, s.SwapB});
        current = text;
    }
    void Withdraw() override {
        current.clear();
        ++withdrawn;
    }

    const Midend* midend = nullptr;
    std::vector<Heard> heard;
    std::string current;  // what a live region would hold now
    int withdrawn = 0;
};

struct Exchange {
    int a = 0;
    int b = 0;
    friend bool operator==(const Exchange&, const Exchange&) = default;
};

std::ostream& operator<<(std::ostream& out, const Exchange& e) {
    return out << e.a << "<->" << e.b;
}

// The table as the trace's picture lines draw it.
class TableModel {
  public:
    // Reads one trace line; true if it was a picture line.
    bool Read(const std::string& line) {
        for (int p = 0; p <= 5; ++p) {
            const std::string prefix = names::Of(static_cast<Place>(p)) + " ";
            if (!line.starts_with(prefix)) {
                continue;
            }
            for (int look = 0; look < kStockCount; ++look) {
                if (line.substr(prefix.size()) == names::Of(static_cast<Stock>(look))) {
                    before_ = shown_[static_cast<std::size_t>(p)];
                    shown_[static_cast<std::size_t>(p)] = static_cast<Stock>(look);
                    last_place_ = p;
                    return true;
                }
            }
        }
        return false;
    }
    std::optional<Stock> Shown(int place) const { return shown_[static_cast<std::size_t>(place)]; }
    // The place the last picture line set, and what it showed before.
    int LastPlace() const { return last_place_; }
    std::optional<Stock> Before() const { return before_; }

  private:
    std::array<std::optional<Stock>, 6> shown_{};
    std::optional<Stock> before_;
    int last_place_ = -1;
};

bool IsFace(std::optional<Stock> look) {
    return look && *look != Stock::CardBack && *look != Stock::EmptyTablePlace &&
           *look != Stock::EmptyTarget;
}

class SeriesAnnouncements : public ::testing::TestWithParam<std::tuple<int, int, int>> {
  protected:
    SeriesAnnouncements() { heard.midend = &midend; }

    void Choose(SettingsMenu menu, int index) {
        ASSERT_EQ(midend.Command(MenuCommand::Item(menu, index)), Verdict::Done);
        frontend.FinishAllWaits();
    }

    // Plays a whole series: a wrong place first now and then, then the target.
    void PlaySeries(unsigned seed) {
        std::mt19937 random(seed);
        frontend.UseGenerator([&random] { return std::uniform_real_distribution<>(0, 1)(random); });
        trace.clear();
        ASSERT_EQ(midend.Command(MenuCommand{MenuCommand::Kind::Start}), Verdict::Done);
        int plays = 0;
        while (frontend.Waiting()) {
            frontend.FinishWaitsWhile([this] { return !midend.GuessAwaited(); });
            if (!midend.GuessAwaited()) {
                continue;
            }
            ++plays;
            const GameState& s = midend.State();
            const int cards = CardsInPlay(s.CardsSetting);
            for (int k = 1; k <= cards && random() % 2 == 0; ++k) {
                if (s.Slot(k) != s.TargetValue) {
                    midend.PlaceClick(k);
                    frontend.FinishWaitsWhile([this] { return !midend.GuessAwaited(); });
                    break;
                }
            }
            for (int k = 1; k <= cards; ++k) {
                if (s.Slot(k) == s.TargetValue) {
                    midend.PlaceClick(k);
                    break;
                }
            }
        }
        ASSERT_EQ(plays, 5);
        ASSERT_TRUE(midend.Enabled(MenuCommand{MenuCommand::Kind::Start}));
    }

    // Every line as it comes, with what the channel holds at that moment: a
    // face it holds is shown on the place it names.
    void Traced(const std::string& line) {
        trace.push_back(line);
        live.Read(line);
        const std::string& held = heard.current;
        for (int p = 0; p <= 5 && !held.empty() && !line.starts_with("announce "); ++p) {
            const auto place = static_cast<Place>(p);
            const std::optional<Stock> look = live.Shown(p);
            const std::string back = PlaceAccessibleName(SourceTexts(), place, Stock::CardBack);
            const std::string prefix =
                back.substr(0, back.size() - LookName(SourceTexts(), Stock::CardBack).size());
            if (held.starts_with(prefix)) {
                EXPECT_TRUE(look && held == PlaceAccessibleName(SourceTexts(), place, *look))
                    << "after " << line << " the channel still holds " << held;
            }
        }
    }

    RecordingFrontend frontend;
    HeardAnnouncements heard;
    std::vector<std::string> trace;
    TableModel live;
    Midend midend{frontend, [] {}, [this](const std::string& line) { Traced(line); }, &heard};
};

TEST_P(SeriesAnnouncements, TellEveryDealExchangeAndTargetAsTheTableShowsIt) {
    const auto [cards_index, speed_index, faces_index] = GetParam();
    midend.Load();
    Choose(SettingsMenu::CardCount, cards_index);
    Choose(SettingsMenu::Speed, speed_index);
    Choose(SettingsMenu::Faces, faces_index);
    const int cards = cards_index + 3;
    const int moves = cards == 3 ? 6 : cards == 4 ? 8 : 9;
    PlaySeries(static_cast<unsigned>(cards_index * 9 + speed_index * 3 + faces_index + 1));

    // The announcer heard what the trace says was announced, in order.
    std::vector<std::string> traced;
    for (const std::string& line : trace) {
        if (line.starts_with("announce ")) {
            traced.push_back(line.substr(9));
        }
    }
    ASSERT_EQ(traced.size(), heard.heard.size());
    for (std::size_t i = 0; i < traced.size(); ++i) {
        EXPECT_EQ(traced[i], heard.heard[i].text);
    }

    // Walk the trace with a model of the table. An exchange is a card back
    // blinking out while no exchange is under way, then the other one.
    TableModel table;
    std::vector<Exchange> blinked;
    std::vector<Exchange> told;
    std::optional<int> exchange_first;  // its first place, until the second blinks
    int dealt = 0;
    int targets = 0;
    bool told_since_pause = false;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const std::string& line = trace[i];
        SCOPED_TRACE("trace line " + std::to_string(i) + ": " + line);
        if (table.Read(line)) {
            if (table.Before() == Stock::CardBack &&
                table.Shown(table.LastPlace()) == Stock::EmptyTablePlace) {
                if (!exchange_first) {
                    exchange_first = table.LastPlace();
                } else {
                    blinked.push_back({*exchange_first, table.LastPlace()});
                    exchange_first.reset();
                }
            }
            continue;
        }
        if (line.starts_with("pause ") || line.starts_with("message ")) {
            told_since_pause = false;
            continue;
        }
        if (!line.starts_with("announce ")) {
            continue;
        }
        // One announcement at a time: each follows a picture, none piles up
        // on another within one step of the play.
        EXPECT_FALSE(told_since_pause);
        told_since_pause = true;
        const std::string text = line.substr(9);
        EXPECT_EQ(text.find(LookName(SourceTexts(), Stock::CardBack)), std::string::npos);
        const int place = table.LastPlace();
        ASSERT_TRUE(trace[i - 1].starts_with(names::Of(static_cast<Place>(place)) + " "))
            << "an announcement follows the picture it tells";
        if (IsFace(table.Shown(place))) {
            // A face: dealt on an empty place, or the target.
            EXPECT_EQ(text, PlaceAccessibleName(SourceTexts(), static_cast<Place>(place),
                                                *table.Shown(place)));
            if (place == 0) {
                ++targets;
            } else {
                EXPECT_EQ(table.Before(), Stock::EmptyTablePlace);
                EXPECT_EQ(place, dealt % cards + 1) << "the cards are told left to right";
                ++dealt;
            }
            continue;
        }
        // An exchange, told as its first place blinks out.
        ASSERT_TRUE(exchange_first.has_value()) << "told outside an exchange's first blink";
        EXPECT_EQ(*exchange_first, place);
        const std::size_t index = told.size();
        ASSERT_LT(index, heard.heard.size());
        const Heard* game_swap = nullptr;
        for (const Heard& h : heard.heard) {
            if (h.text == text && h.swap_a == place) {
                game_swap = &h;
            }
        }
        ASSERT_NE(game_swap, nullptr);
        EXPECT_EQ(text, ExchangeAnnouncement(SourceTexts(), game_swap->swap_a, game_swap->swap_b));
        told.push_back({game_swap->swap_a, game_swap->swap_b});
    }
    EXPECT_FALSE(exchange_first.has_value());

    // Every exchange told once, in order, by exactly the two places that blinked.
    EXPECT_EQ(blinked.size(), static_cast<std::size_t>(5 * moves));
    EXPECT_EQ(told, blinked);
    EXPECT_EQ(dealt, 5 * cards);
    EXPECT_EQ(targets, 5);
    EXPECT_EQ(traced.size(), static_cast<std::size_t>(5 * (cards + moves + 1)));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int, int>>& info) {
    const auto [cards, speed, faces] = info.param;
    return std::to_string(cards + 3) + "Cards" + std::array{"Slow", "Normal", "Fast"}[speed] +
           std::array{"Numbers", "Illustrations"}[faces];
}

INSTANTIATE_TEST_SUITE_P(EveryCardCountAndSpeed, SeriesAnnouncements,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(0, 1, 2),
                                            ::testing::Values(0, 1)),
                         CaseName);

// The announcements depend on nothing but the game: a front end with no
// trace hears the same.
TEST(Announcements, ReachTheAnnouncerWithoutATrace) {
    RecordingFrontend frontend;
    HeardAnnouncements heard;
    Midend midend(
        frontend, [] {}, {}, &heard);
    heard.midend = &midend;
    midend.Load();
    frontend.QueueDraws(5, {2, 1, 3, 4});  // the deal: 1 at place 2, 2 at 1, 3 at 3, 4 at 4
    frontend.QueueDraws(3, {1, 3, 3, 2, 2, 1, 1, 2, 3, 1, 2, 3});
    frontend.QueueDraws(3, {1});
    midend.Command(MenuCommand{MenuCommand::Kind::Start});
    frontend.FinishWaitsWhile([&midend] { return !midend.GuessAwaited(); });

    std::vector<std::string> texts;
    for (const Heard& h : heard.heard) {
        texts.push_back(h.text);
    }
    // After the moves 1-3, 3-2, 2-1, 1-2, 3-1, 2-3 the cards 2 1 3 end as 1 3 2.
    const std::vector<std::string> expected = {
        "場所 1：数字のカード 2",
        "場所 2：数字のカード 1",
        "場所 3：数字のカード 3",
        "1 と 3",
        "3 と 2",
        "2 と 1",
        "1 と 2",
        "3 と 1",
        "2 と 3",
        "探すカード：数字のカード 1",
    };
    EXPECT_EQ(texts, expected);
    // The last card dealt was withdrawn as it turned down; the target stays.
    EXPECT_EQ(heard.withdrawn, 1);
    EXPECT_EQ(heard.current, "探すカード：数字のカード 1");
}

}  // namespace
}  // namespace porukamin
