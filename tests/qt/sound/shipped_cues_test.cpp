// The five cue files the game ships, and the player the game makes for them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cmath>

#include "qt/sound/module_cue_player.h"
#include "qt/sound/sdl_cue_player.h"
#include "sound_test_support.h"
#include "wav_file.h"

namespace porukamin::testing {
namespace {

// -40 dBFS: audible, well above any dither.
constexpr int kAudible = 328;
constexpr int kFullScale = 32767;

// An unreadable file is recorded as a failure, yet the caller gets an empty recording with a
// nonzero rate, so dividing by the rate stays valid.
MonoPcm16 ReadShipped(Cue cue) {
    const QString path =
        QDir(QStringLiteral(PORUKAMIN_TEST_SHIPPED_CUES)).filePath(FileNameOf(cue));
    std::optional<MonoPcm16> pcm = ReadMonoPcm16(path);
    EXPECT_TRUE(pcm.has_value()) << path.toStdString() << " is not 16-bit PCM mono";
    return pcm.value_or(MonoPcm16{48000, {}});
}

// With no audible sample the result is the whole length of the cue. At 48000 Hz a first audible
// sample at index 240 gives 5.0 ms, just too late for the limit below.
double FirstAudibleMs(const MonoPcm16& pcm) {
    const auto first = std::find_if(pcm.samples.begin(), pcm.samples.end(),
                                    [](std::int16_t s) { return std::abs(s) > kAudible; });
    return (first - pcm.samples.begin()) * 1000.0 / pcm.rate;
}

// Looks from the given index to the end and gives 0 if nothing is there. A sample of -32768 counts
// as 32768, so clipping on the negative side also exceeds kFullScale.
int PeakOf(const MonoPcm16& pcm, std::size_t from = 0) {
    int peak = 0;
    for (std::size_t i = from; i < pcm.samples.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(pcm.samples[i])));
    }
    return peak;
}

// Sums in double because a few squared full-scale samples would overflow an int. Samples 3 and -4
// give the root of 25 / 2, about 3.54; an empty recording gives 0.
double RmsOf(const MonoPcm16& pcm) {
    double sum = 0;
    for (std::int16_t s : pcm.samples) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, pcm.samples.size())));
}

TEST(ShippedCues, AreShortCleanMonoPcm) {
    for (Cue cue : kEveryCue) {
        SCOPED_TRACE(FileNameOf(cue).toStdString());
        const MonoPcm16 pcm = ReadShipped(cue);
        // Ends the test here on an empty recording, since back() below needs at least one sample.
        ASSERT_FALSE(pcm.samples.empty());
        EXPECT_TRUE(pcm.rate == 44100 || pcm.rate == 48000) << pcm.rate;
        // Lengths of the files, not of any run: a turn's click must end
        // before the next turn 200 ms later, the others before the game's
        // next step.
        EXPECT_LT(pcm.Ms(), cue == Cue::CardTurn ? 120 : 600);
        // Leading silence would delay every cue by as much.
        EXPECT_LT(FirstAudibleMs(pcm), 5.0);
        // A cue that stops short of silence clicks.
        const std::size_t last_ms = pcm.samples.size() - static_cast<std::size_t>(pcm.rate / 1000);
        EXPECT_LT(std::abs(pcm.samples.back()), kAudible);
        // The last millisecond is 48 samples at 48000 Hz and 44 at 44100 Hz. Its peak must stay
        // below a tenth of the cue's own peak, so a quiet cue has to fade further than kAudible
        // alone would ask.
        EXPECT_LT(PeakOf(pcm, last_ms), PeakOf(pcm) / 10);
        EXPECT_LT(PeakOf(pcm), kFullScale) << "clipped";
    }
}

TEST(ShippedCues, CardTurnIsTheQuietestAndAllDiffer) {
    std::vector<MonoPcm16> cues;
    for (Cue cue : kEveryCue) {
        cues.push_back(ReadShipped(cue));
    }
    // The recordings keep the order of kEveryCue, so one index names the same cue in both.
    // Starting at 1 leaves the first cue as the one the others are measured against, and j < i
    // compares each pair once.
    for (std::size_t i = 1; i < cues.size(); ++i) {
        SCOPED_TRACE(FileNameOf(kEveryCue[i]).toStdString());
        EXPECT_LT(RmsOf(cues[0]), RmsOf(cues[i]));
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(cues[i].samples, cues[j].samples);
        }
    }
}

TEST(ShippedCues, LoadAtTheirFullLengthAndPlay) {
    SdlCuePlayer player(QStringLiteral(PORUKAMIN_TEST_SHIPPED_CUES));
    player.Preload();
    ASSERT_NE(player.Device(), DeviceState::Unavailable);
    for (Cue cue : kEveryCue) {
        SCOPED_TRACE(FileNameOf(cue).toStdString());
        EXPECT_NEAR(player.CueLengthMs(cue), ReadShipped(cue).Ms(), 1.0);
        // Each Play follows the last without waiting, so this checks that the cue is taken up at
        // once, not that it sounds to its end.
        player.Play(cue);
        EXPECT_EQ(player.PlayingCue(), cue);
    }
}

TEST(ShippedCues, GamePlayerFindsTheModuleBesideTheProgram) {
    std::unique_ptr<CuePlayer> made =
        CreateCuePlayer(QCoreApplication::applicationDirPath(), QStringLiteral("Porukamin"));
    // The cast only borrows the player, which made still owns; it gives null if the factory
    // returned another kind of player.
    auto* player = dynamic_cast<ModuleCuePlayer*>(made.get());
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->Loaded()) << "nothing opens before the first preload";
    player->Preload();
    EXPECT_TRUE(player->Loaded());
}

}  // namespace
}  // namespace porukamin::testing
