// Cue files the player must refuse quietly, and odd but valid ones it must
// play.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "qt/sound/cue_decoder.h"
#include "qt/sound/cue_file.h"
#include "qt/sound/sdl_cue_player.h"
#include "shared/no_cue_files.h"
#include "sound_test_support.h"
#include "wav_file.h"

namespace porukamin::testing {
namespace {

// Tries out whether a file made unreadable really fails to open once the read privilege is
// dropped; also false if the probe could not be made. Callers skip on false, because a process
// that can read the file anyway would load the cue and fail the test.
bool CanMakeUnreadableFiles() {
    QTemporaryDir dir;
    const QString probe = dir.filePath(QStringLiteral("probe.wav"));
    if (!Spoil(probe, BadFile::Unreadable)) {
        return false;
    }
    // Declared after dir, so it is destroyed first and no longer in force when the folder is
    // removed.
    ReadPrivilegeDropped unprivileged;
    return OpenForReadingFails(probe);
}

// Spreads the kinds over the cues, so that every cue gets spoiled by some.
Cue CueSpoiledBy(BadFile kind) {
    // With ten kinds and five cues, the values 0 and 5 both fall on the first entry, 4 and 9 on
    // the last.
    return kEveryCue[static_cast<int>(kind) % kCueCount];
}

// A long cue other than the spoiled one.
Cue GoodCueBesides(Cue bad) {
    return bad == Cue::FirstTryFind ? Cue::LaterFind : Cue::FirstTryFind;
}

class BadCueFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadCueFile, SilencesThatCueAlone) {
    if (GetParam() == BadFile::Unreadable && !CanMakeUnreadableFiles()) {
        GTEST_SKIP() << "this process reads files of mode 000";
    }
    CueFolder folder;
    const Cue bad = CueSpoiledBy(GetParam());
    ASSERT_TRUE(Spoil(folder.PathOf(bad), GetParam()));
    SdlCuePlayer player(folder.Path());
    {
        // Only the load runs without the privilege; the inner scope ends it before anything is
        // played.
        ReadPrivilegeDropped unprivileged;
        player.Preload();
    }
    ASSERT_NE(player.Device(), DeviceState::Unavailable);
    for (Cue cue : kEveryCue) {
        // Just one cue may be missing: a spoiled file must not keep the others from loading.
        EXPECT_EQ(player.CueLoaded(cue), cue != bad) << FileNameOf(cue).toStdString();
    }

