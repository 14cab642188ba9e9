/*
 * Collects named clock readings in one fixed table and logs them later, in the order they were
 * taken.
 */
#include "qt/startup_steps.h"

#include <QLoggingCategory>
#include <array>
#include <chrono>
#include <cstddef>

namespace porukamin {

namespace {

Q_LOGGING_CATEGORY(lcStartup, "porukamin.startup", QtWarningMsg)

struct Mark {
    // Only the pointer is kept, so the text must still exist when the marks are told.
    const char* name = nullptr;
    std::chrono::steady_clock::time_point at;
};

struct Marks {
    std::array<Mark, 32> marks;
    std::size_t count = 0;
    bool told = false;
};

Marks& TheMarks() {
    static Marks marks;
    return marks;
}

}  // namespace

void MarkStartupStep(const char* name) {
    Marks& all = TheMarks();
    // The table holds 32 marks; from the 33rd on they are dropped rather than written past its
    // end.
    if (all.count < all.marks.size()) {
        all.marks[all.count++] = Mark{name, std::chrono::steady_clock::now()};
    }
}

void TellStartupSteps() {
    Marks& all = TheMarks();
    if (all.told || !lcStartup().isDebugEnabled()) {
        return;
    }
    // Set only after the category proved enabled, so a call made while it is off does not use up
    // the one telling.
    all.told = true;
    for (std::size_t i = 0; i < all.count; ++i) {
        const Mark& mark = all.marks[i];
        const double ms =
            std::chrono::duration<double, std::milli>(mark.at.time_since_epoch()).count();
        qCDebug(lcStartup).noquote() << "step" << mark.name << QString::number(ms, 'f', 3);
    }
}

}  // namespace porukamin
