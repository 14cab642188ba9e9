// bench_pauses [--count N] [--still] [--kind game|timerfd]
//
// Measures N pauses of 200 to 900 ms (the game's own durations), one after
// the other, while a window keeps repainting (--still: while it rests). The
// pauses are the game's pause class, or with --kind timerfd the reference
// pause of this bench. Prints, one "key=value" a line: pauses, frames
// (painted meanwhile), median_error_ms and max_error_ms (of |ended - asked|),
// earliest_ms and latest_ms (signed), and median_error_ms_at_<asked> for each
// asked duration.

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "pauses/animated_widget.h"
#include "pauses/error_stats.h"
#include "pauses/pause_series.h"
#include "pauses/timerfd_pause.h"
#include "qt/qt_pause.h"

namespace {

enum class PauseKind { Game, TimerFd };

struct Options {
    int count = 36;
    bool still = false;
    PauseKind kind = PauseKind::Game;
};

bool ParseKind(const char* text, PauseKind& kind) {
    if (std::strcmp(text, "game") == 0) {
        kind = PauseKind::Game;
        return true;
    }
    if (std::strcmp(text, "timerfd") == 0) {
        kind = PauseKind::TimerFd;
        return true;
    }
    return false;
}

bool ParseOptions(int argc, char* argv[], Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
            options.count = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--still") == 0) {
            options.still = true;
        } else if (std::strcmp(argv[i], "--kind") == 0 && i + 1 < argc) {
            if (!ParseKind(argv[++i], options.kind)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return options.count > 0;
}

bench::PauseSeries::PauseFactory FactoryFor(PauseKind kind) {
    if (kind == PauseKind::TimerFd) {
        return [](int ms, porukamin::Frontend::Resume resume) {
            return std::make_unique<bench::TimerFdPause>(ms, std::move(resume));
        };
    }
    return [](int ms, porukamin::Frontend::Resume resume) {
        return std::make_unique<porukamin::QtPause>(ms, std::move(resume));
    };
}

void PrintFigures(const std::vector<bench::PauseSeries::Sample>& samples, int frames) {
    std::vector<double> all;
    std::map<int, std::vector<double>> by_asked;
    for (const auto& sample : samples) {
        all.push_back(sample.error_ms);
        by_asked[sample.asked_ms].push_back(sample.error_ms);
    }
    const bench::ErrorStats stats = bench::Summarise(all);
    std::printf("pauses=%d\nframes=%d\n", stats.count, frames);
    std::printf("median_error_ms=%.3f\nmax_error_ms=%.3f\n", stats.median_abs_ms, stats.max_abs_ms);
    std::printf("earliest_ms=%.3f\nlatest_ms=%.3f\n", stats.earliest_ms, stats.latest_ms);
    for (const auto& [asked, errors] : by_asked) {
        std::printf("median_error_ms_at_%d=%.3f\n", asked, bench::Summarise(errors).median_abs_ms);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: bench_pauses [--count N] [--still] [--kind game|timerfd]\n");
        return 1;
    }
    QApplication app(argc, argv);
    bench::AnimatedWidget window;
    if (options.still) {
        window.Stop();
    }
    window.show();

    bench::PauseSeries series(options.count, FactoryFor(options.kind),
                              [] { QApplication::quit(); });
    // Start once the window is up and painting.
    QTimer::singleShot(200, [&series] { series.Start(); });
    QApplication::exec();

    PrintFigures(series.Samples(), window.FramesPainted());
    return 0;
}
