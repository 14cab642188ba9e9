// Without a usable sound module or audio device the player is silent and
// nothing else: every call returns at once and nothing is printed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <new>

#include "qt/sound/guarded_cue_player.h"
#include "qt/sound/module_cue_player.h"
#include "qt/sound/pulse_cue_player.h"
#include "qt/sound/sdl_cue_player.h"
#include "sound_test_support.h"
#include "wav_file.h"

namespace porukamin::testing {
namespace {

// Not a speed: every call of a silent player returns at once (microseconds,
// a failed connect to a missing server included); the fault, a player that
// retries or waits on a server or a blocking file, takes seconds or never
// returns. The bound lies far between the two: how fast the calls are is
// no figure of this test.
constexpr int kPromptMs = 1000;

// Plays every cue and stops, as the game would, and checks that the player
// stayed quick and printed nothing on stdout and at most one line on
// stderr; sounding tells whether it would still make a sound. Nothing is
// checked while the output is captured, so that a failure report is not
// captured with it.
void ExpectSilentAndPrompt(CuePlayer& player, const std::function<bool()>& sounding) {
    OutputCapture out(STDOUT_FILENO);
    OutputCapture err(STDERR_FILENO);
    QElapsedTimer clock;
    clock.start();
    player.Preload();
    for (Cue cue : kEveryCue) {
        player.Play(cue);
    }
    player.Stop();
    const qint64 elapsed_ms = clock.elapsed();
    const std::optional<QByteArray> errors = err.Take();
    const std::optional<QByteArray> printed = out.Take();

    EXPECT_FALSE(sounding());
    EXPECT_LT(elapsed_ms, kPromptMs);
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(printed->toStdString(), "");
    ASSERT_TRUE(errors.has_value());
    EXPECT_LE(errors->count('\n'), 1) << errors->toStdString();
}

void ExpectSilentAndPrompt(SdlCuePlayer& player) {
    ExpectSilentAndPrompt(player, [&] { return player.Device() != DeviceState::Unavailable; });
    for (Cue cue : kEveryCue) {
        EXPECT_FALSE(player.CueLoaded(cue));
    }
}

// A player that runs out of memory at every call.
class ThrowingPlayer final : public CuePlayer {
  public:
    explicit ThrowingPlayer(int& calls) : calls_(calls) {}
    void Preload() override { Throw(); }
    void Play(Cue /*cue*/) override { Throw(); }
    void Stop() override { Throw(); }

