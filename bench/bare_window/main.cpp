// bench_bare_window [--paint-delay-ms N | --no-panels] [--audio-stream]
//
// Shows the reference window until it is closed or killed. The options exist
// to check the start-up probe: with a delay the panels appear only N ms after
// the window was shown, with --no-panels never (the table stays green).
// With --audio-stream it opens one audio stream through the sound server
// 150 ms after it was shown, as the game loads its sound: the reference for
// what the game costs besides its sound library.

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bare_window/bare_window.h"
#include "bare_window/panel_table.h"
#include "qt/startup_steps.h"

namespace {

enum class PanelMode { AtOnce, Delayed, Never };

struct Options {
    PanelMode mode = PanelMode::AtOnce;
    int delay_ms = 0;
    bool audio_stream = false;
};

// When the game loads its sound, after its first frame.
constexpr int kAudioAfterMs = 150;

void OpenAudioStream() {
    QLibrary module(QDir(QCoreApplication::applicationDirPath())
                        .filePath(QStringLiteral("libbench_audio_stream.so")));
    using Open = bool (*)();
    const auto open = reinterpret_cast<Open>(module.resolve("bench_open_audio_stream"));
    if (open == nullptr) {
        std::fprintf(stderr, "bench_bare_window: %s\n", qPrintable(module.errorString()));
        return;
    }
    open();
}

bool ParseOptions(int argc, char* argv[], Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-panels") == 0) {
            options.mode = PanelMode::Never;
        } else if (std::strcmp(argv[i], "--audio-stream") == 0) {
            options.audio_stream = true;
        } else if (std::strcmp(argv[i], "--paint-delay-ms") == 0 && i + 1 < argc) {
            options.mode = PanelMode::Delayed;
            options.delay_ms = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: bench_bare_window [--paint-delay-ms N | --no-panels] "
                     "[--audio-stream]\n");
        return 2;
    }
    porukamin::MarkStartupStep("main");
    QApplication app(argc, argv);
    porukamin::MarkStartupStep("application");
    bench::BareWindow window;
    porukamin::MarkStartupStep("window-made");
    switch (options.mode) {
        case PanelMode::AtOnce:
            window.Table().ShowPanels();
            break;
        case PanelMode::Delayed:
            QTimer::singleShot(options.delay_ms, &window,
                               [&window] { window.Table().ShowPanels(); });
            break;
        case PanelMode::Never:
            break;
    }
    window.show();
    porukamin::MarkStartupStep("shown");
    if (options.audio_stream) {
        QTimer::singleShot(kAudioAfterMs, &OpenAudioStream);
    }
    return QApplication::exec();
}
