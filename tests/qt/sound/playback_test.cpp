// How the player drives the device: one cue at a time, the device opened
// with the cues and kept open, fed nothing whenever nothing plays.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "qt/sound/sdl_cue_player.h"
#include "sound_test_support.h"
#include "wav_file.h"

namespace porukamin::testing {
namespace {

int FolderMs(Cue cue) {
    return kFolderCueMs[static_cast<int>(cue)];
}

// The dummy driver's device takes a buffer of 512 frames at 48 kHz about
// every 10.7 ms.
constexpr int kBufferMs = 11;

class Playback : public ::testing::Test {
  protected:
    CueFolder folder;
    SdlCuePlayer player{folder.Path()};
};

TEST_F(Playback, PreloadLoadsTheCuesAndOpensTheDeviceIdle) {
    player.Preload();
    ASSERT_EQ(player.Device(), DeviceState::Idle);
    for (Cue cue : kEveryCue) {
        EXPECT_TRUE(player.CueLoaded(cue)) << FileNameOf(cue).toStdString();
        EXPECT_NEAR(player.CueLengthMs(cue), FolderMs(cue), 1);
    }
    EXPECT_EQ(player.PlayingCue(), std::nullopt);
}

TEST_F(Playback, ANewCueCutsTheOneThatPlays) {
    player.Preload();
    QElapsedTimer since_long_cue;
    since_long_cue.start();
    const long long fed_before = player.BuffersFed();
    player.Play(Cue::FirstTryFind);
    // Once the device has taken a buffer of it, the long cue sounds; a
    // buffer into a cue of 1200 ms it still plays unless the machine stalled
    // for a second.
    ASSERT_TRUE(WaitUntil([&] { return player.BuffersFed() > fed_before; }));
    ASSERT_EQ(player.PlayingCue(), Cue::FirstTryFind);

    player.Play(Cue::CardTurn);
    EXPECT_EQ(player.PlayingCue(), Cue::CardTurn);
    bool long_cue_came_back = false;
    const bool idle = WaitUntil([&] {
        long_cue_came_back |= player.PlayingCue() == Cue::FirstTryFind;
        return player.Device() == DeviceState::Idle;
    });
    ASSERT_TRUE(idle);
    EXPECT_FALSE(long_cue_came_back);
    // Not a speed: a player that lets the cut cue sound on cannot be idle
    // before that cue's own end (1200 ms from its start), however fast the
    // machine; one that cuts it is idle once the short cue's 60 ms are out.
    // The bound is the cut cue's length, the least time the fault takes.
    EXPECT_LT(since_long_cue.elapsed(), FolderMs(Cue::FirstTryFind));
}

TEST_F(Playback, DeviceGoesIdleOnceEachCueHasPlayedWhole) {
    player.Preload();
    for (Cue cue : {Cue::CardTurn, Cue::Miss, Cue::CardTurn}) {
        SCOPED_TRACE(FileNameOf(cue).toStdString());
        QElapsedTimer since_play;
        since_play.start();
        player.Play(cue);
        EXPECT_EQ(player.Device(), DeviceState::Playing);
        EXPECT_EQ(player.PlayingCue(), cue);

        ASSERT_TRUE(WaitUntil([&] { return player.Device() == DeviceState::Idle; }));
        // The device takes the cue at its own pace, a buffer at a time: the
        // last buffer goes out no sooner than one buffer before the end. A
        // cue dropped or cut short would leave the device idle at once.
        EXPECT_GE(since_play.elapsed(), FolderMs(cue) - kBufferMs);
        EXPECT_EQ(player.PlayingCue(), std::nullopt);
    }
}

TEST_F(Playback, StopEndsTheCueAtOnce) {
    player.Play(Cue::FirstTryFind);
    ASSERT_EQ(player.PlayingCue(), Cue::FirstTryFind);
    player.Stop();
    EXPECT_EQ(player.PlayingCue(), std::nullopt);
    EXPECT_EQ(player.Device(), DeviceState::Idle);
    player.Stop();
    EXPECT_EQ(player.Device(), DeviceState::Idle);
}

TEST_F(Playback, AnIdleDeviceIsFedNothingAndStaysOpenForTheNextCue) {
    player.Preload();
    player.Play(Cue::CardTurn);
    ASSERT_TRUE(WaitUntil([&] { return player.Device() == DeviceState::Idle; }));
    const long long fed_at_end = player.BuffersFed();
    EXPECT_GT(fed_at_end, 0);

    // Seconds of silence, as while a player thinks: the device stays open.
    // Fed silence it would take about 90 buffers a second; fed nothing, it
    // takes none.
    QTest::qWait(2500);
    EXPECT_LE(player.BuffersFed(), fed_at_end + 1);
    EXPECT_EQ(player.Device(), DeviceState::Idle);

    player.Play(Cue::Miss);
    EXPECT_EQ(player.Device(), DeviceState::Playing);
    EXPECT_EQ(player.PlayingCue(), Cue::Miss);
    EXPECT_TRUE(WaitUntil([&] { return player.BuffersFed() > fed_at_end + 1; }));
}

TEST_F(Playback, PlayBeforePreloadOpensAndPlays) {
    player.Play(Cue::Miss);
    EXPECT_EQ(player.Device(), DeviceState::Playing);
    EXPECT_EQ(player.PlayingCue(), Cue::Miss);
}

TEST_F(Playback, StopBeforeAnyCueOpensNothing) {
    player.Stop();
    EXPECT_EQ(player.Device(), DeviceState::Unavailable);
}

TEST(PlayerStart, ReadsTheCueFilesOnlyAtPreload) {
    QTemporaryDir parent;
    const QString folder = QDir(parent.path()).filePath(QStringLiteral("cues"));
    SdlCuePlayer player(folder);
    EXPECT_EQ(player.Device(), DeviceState::Unavailable);

    // The files appear after the player was made, before the first preload.
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(
        WriteFile(QDir(folder).filePath(QStringLiteral("k03.wav")), MakeToneWav(WavLayout{}, 100)));
    player.Preload();
    EXPECT_TRUE(player.CueLoaded(Cue::LastChance));
    EXPECT_FALSE(player.CueLoaded(Cue::CardTurn));
}

TEST(PlayerStart, LeavesTheProcessSignalsAlone) {
    CueFolder folder;
    SdlCuePlayer player(folder.Path());
    player.Preload();
    ASSERT_NE(player.Device(), DeviceState::Unavailable);
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        ASSERT_EQ(::sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
    }
}

}  // namespace
}  // namespace porukamin::testing