  private:
    void Throw() {
        ++calls_;
        throw std::bad_alloc();
    }
    int& calls_;
};

TEST(SoundModuleBoundary, NoExceptionCrossesItAndAPlayerThatThrewIsDropped) {
    int calls = 0;
    GuardedCuePlayer guarded(std::make_unique<ThrowingPlayer>(calls));
    EXPECT_NO_THROW(guarded.Preload());
    EXPECT_FALSE(guarded.Playing());
    EXPECT_NO_THROW(guarded.Play(Cue::Miss));
    EXPECT_NO_THROW(guarded.Stop());
    EXPECT_EQ(calls, 1) << "the player that threw is never called again";

    EXPECT_EQ(MakeGuarded([]() -> std::unique_ptr<CuePlayer> { throw std::bad_alloc(); }), nullptr);
    const std::unique_ptr<CuePlayer> made(
        MakeGuarded([&calls] { return std::make_unique<ThrowingPlayer>(calls); }));
    EXPECT_NE(made, nullptr);
}

struct NoDevice {
    const char* name;
    std::vector<std::pair<const char*, QByteArray>> environment;
};

TEST(NoAudioDevice, GivesSilenceAndTheNextPlayerStillWorks) {
    // The driver that starts but cannot open comes first: if its failure
    // left SDL's audio running, the cases after it would find it working.
    const NoDevice cases[] = {
        {"device cannot open",
         {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", "/nonexistent/folder/out.raw"}}},
        {"unknown driver", {{"SDL_AUDIODRIVER", "no-such-driver"}}},
        {"no sound server",
         {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", "unix:/nonexistent/native"}}},
    };
    CueFolder folder;
    for (const NoDevice& no_device : cases) {
        SCOPED_TRACE(no_device.name);
        {
            std::vector<std::unique_ptr<ScopedEnv>> environment;
            for (const auto& [name, value] : no_device.environment) {
                environment.push_back(std::make_unique<ScopedEnv>(name, value));
            }
            SdlCuePlayer player(folder.Path());
            ExpectSilentAndPrompt(player);
        }
        // A failed start must not leave the audio system half set up.
        SdlCuePlayer player(folder.Path());
        player.Play(Cue::CardTurn);
        EXPECT_EQ(player.PlayingCue(), Cue::CardTurn);
    }
}

TEST(NoSoundServer, FallingBackToAlsaPrintsAtMostOneLine) {
    // Neither a PulseAudio nor a PipeWire server is found in an empty
    // runtime folder; SDL, left to choose, then tries ALSA.
    QTemporaryDir no_servers;
    const ScopedEnv any_driver("SDL_AUDIODRIVER", {});
    const ScopedEnv no_pulse("PULSE_SERVER", "unix:/nonexistent/native");
    const ScopedEnv no_runtime("XDG_RUNTIME_DIR", QFile::encodeName(no_servers.path()));
    CueFolder folder;
    SdlCuePlayer player(folder.Path());
    OutputCapture err(STDERR_FILENO);
    player.Preload();
    player.Play(Cue::CardTurn);
    player.Stop();
    const std::optional<QByteArray> errors = err.Take();

    ASSERT_TRUE(errors.has_value());
    EXPECT_LE(errors->count('\n'), 1) << errors->toStdString();
}

TEST(NoSoundServer, TheServerPlayerIsNotMadeAndSdlPlaysInstead) {
    QTemporaryDir no_servers;
    const ScopedEnv no_pulse("PULSE_SERVER", "unix:/nonexistent/native");
    const ScopedEnv no_runtime("XDG_RUNTIME_DIR", QFile::encodeName(no_servers.path()));
    CueFolder folder;
    {
        OutputCapture out(STDOUT_FILENO);
        OutputCapture err(STDERR_FILENO);
        QElapsedTimer clock;
        clock.start();
        const std::unique_ptr<PulseCuePlayer> player =
            PulseCuePlayer::Connect(folder.Path(), QStringLiteral("Porukamin"));
        const qint64 elapsed_ms = clock.elapsed();
        const std::optional<QByteArray> errors = err.Take();
        const std::optional<QByteArray> printed = out.Take();
        EXPECT_EQ(player, nullptr);
        EXPECT_LT(elapsed_ms, kPromptMs);
        EXPECT_EQ(printed.value_or("?").toStdString(), "");
        EXPECT_EQ(errors.value_or("?").toStdString(), "");
    }
    // The game's own order of modules: the server's, then SDL's, whose
    // dummy driver this test runs with.
    ModuleCuePlayer player(folder.Path(), {SoundModulePath(), SdlSoundModulePath()},
                           QStringLiteral("Porukamin"));
    player.Play(Cue::Miss);
    EXPECT_TRUE(player.Loaded());
    EXPECT_EQ(player.LoadedModule(), SdlSoundModulePath());
}

TEST(NoSoundModule, GivesSilence) {
    QTemporaryDir dir;
    const QString not_a_library = QDir(dir.path()).filePath(QStringLiteral("libnoise.so"));
    ASSERT_TRUE(WriteFile(not_a_library, QByteArray(4096, '\x5a')));
    const std::pair<const char*, QString> modules[] = {
        {"missing", QDir(dir.path()).filePath(QStringLiteral("libporukamin_sound.so"))},
        {"not a library", not_a_library},
        {"lacks the factory", QStringLiteral(PORUKAMIN_TEST_NO_FACTORY_MODULE)},
    };
    CueFolder folder;
    for (const auto& [name, module_path] : modules) {
        SCOPED_TRACE(name);
        ModuleCuePlayer player(folder.Path(), {module_path}, QStringLiteral("Porukamin"));
        ExpectSilentAndPrompt(player, [&] { return player.Loaded(); });
    }
}

TEST(SoundModule, MakesAPlayerOnlyWhenFirstNeeded) {
    CueFolder folder;
    ModuleCuePlayer player(folder.Path(), {SdlSoundModulePath()}, QStringLiteral("Porukamin"));
    player.Stop();
    EXPECT_FALSE(player.Loaded());
    player.Play(Cue::Miss);
    EXPECT_TRUE(player.Loaded());
}

}  // namespace
}  // namespace porukamin::testing
