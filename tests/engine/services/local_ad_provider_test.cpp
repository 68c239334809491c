// The local house-ad provider: consent asked once and remembered, loads that
// fill after a while or fail, full-screen ads shown once and closed by the
// player, the banner at the top, application-state notifications.
#include <gtest/gtest.h>

#include "engine/services/local_ad_provider.hpp"
#include "engine/services/overlays.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "services_fixture.hpp"

using namespace engine;
using namespace engine::services;
using namespace engine::services::test;

namespace {

// Providers built here keep their consent in one file inside the per-test folder, so a second
// Provider() call in the same test plays the next launch and finds the first one's answer.
class LocalAdsTest : public ServicesFixture {
protected:
    // With frames of 0.1 s, the 0.5 s fill takes five frames. The provider comes back attached to
    // the world but not initialised; a test that expects a fill has to call Initialize first.
    std::shared_ptr<LocalAdProvider> Provider(bool failLoads = false) {
        LocalAdProvider::Settings s;
        s.fillSeconds = 0.5f;
        s.failLoads = failLoads;
        s.consentFile = File("ads_consent.json");
        auto p = LocalAdProvider::Create(s);
        p->Attach(world);
        return p;
    }
    /// Gathers consent as the game does; returns whether ads may be requested.
    bool Gather(LocalAdProvider& p, std::optional<AdError>* error = nullptr) {
        // This callback writes through Gather's own parameter, captured by reference, so it must
        // run before Gather returns. The form's callback touches just the member formDone and may
        // come later, when the player answers.
        p.Consent().Update({}, [&](std::optional<AdError> e) {
            if (error) *error = e;
            if (!e) p.Consent().LoadAndShowConsentFormIfRequired([&](std::optional<AdError> f) { formDone = !f; });
        });
        return p.Consent().CanRequestAds();
    }
    std::shared_ptr<InterstitialAd> LoadInterstitial(LocalAdProvider& p, std::optional<AdError>* error = nullptr) {
        std::shared_ptr<InterstitialAd> ad;
        p.LoadInterstitialAd("unit/i", {}, [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError> e) {
            ad = a;
            if (error) *error = e;
        });
        Frames(6);
        return ad;
    }
    // Keeps its value from one provider to the next within a test, so clear it before a second
    // Gather whose callback is to be checked.
    bool formDone = false;
};

}  // namespace

TEST_F(LocalAdsTest, ConsentIsAskedOnceAndTheAnswerIsRemembered) {
    {
        auto ads = Provider();
        EXPECT_FALSE(Gather(*ads));
        EXPECT_TRUE(ads->ConsentFormShowing());
        EXPECT_TRUE(ModalOverlayShowing());
        EXPECT_FALSE(formDone);
        EXPECT_EQ(Click("ConsentAccept"), ui::ClickResult::Clicked);
        EXPECT_TRUE(formDone);
        EXPECT_TRUE(ads->Consent().CanRequestAds());
        EXPECT_FALSE(ads->ConsentFormShowing());
        Frames(1);
        EXPECT_EQ(world.Find("HouseAdsConsent"), nullptr);
        EXPECT_FALSE(ModalOverlayShowing());
    }
    // The next launch: no form, ads allowed at once.
    auto again = Provider();
    // Still true from the first launch. Cleared so that the check below proves the callback runs
    // even when no form has to be shown.
    formDone = false;
    EXPECT_TRUE(Gather(*again));
    EXPECT_TRUE(formDone);
    EXPECT_FALSE(again->ConsentFormShowing());
}

TEST_F(LocalAdsTest, DecliningByKeyboardMeansNoAdsAndIsRememberedToo) {
    {
        auto ads = Provider();
        Gather(*ads);
        Key("Right");  // focus moves from ACCEPT to DECLINE
        Key("Return");
        EXPECT_TRUE(formDone);
        EXPECT_EQ(ads->consentStatus(), LocalAdProvider::ConsentStatus::Declined);
        EXPECT_FALSE(ads->Consent().CanRequestAds());
    }
    auto again = Provider();
    // False is also what an unanswered consent gives, so the form check on the next line is what
    // tells a remembered refusal from a missing answer.
    EXPECT_FALSE(Gather(*again));
    EXPECT_FALSE(again->ConsentFormShowing()) << "answered already: no second form";
}

