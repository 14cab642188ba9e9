/*
 * Chains timed pauses through callbacks: Start begins pause 0, and each resume records a sample,
 * then starts the next pause or calls done_ after the last.
 */
#include "pauses/pause_series.h"

#include <array>
#include <utility>

namespace bench {

namespace {
constexpr std::array kGameDurationsMs{200, 300, 450, 500, 600, 650, 800, 850, 900};
// Coprime to the number of durations, so each is visited once per round.
constexpr int kStride = 4;
}  // namespace

int AskedMs(int index) {
    // Indexes 0 to 3 land on 0, 4, 8 and 3, asking for 200, 600, 900 and 500 ms.
    const std::size_t at = static_cast<std::size_t>(index * kStride) % kGameDurationsMs.size();
    return kGameDurationsMs[at];
}

PauseSeries::PauseSeries(int count, PauseFactory make_pause, std::function<void()> done)
    : count_(count), make_pause_(std::move(make_pause)), done_(std::move(done)) {
    samples_.reserve(static_cast<std::size_t>(count));
}

void PauseSeries::Start() {
    StartPause(0);
}

void PauseSeries::StartPause(int index) {
    const int asked_ms = AskedMs(index);
    // Started before the pause is made, so the cost of making it counts as error.
    clock_.start();
    current_ = make_pause_(asked_ms, [this, index, asked_ms] { Finished(index, asked_ms); });
}

void PauseSeries::Finished(int index, int asked_ms) {
    // Read the clock before StartPause restarts it.
    samples_.push_back({asked_ms, static_cast<double>(clock_.nsecsElapsed()) / 1e6 - asked_ms});
    if (index + 1 < count_) {
        StartPause(index + 1);
        return;
    }
    done_();
}

}  // namespace bench
