// Prints how often the process wakes while the player's device plays, and
// while it is idle: just after the last cue, and seconds later. Run it with SDL_AUDIODRIVER set to
// the driver to measure (dummy, pulseaudio); it reads the shipped cues beside it.

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "qt/sound/sdl_cue_player.h"
#include "sound_test_support.h"

namespace porukamin::testing {
namespace {

constexpr int kMeasureMs = 3000;
// The second idle window begins this long after the first ends.
constexpr int kLaterMs = 3000;

// Waits without polling (QTest::qWait polls every few milliseconds, which
// would be measured too).
void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Voluntary and forced context switches of all threads of this process.
long long ContextSwitches() {
    long long total = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.contains("ctxt_switches:")) {
                total += line.split(':').last().trimmed().toLongLong();
            }
        }
    }
    return total;
}

template <typename During>
double WakeupsPerSecond(During during) {
    const long long before = ContextSwitches();
    during();
    return (ContextSwitches() - before) * 1000.0 / kMeasureMs;
}

const char* Name(DeviceState state) {
    switch (state) {
        case DeviceState::Unavailable:
            return "unavailable";
        case DeviceState::Closed:
            return "closed";
        case DeviceState::Idle:
            return "idle";
        case DeviceState::Playing:
            return "playing";
    }
    return "?";
}

int Run() {
    const QString folder = QCoreApplication::applicationDirPath();
    SdlCuePlayer player(folder);
    player.Preload();
    if (player.Device() == DeviceState::Unavailable) {
        std::printf("no audio device (SDL_AUDIODRIVER=%s)\n", qgetenv("SDL_AUDIODRIVER").data());
        return 1;
    }
    const double playing = WakeupsPerSecond([&] {
        for (int ms = 0; ms < kMeasureMs; ms += 250) {
            player.Play(Cue::FirstTryFind);
            Wait(250);
        }
    });
    player.Stop();
    const DeviceState after_stop = player.Device();
    const double idle = WakeupsPerSecond([] { Wait(kMeasureMs); });
    Wait(kLaterMs);
    const DeviceState after_silence = player.Device();
    const double later = WakeupsPerSecond([] { Wait(kMeasureMs); });
    std::printf("driver %s, wake-ups per second over %d ms:\n", qgetenv("SDL_AUDIODRIVER").data(),
                kMeasureMs);
    std::printf("  cues playing       %8.1f\n", playing);
    std::printf("  device %-11s %8.1f   (the %d ms after the last cue)\n", Name(after_stop), idle,
                kMeasureMs);
    std::printf("  device %-11s %8.1f   (%d s later)\n", Name(after_silence), later,
                (kMeasureMs + kLaterMs) / 1000);
    return 0;
}

}  // namespace
}  // namespace porukamin::testing

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return porukamin::testing::Run();
}
