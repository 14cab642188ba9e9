#pragma once

// The random source of the game: a Mersenne twister seeded from the clock.

#include <cstdint>
#include <random>

namespace porukamin {

class ClockRandom {
  public:
    ClockRandom();

    // Seeds the generator again from the high-resolution clock.
    void Reseed();
    // The next value, uniform in [0, 1).
    double Next();

  private:
    std::mt19937_64 generator_;
};

// The top 53 bits of a 64-bit draw as a double in [0, 1): exact, and strictly
// below 1 even for the largest draw (std::generate_canonical may round up to 1).
constexpr double UnitFromBits(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

}  // namespace porukamin
