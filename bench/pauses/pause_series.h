#pragma once

// Runs pauses one after the other, the way the play cycle does: each pause
// is started from the resume of the one before, which also destroys the one
// before.

#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <vector>

#include "game/frontend.h"

namespace bench {

class PauseSeries {
  public:
    using PauseFactory = std::function<std::unique_ptr<porukamin::PendingWait>(
        int milliseconds, porukamin::Frontend::Resume resume)>;

    // done is called once, after the last pause, from the event loop.
    PauseSeries(int count, PauseFactory make_pause, std::function<void()> done);

    struct Sample {
        int asked_ms;
        double error_ms;  // ended minus asked
    };

    void Start();
    // One per finished pause, in order.
    const std::vector<Sample>& Samples() const { return samples_; }

  private:
    void StartPause(int index);
    void Finished(int index, int asked_ms);

    int count_;
    PauseFactory make_pause_;
    std::function<void()> done_;
    std::unique_ptr<porukamin::PendingWait> current_;
    QElapsedTimer clock_;
    std::vector<Sample> samples_;
};

// The pause asked at a given step: the game's own durations from 200 to
// 900 ms, in a mixed order that visits each of them equally often.
int AskedMs(int index);

}  // namespace bench
