#pragma once

// The random source of the game: a Mersenne twister seeded from the clock.

#include <cstdint>
#include <functional>
#include <random>

namespace porukamin {

class ClockRandom {
  public:
    // Where the seeds come from: the high-resolution clock's ticks.
    using Clock = std::function<std::uint64_t()>;
    static std::uint64_t ClockTicks();

    explicit ClockRandom(Clock clock = ClockTicks);

    // Seeds the generator again from the clock.
    void Reseed();
    // The next value, uniform in [0, 1).
    double Next();

  private:
    Clock clock_;
    std::mt19937_64 generator_;
};

// The top 53 bits of a 64-bit draw as a double in [0, 1): exact, and strictly
// below 1 even for the largest draw (std::generate_canonical may round up to 1).
constexpr double UnitFromBits(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

}  // namespace porukamin