TEST_F(LocalAdsTest, AFailedConsentUpdateKeepsAnEarlierAnswer) {
    { auto ads = Provider(); Gather(*ads); Click("ConsentAccept"); }
    auto ads = Provider();
    ads->settings.consentUpdateError = "offline";
    std::optional<AdError> error;
    // The error branch in Gather does not ask for the form, so the true here comes from the
    // acceptance stored by the earlier provider.
    EXPECT_TRUE(Gather(*ads, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetMessage(), "offline");
}

TEST_F(LocalAdsTest, LoadsFillAfterAWhileOnlyOnceInitialisedAndFailWhenSetTo) {
    auto ads = Provider();
    std::optional<AdError> error;
    EXPECT_EQ(LoadInterstitial(*ads, &error), nullptr);
    ASSERT_TRUE(error) << "before Initialize";
    EXPECT_NE(error->GetMessage().find("not initialised"), std::string::npos);

    ads->Initialize([](const InitializationStatus&) {});
    std::shared_ptr<InterstitialAd> ad;
    // Loaded directly and not through LoadInterstitial, whose six frames would run past the fill
    // and hide the moment it happens.
    ads->LoadInterstitialAd("unit/i", {}, [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) { ad = a; });
    Frames(4);  // 0.4 s of the 0.5 s fill
    EXPECT_EQ(ad, nullptr);
    Frames(1);
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->CanShowAd());
    EXPECT_NE(ad->GetResponseInfo().find("unit/i"), std::string::npos);

    ads->settings.failLoads = true;
    EXPECT_EQ(LoadInterstitial(*ads, &error), nullptr);
    // error still holds the message from before Initialize, so its being set proves little; the
    // "No fill" text below shows that this load wrote a new one. The setting was changed on a live
    // provider and applies to the next load.
    ASSERT_TRUE(error);
    EXPECT_NE(error->GetMessage().find("No fill"), std::string::npos);
}

TEST_F(LocalAdsTest, AnInterstitialShowsOnceAndClosesByKeyAtTheEndOfTheFrame) {
    auto ads = Provider();
    ads->Initialize([](const InitializationStatus&) {});
    auto ad = LoadInterstitial(*ads);
    ASSERT_NE(ad, nullptr);
    std::vector<std::string> events;
    ad->OnAdFullScreenContentOpened = [&] { events.push_back("opened"); };
    ad->OnAdImpressionRecorded = [&] { events.push_back("impression"); };
    ad->OnAdPaid = [&](AdValue v) { events.push_back("paid " + v.currencyCode); };
    ad->OnAdClicked = [&] { events.push_back("clicked"); };
    // Records whether the modal state is still on while the handler runs: game code called from
    // here must already see the overlay as gone.
    ad->OnAdFullScreenContentClosed = [&] {
        events.push_back(std::string("closed, modal ") + (ModalOverlayShowing() ? "on" : "off"));
    };
    ad->OnAdFullScreenContentFailed = [&](const AdError& e) { events.push_back("failed: " + e.GetMessage()); };

    ad->Show();
    EXPECT_EQ(ads->FullScreenKind(), "interstitial");
    EXPECT_FALSE(ad->CanShowAd());
    Frames(1);
    EXPECT_NE(world.Find("HouseAdTag"), nullptr) << "labelled as a house ad";
    EXPECT_EQ(Click("Poster"), ui::ClickResult::Clicked);
    Key("Escape");
    EXPECT_FALSE(ads->FullScreenShowing());
    // A spent ad reports failure through its own callback, so this adds the last entry of the list
    // below and leaves the first five as they were.
    ad->Show();  // a second time
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid USD", "clicked", "closed, modal off",
                                                "failed: The ad was already shown"}));
    Frames(1);
    EXPECT_EQ(world.Find("HouseAdInterstitial"), nullptr);
}

