// The race as a player sees it, in a window: the countdown with the gantry's
// lamps lit, the chase view in the pack (tags) and mid-race (progress bar,
// dashboard, skid marks), the bonnet and cockpit views, looking back, and the
// camera beside a barrier. Saves each picture as $KORVANTA_SHOTS_DIR/race_<name>.png (default:
// the system's temp folder) for a person to look at, and checks what the
// pictures must show: lamps lit at the countdown, the camera where each view
// puts it, the dashboard and the bar drawn, and the camera on the road's side
// of the barrier. Skipped when no display and no offscreen GL context exist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ranges>
#include <string>
#include <vector>

#include "content/scenes/autopilot.hpp"
#include "content/scenes/scene_registry.hpp"
#include "content/scenes/track_scene.hpp"
#include "content/tracks/track_layout.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/presentation/racer_tag_display.hpp"
#include "velmora/camera/race_camera.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"

namespace {

using engine::Vec3;

std::filesystem::path ShotsDir() {
    const char* dir = std::getenv("KORVANTA_SHOTS_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "korvanta-race-shots";
}

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    /// Mean brightness (0..255) of a box of the picture (y from the top).
    float Brightness(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return n ? static_cast<float>(sum / n) : 0.0f;
    }
};

/// Runs a track in a window; at given frames a step acts on the world and a picture may be taken.
class RaceShots {
public:
    struct Step {
        int frame;
        std::function<void(engine::World&)> act;  // before that frame
        std::string shot;                          // taken after it ("" for none)
    };

    int Run(int track, std::vector<Step> steps) {
        world.time.timeScale = 1.5f;
        world.GetSubsystem<engine::GuiSystem>();  // the progress bar's GUI pass, as the game has it
        content::RegisterGameScenes(world);
        content::StartGame(world, content::TrackScene(track));
        engine::platform::RunOptions options;
        options.frames = steps.back().frame + 1;
        options.windowFrameSeconds = 1.0 / 60.0;
        options.keepLastFrame = true;  // the pictures are read during the run
        int frame = 0;
        engine::platform::Hooks hooks;
        hooks.beforeFrame = [&](engine::World& w) {
            for (const Step& s : steps)
                if (s.frame == frame && s.act) s.act(w);
        };
        hooks.afterFrame = [&](engine::World&) {
            for (const Step& s : steps)
                if (s.frame == frame && !s.shot.empty()) {
                    Picture& p = pictures[s.shot];
                    engine::platform::ReadLastFrame(p.rgba, p.width, p.height);
                    engine::platform::WritePng((ShotsDir() / ("race_" + s.shot + ".png")).string(), p.width,
                                               p.height, p.rgba);
                }
            ++frame;
        };
        return engine::platform::Run(world, options, hooks);
    }

    engine::World world;
    std::map<std::string, Picture> pictures;
};

class RacePresentationShots : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Application::ResetQuit();
        engine::Log::SetQuiet(true);
        std::filesystem::create_directories(ShotsDir());
    }
    void TearDown() override {
        engine::Application::ResetQuit();
        engine::Log::SetQuiet(false);
    }
};

Velmora::Race_Camera* CameraOf(engine::World& w) {
    return w.Find("_GameCamera")->GetComponent<Velmora::Race_Camera>();
}

engine::Transform& PlayerOf(engine::World& w) { return w.FindWithTag("Player")->transform(); }

float LampGlow(engine::World& w, int k) {
    engine::GameObject* lamp = w.Find("_StartGantry/Light" + std::to_string(k));
    return lamp ? lamp->GetComponent<engine::MeshRenderer>()->material()->GetFloat("_Intensity") : 0.0f;
}

