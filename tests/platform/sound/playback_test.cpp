// How the player drives the device: one cue at a time, the device at rest
// whenever nothing plays, nothing opened before it is needed.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/sound/mixer_cue_player.h"
#include "sound_test_support.h"
#include "wav_file.h"

namespace porukamin::testing {
namespace {

// The array is indexed by the numeric value of the cue, so its order must follow the enumerators.
int FolderMs(Cue cue) {
    return kFolderCueMs[static_cast<int>(cue)];
}

class Playback : public ::testing::Test {
  protected:
    // Declared before the player because members are built in this order and destroyed in reverse:
    // the player's constructor needs the path, and the folder outlives the player.
    CueFolder folder;
    MixerCuePlayer player{folder.Path(), BackendModulePath()};
};

TEST_F(Playback, PreloadOpensTheDeviceAtRest) {
    player.Preload();
    ASSERT_TRUE(player.DeviceOpen());
    EXPECT_TRUE(player.DeviceIdle());
    for (Cue cue : kEveryCue) {
        EXPECT_TRUE(player.CueLoaded(cue)) << FileNameOf(cue).toStdString();
        EXPECT_NEAR(player.CueLengthMs(cue), FolderMs(cue), 1);
    }
    EXPECT_EQ(player.PlayingCue(), std::nullopt);
}

TEST_F(Playback, ANewCueCutsTheOneThatPlays) {
    player.Preload();
    // Started before the cue, so the time measured is never shorter than the time since the cue
    // began. A total below the cue's length therefore proves that it was cut.
    QElapsedTimer since_long_cue;
    since_long_cue.start();
    player.Play(Cue::FirstTryFind);
    QTest::qWait(50);
    ASSERT_EQ(player.PlayingCue(), Cue::FirstTryFind);

    player.Play(Cue::CardTurn);
    EXPECT_EQ(player.PlayingCue(), Cue::CardTurn);
    bool long_cue_came_back = false;
    const bool quiet = WaitUntil([&] {
        // Gathered over every poll, because a cue that came back and ended would leave no sign
        // once the device rests.
        long_cue_came_back |= player.PlayingCue() == Cue::FirstTryFind;
        return player.DeviceIdle();
    });
    ASSERT_TRUE(quiet);
    EXPECT_FALSE(long_cue_came_back);
    // The device rests long before the cut cue would have ended: no second
    // channel kept it going.
    EXPECT_LT(since_long_cue.elapsed(), FolderMs(Cue::FirstTryFind));
}

TEST_F(Playback, DeviceRestsAgainOnceEachCueHasEnded) {
    player.Preload();
    // CardTurn comes twice, with another cue between, to show that a cue can be played again after
    // it has ended.
    for (Cue cue : {Cue::CardTurn, Cue::Miss, Cue::CardTurn}) {
        SCOPED_TRACE(FileNameOf(cue).toStdString());
        QElapsedTimer since_play;
        since_play.start();
        player.Play(cue);
        EXPECT_FALSE(player.DeviceIdle());
        EXPECT_EQ(player.PlayingCue(), cue);

        ASSERT_TRUE(WaitUntil([&] { return player.DeviceIdle(); }));
        EXPECT_GE(since_play.elapsed(), FolderMs(cue));
        EXPECT_EQ(player.PlayingCue(), std::nullopt);
    }
}

TEST_F(Playback, StopEndsTheCueAndRestsAtOnce) {
    player.Play(Cue::FirstTryFind);
    ASSERT_EQ(player.PlayingCue(), Cue::FirstTryFind);
    player.Stop();
    EXPECT_EQ(player.PlayingCue(), std::nullopt);
    // Checked without waiting, unlike the natural end of a cue: Stop has to bring the device to
    // rest before it returns.
    EXPECT_TRUE(player.DeviceIdle());
    // A second Stop with nothing playing must leave the device at rest.
    player.Stop();
    EXPECT_TRUE(player.DeviceIdle());
}

TEST_F(Playback, PlayBeforePreloadOpensAndPlays) {
    player.Play(Cue::Miss);
    EXPECT_TRUE(player.DeviceOpen());
    EXPECT_EQ(player.PlayingCue(), Cue::Miss);
}

TEST_F(Playback, StopBeforeAnyCueOpensNothing) {
    player.Stop();
    EXPECT_FALSE(player.DeviceOpen());
}

// The folder does not exist when the player is made, so a constructor that read the files would
// leave LastChance unloaded.
TEST(PlayerStart, ReadsTheCueFilesOnlyAtPreload) {
    QTemporaryDir parent;
    const QString folder = QDir(parent.path()).filePath(QStringLiteral("cues"));
    MixerCuePlayer player(folder, BackendModulePath());
    EXPECT_FALSE(player.DeviceOpen());

    // The files appear after the player was made, before the first preload.
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(
        WriteFile(QDir(folder).filePath(QStringLiteral("k03.wav")), MakeToneWav(WavLayout{}, 100)));
    player.Preload();
    EXPECT_TRUE(player.CueLoaded(Cue::LastChance));
    // Only k03.wav was written. A missing file leaves its own cue unloaded and does not keep the
    // others from loading.
    EXPECT_FALSE(player.CueLoaded(Cue::CardTurn));
}

// SDL can install its own handlers for SIGINT and SIGTERM to turn them into quit events, after
// which they would no longer end the process by default.
TEST(PlayerStart, LeavesTheProcessSignalsAlone) {
    CueFolder folder;
    MixerCuePlayer player(folder.Path(), BackendModulePath());
    player.Preload();
    ASSERT_TRUE(player.DeviceOpen());
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        // With a null new action, sigaction only reads the current handler.
        ASSERT_EQ(::sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
    }
}

}  // namespace
}  // namespace porukamin::testing
