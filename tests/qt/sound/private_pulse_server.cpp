/*
 * Runs pulseaudio as a child process in a temporary folder and asks pactl about it. The
 * constructor points the process environment at a socket in that folder before it starts the
 * server, so the server, pactl and any later client in this process inherit the same address. An
 * empty socket path marks a server that was never set up. Starting returns once the null sink
 * reports SUSPENDED, or when the server dies or the time runs out, so callers check Running()
 * afterwards.
 */
#include "private_pulse_server.h"

#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace porukamin::testing {

namespace {

// A server starts in a few tenths of a second, and its sink suspends a
// second later; this is for a loaded machine.
constexpr int kStartMs = 10000;

}  // namespace

PrivatePulseServer::PrivatePulseServer() {
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty()) {
        return;
    }
    const QString runtime = QDir(dir_.path()).filePath(QStringLiteral("runtime"));
    const QString home = QDir(dir_.path()).filePath(QStringLiteral("home"));
    QDir().mkpath(runtime);
    QDir().mkpath(home);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    socket_ = QDir(runtime).filePath(QStringLiteral("native"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(socket_));
    Start();
}

void PrivatePulseServer::Restart() {
    if (socket_.isEmpty()) {
        return;
    }
    // The old process must be gone before Start(), because QProcess refuses to start while it is
    // still running.
    server_.kill();
    server_.waitForFinished(5000);
    Start();
}

void PrivatePulseServer::Start() {
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.setStandardOutputFile(QProcess::nullDevice());
    server_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("--daemonize=no"), QStringLiteral("-n"),
                   QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                   QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=error"),
                   QStringLiteral("--load=module-null-sink sink_name=nullsink rate=48000 "
                                  "channels=1"),
                   QStringLiteral("--load=module-native-protocol-unix socket=") + socket_,
                   QStringLiteral("--load=module-suspend-on-idle timeout=1")});
    // The deadline is set before the wait for the process, so launching and suspending share one
    // budget of 10 seconds.
    const QDeadlineTimer deadline(kStartMs);
    server_.waitForStarted(kStartMs);
    // A new null sink renders its first two seconds in one block, which a
    // first stream would wait behind; once it has suspended, it starts
    // afresh with every stream that wakes it.
    while (server_.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        if (SinkState() == QLatin1String("SUSPENDED")) {
            return;
        }
        QThread::msleep(50);
    }
}

PrivatePulseServer::~PrivatePulseServer() {
    if (server_.state() != QProcess::NotRunning) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

// A live process is not enough: the null sink must also be listed, which shows that the server
// answers on its socket.
bool PrivatePulseServer::Running() const {
    return server_.state() == QProcess::Running && !SinkState().isEmpty();
}

QString PrivatePulseServer::Pactl(const QStringList& arguments) const {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), arguments);
    // A pactl that cannot start, hangs for 5 seconds or exits with an error gives an empty string,
    // the same as a list with no entries.
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0) {
        pactl.kill();
        return {};
    }
    return QString::fromUtf8(pactl.readAllStandardOutput());
}

QString PrivatePulseServer::SinkState() const {
    // "0	nullsink	module-null-sink.c	s16le 1ch 48000Hz	SUSPENDED"
    const QString sinks =
        Pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
    for (const QString& line : sinks.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // In the sample line above, field 1 is the sink's name and the last of the five is its
        // state.
        if (fields.size() >= 5 && fields[1] == QLatin1String("nullsink")) {
            return fields.last().trimmed();
        }
    }
    return {};
}

int PrivatePulseServer::Streams() const {
    const QString inputs =
        Pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    // Each line is one stream. The output ends in a newline, so without SkipEmptyParts one stream
    // would count as 2; a failed pactl counts as 0.
    return static_cast<int>(inputs.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

}  // namespace porukamin::testing