TEST_F(RacePresentationShots, CountdownChaseMountedViewsAndLookingBack) {
    RaceShots run;
    std::map<std::string, Vec3> eyes;
    std::map<std::string, Vec3> cars;
    std::map<std::string, float> lamps;
    std::string cameraParent;
    float ownTag = -1;
    int shownTags = 0;
    auto note = [&](const std::string& name) {
        return [&, name](engine::World& w) {
            eyes[name] = w.Find("_GameCamera")->transform().position();
            cars[name] = PlayerOf(w).position();
        };
    };
    std::vector<RaceShots::Step> steps = {
        // 1.5 s into a countdown from 3: count 2, two lamps lit.
        {60, [&](engine::World& w) { lamps["count"] = LampGlow(w, 3) + LampGlow(w, 2); }, "countdown"},
        {100, [](engine::World& w) { content::EngageAutopilot(w); }, ""},
        // In the pack soon after the start: the rivals' tags over their cars.
        {190, [&](engine::World& w) {
             auto* display = w.Find("_GameCamera")->GetComponent<game::RacerTagDisplay>();
             for (engine::GameObject* car : w.FindObjectsOfType<Velmora::Racer_Register>() | std::views::transform(
                                                [](Velmora::Racer_Register* r) { return &r->gameObject(); })) {
                 const float alpha = display->AlphaOf(car->transform());
                 if (car->CompareTag("Player")) ownTag = alpha;
                 else shownTags += alpha > 0.5f;
             }
         }, "pack"},
        {760, note("chase"), "chase"},
        {761, [](engine::World& w) { CameraOf(w)->ChangeCamera(); }, ""},
        {790, [&](engine::World& w) { note("bonnet")(w); cameraParent = w.Find("_GameCamera")->transform().parent()->gameObject().name; }, "bonnet"},
        {791, [](engine::World& w) { CameraOf(w)->ChangeCamera(); }, ""},
        {820, note("cockpit"), "cockpit"},
        {821, [](engine::World& w) { CameraOf(w)->ChangeCamera(); }, ""},
    };
    // Looking back: held for two seconds of the chase view.
    for (int f = 880; f < 1000; ++f) steps.push_back({f, [](engine::World& w) { CameraOf(w)->ShowBackView(); }, ""});
    steps.push_back({1000, [&](engine::World& w) {
                         CameraOf(w)->ShowBackView();
                         note("back")(w);
                     },
                     "back"});
    const int code = run.Run(1, steps);
    if (code == engine::platform::kExitNoDisplay) GTEST_SKIP() << "no display";
    ASSERT_EQ(code, 0);
    ASSERT_EQ(run.pictures.size(), 6u);

    EXPECT_GT(lamps["count"], 2.0f) << "two of the gantry's lamps are lit a second before the start";
    EXPECT_EQ(ownTag, 0.0f) << "the player's own tag is not drawn";
    EXPECT_GE(shownTags, 1) << "rivals' tags over the pack";
    // Chase: behind the car; the dashboard's dial (dark) at the bottom centre, the bar's panel at the top.
    const Picture& chase = run.pictures["chase"];
    EXPECT_LT(chase.Brightness(600, 640, 680, 690), 90.0f) << "the rev counter's dark face";
    EXPECT_LT(chase.Brightness(350, 22, 930, 58), chase.Brightness(350, 90, 930, 120) - 20.0f)
        << "the progress bar's dark panel over the sky";
    EXPECT_GT(engine::Distance(eyes["chase"], cars["chase"]), 4.0f);
    // Mounted views ride on the car.
    EXPECT_EQ(cameraParent, "_CameraLocations");
    EXPECT_LT(engine::Distance(eyes["bonnet"], cars["bonnet"]), 3.0f);
    EXPECT_LT(engine::Distance(eyes["cockpit"], cars["cockpit"]), 2.0f);
    // Looking back: the camera has swung round in front of the car.
    const Vec3 ahead = PlayerOf(run.world).forward();
    EXPECT_GT(glm::dot(eyes["back"] - cars["back"], ahead), 2.0f);
}

TEST_F(RacePresentationShots, BesideABarrierTheCameraStaysOnTheRoadsSide) {
    RaceShots run;
    std::shared_ptr<const content::TrackLayout> layout = content::TrackLayoutFor(1);
    ASSERT_TRUE(layout);
    // Half way round the lap, the car against the right barrier, the view from its right.
    const int sample = layout->SampleCount() / 2;
    const content::TrackSample& s = layout->samples[sample];
    const Vec3 wall = layout->rightBarrier[sample];
    const float wallOffset = glm::dot(wall - s.position, s.right);
    float eyeOffset = 0, pulled = -1, eyeOverCar = 0;
    std::vector<RaceShots::Step> steps = {
        {200, [&](engine::World& w) {
             engine::Transform& car = PlayerOf(w);
             const Vec3 at = s.position + s.right * (wallOffset - 1.6f) + Vec3(0, 0.3f, 0);
             car.SetPositionAndRotation(at, engine::LookRotation(s.forward, engine::vec3::up));
             car.gameObject().GetComponent<engine::Rigidbody>()->SetVelocity(Vec3(0));
             CameraOf(w)->showLeftView = true;  // the camera swings out to the car's right, towards the wall
         }, ""},
        {320, [&](engine::World& w) {
             const Vec3 eye = w.Find("_GameCamera")->transform().position();
             eyeOffset = glm::dot(eye - s.position, s.right);
             eyeOverCar = eye.y - PlayerOf(w).position().y;
             pulled = CameraOf(w)->ObstacleDistance();
         }, "barrier"},
    };
    const int code = run.Run(1, steps);
    if (code == engine::platform::kExitNoDisplay) GTEST_SKIP() << "no display";
    ASSERT_EQ(code, 0);
    EXPECT_GT(pulled, 0.0f) << "the camera was pulled in";
    EXPECT_LT(eyeOffset, wallOffset) << "the camera stays on the road's side of the barrier";
    EXPECT_GT(eyeOverCar, 1.8f) << "pulled in close, it looks down on the car rather than from inside it";
}

}  // namespace
