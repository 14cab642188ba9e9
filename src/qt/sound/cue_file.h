#pragma once

// Reads a cue file into memory for the sound backend, refusing anything that
// cannot be a WAV file of a short cue.

#include <QByteArray>
#include <QString>
#include <optional>

namespace porukamin {

// Cues are short; a larger file is not read, so that loading stays quick.
constexpr qint64 kMaxCueFileBytes = qint64{16} * 1024 * 1024;

// The bytes of the file at path, or nothing when it is not a regular file
// (a directory, a FIFO, a device), is empty, unreadable, too large or does
// not begin like a WAV file.
std::optional<QByteArray> ReadCueFile(const QString& path);

}  // namespace porukamin
