#pragma once

// Reads a cue file into memory for the sound backend, refusing anything that
// cannot be a WAV file of a short cue.

#include <QByteArray>
#include <QString>
#include <optional>

namespace porukamin {

// Cues are short; a larger file is not read, so that loading stays quick.
constexpr qint64 kMaxCueFileBytes = qint64{16} * 1024 * 1024;

// What of a RIFF WAVE file a decoder is handed: the file up to the end of
// its first data chunk (or of the file, where that chunk is cut short), so
// that every decoder plays the first data chunk and no other; or nothing
// where the file is no WAVE file or holds no cue (an empty data chunk, a
// rate, channels or a length outside what a cue can be: shared/wave_check.h).
// why, when given, is set to the reason of a refusal.
std::optional<QByteArray> CueWave(const QByteArray& file, QString* why = nullptr);

// The CueWave of the file at path, or nothing when it is not a regular file
// (a directory, a FIFO, a device), is empty, unreadable, too large or holds
// no cue. A file that is there but holds no cue is said in the sound log,
// once for each call.
std::optional<QByteArray> ReadCueFile(const QString& path);

// Says in the sound log, once, that the cue file at path plays as silence,
// and why.
void LogSilentCue(const QString& path, const QString& why);

}  // namespace porukamin
