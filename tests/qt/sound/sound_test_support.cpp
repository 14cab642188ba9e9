/*
 * Sets up the conditions the sound tests run under: cue files on disk, good or deliberately bad,
 * and temporary changes to the process. CueFolder writes one tone per cue, and Spoil can then
 * replace any of them by path. The scoped classes save the old state in their constructor and put
 * it back in their destructor, so nested ones must end in reverse order. ReadPrivilegeDropped and
 * OutputCapture also remember whether their change took hold, and undo nothing if it did not.
 */
#include "sound_test_support.h"

// Linux only, as the tests are: a FIFO, file capabilities and descriptor
// redirection have no portable form.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>

#include "wav_file.h"

namespace porukamin::testing {

QString SoundModulePath() {
    return QStringLiteral(PORUKAMIN_TEST_SOUND_MODULE);
}

QString SdlSoundModulePath() {
    return QStringLiteral(PORUKAMIN_TEST_SDL_SOUND_MODULE);
}

QString FileNameOf(Cue cue) {
    // The view need not end in a null byte, so its length is passed along.
    const std::string_view name = CueFileName(cue);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// path_ is built from dir_, so dir_ must stay declared before it. The cue's enum value indexes
// kFolderCueMs and also sets its tone: value 1 gives 1200 ms and 400.0.
CueFolder::CueFolder(const QString& subfolder)
    : path_(subfolder.isEmpty() ? dir_.path() : QDir(dir_.path()).filePath(subfolder)) {
    QDir().mkpath(path_);
    for (Cue cue : kEveryCue) {
        const int ms = kFolderCueMs[static_cast<int>(cue)];
        WriteFile(PathOf(cue), MakeToneWav(WavLayout{}, ms, 300.0 + 100 * static_cast<int>(cue)));
    }
}

QString CueFolder::PathOf(Cue cue) const {
    return QDir(path_).filePath(FileNameOf(cue));
}

std::ostream& operator<<(std::ostream& out, BadFile kind) {
    switch (kind) {
        case BadFile::Missing:
            return out << "Missing";
        case BadFile::Empty:
            return out << "Empty";
        case BadFile::TruncatedHeader:
            return out << "TruncatedHeader";
        case BadFile::RandomBytes:
            return out << "RandomBytes";
        case BadFile::WavHeaderThenNoise:
            return out << "WavHeaderThenNoise";
        case BadFile::OtherFormat:
            return out << "OtherFormat";
        case BadFile::Directory:
            return out << "Directory";
        case BadFile::Fifo:
            return out << "Fifo";
        case BadFile::Unreadable:
            return out << "Unreadable";
        case BadFile::Oversized:
            return out << "Oversized";
    }
    return out << "?";
}

namespace {

// The fixed seed makes the same bytes on every run, so a failure can be repeated.
QByteArray Noise(int bytes, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray out(bytes, '\0');
    for (char& c : out) {
        c = static_cast<char>(random.bounded(256));
    }
    return out;
}

}  // namespace

bool Spoil(const QString& path, BadFile kind) {
    const QByteArray valid = MakeToneWav(WavLayout{}, 200);
    QFile::remove(path);
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
        case BadFile::Missing:
            return !QFile::exists(path);
        case BadFile::Empty:
            return WriteFile(path, {});
        case BadFile::TruncatedHeader:
            // The RIFF header takes 12 bytes and the format chunk runs to byte 36, so 30 bytes end
            // inside it.
            return WriteFile(path, valid.left(30));
        case BadFile::RandomBytes:
            return WriteFile(path, Noise(4096, 7));
        case BadFile::WavHeaderThenNoise:
            return WriteFile(path, valid.left(12) + Noise(4096, 11));
        case BadFile::OtherFormat:
            return WriteFile(path, MakeToneAiff(200));
        case BadFile::Directory:
            return QDir().mkdir(path);
        case BadFile::Fifo:
            return ::mkfifo(native.constData(), 0644) == 0;
        case BadFile::Unreadable:
            // The mode is cleared last, since the file must still be writable for its content.
            return WriteFile(path, valid) &&
                   QFile::setPermissions(path, QFileDevice::Permissions{});
        case BadFile::Oversized: {
            constexpr std::uint32_t kDataBytes = 64u * 1024 * 1024;
            QFile file(path);
            // The header claims 64 MiB, and resize stretches the file to match: the samples of the
            // short tone, then zeros.
            return WriteFile(path, MakeWavHeader(48000, kDataBytes) + valid.mid(44)) &&
                   file.resize(44 + kDataBytes);
        }
    }
    return false;
}

bool OpenForReadingFails(const QString& path) {
    QFile file(path);
    return !file.open(QIODevice::ReadOnly);
}

namespace {

constexpr unsigned kReadOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

}  // namespace

ReadPrivilegeDropped::ReadPrivilegeDropped() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) {
        return;
    }
    // Version 3 splits each capability set into two 32-bit words, hence two structs and six saved
    // values.
    saved_ = {data[0].effective, data[0].permitted, data[0].inheritable,
              data[1].effective, data[1].permitted, data[1].inheritable};
    // Only the effective set loses the bits. They stay in the permitted set, without which the
    // destructor could not raise them again.
    data[0].effective &= ~kReadOverrides;
    dropped_ = ::syscall(SYS_capset, &header, data) == 0;
}

// Capabilities belong to a thread, so this must run on the thread that constructed the object.
ReadPrivilegeDropped::~ReadPrivilegeDropped() {
    if (!dropped_) {
        return;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{{saved_[0], saved_[1], saved_[2]},
                                   {saved_[3], saved_[4], saved_[5]}};
    ::syscall(SYS_capset, &header, data);
}

// Only the pointer to the name is kept, so the name must outlive this object. An empty saved_
// means the variable was unset, as distinct from set to nothing.
ScopedEnv::ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) {
        saved_ = qgetenv(name);
    }
    if (value.isEmpty()) {
        qunsetenv(name);
    } else {
        qputenv(name, value);
    }
}

ScopedEnv::~ScopedEnv() {
    if (saved_) {
        qputenv(name_, *saved_);
    } else {
        qunsetenv(name_);
    }
}

OutputCapture::OutputCapture(int fd)
    : fd_(fd), path_(QDir(dir_.path()).filePath(QStringLiteral("output"))) {
    // Text buffered earlier goes to the old target, not into the capture.
    std::fflush(nullptr);
    const int file =
        ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0) {
        return;
    }
    saved_fd_ = ::dup(fd_);
    ::dup2(file, fd_);
    ::close(file);
}

OutputCapture::~OutputCapture() {
    Take();
}

std::optional<QByteArray> OutputCapture::Take() {
    if (saved_fd_ < 0) {
        return std::nullopt;
    }
    // Flushed before the descriptor is switched back, or text still buffered would miss the file.
    std::fflush(nullptr);
    ::dup2(saved_fd_, fd_);
    ::close(saved_fd_);
    // Marks the capture as ended: a later Take, such as the destructor's, returns nothing and
    // leaves the descriptor alone.
    saved_fd_ = -1;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// The condition is tested before the deadline, so it is checked at least once even with a timeout
// of 0, and once more after the last wait.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms) {
    const QDeadlineTimer deadline(timeout_ms);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

}  // namespace porukamin::testing
