// The scenery effects on small scenes stepped headless: turning objects,
// scrolling arrow panels, the camera's per-layer distances and its
// transparent sort order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation.hpp"
#include "engine/animation/animation_clip.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"
#include "game/scenery/arrow_panel_animation.hpp"
#include "game/scenery/force_orthographic_sort_mode.hpp"
#include "game/scenery/layer_culling.hpp"
#include "game/progress/main.hpp"
#include "game/scenery/rain.hpp"
#include "game/scenery/random_crowd_animation.hpp"
#include "game/scenery/rotate.hpp"

namespace game {
namespace {

using engine::Vec3;

// Steps small scenes without a window and checks what each scenery component leaves behind: a
// rotation, a texture offset, camera settings or a playing clip. Quad and CameraAt build the
// visible scenes, and Drawn returns the names in the renderer's draw order, so culling and sorting
// are judged without drawing pixels. AboutX turns a rotation into one angle, and Lift and Changes
// serve the crowd tests. Components are added first and given their values after that, so at least
// one frame has to run before their effect is read.
class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetHeadless(true);
        engine::Log::SetQuiet(true);
    }
    // The quiet switch belongs to the whole process, so it has to be turned off again or later
    // tests would run with it on.
    void TearDown() override { engine::Log::SetQuiet(false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
    }
    /// A unit quad facing the camera at `position`, on `layer`, with its own material.
    engine::MeshRenderer* Quad(const std::string& name, const Vec3& position, int layer,
                               engine::ShaderKind shader = engine::ShaderKind::Lit) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->layer = layer;
        o->transform().SetPosition(position);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::render::Mesh::Create();
        // The corners lie one unit to each side of the pivot, so the position given to Quad is its
        // centre.
        r->mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        r->mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        r->SetMaterial(engine::render::Material::Create(shader));
        return r;
    }
    // The two points must differ, and the line between them must not run straight up or down,
    // since up is the reference for the roll.
    engine::Camera* CameraAt(const Vec3& position, const Vec3& lookAt) {
        engine::GameObject* o = world.CreateGameObject("_GameCamera");
        o->transform().SetPositionAndRotation(position, engine::LookRotation(lookAt - position, engine::vec3::up));
        auto* camera = o->AddComponent<engine::Camera>();
        // The far plane lies beyond every quad placed here, the farthest at 1500, so a missing
        // quad was dropped by its layer distance and not by the far plane.
        camera->farClipPlane = 2000;
        return camera;
    }
    // The names come in draw order, so callers can test for presence with Has or compare the whole
    // order. The optional pointer is handed straight to CollectDrawList.
    std::vector<std::string> Drawn(const engine::Camera& camera, size_t* transparentStart = nullptr) {
        std::vector<std::string> names;
        for (const auto& item : world.GetSubsystem<engine::Renderer>().CollectDrawList(camera, transparentStart))
            names.push_back(item.source->gameObject().name);
        return names;
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    engine::World world;
};

/// Degrees about the world's x axis of a rotation that turns about x alone.
float AboutX(const engine::Quat& q) {
    const Vec3 f = q * Vec3{0, 0, 1};  // Rx(a) takes +z to (0, -sin a, cos a)
    // Using both components keeps angles past 90 degrees apart. At 120 degrees f is (0, -0.87,
    // -0.5), and atan2(0.87, -0.5) gives 120, where an arcsine would give 60.
    return std::atan2(-f.y, f.z) * engine::kRad2Deg;
}

TEST_F(SceneryTest, RainStandsAt90DegreesAtRestAnd120At100Kmh) {
    struct Case {
        float kmh, degrees;
    };
    // The cases lie on one line, 90 + 0.3 * km/h: 50 gives 105 and 200 gives 150. The last one
    // shows that the tilt does not stop at the 120 of 100 km/h.
    for (const Case& c : {Case{0, 90}, Case{100, 120}, Case{50, 105}, Case{200, 150}}) {
        const engine::Quat q = rain::Tilt(c.kmh);
        EXPECT_NEAR(AboutX(q), c.degrees, 1e-3f) << c.kmh << " km/h";
        // AboutX would overlook a turn about another axis, so the whole rotation is compared as
        // well. The absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::fabs(glm::dot(q, engine::Euler(c.degrees, 0, 0))), 1.0f, 1e-5f) << "about x only";
    }
}

TEST_F(SceneryTest, RainReadsThePlayersSpeedAndLeansTowardTheWayTheCameraFaces) {
    // The camera faces -z: at speed the drops must come at it, from -z toward +z.
    engine::GameObject* camera = world.CreateGameObject("_GameCamera");
    // Half a turn about y makes the camera look along -z. The rain is its child, so the tilt has
    // to work through this turn.
    camera->transform().SetRotation(engine::Euler(0, 180, 0));
    engine::GameObject* drops = world.CreateGameObject("Rain", &camera->transform());
    drops->AddComponent<rain>();
    Main::carSpeed = 0;
    Frames(1);
    // The forward axis of the rain object stands for the direction in which the drops fall.
    Vec3 fall = drops->transform().rotation() * Vec3{0, 0, 1};
    EXPECT_NEAR(fall.y, -1.0f, 1e-4f) << "straight down at rest";
    Main::carSpeed = 100;
    Frames(1);
    fall = drops->transform().rotation() * Vec3{0, 0, 1};
    // The angle is taken from straight down: a tilt of 120 degrees is 30 past the resting 90.
    EXPECT_NEAR(std::acos(-fall.y) * engine::kRad2Deg, 30.0f, 1e-2f) << "30 degrees off the vertical at 100 km/h";
    // Under the camera the tilted fall is (0, -0.87, -0.5), and the half turn about y changes the
    // last part to +0.5. A lean the wrong way would give -0.5.
    EXPECT_GT(fall.z, 0.45f) << "toward the camera, which looks along -z";
    // Without a holder the rain turns about the world's x axis alone.
    engine::GameObject* alone = world.CreateGameObject("Rain");
    // The speed is still 100 from above, so the expected tilt is again 120 degrees, this time
    // without a parent's turn.
    alone->AddComponent<rain>();
    Frames(1);
    EXPECT_NEAR(AboutX(alone->transform().rotation()), 120.0f, 1e-3f);
    // The speed is a static value that outlives this world, so it is put back for the tests that
    // follow.
    Main::ResetForTests();
}

TEST_F(SceneryTest, RotateTurnsAboutTheObjectsOwnBackwardAxis) {
    engine::GameObject* rotor = world.CreateGameObject("Rotor");
    // Tilted, so turning about the world's axis or the wrong local one shows.
    const engine::Quat start = engine::Euler(0, 90, 0) * engine::Euler(30, 0, 0);
    rotor->transform().SetRotation(start);
    rotor->AddComponent<Rotate>()->turnSpeed = 60;
    Frames(24);  // 0.4 s of game time at the world's default time scale 1
    // Taken from the world's clock and not from the frame count, so the expected angle follows the
    // time that really passed, about 24 degrees.
    const float turned = 60.0f * static_cast<float>(world.time.time);
    // Multiplying on the right turns about the object's own axis; on the left it would be the
    // world's axis. The -z axis makes it the backward one.
    const engine::Quat expected = start * glm::angleAxis(turned * engine::kDeg2Rad, Vec3{0, 0, -1});
    // Makes sure there was a real turn to compare, since with no time passed the unturned start
    // would match too.
    EXPECT_GT(turned, 20.0f);
    EXPECT_NEAR(std::fabs(glm::dot(rotor->transform().rotation(), expected)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(rotor->transform().forward(), start * Vec3{0, 0, 1}), 1.0f, 1e-4f)
        << "the axis itself does not move";
}

TEST_F(SceneryTest, ArrowPanelScrollsWithEngineTimeOnlyWhenStarted) {
    struct Case {
        bool start;
        bool toLeft;
        float speed;
        float sign;  // of the offset per second: 0 = stays
    };
    // The offset moves by the speed per second, negative when going left. At 2.5 it passes 1.0
    // within the run, so the test also shows that it is not wrapped back into 0 to 1.
    const Case cases[] = {{true, false, 1.0f, 1.0f}, {true, true, 1.0f, -1.0f}, {true, false, 2.5f, 2.5f},
                          {false, false, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        // Each case gets a fresh world so that its clock starts at zero, because the expected
        // offset is the sign times the whole elapsed time.
        engine::World w;
        engine::GameObject* o = w.CreateGameObject("ArrowPanel");
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetMaterial(engine::render::Material::Create());
        // The vertical offset is set to something other than zero so that a component overwriting
        // both parts would be noticed.
        r->material()->mainTextureOffset = {0, 0.25f};
        auto* panel = o->AddComponent<ArrowPanelAnimation>();
        panel->StartAnimation = c.start;
        panel->ToLeft = c.toLeft;
        panel->AnimationSpeed = c.speed;
        for (int i = 0; i < 30; ++i) w.Frame(1.0 / 60.0);
        // The offset follows the fixed-step clock, which can lag behind frame time by part of a
        // step, so the expected value is read from that same clock.
        const float t = static_cast<float>(w.time.fixedTime);
        EXPECT_GT(t, 0.4f);
        EXPECT_NEAR(panel->offset, c.sign * t, 1e-5f) << "start " << c.start << " left " << c.toLeft;
        EXPECT_NEAR(r->material()->mainTextureOffset.x, c.sign * t, 1e-5f);
        EXPECT_EQ(r->material()->mainTextureOffset.y, 0.25f) << "the vertical offset stays";
    }
}

TEST_F(SceneryTest, LayerCullingLimitsEachLayerAndZeroLeavesItUnlimited) {
    engine::Camera* camera = CameraAt({0, 0, 0}, {0, 0, 1});
    auto* culling = camera->gameObject().AddComponent<LayerCulling>();
    culling->TreesDistance = 300;  // layer 9
    culling->RoadDistance = 0;     // layer 10: no limit
    culling->TowerDistance = 800;  // layer 14
    // The quads stand straight ahead, so their distance is simply z. With a limit of 300 on layer
    // 9, the tree at 200 stays and the one at 400 goes.
    Quad("NearTree", {0, 0, 200}, 9);
    Quad("FarTree", {0, 0, 400}, 9);
    Quad("FarRoad", {0, 0, 1500}, 10);
    Quad("Tower", {0, 0, 700}, 14);
    Quad("FarTower", {0, 0, 900}, 14);
    Quad("Unlisted", {0, 0, 1200}, 12);  // a layer not in the table
    Frames(1);
    const auto drawn = Drawn(*camera);
    EXPECT_TRUE(Has(drawn, "NearTree"));
    EXPECT_FALSE(Has(drawn, "FarTree"));
    EXPECT_TRUE(Has(drawn, "FarRoad")) << "a distance of 0 leaves the layer to the far plane";
    EXPECT_TRUE(Has(drawn, "Tower"));
    EXPECT_FALSE(Has(drawn, "FarTower"));
    EXPECT_TRUE(Has(drawn, "Unlisted"));

    const auto& d = camera->layerCullDistances;
    for (int layer = 0; layer < 32; ++layer) {
        float expected = 0;
        if (layer == 2 || layer == 20 || layer == 21) expected = 500;  // the defaults of the three fixed ones
        // Layer 10 was given 0 and so keeps the general expectation. Going through all 32 layers
        // also catches a distance written to the wrong index.
        if (layer == 9) expected = 300;
        if (layer == 14) expected = 800;
        EXPECT_EQ(d[layer], expected) << "layer " << layer;
    }
}

TEST_F(SceneryTest, CameraEffectsWithoutACameraOnlyWarn) {
    std::vector<std::string> warnings;
    // The sink collects into a local list by reference, so it has to be removed before the test
    // ends and the list is gone.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Warning) warnings.push_back(text);
    });
    engine::GameObject* o = world.CreateGameObject("NoCamera");
    o->AddComponent<LayerCulling>();
    o->AddComponent<ForceOrthographicSortMode>();
    Frames(1);
    engine::Log::RemoveSink(sink);
    // Two components without a camera give two warnings in total, and neither stops the frame.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(SceneryTest, OrthographicSortOrdersTransparentObjectsAlongTheViewAxis) {
    // Looking down +z: A is nearer the camera, B nearer along the view axis.
    engine::Camera* camera = CameraAt({0, 0, 0}, {0, 0, 1});
    Quad("A", {0, 0, 30}, 0, engine::ShaderKind::Transparent);
    Quad("B", {20, 0, 25}, 0, engine::ShaderKind::Transparent);
    // B stands 20 to the side at a depth of 25, about 39 degrees off the view axis, so a wide
    // field is needed to keep it in the draw list.
    camera->fieldOfView = 90;
    Frames(1);
    // By distance from the camera position B (32 m) is drawn before A (30 m).
    EXPECT_EQ(Drawn(*camera), (std::vector<std::string>{"B", "A"}));
    camera->gameObject().AddComponent<ForceOrthographicSortMode>();
    // A frame lets the component set the camera's sort mode. The depths are now 30 for A and 25
    // for B, so the order turns round although nothing has moved.
    Frames(1);
    EXPECT_EQ(camera->transparencySortMode, engine::TransparencySortMode::Orthographic);
    EXPECT_EQ(Drawn(*camera), (std::vector<std::string>{"A", "B"})) << "farther along the view axis first";
}

/// A looping clip that lifts its object to `height`.
std::shared_ptr<engine::AnimationClip> Lift(const std::string& name, float height) {
    auto clip = engine::AnimationClip::Create(name);
    clip->wrapMode = engine::AnimationWrapMode::Loop;
    // Both keys hold the same height, so the object stands at that height at whatever moment of
    // the loop a test looks.
    clip->SetVectorKeys("", engine::AnimatedProperty::LocalPosition, {{0, {0, height, 0, 0}}, {1, {0, height, 0, 0}}});
    return clip;
}

/// Runs `frames` frames of 0.1 s and returns the clip names changed to, in order.
std::vector<std::string> Changes(engine::World& world, RandomCrowdAnimation& crowd, int frames) {
    std::vector<std::string> seen;
    // The timer counts down between changes, so a rise can only be a reset. It rests at 0 before
    // the first change, which makes a change in the very first frame count as well.
    float last = crowd.intTimer;
    for (int i = 0; i < frames; ++i) {
        world.Frame(0.1);
        if (crowd.intTimer > last) seen.push_back(crowd.NextAnimName);  // the timer was reset: a change
        last = crowd.intTimer;
    }
    return seen;
}

TEST_F(SceneryTest, CrowdWithoutClipsStaysIdle) {
    engine::GameObject* stand = world.CreateGameObject("Crowd");
    stand->AddComponent<engine::Animation>();  // an animation with no clips
    auto* crowd = stand->AddComponent<RandomCrowdAnimation>();
    engine::GameObject* bare = world.CreateGameObject("Bare");
    auto* alone = bare->AddComponent<RandomCrowdAnimation>();  // no animation at all
    // 200 frames are 20 s, more than two of the longest waits of 9 s, so a change that was merely
    // late would have shown up.
    EXPECT_TRUE(Changes(world, *crowd, 200).empty());
    EXPECT_FALSE(crowd->StartRandomizing);
    EXPECT_FALSE(alone->StartRandomizing);
    // The name is the starting value of the field. No clip called idle exists on either object.
    EXPECT_EQ(crowd->NextAnimName, "idle");
    EXPECT_EQ(crowd->intTimer, 0.0f);
}

TEST_F(SceneryTest, CrowdWithOneClipReplaysItAtEveryChange) {
    engine::GameObject* stand = world.CreateGameObject("Crowd");
    auto* animation = stand->AddComponent<engine::Animation>();
    // With automatic play off, whatever is playing was started by the crowd component.
    animation->playAutomatically = false;
    animation->AddClip(Lift("cheer", 0.3f));
    auto* crowd = stand->AddComponent<RandomCrowdAnimation>();
    const auto seen = Changes(world, *crowd, 300);  // 30 s
    EXPECT_EQ(crowd->AnimationNames, std::vector<std::string>{"cheer"});
    // In the slowest case the changes come at 0, 9, 18 and 27 s, which makes four within 30 s.
    ASSERT_GE(seen.size(), 4u);  // one at once, then every 5 to 9 s
    for (const auto& name : seen) EXPECT_EQ(name, "cheer");
    EXPECT_TRUE(animation->IsPlaying("cheer"));
    EXPECT_NEAR(stand->transform().localPosition().y, 0.3f, 1e-4f) << "the clip is what plays";
}

TEST_F(SceneryTest, CrowdChangesFirstAtOnceThenEveryFiveToNineSeconds) {
    engine::GameObject* stand = world.CreateGameObject("Crowd");
    auto* animation = stand->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    for (const char* name : {"idle", "cheer", "wave"}) animation->AddClip(Lift(name, 0.1f));
    auto* crowd = stand->AddComponent<RandomCrowdAnimation>();
    world.Frame(0.1);
    // The names come from the clips on the Animation, in the order in which they were added.
    EXPECT_EQ(crowd->AnimationNames, (std::vector<std::string>{"idle", "cheer", "wave"}));
    EXPECT_TRUE(animation->IsPlaying(crowd->NextAnimName)) << "the first change is in the first frame";
    std::vector<float> gaps;
    std::set<std::string> names;
    // Read after the first frame, so the immediate first change is left out and the loop gathers
    // only the later ones.
    float last = crowd->intTimer;
    for (int i = 0; i < 3000; ++i) {  // 300 s
        world.Frame(0.1);
        if (crowd->intTimer > last) {
            // Straight after a reset the timer holds the full new wait, so reading it in that
            // frame gives the exact length and not one already counted down.
            gaps.push_back(crowd->intTimer);
            names.insert(crowd->NextAnimName);
        }
        last = crowd->intTimer;
    }
    // Waits of at most 9 s give some 33 changes in 300 s, and the bound of 25 leaves room below
    // that.
    ASSERT_GT(gaps.size(), 25u);
    for (float g : gaps) {
        EXPECT_GE(g, 5.0f);
        EXPECT_LE(g, 9.0f);
        EXPECT_EQ(g, std::floor(g)) << "whole seconds";
    }
    // The picks are random, so this check relies on the long run above. With only a few changes a
    // clip could be missing by chance.
    EXPECT_EQ(names.size(), 3u) << "every clip comes up";
}

}  // namespace
}  // namespace game
