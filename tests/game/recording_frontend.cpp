#include "recording_frontend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace porukamin::testing {

namespace {

const char* const kMenuNames[] = {"mnuSTART", "mnuEND",   "mnuGARA",
                                  "mnuKAZU",  "mnuSPEED", "mnuHELP"};
const char* const kArrayNames[] = {"mnuE", "mnuMAI", "mnuSOKU"};

class RecordedWait : public PendingWait {
  public:
    explicit RecordedWait(std::shared_ptr<RecordingFrontend::WaitRecord> record)
        : record_(std::move(record)) {}
    ~RecordedWait() override { record_->cancelled = true; }

  private:
    std::shared_ptr<RecordingFrontend::WaitRecord> record_;
};

}  // namespace

std::string PlaceName(Place place) {
    return "Pic" + std::to_string(static_cast<int>(place));
}

std::string StockName(Stock look) {
    const int n = static_cast<int>(look);
    return std::string(n < 10 ? "P0" : "P1") + std::to_string(n % 10);
}

RecordingFrontend::RecordingFrontend() = default;
RecordingFrontend::~RecordingFrontend() = default;

void RecordingFrontend::Record(std::string line) {
    if (!keep_whole_trace_) {
        trace_.clear();
    }
    trace_.push_back(std::move(line));
}

void RecordingFrontend::SetPicture(Place place, Stock look) {
    pictures_[static_cast<int>(place)] = StockName(look);
    Record(PlaceName(place) + " " + StockName(look));
}

void RecordingFrontend::SetCounterText(Counter counter, std::string_view text) {
    const int index = static_cast<int>(counter);
    counters_[index] = std::string(text);
    Record(std::string(index == 0 ? "L1 " : "L2 ") + std::string(text));
}

void RecordingFrontend::SetPromptVisible(bool visible) {
    prompt_visible_ = visible;
    Record(visible ? "prompt shown" : "prompt hidden");
}

void RecordingFrontend::SetMenuEnabled(Menu menu, bool enabled) {
    menu_enabled_[static_cast<int>(menu)] = enabled;
    Record(std::string(kMenuNames[static_cast<int>(menu)]) + (enabled ? " enabled" : " disabled"));
}

void RecordingFrontend::SetChecked(MenuArray array, int index, bool checked) {
    checked_[static_cast<int>(array)][index] = checked;
    Record(std::string(kArrayNames[static_cast<int>(array)]) + "(" + std::to_string(index) +
           (checked ? ") checked" : ") unchecked"));
}

void RecordingFrontend::PlayCue(Cue cue) {
    Record("cue " + std::string(CueFileName(cue)));
}

void RecordingFrontend::StopSound() {
    Record("stop sound");
}

std::unique_ptr<PendingWait> RecordingFrontend::StartPause(int ms, Resume resume) {
    Record("pause " + std::to_string(ms));
    paused_ms_ += ms;
    auto record = std::make_shared<WaitRecord>(WaitRecord{WaitKind::Pause, std::move(resume)});
    waits_.push_back(record);
    return std::make_unique<RecordedWait>(record);
}

std::unique_ptr<PendingWait> RecordingFrontend::StartMessage(std::string_view text, Resume resume) {
    Record("message " + std::string(text));
    auto record = std::make_shared<WaitRecord>(WaitRecord{WaitKind::Message, std::move(resume)});
    waits_.push_back(record);
    return std::make_unique<RecordedWait>(record);
}

void RecordingFrontend::Reseed() {
    Record("reseed");
}

double RecordingFrontend::NextRandom() {
    ++draws_taken_;
    if (random_.empty() && generator_) {
        return generator_();
    }
    if (random_.empty()) {
        ADD_FAILURE() << "the game drew more random numbers than the test scripted";
        return 0.0;
    }
    const double value = random_.front();
    random_.pop_front();
    return value;
}

void RecordingFrontend::CloseWindow() {
    ++close_requests_;
    Record("close window");
}

void RecordingFrontend::QueueDraws(int n, std::initializer_list<int> positions) {
    for (int position : positions) {
        random_.push_back((position - 0.5) / n);
    }
}

bool RecordingFrontend::Waiting() const {
    return std::any_of(waits_.begin(), waits_.end(),
                       [](const auto& wait) { return !wait->cancelled; });
}

WaitKind RecordingFrontend::CurrentWaitKind() const {
    for (const auto& wait : waits_) {
        if (!wait->cancelled) {
            return wait->kind;
        }
    }
    ADD_FAILURE() << "no wait is open";
    return WaitKind::Pause;
}

void RecordingFrontend::FinishWait() {
    // The game waits on one thing at a time; waits it already gave up are
    // dropped here.
    std::erase_if(waits_, [](const auto& wait) { return wait->cancelled; });
    ASSERT_EQ(waits_.size(), 1u) << "the game should wait on exactly one thing";
    auto wait = waits_.front();
    waits_.clear();
    wait->resume();
}

int RecordingFrontend::FinishAllWaits() {
    int finished = 0;
    while (Waiting()) {
        FinishWait();
        ++finished;
    }
    return finished;
}

bool RecordingFrontend::FinishWaitsUntilMessage(std::string_view prefix) {
    while (Waiting()) {
        const std::string& last = trace_.back();
        if (CurrentWaitKind() == WaitKind::Message && last.rfind("message ", 0) == 0 &&
            std::string_view(last).substr(8).rfind(prefix, 0) == 0) {
            return true;
        }
        FinishWait();
    }
    return false;
}

std::vector<std::string> RecordingFrontend::TakeTrace() {
    return std::exchange(trace_, {});
}

std::string RecordingFrontend::PictureOf(Place place) const {
    return pictures_[static_cast<int>(place)];
}

std::string RecordingFrontend::CounterText(Counter counter) const {
    return counters_[static_cast<int>(counter)];
}

bool RecordingFrontend::MenuEnabled(Menu menu) const {
    return menu_enabled_[static_cast<int>(menu)];
}

bool RecordingFrontend::Checked(MenuArray array, int index) const {
    return checked_[static_cast<int>(array)][index];
}

}  // namespace porukamin::testing