    const Cue good = GoodCueBesides(bad);
    player.Play(good);
    EXPECT_EQ(player.PlayingCue(), good);
    // Playing a cue that did not load still stops the running one, and the player must be able to
    // play again afterwards.
    player.Play(bad);
    EXPECT_EQ(player.PlayingCue(), std::nullopt) << "the silent cue cuts the one before";
    player.Play(good);
    EXPECT_EQ(player.PlayingCue(), good);
}

INSTANTIATE_TEST_SUITE_P(EachKind, BadCueFile,
                         ::testing::Values(BadFile::Missing, BadFile::Empty,
                                           BadFile::TruncatedHeader, BadFile::RandomBytes,
                                           BadFile::WavHeaderThenNoise, BadFile::OtherFormat,
                                           BadFile::Directory, BadFile::Fifo, BadFile::Unreadable,
                                           BadFile::Oversized),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             // The kind's streamed name becomes part of the test's name, so it
                             // must keep to letters, digits and underscores.
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

TEST(BadCueFiles, AllAtOnceLeaveADeviceThatPlaysNothing) {
    if (!CanMakeUnreadableFiles()) {
        GTEST_SKIP() << "this process reads files of mode 000";
    }
    // Ten kinds on five files: two folders.
    const std::array<std::array<BadFile, kCueCount>, 2> folders{{
        {BadFile::Missing, BadFile::Empty, BadFile::TruncatedHeader, BadFile::RandomBytes,
         BadFile::WavHeaderThenNoise},
        {BadFile::OtherFormat, BadFile::Directory, BadFile::Fifo, BadFile::Unreadable,
         BadFile::Oversized},
    }};
    for (const auto& kinds : folders) {
        CueFolder folder;
        for (Cue cue : kEveryCue) {
            // The cue's enum value is the index, so the values must run from 0 to kCueCount - 1.
            const BadFile kind = kinds[static_cast<int>(cue)];
            SCOPED_TRACE(::testing::PrintToString(kind));
            ASSERT_TRUE(Spoil(folder.PathOf(cue), kind));
        }
        SdlCuePlayer player(folder.Path());
        {
            ReadPrivilegeDropped unprivileged;
            player.Preload();
        }
        // Failing to load any cue must not be taken for a failure of the device.
        EXPECT_NE(player.Device(), DeviceState::Unavailable);
        for (Cue cue : kEveryCue) {
            EXPECT_FALSE(player.CueLoaded(cue)) << FileNameOf(cue).toStdString();
            player.Play(cue);
            EXPECT_EQ(player.PlayingCue(), std::nullopt);
        }
        // Stopping with nothing playing must not open the device either.
        player.Stop();
        // No cue could play, so nothing opened the device.
        EXPECT_EQ(player.Device(), DeviceState::Closed);
    }
}

// A wave layout with the name that the trace shows when a check fails.
struct OddLayout {
    const char* name;
    WavLayout layout;
};

// Valid WAVs unlike the shipped ones (16-bit 48 kHz mono).
const OddLayout kOddLayouts[] = {
    {"8-bit 11 kHz mono", {11025, SampleType::UnsignedInt8, 1}},
    {"24-bit 96 kHz stereo", {96000, SampleType::SignedInt24, 2}},
    {"32-bit float 44.1 kHz stereo", {44100, SampleType::Float32, 2}},
    {"16-bit 22.05 kHz stereo", {22050, SampleType::SignedInt16, 2}},
};

TEST(UnusualWavLayouts, LoadAndPlayAtTheirFullLength) {
    constexpr int kMs = 300;
    for (const OddLayout& odd : kOddLayouts) {
        SCOPED_TRACE(odd.name);
        CueFolder folder;
        ASSERT_TRUE(WriteFile(folder.PathOf(Cue::Miss), MakeToneWav(odd.layout, kMs)));
        SdlCuePlayer player(folder.Path());
        player.Preload();
        ASSERT_TRUE(player.CueLoaded(Cue::Miss));
        EXPECT_NEAR(player.CueLengthMs(Cue::Miss), kMs, 3);
        player.Play(Cue::Miss);
        EXPECT_EQ(player.PlayingCue(), Cue::Miss);
    }
}

// The server's player takes every cue to 16-bit mono at 48 kHz itself.
TEST(CueDecoding, TakesEveryLayoutToMonoAtTheStreamRateAtItsFullLength) {
    std::vector<OddLayout> layouts{{"16-bit 48 kHz mono, as shipped", {}}};
    layouts.insert(layouts.end(), std::begin(kOddLayouts), std::end(kOddLayouts));
    constexpr int kMs = 300;
    for (const OddLayout& odd : layouts) {
        SCOPED_TRACE(odd.name);
        const std::vector<std::int16_t> pcm = DecodeCueToMono(MakeToneWav(odd.layout, kMs), 48000);
        EXPECT_NEAR(static_cast<double>(pcm.size()) / 48, kMs, 3);
        // A tone at half scale stays one: not silenced, not clipped.
        const auto [low, high] = std::minmax_element(pcm.begin(), pcm.end());
        ASSERT_FALSE(pcm.empty());
        EXPECT_NEAR(*high, 16384, 600);
        EXPECT_NEAR(*low, -16384, 600);
    }
}

TEST(CueDecoding, PassesTheShippedLayoutSampleForSample) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k00.wav"));
    ASSERT_TRUE(WriteFile(path, MakeToneWav(WavLayout{}, 200, 523.0)));
    const std::optional<MonoPcm16> file = ReadMonoPcm16(path);
    const std::optional<QByteArray> bytes = ReadCueFile(path);
    ASSERT_TRUE(file && bytes);
    EXPECT_EQ(DecodeCueToMono(*bytes, 48000), file->samples);
}

TEST(CueDecoding, RefusesWhatBeginsLikeAWavFileButIsNone) {
    // (The file reader refuses anything else before it gets here.)
    for (BadFile kind : {BadFile::TruncatedHeader, BadFile::WavHeaderThenNoise}) {
        SCOPED_TRACE(::testing::PrintToString(kind));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("k00.wav"));
        ASSERT_TRUE(Spoil(path, kind));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(DecodeCueToMono(file.readAll(), 48000).empty());
    }
}

QByteArray Bytes(const FileBytes& file) {
    return {reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())};
}

// Files no cue can be, each in a cue's place: that cue is silence, said
// once, and every other cue plays.
struct NoCue {
    const char* name;
    QByteArray file;
};

std::vector<NoCue> NoCueFiles() {
    return {{"PCM at 1 Hz", Bytes(OneHertzCue())},
            {"MP3 whose Xing header claims 0x7fffffff frames", Bytes(EndlessMp3Cue())}};
}

