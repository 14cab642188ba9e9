#include "qt/sound/cue_file.h"

#include <QFile>
#include <QFileInfo>

namespace porukamin {

namespace {

// "RIFF", the size of the rest, "WAVE".
constexpr qsizetype kRiffHeaderBytes = 12;

bool LooksLikeWav(const QByteArray& bytes) {
    return bytes.size() >= kRiffHeaderBytes && bytes.startsWith("RIFF") &&
           bytes.mid(8, 4) == "WAVE";
}

}  // namespace

std::optional<QByteArray> ReadCueFile(const QString& path) {
    // Checked before opening: opening a FIFO for reading would block until
    // someone writes to it, and a device may never end.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() < kRiffHeaderBytes || info.size() > kMaxCueFileBytes) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Read no more than the size checked, should the file grow meanwhile.
    QByteArray bytes = file.read(info.size());
    if (!LooksLikeWav(bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace porukamin
