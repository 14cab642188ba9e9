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
// stayed silent, quick and quiet on stdout.
void ExpectSilentAndPrompt(MixerCuePlayer& player) {
    StdoutCapture captured;
    QElapsedTimer clock;
    clock.start();
    player.Preload();
    for (Cue cue : kEveryCue) {
        player.Play(cue);
        EXPECT_EQ(player.PlayingCue(), std::nullopt);
    }
    player.Stop();
    EXPECT_LT(clock.elapsed(), kPromptMs);
    EXPECT_FALSE(player.DeviceOpen());
    for (Cue cue : kEveryCue) {
        EXPECT_FALSE(player.CueLoaded(cue));
    }
    const std::optional<QByteArray> printed = captured.Take();
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(printed->toStdString(), "");
}

struct NoDevice {
    const char* name;
    std::vector<std::pair<const char*, QByteArray>> environment;
};

TEST(NoAudioDevice, GivesSilenceAndTheNextPlayerStillWorks) {
    const NoDevice cases[] = {
        {"unknown driver", {{"SDL_AUDIODRIVER", "no-such-driver"}}},
        {"no sound server",
         {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", "unix:/nonexistent/native"}}},
        {"device cannot open",
         {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", "/nonexistent/folder/out.raw"}}},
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
