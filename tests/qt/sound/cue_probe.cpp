// Plays the shipped cues through the game's own player, for the real-sink
// test.
//
//   cue_probe schedule CUE@MS...   plays each cue MS milliseconds after the
//                                  start and prints "CUE NANOSECONDS PLAY_MS":
//                                  the steady clock just before the Play, and
//                                  how long the Play took
//   cue_probe loop PLAYS GAP_MS BREAK_AFTER BREAK_MS
//                                  plays the cues in turn every GAP_MS, with a
//                                  break of BREAK_MS after BREAK_AFTER plays,
//                                  and fails if any Play took long
//
// The cues and the backend module are taken from the program's own folder,
// as the game does.

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "game/looks.h"
#include "qt/sound/cue_player.h"

namespace porukamin {
namespace {

using Clock = std::chrono::steady_clock;

// A Play only hands the cue to the audio thread, or on a lost device fails
// to open another at once: it takes microseconds. One that waits on the
// sound server (a reopen that blocks, a lock the audio thread holds while it
// waits) takes seconds or never returns. 200 ms tells the two apart on any
// machine, and would already stall the game's animation.
constexpr auto kSlowPlay = std::chrono::milliseconds(200);

std::optional<Cue> CueNamed(const QString& name) {
    for (int i = 0; i < kCueCount; ++i) {
        const Cue cue = static_cast<Cue>(i);
        const std::string_view file = CueFileName(cue);
        if (name + QStringLiteral(".wav") ==
            QLatin1String(file.data(), static_cast<qsizetype>(file.size()))) {
            return cue;
        }
    }
    return std::nullopt;
}

long long Nanoseconds(Clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

int Schedule(CuePlayer& player, const QStringList& requests) {
    int last_ms = 0;
    for (const QString& request : requests) {
        const QStringList parts = request.split(QLatin1Char('@'));
        const std::optional<Cue> cue = parts.size() == 2 ? CueNamed(parts[0]) : std::nullopt;
        bool ok = false;
        const int ms = parts.size() == 2 ? parts[1].toInt(&ok) : 0;
        if (!cue || !ok) {
            std::fprintf(stderr, "bad request %s\n", qPrintable(request));
            return 2;
        }
        last_ms = std::max(last_ms, ms);
        QTimer::singleShot(ms, Qt::PreciseTimer, [&player, cue, name = parts[0]] {
            const Clock::time_point asked = Clock::now();
            player.Play(*cue);
            const auto took =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - asked);
            std::printf("%s %lld %.1f\n", qPrintable(name), Nanoseconds(asked),
                        took.count() / 1000.0);
            std::fflush(stdout);
        });
    }
    // Precise: a coarse timer of 14 s may fire 700 ms early, cutting the
    // last cue.
    QTimer::singleShot(last_ms + 1000, Qt::PreciseTimer, [] { QCoreApplication::exit(0); });
    return QCoreApplication::exec();
}

struct LoopPlan {
    int plays = 0;
    int gap_ms = 0;
    int break_after = 0;
    int break_ms = 0;
};

int Loop(CuePlayer& player, const LoopPlan& plan) {
    int played = 0;
    Clock::duration slowest{};
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const Clock::time_point start = Clock::now();
        player.Play(static_cast<Cue>(played % kCueCount));
        slowest = std::max(slowest, Clock::now() - start);
        ++played;
        if (played == plan.plays) {
            QCoreApplication::exit(0);
        } else {
            timer.start(played == plan.break_after ? plan.break_ms : plan.gap_ms);
        }
    });
    timer.start(plan.gap_ms);
    QCoreApplication::exec();
    const auto slowest_us = std::chrono::duration_cast<std::chrono::microseconds>(slowest);
    std::printf("%d plays, the slowest took %.1f ms\n", played, slowest_us.count() / 1000.0);
    return slowest < kSlowPlay ? 0 : 1;
}

}  // namespace
}  // namespace porukamin

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    std::unique_ptr<porukamin::CuePlayer> player = porukamin::CreateCuePlayer(
        QCoreApplication::applicationDirPath(), QStringLiteral("Porukamin"));
    player->Preload();
    if (args.size() >= 2 && args[0] == QLatin1String("schedule")) {
        return porukamin::Schedule(*player, args.mid(1));
    }
    if (args.size() == 5 && args[0] == QLatin1String("loop")) {
        const porukamin::LoopPlan plan{std::max(1, args[1].toInt()), args[2].toInt(),
                                       args[3].toInt(), args[4].toInt()};
        return porukamin::Loop(*player, plan);
    }
    std::fprintf(stderr,
                 "usage: cue_probe schedule CUE@MS...\n"
                 "       cue_probe loop PLAYS GAP_MS BREAK_AFTER BREAK_MS\n");
    return 2;
}
