// The game's ad glue on the local house-ad provider: consent before
// anything starts, the app-open ad's four hours, an interstitial that is not
// ready, the sound across an interstitial, and the loading screen's banner,
// each with the log lines the game writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/services/local_ad_provider.hpp"
#include "engine/services/services_config.hpp"
#include "engine/ui/event_system.hpp"
#include "game/ads/ad_consent_controller.hpp"
#include "game/ads/app_open_ad_controller.hpp"
#include "game/ads/load_ad_network.hpp"
#include "game/ads/load_interestial.hpp"
#include "game/ads/load_large_banner.hpp"
#include "game/progress/main_variables.hpp"
#include "engine/services/services_fixture.hpp"

namespace {

using namespace engine;
using engine::services::LocalAdProvider;
using game::AppOpenAdController;

// Runs the game's ad components against a provider that fills loads after a short delay, and
// judges them by the provider's state and by counted log lines. A test calls Provider first, then
// builds AdNetwork or a single ad component, and steps frames so that consent, start and loading
// can happen in turn. The provider, the services config, the app-open clock and the audio pause
// are all set through static or free functions and members, so SetUp and TearDown bracket them.
// Tests that loop over cases reuse one world and must clear away what the last case left.
class AdsGlueTest : public engine::services::test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        game::MainVariables::ResetForTests();
        AudioSystem::SetPaused(false);
        services::ServicesConfig config;
        config.ads.enabled = true;
        config.ads.appOpen = {"prod/app-open", "test/app-open"};
        config.ads.banner = {"prod/banner", "test/banner"};
        config.ads.interstitial = {"prod/interstitial", "test/interstitial"};
        services::ServicesConfig::SetCurrent(config);
        // The app-open controller reads its time through this static hook. The lambda holds the
        // fixture's pointer, so TearDown has to replace it before the fixture is gone.
        AppOpenAdController::now = [this] { return clock; };
    }
    void TearDown() override {
        services::SetAdProvider(nullptr);
        services::ServicesConfig::SetCurrent({});
        AppOpenAdController::now = [] { return AppOpenAdController::Clock::now(); };
        AudioSystem::SetPaused(false);
        ServicesFixture::TearDown();
    }
    /// The local provider; `consent` "obtained" or "declined" as answered on an earlier launch.
    LocalAdProvider& Provider(const std::string& consent = "", bool failLoads = false) {
        // The answer has to be on disk before the provider is created with that path; the
        // temporary stream closes, and so flushes, at the end of its statement. Without an answer
        // no file is written, and one already there is left alone.
        if (!consent.empty())
            std::ofstream(dir / "ads_consent.json") << "{\"version\": 1, \"consent\": \"" << consent << "\"}";
        LocalAdProvider::Settings s;
        // The tests' frame counts lean on this delay: after Frames(1) an interstitial is still
        // loading, and four more frames are enough to finish it. Change them together.
        s.fillSeconds = 0.3f;
        s.failLoads = failLoads;
        s.consentFile = (dir / "ads_consent.json").string();
        provider = LocalAdProvider::Create(s);
        provider->Attach(world);
        // The fixture keeps its own reference, so tests can still query and steer the provider
        // through the member. A later call replaces both.
        services::SetAdProvider(provider);
        return *provider;
    }
    /// The ad object as a scene holds it: LoadAdNetwork with its consent
    /// controller, and `openad` (switched off) with the app-open controller.
    game::LoadAdNetwork* AdNetwork() {
        // The scope lasts until the return, so the consent controller and openad are both assigned
        // by the time it closes.
        BuildScope scope(world);
        GameObject* root = world.CreateGameObject("AdNetwork");
        auto* network = root->AddComponent<game::LoadAdNetwork>();
        network->_consentController = root->AddComponent<game::AdConsentController>();
        GameObject* openad = world.CreateGameObject("openad", &root->transform());
        appOpen = openad->AddComponent<AppOpenAdController>();
        // The object starts off because the network switches it on once ads may start; until then
        // its controller must not load. The appOpen pointer is kept so that tests can look inside
        // it.
        openad->SetActive(false);
        network->openad = openad;
        return network;
    }
    std::shared_ptr<LocalAdProvider> provider;
    AppOpenAdController* appOpen = nullptr;
    // A fixed starting point that moves only when a test adds to it, so expiry can be checked to
    // the minute without waiting.
    AppOpenAdController::Clock::time_point clock{std::chrono::hours(1000)};
};

