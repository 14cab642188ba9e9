// How the player drives the device: one cue at a time, the device paused
// whenever nothing plays and closed after a while of silence, nothing opened
// before it is needed.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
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

class Playback : public ::testing::Test {
  protected:
    CueFolder folder;
    SdlCuePlayer player{folder.Path()};
};

TEST_F(Playback, PreloadLoadsTheCuesAndLeavesTheDeviceClosed) {
    player.Preload();
    ASSERT_EQ(player.Device(), DeviceState::Closed);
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
    player.Play(Cue::FirstTryFind);
    QTest::qWait(50);
    ASSERT_EQ(player.PlayingCue(), Cue::FirstTryFind);

    player.Play(Cue::CardTurn);
    EXPECT_EQ(player.PlayingCue(), Cue::CardTurn);
    bool long_cue_came_back = false;
    const bool paused = WaitUntil([&] {
        long_cue_came_back |= player.PlayingCue() == Cue::FirstTryFind;
        return player.Device() == DeviceState::Paused;
    });
    ASSERT_TRUE(paused);
    EXPECT_FALSE(long_cue_came_back);
    // The device pauses long before the cut cue would have ended: no second
    // channel kept it going.
    EXPECT_LT(since_long_cue.elapsed(), FolderMs(Cue::FirstTryFind));
}

TEST_F(Playback, DevicePausesAgainOnceEachCueHasEnded) {
    player.Preload();
    for (Cue cue : {Cue::CardTurn, Cue::Miss, Cue::CardTurn}) {
        SCOPED_TRACE(FileNameOf(cue).toStdString());
        QElapsedTimer since_play;
        since_play.start();
        player.Play(cue);
        EXPECT_EQ(player.Device(), DeviceState::Playing);
        EXPECT_EQ(player.PlayingCue(), cue);

        ASSERT_TRUE(WaitUntil([&] { return player.Device() == DeviceState::Paused; }));
        EXPECT_GE(since_play.elapsed(), FolderMs(cue));
        EXPECT_EQ(player.PlayingCue(), std::nullopt);
    }
}

TEST_F(Playback, StopEndsTheCueAndPausesAtOnce) {
    player.Play(Cue::FirstTryFind);
    ASSERT_EQ(player.PlayingCue(), Cue::FirstTryFind);
    player.Stop();
    EXPECT_EQ(player.PlayingCue(), std::nullopt);
    EXPECT_EQ(player.Device(), DeviceState::Paused);
    player.Stop();
    EXPECT_EQ(player.Device(), DeviceState::Paused);
}

TEST(DeviceClose, ClosesAfterSilenceAndOpensForTheNextCue) {
    constexpr int kCloseAfterMs = 150;
    CueFolder folder;
    SdlCuePlayer player(folder.Path(), std::chrono::milliseconds(kCloseAfterMs));
    for (Cue cue : {Cue::CardTurn, Cue::Miss}) {
        SCOPED_TRACE(FileNameOf(cue).toStdString());
        player.Play(cue);
        ASSERT_EQ(player.PlayingCue(), cue);
        ASSERT_TRUE(WaitUntil([&] { return player.Device() == DeviceState::Paused; }));
        QElapsedTimer since_pause;
        since_pause.start();
        ASSERT_TRUE(WaitUntil([&] { return player.Device() == DeviceState::Closed; }));
        EXPECT_GE(since_pause.elapsed(), kCloseAfterMs - 30);
    }
    player.Play(Cue::LaterFind);
    EXPECT_EQ(player.Device(), DeviceState::Playing);
    EXPECT_EQ(player.PlayingCue(), Cue::LaterFind);
}

TEST(DeviceClose, CuesCloserThanTheSilenceKeepTheDeviceOpen) {
    constexpr int kCloseAfterMs = 300;
    CueFolder folder;
    SdlCuePlayer player(folder.Path(), std::chrono::milliseconds(kCloseAfterMs));
    bool closed = false;
    // Cues of 60 ms every 200 ms, as when the cards are dealt.
    for (int i = 0; i < 6; ++i) {
        player.Play(Cue::CardTurn);
        const QDeadlineTimer next(200);
        WaitUntil([&] {
            closed |= player.Device() == DeviceState::Closed;
            return next.hasExpired();
        });
    }
    EXPECT_FALSE(closed);
    EXPECT_EQ(player.Device(), DeviceState::Paused);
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
