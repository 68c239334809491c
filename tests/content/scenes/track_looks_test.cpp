// The track scenes' looks, headless: nine themes, no two alike in sky and
// ground, none shared by neighbours in the series; the race camera's layer
// distances and sort order; the scenery's moving parts carry what moves them;
// static scenery sits on the layers the camera limits.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/scenes/scene_registry.hpp"
#include "content/scenes/track_scene.hpp"
#include "content/tracks/track_layers.hpp"
#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_theme.hpp"
#include "engine/animation/animation.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/scenery/arrow_panel_animation.hpp"
#include "game/scenery/layer_culling.hpp"
#include "game/scenery/rain.hpp"
#include "game/scenery/random_crowd_animation.hpp"
#include "game/scenery/rotate.hpp"

namespace {

using engine::Vec3;

// Straight-line distance between two colours taken as points: 0 for equal ones, 0.1 when a single
// channel differs by 0.1.
float Difference(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

// The first loop collects every track's theme and look, and the comparisons follow once all nine
// are known. Looks are stored in track order, so index a belongs to track a + 1.
TEST(TrackLooks, NineThemesNoTwoAlikeNeighboursNeverShareOneEachWithItsLandmark) {
    std::set<std::string> themes;
    std::vector<content::TrackTheme> looks;
    for (int track = 1; track <= 9; ++track) {
        auto layout = content::TrackLayoutFor(track);
        ASSERT_NE(layout, nullptr);
        themes.insert(layout->def.theme);
        looks.push_back(content::ThemeFor(layout->def));
        int landmarks = 0;
        // The comparison adds 1 for each landmark and 0 for other scenery. Exactly one is
        // required, so a duplicate fails as well as a missing one.
        for (const content::SceneryPlacement& s : layout->scenery) landmarks += s.kind == content::SceneryKind::Landmark;
        EXPECT_EQ(landmarks, 1) << "track " << track << " has its landmark " << layout->def.scenery.landmark.kind;
    }
    // A set drops duplicates, so nine entries after nine insertions mean that no theme name
    // repeats.
    EXPECT_EQ(themes.size(), 9u);
    for (size_t a = 0; a < looks.size(); ++a) {
        EXPECT_FALSE(looks[a].timeOfDay.empty());
        if (a > 0) {
            EXPECT_NE(looks[a].name, looks[a - 1].name) << "tracks " << a << " and " << a + 1;
        }
        // Starting at a + 1 compares each pair once and no look with itself: 36 pairs for nine
        // tracks.
        for (size_t b = a + 1; b < looks.size(); ++b) {
            // Sky and ground together: a player tells them apart at a glance.
            const float sky = Difference(looks[a].skyHorizon, looks[b].skyHorizon) +
                              Difference(looks[a].skyZenith, looks[b].skyZenith);
            // A different ground texture adds 1, which alone clears the 0.25 limit below. Colours
            // therefore decide only between tracks sharing a texture: sky differences of 0.1 and
            // 0.1 with a ground difference of 0.04 make 0.24, and the pair fails.
            const float ground = Difference(Vec3(looks[a].groundTint), Vec3(looks[b].groundTint)) +
                                 (looks[a].groundTexture != looks[b].groundTexture ? 1.0f : 0.0f);
            EXPECT_GT(sky + ground, 0.25f) << "tracks " << a + 1 << " and " << b + 1 << " look alike";
        }
    }
}

// GoogleTest builds a new fixture for each test and track, so every test gets its own world. SetUp
// starts the game on the track's scene and runs one frame, because some checks look at what
// components have done by the end of their first frame.
class TrackSceneLooks : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        engine::Application::SetHeadless(true);
        engine::Log::SetQuiet(true);
        engine::Prefs::Open("");
        content::RegisterGameScenes(world);
        content::StartGame(world, content::TrackScene(GetParam()));
        world.Frame(1.0 / 60.0);
    }
    void TearDown() override { engine::Log::SetQuiet(false); }
    engine::World world;
};