TEST_F(AdsGlueTest, NothingStartsUntilConsentAllowsAds) {
    struct Case {
        const char* answer;
        bool started;
    };
    for (const Case c : {Case{"ConsentDecline", false}, Case{"ConsentAccept", true}}) {
        SCOPED_TRACE(c.answer);
        LocalAdProvider& ads = Provider();
        game::LoadAdNetwork* network = AdNetwork();
        // Gives the consent form time to appear; with no stored answer the provider must stay
        // uninitialized until a button is clicked.
        Frames(2);
        ASSERT_TRUE(ads.ConsentFormShowing());
        EXPECT_FALSE(ads.IsInitialized());
        EXPECT_EQ(world.GetSubsystem<ui::EventSystem>().Click(world.Find(c.answer)), ui::ClickResult::Clicked);
        EXPECT_EQ(network->startAds, c.started) << "consumed by the next frame";
        // Covers the frame that takes the startAds flag, the provider's start and the app-open
        // ad's fill time.
        Frames(6);
        EXPECT_FALSE(network->startAds);
        EXPECT_EQ(ads.IsInitialized(), c.started);
        EXPECT_EQ(network->openad->activeSelf(), c.started);
        EXPECT_EQ(Count("Loading app open ad."), c.started ? 1 : 0);
        EXPECT_EQ(Count("App open ad loaded with response : "), c.started ? 1 : 0);
        EXPECT_TRUE(network->gameObject().persistent());
        // The next case builds the same objects in the same world, expects counts of one and needs
        // the form to show again. So the objects, the log and the stored answer all have to go.
        world.DestroyImmediate(&network->gameObject());
        world.DestroyImmediate(world.Find("_HouseAds"));
        log.clear();
        std::filesystem::remove(dir / "ads_consent.json");
    }
}

TEST_F(AdsGlueTest, AConsentErrorIsLoggedAndAnEarlierConsentStillStartsAds) {
    LocalAdProvider& ads = Provider("obtained");
    // Set on the live provider before the first frame, so that the consent update meets it. The
    // stored "obtained" must still be enough to start ads.
    ads.settings.consentUpdateError = "no network";
    game::LoadAdNetwork* network = AdNetwork();
    Frames(2);
    EXPECT_EQ(Count("E Failed to gather consentno network"), 1);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_TRUE(network->openad->activeSelf());
}

TEST_F(AdsGlueTest, TheAppOpenAdShowsOnForegroundForFourHoursAndReloadsAfterClosing) {
    struct Case {
        std::chrono::minutes after;
        bool shown;
    };
    // The limit is 240 minutes, so the two cases fall one minute on either side of it. The clock
    // is not wound back between them: the second ad loads at 1003 h 59 min, expires at 1007 h 59
    // min and is tried at 1008 h.
    for (const Case c : {Case{std::chrono::minutes(239), true}, Case{std::chrono::minutes(241), false}}) {
        SCOPED_TRACE(c.after.count());
        Provider("obtained");
        AdNetwork();
        Frames(6);  // consent known: the SDK starts, the ad loads
        ASSERT_NE(appOpen->appOpenAd, nullptr);
        EXPECT_EQ(appOpen->_expireTime, clock + std::chrono::hours(4));
        clock += c.after;
        // No frame runs between the two calls or before the checks, so the controller has to react
        // within the calls themselves. Only the return to the foreground tries to show the ad.
        world.SetApplicationPaused(true);
        world.SetApplicationPaused(false);
        EXPECT_EQ(Count("App State changed to : Background"), 1);
        EXPECT_EQ(Count("App State changed to : Foreground"), 1);
        EXPECT_EQ(provider->FullScreenKind(), c.shown ? "app_open" : "");
        EXPECT_EQ(Count("Showing app open ad."), c.shown ? 1 : 0);
        EXPECT_EQ(Count("E App open ad is not ready yet."), c.shown ? 0 : 1);
        Frames(1);
        if (c.shown) {
            EXPECT_EQ(Count("App open ad full screen content opened."), 1);
            EXPECT_EQ(Count("App open ad recorded an impression."), 1);
            EXPECT_EQ(Count("App open ad paid 0 USD."), 1);
            Key("Escape");
            EXPECT_EQ(Count("App open ad full screen content closed."), 1);
        }
        // Lets the load that follows a close begin: with the first load that makes two, against
        // one for the expired ad.
        Frames(6);
        // Only a closed ad makes a new one load; an expired one waits for the next start.
        EXPECT_EQ(Count("Loading app open ad."), c.shown ? 2 : 1);
        EXPECT_EQ(Count("Destroying app open ad."), c.shown ? 1 : 0);
        world.DestroyImmediate(world.Find("AdNetwork"));
        world.DestroyImmediate(world.Find("_HouseAds"));
        // Cleared after the objects are destroyed, so lines logged while they go do not reach the
        // next case's counts.
        log.clear();
    }
}

