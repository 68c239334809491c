// The options kept beside the game state: defaults, stored values out of range,
// and surviving a reset of progress.
#include "game/progress/game_options.hpp"

#include "progress_fixture.hpp"

namespace game::test {

TEST_F(ProgressTest, GraphicsQualityReadsAutoUntilSetAndForAnythingOutOfRange) {
    EXPECT_EQ(GameOptions::GraphicsQuality(), GameOptions::kQualityAuto);
    GameOptions::SetGraphicsQuality(GameOptions::kQualityHigh);
    EXPECT_EQ(GameOptions::GraphicsQuality(), GameOptions::kQualityHigh);
    for (int stored : {-7, 3, 1000}) {
        engine::Prefs::SetInt("graphicsQuality", stored);
        EXPECT_EQ(GameOptions::GraphicsQuality(), GameOptions::kQualityAuto) << stored;
    }
    GameOptions::SetGraphicsQuality(9);
    EXPECT_EQ(engine::Prefs::GetInt("graphicsQuality", 0), GameOptions::kQualityAuto);
}

TEST_F(ProgressTest, OptionsSurviveAResetOfProgress) {
    GameOptions::SetGraphicsQuality(GameOptions::kQualityLow);
    GameOptions::SetRacingLineEverywhere(true);
    MainVariables::eraseMemory();
    EXPECT_EQ(GameOptions::GraphicsQuality(), GameOptions::kQualityLow);
    EXPECT_TRUE(GameOptions::RacingLineEverywhere());
}

}  // namespace game::test
