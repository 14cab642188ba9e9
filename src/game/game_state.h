#pragma once

// Every value of the game that outlives one event, in one record.
// All fields are 16-bit signed integers, as the play cycle counts them;
// Slot and Tried are indexed from 1 to 5 like the table positions.

#include <array>
#include <cassert>
#include <cstdint>

namespace porukamin {

// Five values indexed 1 to 5: Slot(k) is the card at table position k.
class FivePositions {
  public:
    std::int16_t& operator()(int position) { return values_[Index(position)]; }
    std::int16_t operator()(int position) const { return values_[Index(position)]; }

  private:
    static std::size_t Index(int position) {
        assert(position >= 1 && position <= 5);
        return static_cast<std::size_t>(position - 1);
    }
    std::array<std::int16_t, 5> values_{};
};

struct GameState {
    std::int16_t CardsSetting = 0;  // 1 three cards, 2 four, 3 five
    std::int16_t SpeedSetting = 0;  // 1 slow, 2 normal, 3 fast
    std::int16_t FaceSetting = 0;   // 1 numbers, anything else illustrations
    FivePositions Slot;             // card value (1..5) at each table position
    std::int16_t Pick = 0;          // the last random draw
    std::int16_t Done = 0;          // 1 once the current draw was accepted
    std::int16_t SwapA = 0;         // first position of the exchange
    std::int16_t SwapB = 0;         // second position of the exchange
    std::int16_t SwapHold = 0;      // value held during the exchange
    std::int16_t PickStep = 0;      // which position of the exchange is drawn
    std::int16_t SwapCount = 0;     // number of the exchange being made
    std::int16_t TargetValue = 0;   // the card to find in this play
    std::int16_t Accepting = 0;     // 1 while a click counts as a guess
    std::int16_t Misses = 0;        // wrong guesses in this play
    FivePositions Tried;            // 1 once a position was guessed wrongly
    std::int16_t PlayNumber = 0;    // plays started in this series
    std::int16_t Hits = 0;          // first-click finds in this series
    std::int16_t PlaysPerSeries = 0;
};

// Number of cards on the table for a CardsSetting code.
constexpr int CardsInPlay(std::int16_t cards_setting) {
    return cards_setting == 1 ? 3 : cards_setting == 2 ? 4 : 5;
}

}  // namespace porukamin
