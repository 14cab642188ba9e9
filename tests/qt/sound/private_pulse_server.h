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
    // Kills the server and starts a new one on the same socket, as when a
    // player's sound server restarts; Running() tells whether it came up.
    void Restart();
    // The null sink's state as pactl tells it: "RUNNING", "IDLE",
    // "SUSPENDED"; empty when pactl cannot tell.
    QString SinkState() const;
    // How many playback streams the server holds.
    int Streams() const;

  private:
    void Start();
    QString Pactl(const QStringList& arguments) const;

    QTemporaryDir dir_;
    QString socket_;
    QProcess server_;
};

}  // namespace porukamin::testing
