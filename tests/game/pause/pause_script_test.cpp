// The pause screen: pausing only while racing at time scale 1.5, every way
// out restoring it, the audio pause with the sound option, a return from the
// background while paused, the camera and mirror requests, unknown button
// ids, and the steering scheme applied to the screen and the car live.
#include <gtest/gtest.h>

#include "carvex/car_factory.hpp"
#include "carvex/car_defs.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "game/controls/controls_pogas.hpp"
#include "game/pause/pause_script.hpp"
#include "game/pause/volume_script.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/carvex/carvex20_touch_drive.hpp"

namespace {

using engine::AudioSystem;
using engine::GameObject;
using game::MainVariables;
using game::PauseScript;

class PauseScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Application::SetHeadless(true);
        engine::Layers::ResetToProjectDefaults();
        MainVariables::ResetForTests();
        AudioSystem::SetPaused(false);
        world.time.timeScale = PauseScript::kRaceTimeScale;
        BuildRaceScreen();
    }
    /// The race screen's objects and the player's car (again after a scene load destroyed them).
    void BuildRaceScreen() {
        screen = world.CreateGameObject("_PauseScreen");
        controls = world.CreateGameObject("_TouchControls");
        wheel = world.CreateGameObject("Wheel", &controls->transform());
        buttons = world.CreateGameObject("SteerButtons", &controls->transform());
        fade = world.CreateGameObject("_Fade");
        Carvex::CarOptions options;
        options.addController = false;
        car = Carvex::CreateCar(world, Carvex::LoadCarDef("car1"), {0, 0.5f, 0}, engine::IdentityQuat(), options);
        car->tag = "Player";
        adapter = car->AddComponent<Velmora::Carvex20_TouchDrive>();
    }
    void TearDown() override {
        MainVariables::ResetForTests();
        AudioSystem::SetPaused(false);
        engine::Log::SetQuiet(false);
    }
    PauseScript* Script(bool pauseButton = false) {
        world.BeginBuild();
        auto* s = world.CreateGameObject("Button")->AddComponent<PauseScript>();
        s->pauseButton = pauseButton;
        s->pauseScreen = screen;
        s->WheelButton = wheel;
        s->ButtonsButton = buttons;
        s->ScreenButtons = controls;
        s->fadOut = fade;
        world.EndBuild();
        return s;
    }
    void Frame() { world.Frame(1.0 / 60); }
    float timeScale() const { return world.time.timeScale; }

    engine::World world;
    GameObject *screen = nullptr, *controls = nullptr, *wheel = nullptr, *buttons = nullptr, *fade = nullptr;
    GameObject* car = nullptr;
    Velmora::Carvex20_TouchDrive* adapter = nullptr;
};

TEST_F(PauseScreenTest, ThePauseButtonStopsTheRaceOnlyAtTheRacesTimeScale) {
    PauseScript* pause = Script(true);
    Frame();  // the pause button's start hides the window
    ASSERT_FALSE(screen->activeSelf());
    pause->clickButton(1);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(AudioSystem::IsPaused());
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FALSE(controls->activeSelf());

    // Pressed again during the pause: nothing (the window stays, nothing resumes).
    screen->SetActive(false);
    pause->clickButton(1);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_FALSE(screen->activeSelf());

    // Any other time scale (a slow-motion replay, say): no pause either.
    world.time.timeScale = 1.0f;
    controls->SetActive(true);
    AudioSystem::SetPaused(false);
    pause->clickButton(1);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(AudioSystem::IsPaused());
}

TEST_F(PauseScreenTest, ResumingRestoresTheTimeScaleAndTheAudioOnlyWithTheSoundOn) {
    PauseScript* pause = Script(true);
    PauseScript* resume = Script();
    Frame();
    for (bool soundOn : {true, false}) {
        MainVariables::skana = soundOn;
        pause->clickButton(1);
        ASSERT_EQ(timeScale(), 0.0f);
        resume->clickButton(2);
        EXPECT_EQ(timeScale(), 1.5f);
        EXPECT_FALSE(screen->activeSelf());
        EXPECT_TRUE(controls->activeSelf());
        EXPECT_EQ(AudioSystem::IsPaused(), !soundOn) << "sound " << (soundOn ? "on" : "off");
    }
}

TEST_F(PauseScreenTest, EveryWayOutRestoresTheTimeScaleAndLoadsItsScene) {
    struct Case {
        int id;
        int scene;  // -1: none
    };
    MainVariables::selectedTrack = 4;
    int built = -1;
    for (int n : {1, 2, 6}) world.RegisterScene(n, [n, &built](engine::World&) { built = n; });
    const Case cases[] = {{3, 2}, {4, 6}, {5, 1}, {6, -1}};
    for (const Case& c : cases) {
        if (&c != cases) BuildRaceScreen();  // the last case's scene load took the old ones
        engine::Application::ResetQuit();
        built = -1;
        world.time.timeScale = 0;
        Script()->clickButton(c.id);
        EXPECT_EQ(timeScale(), 1.5f) << c.id;
        EXPECT_EQ(engine::Application::QuitRequested(), c.id == 6);
        Frame();
        EXPECT_EQ(built, c.scene) << c.id;
    }
    // Restart with no track chosen loads nothing.
    MainVariables::selectedTrack = 0;
    built = -1;
    BuildRaceScreen();
    Script()->clickButton(4);
    Frame();
    EXPECT_EQ(built, -1);
    // Garage and main menu bring the menu music back at the next screen.
    EXPECT_TRUE(MainVariables::sakumaMuzons);
    engine::Application::ResetQuit();
}

