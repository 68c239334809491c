// The consent screen, the main menu and the loading screen, headless, as
// their scenes build them: consent stored at once and remembered, the menu's
// button ids and windows, the reset of progress (which keeps the sound and
// the game's options), the sound switch, the fades, the intro's events, the
// promotions, the keys, and the loading screen's delay and way back.
#include <set>
#include <string>

#include "content/scenes/screens_fixture.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/prefs.hpp"
#include "engine/platform/url_opener.hpp"
#include "engine/services/ads.hpp"
#include "engine/services/game_services.hpp"
#include "game/menus/fade_out.hpp"
#include "game/menus/menu_keyboard.hpp"
#include "game/menus/menu_script.hpp"
#include "game/menus/my_banner_buttons.hpp"
#include "game/progress/game_options.hpp"
#include "game/services/platform_services.hpp"
#include "game/services/play_services.hpp"

namespace content::test {
namespace {

using game::MainVariables;

// Shared ground for the consent, menu and loading tests. Each test writes its save into Prefs
// first, then opens a scene, because the scenes read the save as they start. After that it drives
// the buttons by object name through Press, or by id through MenuScript, and looks at the active
// scene, the visible objects and the stored values.
class MenuScenesTest : public ScreensTest {
protected:
    // The audio pause is static state that outlives the test's world. Tests that switch the sound
    // off would otherwise leave it paused for the next one, so it is lifted before the base class
    // cleans up.
    void TearDown() override {
        engine::AudioSystem::SetPaused(false);
        ScreensTest::TearDown();
    }
    // Looked up anew at each call, since opening or reloading the scene builds a new canvas. The
    // result is dereferenced unchecked: call it only while the main menu scene is open.
    game::MenuScript& Menu() { return *Find("Canvas")->GetComponent<game::MenuScript>(); }
    /// Real seconds of frames.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
};

// --- consent ---------------------------------------------------------------------------

TEST_F(MenuScenesTest, TheConsentScreenWaitsForConsentAndStoresItAtOnce) {
    Open(kConsentScene);
    Seconds(2);
    EXPECT_EQ(world.ActiveScene(), kConsentScene) << "no consent, no menu";
    EXPECT_TRUE(Shown("_ConsentPanel"));
    // Asks for the key itself rather than its value, so that even a stored 0 would count as
    // writing something before the player has agreed.
    EXPECT_FALSE(engine::Prefs::HasKey("firstplay"));

    // No frame is run between this click and Frames(1) below, so the checks in between see only
    // what the click itself did. The scene change is not part of that: it is expected a frame
    // later.
    engine::ui::EventSystem::current().Click(Find("AcceptButton"));
    EXPECT_EQ(engine::Prefs::GetInt("firstplay", 0), 1) << "stored before the menu loads";
    EXPECT_EQ(MainVariables::firstP, 1);
    EXPECT_FALSE(Shown("_ConsentPanel"));
    EXPECT_TRUE(Shown("_AdNetwork")) << "the advertising starts as the screen hands over";
    Frames(1);
    EXPECT_EQ(world.ActiveScene(), kMainMenuScene);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST_F(MenuScenesTest, AdsStartOnlyWhenTheirConsentFormIsAccepted) {
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        // Each round installs the services afresh, so that the second round's accepted answer does
        // not meet a service that already went through the declined one.
        game::RemovePlatformServices();
        game::InstallPlatformServices(
            world, engine::services::ServicesConfig::Load(engine::services::ServicesConfig::DefaultPath()), {});
        Open(kConsentScene);
        Press("AcceptButton");  // the game's own consent, then the ad partner's form over the menu
        // The partner's form does not have to be there right after the first press, so the test
        // waits for its decline button before answering.
        ASSERT_TRUE(Until([&] { return Shown("ConsentDecline"); }, 2));
        Press(accept ? "ConsentAccept" : "ConsentDecline");
        Frames(3);
        ASSERT_NE(engine::services::Ads(), nullptr);
        EXPECT_EQ(engine::services::Ads()->IsInitialized(), accept);
        EXPECT_EQ(Shown("_AdNetwork/openad"), accept) << "the app-open ads follow the answer";
        EXPECT_EQ(world.ActiveScene(), kMainMenuScene) << "either way the game goes on";
        // The object is made on the consent screen but still exists in the menu. It is removed by
        // hand so that the next round's openad check cannot see the one left by this round.
        world.DestroyImmediate(Find("_AdNetwork"));
    }
}

TEST_F(MenuScenesTest, ALaterLaunchPassesStraightThrough) {
    // The same value the accept button stores, standing for a consent given in an earlier launch.
    // Opening the scene must then be enough, without a press.
    engine::Prefs::SetInt("firstplay", 1);
    Open(kConsentScene);
    EXPECT_EQ(world.ActiveScene(), kMainMenuScene);
}

// --- the main menu ---------------------------------------------------------------------

TEST_F(MenuScenesTest, TheMenuShowsTheSavedTotals) {
    MainVariables::pointArray = {10, 5, 2, 0, 0, 0, 0, 0, 0};  // in memory only: the menu reads the save
    engine::Prefs::SetInt("money", 4321);
    // The copy in memory is made to differ from the save, so the 4321 on screen can only have come
    // from Prefs.
    MainVariables::money = 0;
    Open(kMainMenuScene);
    EXPECT_EQ(TextOf("MoneyT/Value"), "4321");
    EXPECT_EQ(TextOf("PointsT/Value"), "0") << "the save holds no points";
    MainVariables::pointArray = {10, 5, 2, 0, 0, 0, 0, 0, 0};
    MainVariables::scoreArray = {1015, 530, 0, 0, 0, 0, 0, 0, 0};
    // Set after the scene has loaded, the arrays are no longer overwritten by the save, and
    // updateText adds them up: 10 + 5 + 2 = 17 points and 1015 + 530 = 1545 score.
    Menu().updateText();
    EXPECT_EQ(TextOf("PointsT/Value"), "17");
    EXPECT_EQ(TextOf("ScoreT/Value"), "1545");
}

TEST_F(MenuScenesTest, EveryWindowButtonOpensAndClosesItsWindow) {
    Open(kMainMenuScene);
    // Every case checks this whole list, so a window missing from a case's open set must be
    // hidden, and no case can pass with two windows left on top of each other.
    const std::set<std::string> windows = {"_MenuButtons", "SettingsWindow", "SteeringWindow", "ResetWindow",
                                           "InfoWindow", "CreditsWindow"};
    struct Case {
        int id;
        std::set<std::string> open;  // the windows open afterwards (from the settings window)
    };
    // Ids 0 and 17 belong to no window: the settings window they start from has to stay as it was.
    const Case cases[] = {
        {2, {"SettingsWindow"}}, {4, {"_MenuButtons"}}, {5, {"ResetWindow"}},   {7, {"SettingsWindow"}},
        {8, {"InfoWindow"}},     {9, {"SettingsWindow"}}, {10, {"CreditsWindow"}}, {11, {"SettingsWindow"}},
        {0, {"SettingsWindow"}}, {17, {"SettingsWindow"}},
        {3, {"SteeringWindow"}},  // last: only a steering choice or a reload leaves it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        // Start each case in the settings window (or the sub-window the case leaves).
        Menu().clickButton(4);
        // Id 4 before it closes whatever the previous case left in the settings, and 2 opens them
        // again. For id 7 the whole sequence is 4, 2, 5, 7: menu, settings, reset question, and
        // back to the settings.
        Menu().clickButton(2);
        if (c.id == 7) Menu().clickButton(5);
        if (c.id == 9) Menu().clickButton(8);
        if (c.id == 11) Menu().clickButton(10);
        Menu().clickButton(c.id);
        for (const std::string& w : windows) EXPECT_EQ(Shown(w), c.open.count(w) == 1) << w;
    }
    // Scene changes can take effect a frame late, so a load wrongly asked for by one of the ids
    // would show up only after these frames.
    Frames(2);
    EXPECT_EQ(world.ActiveScene(), kMainMenuScene);
    EXPECT_FALSE(engine::Application::QuitRequested());
}

TEST_F(MenuScenesTest, TheMenuSignsInOncePerProcessAndItsButtonsOpenTheServices) {
    Open(kMainMenuScene);  // started past the consent screen, the services are active
    ASSERT_TRUE(Until([] { return MainVariables::playServicesLoggedIn; }, 2)) << "the first menu signs in";
    EXPECT_FALSE(MainVariables::firstMenuScreen);

    // A second visit in the same process does not try again (here: as if the first had failed).
    MainVariables::playServicesLoggedIn = false;
    Open(kMainMenuScene);
    // Signing in takes a while to answer, so the frames give a wrongly started second attempt time
    // to show itself.
    Frames(60);
    EXPECT_FALSE(MainVariables::playServicesLoggedIn);

    // Signed out, the achievements button signs in and opens nothing; the next tap opens the screen.
    Press("AchievementsButton");
    ASSERT_TRUE(Until([] { return MainVariables::playServicesLoggedIn; }, 2));
    // The sign-in has just succeeded. These frames would bring up the achievements screen if the
    // first tap had been remembered and carried out late.
    Frames(2);
    EXPECT_FALSE(Shown("ServicesClose"));
    Press("AchievementsButton");
    ASSERT_TRUE(Until([&] { return Shown("ServicesClose"); }, 2));
    Press("ServicesClose");
    Frames(2);
    EXPECT_FALSE(Shown("ServicesClose"));
    Press("LeaderboardButton");
    EXPECT_TRUE(Until([&] { return Shown("ServicesClose"); }, 2));
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST_F(MenuScenesTest, PlayFadesToDarkThenOpensTheGarage) {
    Open(kMainMenuScene);
    Press("PlayButton");
    EXPECT_TRUE(Shown("FaderDark"));
    // The two waits bracket the change of scene: 0.7 s falls before the expected 0.9 s, and 1.1 s
    // in total falls after it.
    Seconds(0.7);
    EXPECT_EQ(world.ActiveScene(), kMainMenuScene) << "still fading";
    Seconds(0.4);
    EXPECT_EQ(world.ActiveScene(), kGarageScene) << "about 0.9 s after the button at 1.5 times real time";
}

TEST_F(MenuScenesTest, QuittingAndReloading) {
    for (int id : {14, 15}) {
        // The quit request is kept outside the world, so without this the second id would pass on
        // the request made by the first.
        engine::Application::ResetQuit();
        Open(kMainMenuScene);
        Menu().clickButton(id);
        EXPECT_TRUE(engine::Application::QuitRequested()) << id;
    }
    engine::Application::ResetQuit();
    Open(kMainMenuScene);
    Menu().clickButton(2);
    Menu().clickButton(3);
    Press("SteeringWindow/Panel/BackButton");  // id 16: the menu again, from the top
    // The button only asks for the scene to be loaded again; the fresh menu stands after the next
    // frame.
    Frames(1);
    EXPECT_TRUE(Shown("_MenuButtons"));
    EXPECT_FALSE(Shown("SteeringWindow"));
}

TEST_F(MenuScenesTest, ResetClearsProgressButKeepsTheSoundAndTheOptions) {
    engine::Prefs::SetInt("firstplay", 1);
    engine::Prefs::SetInt("money", 9000);
    engine::Prefs::SetInt("car2unlocked", 1);
    engine::Prefs::SetInt("skanaOff", 1);
    // The quality choice is kept in the same Prefs store as the progress, so a reset that simply
    // deleted everything would lose it.
    game::GameOptions::SetGraphicsQuality(game::GameOptions::kQualityHigh);
    game::GameOptions::SetRacingLineEverywhere(true);
    Open(kMainMenuScene);
    // The flag in memory is the opposite of the stored one: skanaOff = 1 is read as skana = false.
    ASSERT_FALSE(MainVariables::skana);
    ASSERT_EQ(TextOf("MoneyT/Value"), "9000");

    Press("SettingsButton");
    Press("ResetButton");
    EXPECT_TRUE(Shown("ResetWindow"));
    Press("CancelButton");
    EXPECT_EQ(MainVariables::money, 9000) << "cancelled: nothing cleared";
    EXPECT_TRUE(Shown("SettingsWindow"));

    Press("ResetButton");
    Press("ConfirmButton");
    Frames(2);  // the menu reloads
    EXPECT_EQ(world.ActiveScene(), kMainMenuScene);
    EXPECT_EQ(TextOf("MoneyT/Value"), "0");
    EXPECT_EQ(TextOf("PointsT/Value"), "0");
    EXPECT_EQ(TextOf("ScoreT/Value"), "0");
    // The default of -1 tells a stored 0 from a missing key: the reset must write zeros, not
    // delete the entries.
    EXPECT_EQ(engine::Prefs::GetInt("money", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("car2unlocked", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("firstplay", -1), 0) << "the consent screen returns at the next launch";
    EXPECT_EQ(engine::Prefs::GetInt("skanaOff", -1), 0);
    EXPECT_FALSE(MainVariables::skana) << "the sound stays off until the next launch";
    EXPECT_EQ(game::GameOptions::GraphicsQuality(), game::GameOptions::kQualityHigh);
    EXPECT_TRUE(game::GameOptions::RacingLineEverywhere());
}

TEST_F(MenuScenesTest, TheSoundSwitchPausesTheAudioAndIsSaved) {
    // Saved off: the menu starts silent and its switch shows it.
    engine::Prefs::SetInt("skanaOff", 1);
    Open(kMainMenuScene);
    EXPECT_TRUE(engine::AudioSystem::IsPaused());
    EXPECT_FALSE(MainVariables::skana);
    Press("SettingsButton");
    EXPECT_TRUE(Shown("SoundButton/VolumeOff"));
    Press("SoundButton");
    EXPECT_FALSE(engine::AudioSystem::IsPaused());
    Press("CloseButton");

    // Opened again so that the switch is drawn by a fresh start of the menu and not by the press
    // that turned the sound on.
    Open(kMainMenuScene);
    Press("SettingsButton");
    EXPECT_TRUE(Shown("SoundButton/VolumeOn"));
    EXPECT_FALSE(Shown("SoundButton/VolumeOff"));
    Press("SoundButton");
    EXPECT_FALSE(MainVariables::skana);
    EXPECT_TRUE(engine::AudioSystem::IsPaused());
    // The default is the opposite of the expected value, here and in the last check, so a key that
    // was never written fails the test.
    EXPECT_EQ(engine::Prefs::GetInt("skanaOff", 0), 1);
    EXPECT_TRUE(Shown("SoundButton/VolumeOff"));
    EXPECT_FALSE(Shown("SoundButton/VolumeOn"));
    Press("SoundButton");
    EXPECT_TRUE(MainVariables::skana);
    EXPECT_FALSE(engine::AudioSystem::IsPaused());
    EXPECT_EQ(engine::Prefs::GetInt("skanaOff", 1), 0);
}

TEST_F(MenuScenesTest, SteeringAndOptionsAreStored) {
    Open(kMainMenuScene);
    Press("SettingsButton");
    // With nothing stored, tilt is the steering in use.
    EXPECT_EQ(TextOf("SteeringButton"), "TILT");
    Press("SteeringButton");
    EXPECT_TRUE(Shown("TiltTile/InUse"));
    Press("WheelTile");
    EXPECT_EQ(MainVariables::accSteering, 0);
    EXPECT_EQ(engine::Prefs::GetInt("accSteering", -1), 0);
    EXPECT_TRUE(Shown("SettingsWindow")) << "choosing goes back to the settings";
    // The caption on the settings button is checked only after a frame, while the stored value is
    // already right at the press.
    Frames(1);
    EXPECT_EQ(TextOf("SteeringButton"), "WHEEL");

    // The order of one full round: the first press leaves automatic for low, and the fourth wraps
    // from high back to automatic.
    const char* qualities[] = {"LOW", "MEDIUM", "HIGH", "AUTO"};
    for (const char* q : qualities) {
        Press("QualityButton");
        EXPECT_EQ(TextOf("QualityButton"), q);
    }
    EXPECT_EQ(engine::Prefs::GetInt("graphicsQuality", 9), game::GameOptions::kQualityAuto);
    Press("RacingLineButton");
    EXPECT_TRUE(game::GameOptions::RacingLineEverywhere());
    EXPECT_EQ(TextOf("RacingLineButton"), "EVERY TRACK");
}

TEST_F(MenuScenesTest, TheFadeFromDarkClearsAndCanBeShownAgain) {
    Open(kMainMenuScene);
    auto* fade = world.FindObjectOfType<game::FadeOut>(true);
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->gameObject().activeSelf()) << "shown when the menu starts";
    // 1.7 alpha units at 2 a second of game time: gone after about 0.57 s of real time.
    Seconds(0.5);
    // After 0.5 s, which is 0.75 s of game time, 1.5 of the 1.7 units are gone and the picture is
    // still up. After 0.6 s it would be 1.8, more than there was, so it has switched itself off.
    EXPECT_TRUE(fade->gameObject().activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(fade->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(fade->myAlpha, 1.2f) << "ready for its next showing";
    fade->gameObject().SetActive(true);
    Frames(1);
    // One frame takes off twice its game time. At 1/60 s a frame, run at 1.5 times speed, that is
    // 0.05, which leaves 1.15, between the two bounds.
    EXPECT_LT(fade->myAlpha, 1.2f);
    EXPECT_GT(fade->myAlpha, 1.1f);
}

TEST_F(MenuScenesTest, TheIntroFlamesAndShowsTheTitle) {
    Open(kMainMenuScene);
    EXPECT_FALSE(Shown("Title"));
    EXPECT_FALSE(Shown("Flames"));
    Seconds(0.7);  // 1.05 s of game time: past showFire
    EXPECT_TRUE(Shown("Flames"));
    EXPECT_FALSE(Shown("Title"));
    // Brings the total to 1 s, or 1.5 s of game time.
    Seconds(0.3);  // past startGame
    EXPECT_TRUE(Shown("Title"));
    Seconds(2);
    EXPECT_TRUE(Shown("Smoke")) << "the events that hide nothing leave the smoke";
    EXPECT_TRUE(Shown("Storm"));
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST_F(MenuScenesTest, EveryLinkOpensItsConfiguredPage) {
    const auto& config = engine::services::ServicesConfig::Current();
    // A link absent from the configuration turns into a text naming it, so the comparison fails
    // and says which entry is lacking instead of stopping on an empty value.
    auto url = [&](const char* name) { return config.Link(name).value_or(std::string("<none: ") + name + ">"); };
    engine::platform::ClearOpenedLinks();
    Open(kConsentScene);
    Press("DetailsButton");
    Press("PrivacyButton");
    Press("PolicyLine");
    // Compares the whole list, so the order of the presses counts, and an extra or doubled link
    // fails as well.
    EXPECT_EQ(engine::platform::OpenedLinks(),
              (std::vector<std::string>{url("ad_partner_privacy"), url("app_privacy_policy"), url("privacy_policy")}));
    EXPECT_EQ(world.ActiveScene(), kConsentScene) << "reading the policies does not consent";

    engine::platform::ClearOpenedLinks();
    Open(kMainMenuScene);
    // Which banner shows can differ from run to run, so the test finds the first visible one and
    // derives the expected link from it: for banner 2 that is promoted_game_2, with menu_banner_2
    // as its campaign.
    int banner = 0;
    for (int k = 1; k <= 6 && !banner; ++k)
        if (Shown("Banner" + std::to_string(k))) banner = k;
    ASSERT_NE(banner, 0);
    Press("Banner" + std::to_string(banner));
    Press("PortalButton");
    Press("MoreGames");
    Menu().clickButton(12);
    Menu().clickButton(13);
    const std::string promoted = "promoted_game_" + std::to_string(banner);
    EXPECT_EQ(engine::platform::OpenedLinks(),
              (std::vector<std::string>{url(promoted.c_str()), url("partner_portal"), url("maker_page"),
                                        url("music_credit"), url("app_privacy_policy")}));
    EXPECT_NE(url(promoted.c_str()).find("utm_campaign=menu_banner_" + std::to_string(banner)), std::string::npos)
        << "a promotion carries its campaign";
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST_F(MenuScenesTest, OneBannerOfEachGroupShows) {
    // Opened several times because the choice may differ at each load, while the count of one in
    // each group must hold every time.
    for (int run = 0; run < 6; ++run) {
        Open(kMainMenuScene);
        int first = 0, second = 0;
        for (int k = 1; k <= 3; ++k) first += Shown("Banner" + std::to_string(k));
        for (int k = 4; k <= 6; ++k) second += Shown("Banner" + std::to_string(k));
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
    }
    // A banner without a flag neither clicks nor opens anything.
    game::MyBannerButtons none;
    EXPECT_EQ(none.SelectedGame(), 0);
    game::MyBannerButtons third;
    // Flags 3 and 5 are both set, and the lower number is the answer.
    third.game3 = third.game5 = true;
    EXPECT_EQ(third.SelectedGame(), 3) << "the first flag set wins";
}

TEST_F(MenuScenesTest, KeysPlayAndLeaveWindows) {
    Open(kMainMenuScene);
    Press("SettingsButton");
    // A window's dim backdrop covers the menu: the keys reach only the window's buttons.
    auto* keys = Find("Canvas")->GetComponent<game::MenuKeyboard>();
    // Collected as names, so the checks do not depend on the order in which the buttons are
    // reported.
    std::set<std::string> reachable;
    for (engine::GameObject* o : keys->ReachableButtons()) reachable.insert(o->name);
    EXPECT_FALSE(reachable.count("PlayButton"));
    EXPECT_TRUE(reachable.count("SoundButton"));
    EXPECT_TRUE(reachable.count("ResetButton"));
    Press("ResetButton");
    Key("Escape");
    EXPECT_TRUE(Shown("SettingsWindow")) << "Escape leaves the reset question";
    // Escape goes back one level at a time: from the reset question to the settings, then from the
    // settings to the menu.
    Key("Escape");
    EXPECT_TRUE(Shown("_MenuButtons"));
    EXPECT_FALSE(Shown("SettingsWindow"));
    // The first arrow highlights the main button (play), the next one moves down to the settings.
    EXPECT_FALSE(Shown("FocusRing"));
    Key("Down");
    EXPECT_TRUE(Shown("FocusRing")) << "the highlight shows once a key is used";
    Key("Down");
    Key("Return");
    EXPECT_TRUE(Shown("SettingsWindow"));
    // The dark fader is what the play button shows, so its absence proves that Return pressed the
    // settings button and not the one highlighted first.
    EXPECT_FALSE(Shown("FaderDark"));
    Key("Escape");
    Key("Return");  // the highlight stayed on the settings button
    EXPECT_TRUE(Shown("SettingsWindow"));
}

// --- loading ---------------------------------------------------------------------------

TEST_F(MenuScenesTest, TheLoadingScreenLoadsTheTrackAfterItsDelay) {
    engine::Prefs::SetInt("selectedTrack", 4);
    Open(kLoadingScene);
    EXPECT_EQ(TextOf("TrackCaption"), "TRACK 4");
    EXPECT_TRUE(Shown("_Banner"));
    // LoggedAt gives a position in the log, so a result below the log's size means that the
    // message was found.
    EXPECT_LT(LoggedAt("Loading banner ad."), logged.size());
    Seconds(4.5);  // 6.75 s of game time
    EXPECT_EQ(world.ActiveScene(), kLoadingScene);
    // Now 4.8 s, or 7.2 s of game time, have passed, so the delay must end between 6.75 and 7.2 s
    // of game time.
    Seconds(0.3);
    EXPECT_EQ(world.ActiveScene(), TrackScene(4));
    EXPECT_LT(LoggedAt("Destroying banner view."), LoggedAt("Tracks: ")) << "the banner goes before the track comes";
}

TEST_F(MenuScenesTest, TheLoadingScreensBackButtonReturnsToTheGarageForGood) {
    Open(kLoadingScene);  // track 1
    Seconds(1);
    Press("BackButton");
    EXPECT_EQ(world.ActiveScene(), kGarageScene);
    EXPECT_LT(LoggedAt("Destroying banner view."), logged.size());
    // With the second before the press this makes 8 s, well past the 4.8 s by which the track
    // would have loaded. A load still pending after the way back would pull the player out of the
    // garage here.
    Seconds(7);
    EXPECT_EQ(world.ActiveScene(), kGarageScene);

    engine::Prefs::SetInt("selectedTrack", 0);  // nothing to load
    Open(kLoadingScene);
    // Also longer than the normal delay, so staying here means that track 0 never starts a load,
    // not that it is still waiting.
    Seconds(8);
    EXPECT_EQ(world.ActiveScene(), kLoadingScene);
}

}  // namespace
}  // namespace content::test
