#pragma once

// Shared set-up for the core tests: a loaded game on a recording front end,
// and helpers that script the random draws of a deal, a shuffle and a target.

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "game/game.h"
#include "recording_frontend.h"

namespace porukamin::testing {

using Move = std::pair<int, int>;

class PlayFixture : public ::testing::Test {
  protected:
    PlayFixture() {
        game.OnLoad();
        frontend.TakeTrace();
    }

    void UseSettings(std::int16_t cards, std::int16_t speed, std::int16_t faces) {
        game.MutableState().CardsSetting = cards;
        game.MutableState().SpeedSetting = speed;
        game.MutableState().FaceSetting = faces;
    }

    int Cards() const { return CardsInPlay(game.State().CardsSetting); }

    // Scripts the deal draws so the table ends as slots (values 1..5).
    void QueueDeal(const std::array<int, 5>& slots) {
        for (int value = 1; value <= 4; ++value) {
            for (int k = 1; k <= 5; ++k) {
                if (slots[static_cast<std::size_t>(k - 1)] == value) {
                    frontend.QueueDraws(5, {k});
                }
            }
        }
    }

    void QueueMoves(const std::vector<Move>& moves) {
        for (const auto& [a, b] : moves) {
            frontend.QueueDraws(Cards(), {a, b});
        }
    }

    // Any legal moves for the current card count: (1,2) again and again.
    void QueueSimpleMoves() {
        const int moves = Cards() == 3 ? 6 : Cards() == 4 ? 8 : 9;
        for (int i = 0; i < moves; ++i) {
            frontend.QueueDraws(Cards(), {1, 2});
        }
    }

    // Scripts a whole opening of a play and runs it until the table is open:
    // from the start command, or from the pause before the next play.
    void DealAndOpen(const std::array<int, 5>& slots, int target_position) {
        QueueDeal(slots);
        QueueSimpleMoves();
        frontend.QueueDraws(Cards(), {target_position});
        if (!game.Busy()) {
            game.OnStartCommand();
        }
        frontend.FinishAllWaits();
        ASSERT_EQ(game.State().Accepting, 1);
    }

    // Position in play whose card is the target.
    int TargetPosition() const {
        for (int k = 1; k <= Cards(); ++k) {
            if (game.State().Slot(k) == game.State().TargetValue) {
                return k;
            }
        }
        return 0;
    }

    // Any position in play that is neither the target nor barred yet.
    int WrongPosition() const {
        for (int k = 1; k <= Cards(); ++k) {
            if (k != TargetPosition() && game.State().Tried(k) == 0) {
                return k;
            }
        }
        return 0;
    }

    // Clicks a place and answers every message and pause that follows,
    // until the table is open again or the chain has ended.
    void ClickAndSettle(int position) {
        game.OnPlaceClick(position);
        frontend.FinishAllWaits();
    }

    // After a find: answers everything up to the pause before the next
    // play's deal, or to the end of the series.
    void SettleUntilNextDeal() {
        frontend.FinishWaitsWhile([this] {
            return !(frontend.LastLine() == "pause 900" && game.State().Accepting == 0);
        });
    }

    RecordingFrontend frontend;
    Game game{frontend};
};

}  // namespace porukamin::testing