TEST_P(TrackSceneLooks, RaceCameraLimitsTheSmallSceneryAndSortsAlongItsViewAndCarriesTheRain) {
    engine::GameObject* o = world.Find("_GameCamera");
    ASSERT_NE(o, nullptr);
    auto* camera = o->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(o->GetComponent<game::LayerCulling>(), nullptr);
    // Indexed by layer number. Zero means that the layer has no limit of its own, which is why the
    // layers in the loop below must hold exactly 0.
    const auto& d = camera->layerCullDistances;
    EXPECT_GT(d[content::layers::kTrees], 200.0f);
    EXPECT_GT(d[content::layers::kObstacles], 150.0f);
    EXPECT_GT(d[content::layers::kOther], 150.0f);
    for (int layer : {0, content::layers::kAi, content::layers::kTrack, content::layers::kBarrier,
                      content::layers::kTowers, content::layers::kForest})
        EXPECT_EQ(d[layer], 0.0f) << "layer " << layer << " must be drawn whole";
    EXPECT_EQ(camera->transparencySortMode, engine::TransparencySortMode::Orthographic);
    // On wet tracks the rain the camera carries leans with the player's speed.
    engine::GameObject* rain = world.Find("_GameCamera/Rain");
    // Compares two booleans, so it checks both ways: a wet track without rain fails, and so does a
    // dry track with it. The component is looked up only where the rain object exists.
    EXPECT_EQ(rain != nullptr, content::TrackLayoutFor(GetParam())->def.environment.rain);
    if (rain) {
        EXPECT_NE(rain->GetComponent<game::rain>(), nullptr);
    }
}

TEST_P(TrackSceneLooks, MovingSceneryCarriesWhatMovesItAndStaticSceneryIsInPatches) {
    int rotors = 0, panels = 0, crowds = 0, patches = 0;
    // Visits objects through their mesh renderers and sorts them by name, so renaming scenery in
    // the builder takes it out of these checks. The counters catch that after the loop.
    for (auto* r : world.FindObjectsOfType<engine::MeshRenderer>()) {
        engine::GameObject& o = r->gameObject();
        if (o.name == "Rotor") {
            ++rotors;
            ASSERT_NE(o.GetComponent<game::Rotate>(), nullptr);
            EXPECT_GT(o.GetComponent<game::Rotate>()->turnSpeed, 0.0f);
        }
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a prefix test: "ArrowPanel2" passes, "Big ArrowPanel" does not.
        if (o.name.rfind("ArrowPanel", 0) == 0) {
            ++panels;
            auto* scroll = o.GetComponent<game::ArrowPanelAnimation>();
            ASSERT_NE(scroll, nullptr);
            EXPECT_TRUE(scroll->StartAnimation);
            EXPECT_EQ(o.layer, content::layers::kObstacles);
        }
        if (o.name.rfind("Crowd", 0) == 0) {
            ++crowds;
            auto* animation = o.GetComponent<engine::Animation>();
            ASSERT_NE(animation, nullptr);
            EXPECT_EQ(animation->GetClipCount(), 4);
            auto* crowd = o.GetComponent<game::RandomCrowdAnimation>();
            ASSERT_NE(crowd, nullptr);
            EXPECT_TRUE(crowd->StartRandomizing);
            // Depends on the frame that SetUp ran: by then the crowd has picked a clip, and the
            // animation must be playing that one.
            EXPECT_TRUE(animation->IsPlaying(crowd->NextAnimName)) << "the first change is in the first frame";
        }
        if (o.name.rfind("Scenery ", 0) == 0) {
            ++patches;
            EXPECT_TRUE(o.layer == content::layers::kTrees || o.layer == content::layers::kObstacles ||
                        o.layer == content::layers::kTowers)
                << o.name << " on layer " << o.layer;
        }
    }
    const auto layout = content::TrackLayoutFor(GetParam());
    // The layout lists the turning pieces, so the expected count follows each track and may be
    // zero. The counts matter because the checks inside the loop would pass unnoticed if no object
    // matched.
    EXPECT_EQ(rotors, static_cast<int>(layout->def.scenery.turning.size()));
    EXPECT_GT(panels, 0);
    EXPECT_GE(crowds, 3) << "every track has a grandstand by the line";
    EXPECT_GT(patches, 3);
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackSceneLooks, ::testing::Range(1, 10));

}  // namespace