TEST_F(AdsGlueTest, AnInterstitialThatIsNotReadyIsLoggedAndNothingShows) {
    // There is no ad network object here to start the provider, so the test starts it directly.
    Provider("obtained").Initialize([](const auto&) {});
    auto* results = world.CreateGameObject("Results")->AddComponent<game::LoadInterestial>();
    Frames(1);  // started: the load is on its way
    results->ShowInterstitial();
    EXPECT_EQ(Count("  Loading the interstitial ad."), 1);
    EXPECT_EQ(Count("E Interstitial ad is not ready yet."), 1);
    EXPECT_FALSE(provider->FullScreenShowing());
    Frames(4);
    EXPECT_EQ(Count("Interstitial ad loaded with response : "), 1);
    results->ShowInterstitial();
    EXPECT_EQ(Count("Showing interstitial ad."), 1);
    EXPECT_EQ(provider->FullScreenKind(), "interstitial");

    // A failed load leaves nothing to show.
    provider->CloseFullScreen();
    // Takes effect for the next request only because the shown ad was closed and a new load is
    // asked for explicitly.
    provider->settings.failLoads = true;
    results->RequestInterstitial();
    Frames(4);
    EXPECT_EQ(Count("E interstitial ad failed to load an ad with error : No fill"), 1);
    results->ShowInterstitial();
    // The log has not been cleared, so the two are the attempt before the first load finished and
    // this one.
    EXPECT_EQ(Count("E Interstitial ad is not ready yet."), 2);
}

TEST_F(AdsGlueTest, SoundIsPausedAcrossAnInterstitialOnlyWhenItIsOn) {
    struct Case {
        bool soundOn;
        bool resultsGoneFirst;  // the results screen leaves before the ad closes
    };
    // Sound on must come back after the ad, even when the component that showed it is already
    // destroyed. Sound off must stay off, so closing may not simply unpause.
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.soundOn ? "sound on" : "sound off") + (c.resultsGoneFirst ? ", screen gone" : ""));
        game::MainVariables::skana = c.soundOn;
        // Brings the audio system into line with the flag, as the state that has to be found again
        // after the ad.
        AudioSystem::SetPaused(!c.soundOn);
        Provider("obtained").Initialize([](const auto&) {});
        auto* results = world.CreateGameObject("Results")->AddComponent<game::LoadInterestial>();
        Frames(5);
        results->ShowInterstitial();
        EXPECT_TRUE(AudioSystem::IsPaused()) << "while the ad covers the screen";
        if (c.resultsGoneFirst) world.DestroyImmediate(&results->gameObject());
        Key("Return");
        EXPECT_FALSE(provider->FullScreenShowing());
        EXPECT_EQ(AudioSystem::IsPaused(), !c.soundOn) << "after it closed";
        // Skipped when the object was destroyed before the close, since results then points at
        // nothing.
        if (!c.resultsGoneFirst) world.DestroyImmediate(&results->gameObject());
        world.DestroyImmediate(world.Find("_HouseAds"));
    }
}

TEST_F(AdsGlueTest, TheLoadingScreenBannerComesAndGoes) {
    Provider("obtained").Initialize([](const auto&) {});
    auto* banner = world.CreateGameObject("showBanner")->AddComponent<game::LoadLargeBanner>();
    Frames(5);
    EXPECT_EQ(Count("  Loading banner ad."), 1);
    EXPECT_EQ(provider->BannersShowing(), 1);
    banner->destroyBanner();
    EXPECT_EQ(Count("  Destroying banner view."), 1);
    EXPECT_EQ(provider->BannersShowing(), 0);
    banner->destroyBanner();  // nothing held: nothing logged
    EXPECT_EQ(Count("Destroying banner view."), 1);

    // A banner still up when its screen goes is taken down with it.
    banner->RequestBanner();
    Frames(5);
    EXPECT_EQ(provider->BannersShowing(), 1);
    world.DestroyImmediate(&banner->gameObject());
    // The provider is asked one frame after the object is destroyed, not at once as after
    // destroyBanner.
    Frames(1);
    EXPECT_EQ(provider->BannersShowing(), 0);
}

TEST_F(AdsGlueTest, WithoutAnAdProviderEverythingFailsQuietlyIntoTheLog) {
    auto* results = world.CreateGameObject("Results")->AddComponent<game::LoadInterestial>();
    world.CreateGameObject("showBanner")->AddComponent<game::LoadLargeBanner>();
    game::LoadAdNetwork* network = AdNetwork();
    // Provider is not called in this test, so both the consent request and the loads have to end
    // in errors, not in a crash or an endless wait.
    Frames(3);
    results->ShowInterstitial();
    EXPECT_EQ(Count("E Failed to gather consent"), 1);
    EXPECT_FALSE(network->openad->activeSelf());
    // Matches only up to the colon, leaving the wording of the error open.
    EXPECT_EQ(Count("E interstitial ad failed to load an ad with error : "), 1);
    EXPECT_EQ(Count("E Interstitial ad is not ready yet."), 1);
}

}  // namespace
