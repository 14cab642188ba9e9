#pragma once

// Shared helpers of the sound tests: a folder of five playable cues, the ways
// to spoil a cue file, waiting on the event loop, and scoped changes to the
// process (environment, stdout or stderr, file-read privilege).

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <optional>
#include <ostream>

#include "game/looks.h"

namespace porukamin::testing {

constexpr std::array<Cue, kCueCount> kEveryCue{Cue::CardTurn, Cue::FirstTryFind, Cue::Miss,
                                               Cue::LastChance, Cue::LaterFind};

// The length of each cue in a CueFolder. The second is long, so that a cue
// cut short by a later one is told from one that ended by itself.
constexpr std::array<int, kCueCount> kFolderCueMs{60, 1200, 300, 400, 500};

// The real sound modules, built beside the tests: the sound server's, and
// SDL's.
QString SoundModulePath();
QString SdlSoundModulePath();

QString FileNameOf(Cue cue);

// A temporary folder holding k00.wav..k04.wav, valid 16-bit 48 kHz mono
// tones of the lengths in kFolderCueMs; in a subfolder of that name when
// one is given.
class CueFolder {
  public:
    explicit CueFolder(const QString& subfolder = {});

    QString Path() const { return path_; }
    QString PathOf(Cue cue) const;

  private:
    QTemporaryDir dir_;
    QString path_;
};

enum class BadFile {
    Missing,
    Empty,
    TruncatedHeader,     // cut off inside the format chunk
    RandomBytes,         // no WAV at all, named .wav
    WavHeaderThenNoise,  // begins like a WAV file, then garbage
    OtherFormat,         // a playable AIFF file named .wav
    Directory,
    Fifo,        // a named pipe: opening it for reading would block
    Unreadable,  // mode 000; see ReadPrivilegeDropped
    Oversized,   // a valid header claiming 64 MiB of samples
};

std::ostream& operator<<(std::ostream& out, BadFile kind);

// Replaces the file at path with the bad kind. False if that failed.
bool Spoil(const QString& path, BadFile kind);

// Whether opening the file for reading fails in this thread now.
bool OpenForReadingFails(const QString& path);

// Root reads a file whatever its mode. While this lives, the calling thread
// lacks the two capabilities that allow that, so a mode-000 file is
// unreadable to it as to anyone else.
class ReadPrivilegeDropped {
  public:
    ReadPrivilegeDropped();
    ~ReadPrivilegeDropped();
    ReadPrivilegeDropped(const ReadPrivilegeDropped&) = delete;
    ReadPrivilegeDropped& operator=(const ReadPrivilegeDropped&) = delete;

  private:
    bool dropped_ = false;
    std::array<unsigned, 6> saved_{};
};

// Sets an environment variable, or unsets it for an empty value, until the
// end of the scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<QByteArray> saved_;
};

// Collects what is written to a file descriptor (1 or 2) until Take, from
// this process and every library in it.
class OutputCapture {
  public:
    explicit OutputCapture(int fd);
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // What was written, or nothing if the descriptor could not be
    // redirected.
    std::optional<QByteArray> Take();

  private:
    const int fd_;
    int saved_fd_ = -1;
    QTemporaryDir dir_;
    QString path_;
};

// Runs the event loop until done() holds or timeout_ms passed; returns done().
// The default is for a state that never comes (a device that never goes
// idle, a fill that never runs): every state the tests wait on comes within
// a second or two on a loaded machine; none comes late by more.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 5000);

}  // namespace porukamin::testing
