/*
 * Feeds a 64-bit generator from clock ticks; construction goes through Reseed(), so the default
 * seed is never drawn from.
 */
#include "platform/clock_random.h"

#include <chrono>

namespace porukamin {

ClockRandom::ClockRandom() {
    Reseed();
}

void ClockRandom::Reseed() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    generator_.seed(static_cast<std::mt19937_64::result_type>(ticks));
}

double ClockRandom::Next() {
    return UnitFromBits(generator_());
}

}  // namespace porukamin
