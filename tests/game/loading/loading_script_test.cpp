// The loading screen's script: the banner comes down before the scene
// changes (the track after the delay, or the garage on the back button), a
// track number outside 1..9 loads nothing, and a hidden banner object is left
// alone.
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/services/services_config.hpp"
#include "game/ads/load_large_banner.hpp"
#include "game/loading/loading_script.hpp"
#include "game/progress/main_variables.hpp"
#include "game/services/platform_services.hpp"

namespace game {
namespace {

// Builds a loading screen as scene 12, calls the script's button handlers directly, and checks the
// banner view and the world's scene state. The scene 12 builder refills `ad` and `script` each
// time it runs, so a test that reloads the scene works on the new objects and not on destroyed
// ones. Checks on the banner come before the next frame, while the scene change is still pending.
class LoadingScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetHeadless(true);
        engine::Log::SetQuiet(true);
        engine::Prefs::Open("");
        MainVariables::ResetForTests();
        InstallPlatformServices(world, engine::services::ServicesConfig::Load(engine::services::ServicesConfig::DefaultPath()),
                                {});
        for (int scene : {2, 3, 6, 11}) world.RegisterScene(scene, [](engine::World& w) { w.CreateGameObject("_Next"); });
        world.RegisterScene(12, [this](engine::World& w) {
            engine::GameObject* banner = w.CreateGameObject("_Banner");
            ad = banner->AddComponent<LoadLargeBanner>();
            // Hidden at build time, so finding it active after the first frame shows that the
            // script raised it.
            banner->SetActive(false);
            script = w.CreateGameObject("Canvas")->AddComponent<LoadingScript>();
            script->showBanner = banner;
        });
        world.LoadSceneNow(12);
        world.Frame(1.0 / 60.0);
    }
    void TearDown() override {
        RemovePlatformServices();
        engine::Log::SetQuiet(false);
        MainVariables::ResetForTests();
    }

    engine::World world;
    LoadingScript* script = nullptr;
    LoadLargeBanner* ad = nullptr;
};

TEST_F(LoadingScriptTest, TheBannerComesDownBeforeTheTrackLoads) {
    ASSERT_TRUE(ad->gameObject().activeSelf()) << "shown when the screen starts";
    ASSERT_NE(ad->_bannerView, nullptr);
    struct Case {
        int track;
        int scene;  // -1: nothing loads
    };
    // Tracks 1 and 9 are the ends of the range. With the same offset, 0 would give scene 2 and 10
    // would give scene 12, both registered, so a missing range check would show as a load.
    for (const Case c : {Case{1, 3}, Case{4, 6}, Case{9, 11}, Case{0, -1}, Case{10, -1}}) {
        SCOPED_TRACE("track " + std::to_string(c.track));
        // The previous case took the banner down and may have changed scene, so each case needs a
        // rebuilt screen.
        world.LoadSceneNow(12);
        world.Frame(1.0 / 60.0);
        ASSERT_NE(ad->_bannerView, nullptr);
        MainVariables::selectedTrack = c.track;
        script->aktivizeLimeni();
        EXPECT_EQ(ad->_bannerView, nullptr) << "taken down first";
        EXPECT_EQ(world.SceneLoadPending(), c.scene >= 0);
        world.Frame(1.0 / 60.0);
        EXPECT_EQ(world.ActiveScene(), c.scene >= 0 ? c.scene : 12);
    }
}

TEST_F(LoadingScriptTest, BackTakesTheBannerDownAndGoesToTheGarage) {
    script->backPoga();
    EXPECT_EQ(ad->_bannerView, nullptr);
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(world.ActiveScene(), 2);
}

TEST_F(LoadingScriptTest, AHiddenBannerObjectIsLeftAlone) {
    ad->gameObject().SetActive(false);
    // Hiding the object must not drop the view by itself, otherwise the check after the press
    // would prove nothing.
    ASSERT_NE(ad->_bannerView, nullptr);
    MainVariables::selectedTrack = 1;
    script->aktivizeLimeni();
    EXPECT_NE(ad->_bannerView, nullptr);
    EXPECT_TRUE(world.SceneLoadPending());
}

}  // namespace
}  // namespace game
