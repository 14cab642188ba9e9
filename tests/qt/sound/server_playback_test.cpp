// How the player drives a sound server: one stream, opened with the cues and
// corked whenever nothing plays, so that the server's sink can suspend; one
// cue at a time, each played whole. Against a private PulseAudio server
// whose null sink suspends after a second of idleness.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <memory>

#include "private_pulse_server.h"
#include "qt/sound/pulse_cue_player.h"
#include "sound_test_support.h"

namespace porukamin::testing {
namespace {

PrivatePulseServer* server = nullptr;

int FolderMs(Cue cue) {
    return kFolderCueMs[static_cast<int>(cue)];
}

// The sink suspends a second after its last stream corked; this leaves a
// loaded machine room.
constexpr int kSuspendWaitMs = 10000;

class ServerPlayback : public ::testing::Test {
  protected:
    void SetUp() override {
        if (server == nullptr || !server->Running()) {
            GTEST_SKIP() << "no private PulseAudio server (packages pulseaudio, pulseaudio-utils)";
        }
        player = PulseCuePlayer::Connect(folder.Path(), QStringLiteral("Porukamin"));
        ASSERT_NE(player, nullptr);
    }

    // A new stream wakes the sink, even corked; a null sink woken with no
    // stream playing renders two seconds ahead, which a cue in that time
    // waits behind (a sink of a sound card rewinds them). Once the sink has
    // suspended again, every cue wakes it afresh, at the stream's latency.
    void PreloadAndLetTheSinkSuspend() {
        player->Preload();
        ASSERT_TRUE(WaitUntil([&] { return server->SinkState() == QLatin1String("SUSPENDED"); },
                              kSuspendWaitMs));
    }

    bool WaitUntilCorked() {
        return WaitUntil([&] { return player->Stream() == StreamState::Corked; });
    }

    CueFolder folder;
    std::unique_ptr<PulseCuePlayer> player;
};

TEST_F(ServerPlayback, PreloadLoadsTheCuesAndOpensOneCorkedStream) {
    EXPECT_EQ(player->Stream(), StreamState::Unavailable);
    // The stream of the test before goes once the server has seen its
    // player go.
    EXPECT_TRUE(WaitUntil([] { return server->Streams() == 0; })) << "no stream before the preload";
    player->Preload();
    ASSERT_EQ(player->Stream(), StreamState::Corked);
    EXPECT_EQ(server->Streams(), 1);
    for (Cue cue : kEveryCue) {
        EXPECT_TRUE(player->CueLoaded(cue)) << FileNameOf(cue).toStdString();
        EXPECT_NEAR(player->CueLengthMs(cue), FolderMs(cue), 1);
    }
    EXPECT_EQ(player->PlayingCue(), std::nullopt);
    EXPECT_EQ(player->Uncorks(), 0);
}

TEST_F(ServerPlayback, EachCuePlaysWholeThenTheStreamCorks) {
    PreloadAndLetTheSinkSuspend();
    int uncorks = 0;
    for (Cue cue : {Cue::CardTurn, Cue::Miss, Cue::CardTurn}) {
        SCOPED_TRACE(FileNameOf(cue).toStdString());
        QElapsedTimer since_play;
        since_play.start();
        player->Play(cue);
        EXPECT_EQ(player->Stream(), StreamState::Playing);
        EXPECT_EQ(player->PlayingCue(), cue);
        EXPECT_EQ(player->Uncorks(), ++uncorks);

        ASSERT_TRUE(WaitUntilCorked());
        // Corked only once the server has played the cue: a stream corked
        // sooner would cut the cue short.
        EXPECT_GE(since_play.elapsed(), FolderMs(cue));
        EXPECT_EQ(player->PlayingCue(), std::nullopt);
    }
    EXPECT_EQ(server->Streams(), 1) << "one stream for every cue";
}

TEST_F(ServerPlayback, ANewCueCutsTheOneThatPlaysWithoutCorking) {
    PreloadAndLetTheSinkSuspend();
    QElapsedTimer since_long_cue;
    since_long_cue.start();
    player->Play(Cue::FirstTryFind);
    // 50 ms into a cue of 1200: still playing unless the machine stalled for
    // a second.
    QTest::qWait(50);
    ASSERT_EQ(player->PlayingCue(), Cue::FirstTryFind);

    player->Play(Cue::CardTurn);
    EXPECT_EQ(player->PlayingCue(), Cue::CardTurn);
    EXPECT_EQ(player->Uncorks(), 1) << "the stream ran on from one cue into the next";
    bool long_cue_came_back = false;
    const bool corked = WaitUntil([&] {
        long_cue_came_back |= player->PlayingCue() == Cue::FirstTryFind;
        return player->Stream() == StreamState::Corked;
    });
    ASSERT_TRUE(corked);
    EXPECT_FALSE(long_cue_came_back);
    // Corked long before the cut cue would have ended: the server dropped
    // the rest of it. Only a machine stalled for a second could blur this.
    EXPECT_LT(since_long_cue.elapsed(), FolderMs(Cue::FirstTryFind));
}

TEST_F(ServerPlayback, StopCorksAtOnce) {
    player->Play(Cue::FirstTryFind);
    ASSERT_EQ(player->Stream(), StreamState::Playing);
    player->Stop();
    EXPECT_EQ(player->PlayingCue(), std::nullopt);
    EXPECT_EQ(player->Stream(), StreamState::Corked);
    player->Stop();
    EXPECT_EQ(player->Stream(), StreamState::Corked);
}

TEST_F(ServerPlayback, AQuietStreamLetsTheSinkSuspendAndTheNextCueWakesIt) {
    player->Preload();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "after the preload" : "after a cue");
        // A stream that is open but not corked would keep the sink running
        // for as long as the game is open.
        EXPECT_TRUE(WaitUntil([&] { return server->SinkState() == QLatin1String("SUSPENDED"); },
                              kSuspendWaitMs))
            << "the sink is " << server->SinkState().toStdString();
        EXPECT_EQ(server->Streams(), 1);

        player->Play(Cue::Miss);
        EXPECT_EQ(player->Stream(), StreamState::Playing);
        EXPECT_TRUE(WaitUntil([&] { return server->SinkState() == QLatin1String("RUNNING"); }))
            << "the sink is " << server->SinkState().toStdString();
        ASSERT_TRUE(WaitUntilCorked());
    }
}

TEST_F(ServerPlayback, AfterTheServerRestartsTheNextCuePlaysOnTheNewOne) {
    player->Preload();
    ASSERT_EQ(player->Stream(), StreamState::Corked);
    server->Restart();
    ASSERT_TRUE(server->Running());
    ASSERT_TRUE(WaitUntil([&] { return player->Stream() == StreamState::Unavailable; }))
        << "the player did not see its server go";

    player->Play(Cue::Miss);
    EXPECT_EQ(player->Stream(), StreamState::Playing);
    EXPECT_EQ(server->Streams(), 1);
    EXPECT_TRUE(WaitUntilCorked());
}

TEST_F(ServerPlayback, PlayBeforePreloadOpensAndPlays) {
    player->Play(Cue::Miss);
    EXPECT_EQ(player->Stream(), StreamState::Playing);
    EXPECT_EQ(player->PlayingCue(), Cue::Miss);
}

}  // namespace
}  // namespace porukamin::testing

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    porukamin::testing::PrivatePulseServer server;
    porukamin::testing::server = &server;
    return RUN_ALL_TESTS();
}
