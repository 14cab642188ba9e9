/*
 * Stands in for the real front end in the game tests: each call the game makes is stored as a text
 * line, and calls that set something visible also update the state a test can query. Pauses and
 * messages take no real time; each becomes a shared record holding the game's continuation, which
 * runs when the test finishes the wait. Random numbers come from a scripted queue first, so a test
 * queues its draws before letting the game run on to them.
 */
#include "recording_frontend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "shared/control_names.h"
#include "shared/trace_lines.h"

namespace porukamin::testing {

namespace {

// The handle the game owns for an open wait. Destroying it marks the shared record cancelled,
// which is how the front end learns that the game gave the wait up.
class RecordedWait : public PendingWait {
  public:
    explicit RecordedWait(std::shared_ptr<RecordingFrontend::WaitRecord> record)
        : record_(std::move(record)) {}
    ~RecordedWait() override { record_->cancelled = true; }

  private:
    std::shared_ptr<RecordingFrontend::WaitRecord> record_;
};

}  // namespace

RecordingFrontend::RecordingFrontend() = default;
RecordingFrontend::~RecordingFrontend() = default;

void RecordingFrontend::Record(std::string line) {
    // Clearing before the push leaves exactly one line, so LastLine still works in very long runs.
    if (!keep_whole_trace_) {
        trace_.clear();
    }
    trace_.push_back(std::move(line));
}

void RecordingFrontend::SetPicture(Place place, Stock look) {
    pictures_[static_cast<int>(place)] = names::Of(look);
    Record(trace::Picture(place, look));
}

void RecordingFrontend::SetCounterText(Counter counter, std::string_view text) {
    counters_[static_cast<int>(counter)] = std::string(text);
    Record(trace::CounterText(counter, text));
}

void RecordingFrontend::SetPromptVisible(bool visible) {
    prompt_visible_ = visible;
    Record(trace::Prompt(visible));
}

void RecordingFrontend::SetMenuEnabled(Menu menu, bool enabled) {
    menu_enabled_[static_cast<int>(menu)] = enabled;
    Record(trace::MenuEnabled(menu, enabled));
}

void RecordingFrontend::SetChecked(SettingsMenu array, int index, bool checked) {
    checked_[static_cast<int>(array)][index] = checked;
    Record(trace::Checked(array, index, checked));
}

void RecordingFrontend::PlayCue(Cue cue) {
    Record(trace::PlayCue(cue));
}

void RecordingFrontend::StopSound() {
    Record(trace::StopSound());
}

std::unique_ptr<PendingWait> RecordingFrontend::StartPause(int ms, Resume resume) {
    // The line is recorded before Wait, because with answers at once the continuation runs inside
    // Wait and its own lines must come after this one.
    Record(trace::Pause(ms));
    paused_ms_ += ms;
    return Wait(WaitKind::Pause, std::move(resume));
}

std::unique_ptr<PendingWait> RecordingFrontend::StartMessage(std::string_view text, Resume resume) {
    Record(trace::Message(text));
    return Wait(WaitKind::Message, std::move(resume));
}

std::unique_ptr<PendingWait> RecordingFrontend::Wait(WaitKind kind, Resume resume) {
    auto record = std::make_shared<WaitRecord>(WaitRecord{kind, std::move(resume)});
    if (answer_at_once_) {
        record->resume();
        // The wait is over; what the game gets back has nothing to cancel.
        return std::make_unique<RecordedWait>(record);
    }
    waits_.push_back(record);
    return std::make_unique<RecordedWait>(record);
}

// Only leaves a line; the queued draws stay as scripted.
void RecordingFrontend::Reseed() {
    Record(trace::Reseed());
}

double RecordingFrontend::NextRandom() {
    ++draws_taken_;
    // Scripted draws go first, then the generator; with neither, the test fails but still gets a
    // varying number.
    if (random_.empty() && generator_) {
        return generator_();
    }
    if (random_.empty()) {
        ADD_FAILURE() << "the game drew more random numbers than the test scripted";
        // Not a constant: a deal that waits for a free place would never end.
        return std::uniform_real_distribution<double>(0.0, 1.0)(unscripted_);
    }
    const double value = random_.front();
    random_.pop_front();
    return value;
}

void RecordingFrontend::CloseWindow() {
    Record(trace::CloseWindow());
}

void RecordingFrontend::QueueDraws(int n, std::initializer_list<int> positions) {
    for (int position : positions) {
        // Aims at the middle of the position's slice, away from rounding at the edges: position 3
        // of 5 gives 2.5 / 5 = 0.5, inside 0.4 to 0.6.
        random_.push_back((position - 0.5) / n);
    }
}

bool RecordingFrontend::Waiting() const {
    // Cancelled records can stay in the list until the next FinishWait, so a non-empty list alone
    // doesn't mean the game is waiting.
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
    // The local pointer keeps the record alive, and the list is emptied first, because the
    // continuation may open the next wait, which must remain in the list.
    auto wait = waits_.front();
    waits_.clear();
    wait->resume();
}

int RecordingFrontend::FinishWaitsWhile(const std::function<bool()>& keep_going) {
    int finished = 0;
    while (Waiting() && keep_going()) {
        if (finished == kWaitLimit) {
            ADD_FAILURE() << "the game still waits after " << kWaitLimit
                          << " pauses and messages; last line: " << LastLine();
            break;
        }
        FinishWait();
        ++finished;
    }
    return finished;
}

int RecordingFrontend::FinishAllWaits() {
    return FinishWaitsWhile([] { return true; });
}

bool RecordingFrontend::FinishWaitsUntilLine(std::string_view line) {
    FinishWaitsWhile([this, line] { return LastLine() != line; });
    // Checked again because the loop also ends when the game stops waiting or the limit is
    // reached.
    return Waiting() && LastLine() == line;
}

bool RecordingFrontend::FinishWaitsUntilMessage(std::string_view prefix) {
    const auto message_open = [this, prefix] {
        const std::string_view last = LastLine();
        // CurrentWaitKind fails the test when no wait is open, so both uses below test Waiting()
        // first. The 8 skips "message ", leaving the text itself.
        return CurrentWaitKind() == WaitKind::Message && last.starts_with("message ") &&
               last.substr(8).starts_with(prefix);
    };
    FinishWaitsWhile([&message_open] { return !message_open(); });
    return Waiting() && message_open();
}

std::string_view RecordingFrontend::LastLine() const {
    // The view points into the trace and is valid only until the next recorded line or TakeTrace.
    return trace_.empty() ? std::string_view() : std::string_view(trace_.back());
}

std::vector<std::string> RecordingFrontend::TakeTrace() {
    // Leaves the trace empty, so LastLine gives "" until the game's next call; an open wait stays
    // open.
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

bool RecordingFrontend::Checked(SettingsMenu array, int index) const {
    return checked_[static_cast<int>(array)][index];
}

}  // namespace porukamin::testing
