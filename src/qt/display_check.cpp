/*
 * Stores Qt's messages while a DisplayCheck lives and replays them in order at its end. The
 * handler is a plain function, so the store and the earlier handler are shared file variables,
 * which suit one check at a time.
 */
#include "qt/display_check.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace porukamin {

namespace {

struct HeldMessage {
    QtMsgType type;
    // A copy, since the context's pointer need not outlive the handler call.
    std::string category;
    QString text;
};

QtMessageHandler previous_handler = nullptr;
std::vector<HeldMessage> held;

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs("porukamin: cannot open its window: no display could be reached\n", stderr);
        // Ends at once, without running destructors or exit handlers.
        std::_Exit(1);
    }
    held.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

DisplayCheck::DisplayCheck() {
    previous_handler = qInstallMessageHandler(HoldOrEnd);
}

DisplayCheck::~DisplayCheck() {
    // Restored before the replay; otherwise each message would be added to held while the loop
    // walks it.
    qInstallMessageHandler(previous_handler);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    held.clear();
}

}  // namespace porukamin
