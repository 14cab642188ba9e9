#pragma once

// A PulseAudio server of the tests' own, with one null sink that suspends
// after a second of idleness, found by every player of this process
// (PULSE_SERVER) and by pactl.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace porukamin::testing {

class PrivatePulseServer {
  public:
    // Starts the server and waits until it answers; Running() tells whether
    // it did. Leaves the environment alone if pulseaudio is not installed.
    PrivatePulseServer();
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    bool Running() const;
    // The null sink's state as pactl tells it: "RUNNING", "IDLE",
    // "SUSPENDED"; empty when pactl cannot tell.
    QString SinkState() const;
    // How many playback streams the server holds.
    int Streams() const;

  private:
    QString Pactl(const QStringList& arguments) const;

    QTemporaryDir dir_;
    QProcess server_;
};

}  // namespace porukamin::testing
