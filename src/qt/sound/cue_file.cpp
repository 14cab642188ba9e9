#include "qt/sound/cue_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <cstddef>
#include <span>

#include "qt/sound/cue_player.h"
#include "shared/wave_check.h"

namespace porukamin {

namespace {

// Quiet unless asked for, but for a file that holds no cue.
Q_LOGGING_CATEGORY(lcSound, kSoundLogCategory, QtInfoMsg)

// "RIFF", the size of the rest, "WAVE".
constexpr qsizetype kRiffHeaderBytes = 12;

}  // namespace

std::optional<QByteArray> CueWave(const QByteArray& file, QString* why) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(file.constData()),
                                           static_cast<std::size_t>(file.size()));
    const std::optional<WaveLayout> layout = ReadWaveLayout(bytes);
    const CueFault fault = layout ? CueFaultOf(*layout, bytes.size()) : CueFault::None;
    if (!layout || fault != CueFault::None) {
        if (why != nullptr) {
            *why = layout ? QString::fromLatin1(Describe(fault)) : QStringLiteral("no WAVE file");
        }
        return std::nullopt;
    }
    const std::size_t end = layout->data_at + layout->data_bytes;
    return end < bytes.size() ? file.left(static_cast<qsizetype>(end)) : file;
}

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
    const QByteArray bytes = file.read(info.size());
    QString why;
    std::optional<QByteArray> wave = CueWave(bytes, &why);
    if (!wave) {
        LogSilentCue(path, why);
    }
    return wave;
}

void LogSilentCue(const QString& path, const QString& why) {
    qCWarning(lcSound).noquote() << path << "plays as silence:" << why;
}

}  // namespace porukamin
