/*
 * Decorates a front end: a call is first turned into a line by the trace functions and given to
 * the sink, then passed to the inner front end with the same arguments. Since the line goes out
 * first, it stands in the log ahead of anything the inner call sets off.
 */
#include "shared/tracing_frontend.h"

#include <utility>

#include "shared/trace_lines.h"

namespace porukamin {

// The inner front end is held by reference and must outlive this object. The sink is called
// without a check, so it must not be empty.
TracingFrontend::TracingFrontend(Frontend& inner, Sink sink)
    : inner_(inner), sink_(std::move(sink)) {}

void TracingFrontend::SetPicture(Place place, Stock look) {
    sink_(trace::Picture(place, look));
    inner_.SetPicture(place, look);
}

void TracingFrontend::SetCounterText(Counter counter, std::string_view text) {
    sink_(trace::CounterText(counter, text));
    inner_.SetCounterText(counter, text);
}

void TracingFrontend::SetPromptVisible(bool visible) {
    sink_(trace::Prompt(visible));
    inner_.SetPromptVisible(visible);
}

void TracingFrontend::SetMenuEnabled(Menu menu, bool enabled) {
    sink_(trace::MenuEnabled(menu, enabled));
    inner_.SetMenuEnabled(menu, enabled);
}

void TracingFrontend::SetChecked(SettingsMenu array, int index, bool checked) {
    sink_(trace::Checked(array, index, checked));
    inner_.SetChecked(array, index, checked);
}

void TracingFrontend::PlayCue(Cue cue) {
    sink_(trace::PlayCue(cue));
    inner_.PlayCue(cue);
}

void TracingFrontend::StopSound() {
    sink_(trace::StopSound());
    inner_.StopSound();
}

// The wait object comes from the inner front end and goes straight to the caller; nothing of it or
// of resume is kept here.
std::unique_ptr<PendingWait> TracingFrontend::StartPause(int ms, Resume resume) {
    sink_(trace::Pause(ms));
    return inner_.StartPause(ms, std::move(resume));
}

std::unique_ptr<PendingWait> TracingFrontend::StartMessage(std::string_view text, Resume resume) {
    sink_(trace::Message(text));
    return inner_.StartMessage(text, std::move(resume));
}

void TracingFrontend::Reseed() {
    sink_(trace::Reseed());
    inner_.Reseed();
}

// Random draws are passed on without a trace line.
double TracingFrontend::NextRandom() {
    return inner_.NextRandom();
}

void TracingFrontend::CloseWindow() {
    sink_(trace::CloseWindow());
    inner_.CloseWindow();
}

}  // namespace porukamin
