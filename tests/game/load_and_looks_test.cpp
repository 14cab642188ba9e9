// The game right after start-up, and which stored look stands for which card.

#include <gtest/gtest.h>

#include "game/face_image.h"
#include "game/game.h"
#include "recording_frontend.h"
#include "shared/tracing_frontend.h"

namespace porukamin::testing {
namespace {

TEST(Load, StartsWithThreeCardsSlowNumbersAndEveryCounterAtZero) {
    RecordingFrontend frontend;
    Game game(frontend);
    // A fresh record is all zero before the load handler runs.
    EXPECT_EQ(game.State().CardsSetting, 0);
    EXPECT_EQ(game.State().PlaysPerSeries, 0);

    game.OnLoad();
    const GameState& s = game.State();
    EXPECT_EQ(s.CardsSetting, 1);
    EXPECT_EQ(s.SpeedSetting, 1);
    EXPECT_EQ(s.FaceSetting, 1);
    EXPECT_EQ(s.PlaysPerSeries, 5);
    for (std::int16_t field :
         {s.Pick, s.Done, s.SwapA, s.SwapB, s.SwapHold, s.PickStep, s.SwapCount, s.TargetValue,
          s.Accepting, s.Misses, s.PlayNumber, s.Hits}) {
        EXPECT_EQ(field, 0);
    }
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(s.Slot(k), 0);
        EXPECT_EQ(s.Tried(k), 0);
    }
    // The load hides the prompt and touches neither counters nor pictures.
    EXPECT_EQ(frontend.Trace(), std::vector<std::string>{"prompt hidden"});
    EXPECT_FALSE(game.Busy());
}

TEST(FaceImage, PicksTheFaceOfEachValueInBothSets) {
    struct Case {
        std::int16_t value;
        Stock numbers;
        Stock illustrations;
    };
    const Case cases[] = {
        {1, Stock::NumberFace1, Stock::IllustrationFace1},
        {2, Stock::NumberFace2, Stock::IllustrationFace2},
        {3, Stock::NumberFace3, Stock::IllustrationFace3},
        {4, Stock::NumberFace4, Stock::IllustrationFace4},
        {5, Stock::NumberFace5, Stock::IllustrationFace5},
        // Anything that is not 1 to 4 shows the fifth face.
        {0, Stock::NumberFace5, Stock::IllustrationFace5},
        {6, Stock::NumberFace5, Stock::IllustrationFace5},
        {-1, Stock::NumberFace5, Stock::IllustrationFace5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FaceImage(1, c.value), c.numbers);
        EXPECT_EQ(FaceImage(2, c.value), c.illustrations);
        // Only 1 means numbers; any other code means illustrations.
        EXPECT_EQ(FaceImage(0, c.value), c.illustrations);
        EXPECT_EQ(FaceImage(3, c.value), c.illustrations);
    }
}

}  // namespace
}  // namespace porukamin::testing

namespace porukamin::testing {
namespace {

TEST(TracingFrontend, LogsEachCallThenHandsItOn) {
    RecordingFrontend inner;
    std::vector<std::string> log;
    TracingFrontend tracing(inner, [&log](const std::string& line) { log.push_back(line); });
    Game game(tracing);
    game.OnLoad();
    game.OnSettingsItem(SettingsMenu::CardCount, 2);
    inner.FinishWait();
    EXPECT_EQ(log, inner.Trace());
    EXPECT_EQ(log.back(), "message 「５枚」に変更しました。");
}

}  // namespace
}  // namespace porukamin::testing
