#include "shared/wait_watching_frontend.h"

#include <utility>

namespace porukamin {

WaitWatchingFrontend::WaitWatchingFrontend(Frontend& inner, std::function<void()> changed)
    : ForwardingFrontend(inner), changed_(std::move(changed)) {}

std::unique_ptr<PendingWait> WaitWatchingFrontend::StartPause(int ms, Resume resume) {
    std::unique_ptr<PendingWait> wait = Inner().StartPause(ms, Watched(std::move(resume)));
    changed_();
    return wait;
}

std::unique_ptr<PendingWait> WaitWatchingFrontend::StartMessage(std::string_view text,
                                                                Resume resume) {
    std::unique_ptr<PendingWait> wait = Inner().StartMessage(text, Watched(std::move(resume)));
    changed_();
    return wait;
}

// The game goes on inside resume, up to its next wait or to the end of the
// chain; only then is its state worth looking at.
Frontend::Resume WaitWatchingFrontend::Watched(Resume resume) {
    return [this, resume = std::move(resume)] {
        resume();
        changed_();
    };
}

}  // namespace porukamin
