// Without a usable sound backend or audio device the player is silent and
// nothing else: every call returns at once and nothing is printed.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "platform/sound/mixer_cue_player.h"
#include "sound_test_support.h"
#include "wav_file.h"

namespace porukamin::testing {
namespace {

// Far above anything a working player needs, far below a retry that waits.
constexpr int kPromptMs = 1000;

// Plays every cue and stops, as the game would, and checks that the player
// stayed silent, quick and quiet on stdout. Nothing is checked while stdout
// is captured, so that a failure report is not captured with it.
void ExpectSilentAndPrompt(MixerCuePlayer& player) {
    StdoutCapture captured;
    QElapsedTimer clock;
    clock.start();
    player.Preload();
    int cues_heard = 0;
    for (Cue cue : kEveryCue) {
        player.Play(cue);
        cues_heard += player.PlayingCue().has_value() ? 1 : 0;
    }
    player.Stop();
    const qint64 elapsed_ms = clock.elapsed();
    const std::optional<QByteArray> printed = captured.Take();

    EXPECT_EQ(cues_heard, 0);
    EXPECT_LT(elapsed_ms, kPromptMs);
    EXPECT_FALSE(player.DeviceOpen());
    for (Cue cue : kEveryCue) {
        EXPECT_FALSE(player.CueLoaded(cue));
    }
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(printed->toStdString(), "");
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
            MixerCuePlayer player(folder.Path(), BackendModulePath());
            ExpectSilentAndPrompt(player);
        }
        // A failed start must not leave the audio system half set up.
        MixerCuePlayer player(folder.Path(), BackendModulePath());
        player.Play(Cue::CardTurn);
        EXPECT_EQ(player.PlayingCue(), Cue::CardTurn);
    }
}

TEST(NoSoundBackend, GivesSilence) {
    QTemporaryDir dir;
    const QString not_a_library = QDir(dir.path()).filePath(QStringLiteral("libnoise.so"));
    ASSERT_TRUE(WriteFile(not_a_library, QByteArray(4096, '\x5a')));
    const std::pair<const char*, QString> modules[] = {
        {"missing", QDir(dir.path()).filePath(QStringLiteral("libporukamin_sound.so"))},
        {"not a library", not_a_library},
        {"lacks functions", QStringLiteral(PORUKAMIN_TEST_PARTIAL_MODULE)},
    };
    CueFolder folder;
    for (const auto& [name, module_path] : modules) {
        SCOPED_TRACE(name);
        MixerCuePlayer player(folder.Path(), module_path);
        ExpectSilentAndPrompt(player);
    }
}

}  // namespace
}  // namespace porukamin::testing
