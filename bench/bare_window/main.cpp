// bench_bare_window [--paint-delay-ms N | --no-panels]
//
// Shows the reference window until it is closed or killed. The options exist
// to check the start-up probe: with a delay the panels appear only N ms after
// the window was shown, with --no-panels never (the table stays green).

#include <QApplication>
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
};

bool ParseOptions(int argc, char* argv[], Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-panels") == 0) {
            options.mode = PanelMode::Never;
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
        std::fprintf(stderr, "usage: bench_bare_window [--paint-delay-ms N | --no-panels]\n");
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
    return QApplication::exec();
}