TEST_F(PauseScreenTest, AReturnFromTheBackgroundWhilePausedKeepsTheGamePaused) {
    PauseScript* pause = Script(true);
    Frame();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(timeScale(), 1.5f);  // not paused: nothing changes
    pause->clickButton(1);
    world.time.timeScale = 1.5f;  // something restored the time while in the background
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(PauseScreenTest, TheCameraAndMirrorButtonsRequestViewsAndUnknownIdsDoNothing) {
    PauseScript* s = Script();
    Velmora::Interfaces::IVelmoraCameraRequests& camera = *s;
    MainVariables::standartView = true;
    s->clickButton(9);
    EXPECT_TRUE(camera.SecondCamera());
    EXPECT_FALSE(MainVariables::standartView);
    s->clickButton(7);
    EXPECT_TRUE(camera.ShowBackView());
    s->clickButton(8);
    EXPECT_FALSE(camera.ShowBackView());
    // Releasing the touch on the mirror button lets go of the rear view.
    s->mirrorButton = true;
    s->clickButton(7);
    engine::ui::PointerEventData up;
    s->OnPointerUp(up);
    EXPECT_FALSE(camera.ShowBackView());

    camera.SetSecondCamera(false);
    const bool view = MainVariables::standartView;
    for (int id : {0, 10, 42, -1}) s->clickButton(id);
    EXPECT_EQ(timeScale(), 1.5f);
    EXPECT_FALSE(camera.SecondCamera());
    EXPECT_FALSE(camera.ShowBackView());
    EXPECT_EQ(MainVariables::standartView, view);
    EXPECT_FALSE(world.SceneLoadPending());
}

TEST_F(PauseScreenTest, WithTheHoodViewStoredTheRaceStartsOneCameraViewOn) {
    MainVariables::standartView = false;
    PauseScript* s = Script();
    Frame();
    EXPECT_TRUE(s->SecondCamera());
}

TEST_F(PauseScreenTest, TheSteeringSchemeIsAppliedToTheScreenAndTheCarAndSwitchedLive) {
    struct Case {
        int accSteering;
        bool wheelShown, buttonsShown, useWheel, useTilt, useButtons;
    };
    const Case cases[] = {
        {0, true, false, true, false, false},
        {1, false, false, false, true, false},
        {2, false, true, false, false, true},
    };
    PauseScript* s = Script();
    for (const Case& c : cases) {
        MainVariables::accSteering = c.accSteering;
        s->switchControls();
        EXPECT_EQ(wheel->activeSelf(), c.wheelShown) << c.accSteering;
        EXPECT_EQ(buttons->activeSelf(), c.buttonsShown) << c.accSteering;
        EXPECT_EQ(adapter->UseTouchWheel, c.useWheel);
        EXPECT_EQ(adapter->UseAccSteering, c.useTilt);
        EXPECT_EQ(adapter->UseButtonSteering, c.useButtons);
        EXPECT_EQ(s->playerCar.Get(), car);
    }
    // Another value changes nothing.
    MainVariables::accSteering = 7;
    s->switchControls();
    EXPECT_TRUE(adapter->UseButtonSteering);
    EXPECT_TRUE(buttons->activeSelf());

    // In the pause window: buttons, then tilt, switch the car at once; the choice window closes.
    world.BeginBuild();
    GameObject* choice = world.CreateGameObject("ControlsWindow");
    GameObject* window = world.CreateGameObject("PauseWindow");
    auto* pogas = world.CreateGameObject("TiltChoice")->AddComponent<game::ControlsPogas>();
    pogas->pauseWindow = true;
    pogas->logs = choice;
    pogas->pauseLogs = window;
    world.EndBuild();
    window->SetActive(false);
    pogas->clickButton(3);
    EXPECT_TRUE(adapter->UseButtonSteering);
    EXPECT_FALSE(choice->activeSelf());
    EXPECT_TRUE(window->activeSelf());
    pogas->clickButton(2);
    EXPECT_EQ(MainVariables::accSteering, 1);
    EXPECT_TRUE(adapter->UseAccSteering);
    EXPECT_FALSE(adapter->UseButtonSteering);
    EXPECT_FALSE(adapter->UseTouchWheel);
    pogas->clickButton(4);  // not a scheme
    EXPECT_EQ(MainVariables::accSteering, 1);
    // Outside a race the car is left alone; the next race takes the stored choice.
    pogas->pauseWindow = false;
    pogas->clickButton(1);
    EXPECT_EQ(MainVariables::accSteering, 0);
    EXPECT_TRUE(adapter->UseAccSteering);
}

TEST_F(PauseScreenTest, TheSoundButtonSwitchesTheSoundAndKeepsItSilentDuringThePause) {
    world.BeginBuild();
    auto* volume = world.CreateGameObject("SoundButton")->AddComponent<game::VolumeScript>();
    world.EndBuild();
    MainVariables::skana = true;
    volume->buttonDown();  // off, outside a pause
    EXPECT_FALSE(MainVariables::skana);
    EXPECT_TRUE(AudioSystem::IsPaused());
    volume->buttonDown();  // on again
    EXPECT_TRUE(MainVariables::skana);
    EXPECT_FALSE(AudioSystem::IsPaused());
    // In the pause window the race stays silent whichever way the sound is switched.
    PauseScript* pause = Script(true);
    Frame();
    pause->clickButton(1);
    volume->buttonDown();
    volume->buttonDown();
    EXPECT_TRUE(MainVariables::skana);
    EXPECT_TRUE(AudioSystem::IsPaused());
    Script()->clickButton(2);
    EXPECT_FALSE(AudioSystem::IsPaused());
}

}  // namespace
