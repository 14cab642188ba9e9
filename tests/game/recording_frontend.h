#pragma once

// A front end that records every call the game makes, as one readable line
// each, and lets a test decide when a pause ends or a message is closed.

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/frontend.h"

namespace porukamin::testing {

enum class WaitKind { Pause, Message };

class RecordingFrontend : public Frontend {
  public:
    RecordingFrontend();
    ~RecordingFrontend() override;

    void SetPicture(Place place, Stock look) override;
    void SetCounterText(Counter counter, std::string_view text) override;
    void SetPromptVisible(bool visible) override;
    void SetMenuEnabled(Menu menu, bool enabled) override;
    void SetChecked(SettingsMenu array, int index, bool checked) override;
    void PlayCue(Cue cue) override;
    void StopSound() override;
    std::unique_ptr<PendingWait> StartPause(int ms, Resume resume) override;
    std::unique_ptr<PendingWait> StartMessage(std::string_view text, Resume resume) override;
    void Reseed() override;
    double NextRandom() override;
    void CloseWindow() override;

    // ---- Scripting ----
    // Queues draws that land on the given positions out of n.
    void QueueDraws(int n, std::initializer_list<int> positions);
    // Once the queue is empty, draws come from generator.
    void UseGenerator(std::function<double()> generator) { generator_ = std::move(generator); }
    // With true, every pause ends and every message is closed before
    // StartPause or StartMessage returns, as a front end with blocking waits
    // would do it.
    void AnswerAtOnce(bool at_once) { answer_at_once_ = at_once; }
    // With false, only the latest line is kept (for very long runs).
    void KeepWholeTrace(bool keep) { keep_whole_trace_ = keep; }
    std::size_t UnusedDraws() const { return random_.size(); }
    int DrawsTaken() const { return draws_taken_; }

    bool Waiting() const;
    WaitKind CurrentWaitKind() const;
    // Ends the pause or closes the message the game waits on.
    void FinishWait();
    // Finishes waits while the game waits and keep_going() holds; returns
    // how many. A game that is still waiting after kWaitLimit of them is
    // stuck in a loop: the test fails instead of spinning.
    static constexpr int kWaitLimit = 10000;
    int FinishWaitsWhile(const std::function<bool()>& keep_going);
    // Finishes waits until the game waits on none; returns how many.
    int FinishAllWaits();
    // Finishes waits until the last line of the trace is line; false if the
    // game stopped waiting first.
    bool FinishWaitsUntilLine(std::string_view line);
    // Finishes waits until a message whose text starts with prefix is open.
    bool FinishWaitsUntilMessage(std::string_view prefix);
    // The last line of the trace, or "" when there is none.
    std::string_view LastLine() const;

    // ---- Observations ----
    const std::vector<std::string>& Trace() const { return trace_; }
    std::vector<std::string> TakeTrace();
    // Total of all pauses the game asked for, in ms.
    long PausedMilliseconds() const { return paused_ms_; }
    std::string PictureOf(Place place) const;
    std::string CounterText(Counter counter) const;
    bool PromptVisible() const { return prompt_visible_; }
    bool MenuEnabled(Menu menu) const;
    bool Checked(SettingsMenu array, int index) const;

    // Shared with the pending waits handed to the game.
    struct WaitRecord {
        WaitKind kind;
        Resume resume;
        bool cancelled = false;
    };

  private:
    void Record(std::string line);
    std::unique_ptr<PendingWait> Wait(WaitKind kind, Resume resume);

    std::vector<std::string> trace_;
    std::deque<double> random_;
    std::function<double()> generator_;
    std::mt19937 unscripted_{1};  // draws after the script ran out, so a faulty game still ends
    bool keep_whole_trace_ = true;
    bool answer_at_once_ = false;
    int draws_taken_ = 0;
    long paused_ms_ = 0;
    std::vector<std::shared_ptr<WaitRecord>> waits_;
    std::string pictures_[6];
    std::string counters_[2];
    bool prompt_visible_ = true;
    bool menu_enabled_[6] = {true, true, true, true, true, true};
    bool checked_[3][3] = {{true, false, false}, {true, false, false}, {true, false, false}};
};

}  // namespace porukamin::testing