TEST_F(LocalAdsTest, TheOverlayCoversGameButtonsAndOutlivesASceneLoad) {
    world.RegisterScene(0, [](World& w) {
        GameObject* canvas = w.CreateGameObject("GameCanvas");
        canvas->AddComponent<ui::Canvas>();
        GameObject* b = w.CreateGameObject("GameButton", &canvas->transform());
        b->AddComponent<ui::RectTransform>()->Stretch();
        b->AddComponent<ui::Image>();
        b->AddComponent<ui::Button>();
    });
    world.RegisterScene(1, [](World&) {});
    world.LoadSceneNow(0);
    auto ads = Provider();
    ads->Initialize([](const InitializationStatus&) {});
    auto app = std::shared_ptr<AppOpenAd>();
    ads->LoadAppOpenAd("unit/a", {}, [&](std::shared_ptr<AppOpenAd> a, std::optional<AdError>) { app = a; });
    Frames(6);
    ASSERT_NE(app, nullptr);
    app->Show();
    Frames(1);
    EXPECT_EQ(world.GetSubsystem<ui::EventSystem>().RaycastTop({640, 360})->name, "Splash");
    // Scene 1 is empty. The kind and the click checked below show that the ad does not go away
    // with the scene it was opened over.
    world.LoadSceneNow(1);
    Frames(1);
    EXPECT_EQ(ads->FullScreenKind(), "app_open");
    EXPECT_EQ(Click("HouseAdContinue"), ui::ClickResult::Clicked);
    EXPECT_FALSE(ads->FullScreenShowing());
}

TEST_F(LocalAdsTest, TheBannerIsAMediumRectangleAtTheTopUntilDestroyed) {
    auto ads = Provider();
    ads->Initialize([](const InitializationStatus&) {});
    auto banner = ads->CreateBannerView("unit/b", AdSize::MediumRectangle(), AdPosition::Top);
    int loaded = 0;
    banner->OnBannerAdLoaded = [&] { ++loaded; };
    banner->LoadAd({});
    EXPECT_EQ(ads->BannersShowing(), 0);
    Frames(6);
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(ads->BannersShowing(), 1);
    // 300 x 250 at the top centre of a 1280 x 720 screen (one pixel per unit there).
    const ui::Rect r = world.Find("HouseAdBanner/Banner")->GetComponent<ui::RectTransform>()->screenRect();
    // y grows upwards here, so the top edge is 720 and the banner spans 470 to 720; centred on 640
    // it reaches from 490 to 790 across.
    EXPECT_NEAR(r.width, 300, 0.5f);
    EXPECT_NEAR(r.height, 250, 0.5f);
    EXPECT_NEAR(r.yMax(), 720, 0.5f);
    EXPECT_NEAR(r.center().x, 640, 0.5f);
    banner->Destroy();
    EXPECT_EQ(ads->BannersShowing(), 0);

    // Destroyed before it filled: it never appears.
    auto early = ads->CreateBannerView("unit/b", AdSize::MediumRectangle(), AdPosition::Top);
    early->OnBannerAdLoaded = [&] { ++loaded; };
    early->LoadAd({});
    // Destroy comes while the load is pending. Six frames later the fill time has passed, and
    // loaded is still 1 from the first banner, so this banner's callback did not run.
    early->Destroy();
    Frames(6);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(world.Find("HouseAdBanner"), nullptr);
}

TEST_F(LocalAdsTest, ApplicationPauseAndResumeReachSubscribers) {
    auto ads = Provider();
    std::vector<AppState> seen;
    const int id = ads->SubscribeAppStateChanged([&](AppState s) { seen.push_back(s); });
    Frames(1);
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    // The second pause comes after unsubscribing, so the list stops at two entries: one
    // Background, one Foreground.
    ads->UnsubscribeAppStateChanged(id);
    world.SetApplicationPaused(true);
    EXPECT_EQ(seen, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}