TEST(NoCueFiles, LeaveTheSdlPlayerWithEveryOtherCue) {
    for (const NoCue& no_cue : NoCueFiles()) {
        SCOPED_TRACE(no_cue.name);
        CueFolder folder;
        ASSERT_TRUE(WriteFile(folder.PathOf(Cue::Miss), no_cue.file));
        SdlCuePlayer player(folder.Path());
        player.Preload();
        for (Cue cue : kEveryCue) {
            EXPECT_EQ(player.CueLoaded(cue), cue != Cue::Miss) << FileNameOf(cue).toStdString();
        }
        player.Play(Cue::Miss);
        EXPECT_EQ(player.PlayingCue(), std::nullopt);
        player.Play(Cue::FirstTryFind);
        EXPECT_EQ(player.PlayingCue(), Cue::FirstTryFind);
    }
}

TEST(NoCueFiles, AreRefusedOnReadingAndDecodeToNoMoreThanTheyHold) {
    for (const NoCue& no_cue : NoCueFiles()) {
        SCOPED_TRACE(no_cue.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("k00.wav"));
        ASSERT_TRUE(WriteFile(path, no_cue.file));
        const std::optional<QByteArray> read = ReadCueFile(path);
        // The decoder on its own, as on any bytes it may be handed: the 1 Hz
        // file is silence, the MP3 its eight frames at most (1152 samples
        // each at 44.1 kHz), not its header's 2.47e12.
        std::vector<std::int16_t> pcm;
        EXPECT_NO_THROW(pcm = DecodeCueToMono(no_cue.file, 48000));
        EXPECT_LE(pcm.size(), 8u * 1152 * 48000 / 44100 + 1);
        if (no_cue.file.size() > 1000000) {
            EXPECT_EQ(read, std::nullopt);
            EXPECT_TRUE(pcm.empty());
        }
    }
}

// With two data chunks, the first; with an empty one, silence: as sox and
// the plain reader read them, whatever decoder the layout goes to.
TEST(CueDecoding, TakesTheFirstDataChunkAndAnEmptyOneIsSilence) {
    const OddLayout shipped{"16-bit 48 kHz mono, as shipped", {}};
    std::vector<OddLayout> layouts{shipped};
    layouts.insert(layouts.end(), std::begin(kOddLayouts), std::end(kOddLayouts));
    for (const OddLayout& odd : layouts) {
        SCOPED_TRACE(odd.name);
        const QByteArray first = MakeToneWav(odd.layout, 100);
        const QByteArray second = MakeToneWav(odd.layout, 300);
        // The second file's data chunk after the first's.
        QByteArray two = first + second.mid(36);
        qToLittleEndian<std::uint32_t>(static_cast<std::uint32_t>(two.size() - 8), two.data() + 4);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("k00.wav"));
        ASSERT_TRUE(WriteFile(path, two));
        const std::optional<QByteArray> read = ReadCueFile(path);
        ASSERT_TRUE(read);
        EXPECT_NEAR(static_cast<double>(DecodeCueToMono(*read, 48000).size()) / 48, 100, 3);

        QByteArray empty = first.left(44);
        qToLittleEndian<std::uint32_t>(36, empty.data() + 4);
        qToLittleEndian<std::uint32_t>(0, empty.data() + 40);
        empty += first.mid(44);  // samples after the chunk, in no chunk
        ASSERT_TRUE(WriteFile(path, empty));
        EXPECT_EQ(ReadCueFile(path), std::nullopt);
        EXPECT_TRUE(DecodeCueToMono(empty, 48000).empty());
    }
}

TEST(CueFolderPath, WithSpacesAndJapaneseLoadsEveryCue) {
    // As where a player unpacks the game: a folder name with spaces,
    // half-width katakana, kanji and a star.
    CueFolder folder(QStringLiteral("ﾎﾟﾙｶﾐﾝ の 遊び場 ☆"));
    for (Cue cue : kEveryCue) {
        SCOPED_TRACE(FileNameOf(cue).toStdString());
        // Reads each file by itself first, so that trouble with the path shows apart from trouble
        // with decoding.
        const std::optional<QByteArray> bytes = ReadCueFile(folder.PathOf(cue));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_TRUE(bytes->startsWith("RIFF"));
    }
    SdlCuePlayer player(folder.Path());
    player.Preload();
    for (Cue cue : kEveryCue) {
        // kFolderCueMs is indexed by the cue's value, so its order must follow the enum.
        EXPECT_NEAR(player.CueLengthMs(cue), kFolderCueMs[static_cast<int>(cue)], 1)
            << FileNameOf(cue).toStdString();
    }
}

}  // namespace
}  // namespace porukamin::testing
