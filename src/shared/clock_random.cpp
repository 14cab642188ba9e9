/*
 * Draws random doubles from a Mersenne twister, which the constructor and each later Reseed() seed
 * with whatever value the stored clock function returns at that moment.
 */
#include "shared/clock_random.h"

#include <chrono>
#include <utility>

namespace porukamin {

std::uint64_t ClockRandom::ClockTicks() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(ticks);
}

ClockRandom::ClockRandom(Clock clock) : clock_(std::move(clock)) {
    Reseed();
}

void ClockRandom::Reseed() {
    generator_.seed(clock_());
}

double ClockRandom::Next() {
    return UnitFromBits(generator_());
}

}  // namespace porukamin
