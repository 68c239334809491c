// The garage, headless, as the scene builds it: the camera stop lays out the
// shown car (select, or price and buy), the arrows move one car at a time and
// are ignored while the camera travels or once a car is chosen, buying
// charges exactly once and saves at once, the cage's end drives the bought
// car off, and the drive-off opens the track choice.
#include <string>

#include "content/scenes/scene_registry.hpp"
#include "content/scenes/screens_fixture.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/prefs.hpp"
#include "game/garage/choose_car.hpp"

namespace content::test {
namespace {

using game::MainVariables;

class GarageSceneTest : public ScreensTest {
protected:
    /// Opens the garage on a save that shows car `showCar` and holds `money`.
    void OpenGarage(int showCar, int money) {
        engine::Prefs::SetInt("showCar", showCar);
        engine::Prefs::SetInt("money", money);
        Open(kGarageScene);
    }
    game::ChooseCar& Chooser() { return *Find("_GarageCamera")->GetComponent<game::ChooseCar>(); }
    bool DrivingOff(int car) {
        auto* a = Find("Car" + std::to_string(car))->GetComponent<engine::Animator>();
        return a && a->enabled();
    }
    /// Until the camera has stopped at a car (its event laid the car out).
    bool Settled() {
        return Until([] { return !MainVariables::movingCamera; }, 3);
    }
};

TEST_F(GarageSceneTest, TheShownCarIsLaidOutWhenTheGarageOpens) {
    struct Case {
        int showCar;
        bool car2Owned;
        const char* price;
        bool select, buy, buyDisabled, prev, next;
    };
    const Case cases[] = {
        {1, false, "", true, false, false, false, true},
        {2, false, "PRICE: 7000", false, false, true, true, true},
        {2, true, "", true, false, false, true, true},
        {3, false, "PRICE: 20000", false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("car " + std::to_string(c.showCar) + (c.car2Owned ? " owned" : ""));
        MainVariables::ResetForTests();
        engine::Prefs::DeleteAll();
        if (c.car2Owned) engine::Prefs::SetInt("car2unlocked", 1);
        OpenGarage(c.showCar, 0);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(TextOf("PriceText"), c.price);
        EXPECT_EQ(Shown("SelectButton"), c.select);
        EXPECT_EQ(Shown("BuyButton"), c.buy);
        EXPECT_EQ(Shown("BuyButtonDisabled"), c.buyDisabled);
        EXPECT_EQ(Shown("PrevCar"), c.prev);
        EXPECT_EQ(Shown("NextCar"), c.next);
        for (int car = 1; car <= 3; ++car) EXPECT_EQ(Shown("Specs" + std::to_string(car)), car == c.showCar);
        EXPECT_FALSE(Shown("TrackSelect"));
        EXPECT_EQ(Shown("Kutene"), !c.car2Owned);
    }
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST_F(GarageSceneTest, BuyingNeedsThePriceAndChargesOnceAndSavesAtOnce) {
    // One less than the price: the disabled look, and buying does nothing.
    OpenGarage(2, 6999);
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Shown("BuyButtonDisabled"));
    EXPECT_NE(Press("BuyButtonDisabled"), engine::ui::ClickResult::Clicked);
    Chooser().buyCar();  // even called directly
    EXPECT_EQ(MainVariables::money, 6999);
    EXPECT_FALSE(MainVariables::car2unlocked);

    // Exactly the price: the enabled look; buying leaves 0 and saves at once.
    MainVariables::ResetForTests();
    OpenGarage(2, 7000);
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Shown("BuyButton"));
    EXPECT_FALSE(Shown("BuyButtonDisabled"));
    EXPECT_TRUE(Shown("Specs2/Locked"));
    EXPECT_EQ(Press("BuyButton"), engine::ui::ClickResult::Clicked);
    EXPECT_EQ(MainVariables::money, 0);
    EXPECT_TRUE(MainVariables::car2unlocked);
    EXPECT_EQ(MainVariables::selectedCar, 2);
    EXPECT_EQ(engine::Prefs::GetInt("money", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("car2unlocked", 0), 1);
    EXPECT_EQ(TextOf("PriceText"), "");
    EXPECT_FALSE(Shown("BuyButton"));
    EXPECT_FALSE(Shown("Specs2/Locked"));

    // The cage rises away, the car drives off without a select, the tracks open.
    EXPECT_FALSE(DrivingOff(2));
    ASSERT_TRUE(Until([&] { return DrivingOff(2); }, 3)) << "the cage's end starts the drive-off";
    EXPECT_TRUE(MainVariables::carSelected);
    EXPECT_FALSE(Shown("CarSelectScreen"));
    EXPECT_TRUE(Shown("BackButton"));
    ASSERT_TRUE(Until([&] { return Shown("TrackSelect"); }, 4));
    EXPECT_FALSE(DrivingOff(1));
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST_F(GarageSceneTest, ASecondTapWhileTheCageHidesChargesNothing) {
    OpenGarage(2, 14000);
    ASSERT_TRUE(Settled());
    Press("BuyButton");
    Chooser().buyCar();  // the hidden button cannot be tapped; the purchase in progress refuses anyway
    Frames(5);
    Chooser().buyCar();
    EXPECT_EQ(MainVariables::money, 7000);
    EXPECT_EQ(engine::Prefs::GetInt("money", -1), 7000);
}

TEST_F(GarageSceneTest, CarThreeCanBeBoughtWithoutCarTwo) {
    OpenGarage(3, 20000);
    ASSERT_TRUE(Settled());
    Press("BuyButton");
    EXPECT_TRUE(MainVariables::car3unlocked);
    EXPECT_FALSE(MainVariables::car2unlocked);
    EXPECT_EQ(MainVariables::money, 0);
    EXPECT_TRUE(Until([&] { return DrivingOff(3); }, 3));
}

TEST_F(GarageSceneTest, ArrowsMoveOneCarAndWaitForTheCamera) {
    OpenGarage(1, 0);
    ASSERT_TRUE(Settled());
    Press("NextCar");
    EXPECT_EQ(MainVariables::showCar, 2);
    EXPECT_TRUE(MainVariables::movingCamera);
    EXPECT_FALSE(Shown("SelectButton"));
    // While the camera travels a second tap changes nothing.
    Chooser().clickPaLabi();
    Chooser().clickPaKreisi();
    EXPECT_EQ(MainVariables::showCar, 2);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(TextOf("PriceText"), "PRICE: 7000");
    EXPECT_TRUE(Shown("Specs2"));

    Press("PrevCar");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(MainVariables::showCar, 1);
    EXPECT_FALSE(Shown("PrevCar"));
    EXPECT_TRUE(Shown("SelectButton"));

    // Once a car is chosen, the arrows do nothing.
    Press("SelectButton");
    EXPECT_EQ(MainVariables::selectedCar, 1);
    EXPECT_TRUE(MainVariables::carSelected);
    Chooser().clickPaLabi();
    EXPECT_EQ(MainVariables::showCar, 1);
    EXPECT_FALSE(MainVariables::movingCamera);
    EXPECT_TRUE(DrivingOff(1));
    EXPECT_TRUE(Until([&] { return Shown("TrackSelect"); }, 4));
}

TEST_F(GarageSceneTest, TheSettingsWindowAndTheWayHome) {
    OpenGarage(1, 0);
    EXPECT_FALSE(Shown("SettingsWindow"));
    Press("SettingsButton");
    ASSERT_TRUE(Shown("SettingsWindow"));
    Press("SoundButton");
    EXPECT_FALSE(MainVariables::skana);
    EXPECT_EQ(engine::Prefs::GetInt("skanaOff", 0), 1);
    Press("SoundButton");
    Press("SteeringButton");
    EXPECT_FALSE(Shown("SettingsWindow"));
    ASSERT_TRUE(Shown("SteeringWindow"));
    Press("ButtonsTile");
    EXPECT_EQ(MainVariables::accSteering, 2);
    EXPECT_EQ(engine::Prefs::GetInt("accSteering", -1), 2);
    EXPECT_TRUE(Shown("SettingsWindow"));
    Press("SteeringButton");
    Press("SteeringWindow/Panel/BackButton");
    EXPECT_TRUE(Shown("SettingsWindow"));
    EXPECT_EQ(MainVariables::accSteering, 2);
    Press("CloseButton");
    EXPECT_FALSE(Shown("SettingsWindow"));
    Press("SettingsButton");
    Press("MenuButton");
    EXPECT_EQ(world.ActiveScene(), kMainMenuScene);

    // Home: a fade to black, then the main menu.
    OpenGarage(1, 0);
    Press("HomeButton");
    EXPECT_EQ(world.ActiveScene(), kGarageScene);
    EXPECT_TRUE(Until([&] { return world.ActiveScene() == kMainMenuScene; }, 1)) << "1.2 alpha at 3 a second";

    OpenGarage(1, 0);
    Press("SettingsButton");
    Press("QuitButton");
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(GarageSceneTest, KeysBrowseChooseAndGoBack) {
    OpenGarage(1, 0);
    ASSERT_TRUE(Settled());
    Key("Right");
    EXPECT_EQ(MainVariables::showCar, 2);
    ASSERT_TRUE(Settled());
    Key("Left");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(MainVariables::showCar, 1);
    Key("Return");  // selects the owned car
    EXPECT_TRUE(MainVariables::carSelected);
    ASSERT_TRUE(Until([&] { return Shown("TrackSelect"); }, 4));
    Frames(2);
    Key("Escape");  // the back button reloads the garage
    Frames(2);
    EXPECT_FALSE(MainVariables::carSelected);
    EXPECT_TRUE(Shown("CarSelectScreen"));
}

}  // namespace
}  // namespace content::test
