// The platform services' own screens drawn in a window over a game screen,
// at the phone-like 800 x 480, 1280 x 720 and 1920 x 1080: the consent form,
// the house-ad banner, interstitial and app-open screen, the achievements and
// the leaderboard. Saves each as $KORVANTA_SHOTS_DIR/services-<screen>-<w>x<h>.png
// (default: the system's temp folder) for a person to look at, and checks
// that each is drawn where it belongs: pictures and text (many colours) in
// its place, the game screen dimmed behind the full-screen ones.
// Skipped when no display and no offscreen GL context exist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/procedural/house_ad_art.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/local_ad_provider.hpp"
#include "engine/services/local_game_services.hpp"
#include "engine/services/services_config.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

using namespace engine;
using namespace engine::services;

namespace {

std::filesystem::path ShotsDir() {
    const char* dir = std::getenv("KORVANTA_SHOTS_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "korvanta-service-shots";
}

struct Size {
    int w, h;
};

/// A plain game screen to draw the overlays over: a light panel with a title.
void GameScreen(World& world) {
    GameObject* cam = world.CreateGameObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.55f, 0.62f, 0.70f, 1};
    GameObject* canvas = world.CreateGameObject("GameCanvas");
    auto* c = canvas->AddComponent<ui::Canvas>();
    c->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    c->referenceResolution = {1280, 720};
    c->matchWidthOrHeight = 0.5f;
    GameObject* title = world.CreateGameObject("Title", &canvas->transform());
    title->AddComponent<ui::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 120}, {0, -200});
    auto* t = title->AddComponent<ui::Text>();
    t->text = "THE GAME SCREEN";
    t->fontSize = 64;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = {0.1f, 0.12f, 0.16f, 1};
}

/// Distinct colours (5 bits a channel) in a box of the frame, fractions of the size from the top left.
size_t Colours(const std::vector<uint8_t>& rgba, int w, int h, float x0, float y0, float x1, float y1) {
    std::set<int> seen;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
        for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    return seen.size();
}

int Brightness(const std::vector<uint8_t>& rgba, int w, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
    return (p[0] + p[1] + p[2]) / 3;
}

class ServiceScreensTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Application::ResetQuit();
        Log::SetQuiet(true);
        content::house_ads::InstallServiceArtwork();
    }
    void TearDown() override {
        Application::ResetQuit();
        Log::SetQuiet(false);
    }
};

TEST_P(ServiceScreensTest, EachScreenIsDrawnInItsPlace) {
    const Size size = GetParam();
    const std::string suffix = "-" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png";
    std::filesystem::create_directories(ShotsDir());

    World world;
    GameScreen(world);
    LocalAdProvider::Settings adSettings;
    adSettings.fillSeconds = 0.05f;
    auto ads = LocalAdProvider::Create(adSettings);
    ads->Attach(world);
    const ServicesConfig config = ServicesConfig::Load(ServicesConfig::DefaultPath());
    auto services = LocalGameServices::Create({}, config.gameServices);
    services->Attach(world);
    services->Activate();
    services->Authenticate([](bool) {});
    const auto& ach = config.gameServices.achievements;
    services->IncrementAchievement(ach[0].id, 2, [](bool) {});
    services->IncrementAchievement(ach[1].id, 2, [](bool) {});
    for (int i : {3, 7, 11, 15, 16, 17}) services->ReportProgress(ach[i].id, 100, [](bool) {});
    services->ReportScore(1015, config.gameServices.leaderboards[0].id, [](bool) {});

    std::shared_ptr<BannerView> banner;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<AppOpenAd> appOpen;
    struct Shot {
        std::string name;
        std::vector<uint8_t> rgba;
    };
    std::vector<Shot> shots;
    std::string pending;  // the screen to save after this frame
    // One screen after another, a few frames each.
    std::vector<std::function<void()>> steps = {
        [&] {
            ads->Consent().LoadAndShowConsentFormIfRequired([](std::optional<AdError>) {});
            pending = "consent";
        },
        [&] {
            ads->AnswerConsent(true);
            ads->Initialize([](const InitializationStatus&) {});
            banner = ads->CreateBannerView("b", AdSize::MediumRectangle(), AdPosition::Top);
            banner->LoadAd({});
        },
        [&] { pending = "banner"; },
        [&] {
            banner->Destroy();
            ads->LoadInterstitialAd("i", {}, [&](auto ad, auto) { interstitial = ad; });
        },
        [&] {
            if (interstitial) interstitial->Show();
            pending = "interstitial";
        },
        [&] {
            ads->CloseFullScreen();
            ads->LoadAppOpenAd("a", {}, [&](auto ad, auto) { appOpen = ad; });
        },
        [&] {
            if (appOpen) appOpen->Show();
            pending = "appopen";
        },
        [&] {
            ads->CloseFullScreen();
            services->ShowAchievementsUI();
            pending = "achievements";
        },
        [&] {
            services->ShowLeaderboardUI(config.gameServices.leaderboards[0].id);
            pending = "leaderboard";
        },
        [&] { Application::Quit(0); },
    };
    int frame = 0;
    platform::RunOptions options;
    options.width = size.w;
    options.height = size.h;
    options.frames = 200;
    options.windowFrameSeconds = 1.0 / 60.0;
    options.keepLastFrame = true;  // the shots are read after their frame was presented
    platform::Hooks hooks;
    hooks.beforeFrame = [&](World&) {
        if (frame % 8 == 1 && frame / 8 < static_cast<int>(steps.size())) steps[frame / 8]();
        ++frame;
    };
    hooks.afterFrame = [&](World&) {
        if (pending.empty() || frame % 8 != 6) return;
        const std::string path = (ShotsDir() / ("services-" + pending + suffix)).string();
        platform::SaveScreenshot(path);
        Shot shot{pending, {}};
        int w = 0, h = 0;
        platform::ReadLastFrame(shot.rgba, w, h);
        shots.push_back(std::move(shot));
        pending.clear();
    };
    const int code = platform::Run(world, options, hooks);
    if (code == platform::kExitNoDisplay) GTEST_SKIP() << "no display";
    ASSERT_EQ(code, 0);
    ASSERT_EQ(shots.size(), 6u);
    const int w = size.w, h = size.h;
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name + suffix);
        ASSERT_EQ(s.rgba.size(), static_cast<size_t>(w) * h * 4);
        if (s.name == "banner") {
            // The picture at the top centre, the game screen untouched below it.
            EXPECT_GT(Colours(s.rgba, w, h, 0.45f, 0.02f, 0.55f, 0.3f), 60u);
            EXPECT_GT(Brightness(s.rgba, w, w / 10, h / 2), 120) << "the screen beside the banner is dimmed";
            continue;
        }
        // Full-screen: the game screen behind is covered or dimmed, the middle is busy.
        EXPECT_GT(Colours(s.rgba, w, h, 0.3f, 0.3f, 0.7f, 0.7f), 12u);
        if (s.name != "appopen") EXPECT_LT(Brightness(s.rgba, w, 4, h - 4), 60) << "not dimmed";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ServiceScreensTest,
                         ::testing::Values(Size{800, 480}, Size{1280, 720}, Size{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
