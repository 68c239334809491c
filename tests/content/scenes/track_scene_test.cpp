// The track scenes, headless: each of the nine builds and runs without a
// warning, holds the race objects under their names, its markers in order
// and where the race needs them, and its road and barriers as colliders a
// car can stand on and not leave.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "velmora/camera/race_camera.hpp"
#include "content/scenes/scene_registry.hpp"
#include "content/scenes/track_scene.hpp"
#include "content/tracks/track_layout.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "velmora/markers/check_point_item.hpp"
#include "velmora/markers/spawn_point_item.hpp"
#include "velmora/markers/way_point_item.hpp"
#include "velmora/race/race_manager.hpp"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

// One log call as the sink saw it; the level decides whether a test fails, the text goes into the
// failure message.
struct LoggedLine {
    engine::LogLevel level;
    std::string text;
};

// The parameter is the track number. SetUp leaves the scene started but runs no frame, so a test
// that needs the race in motion or the cars settled calls Frames itself.
class TrackSceneTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        engine::Application::SetHeadless(true);
        engine::Log::SetQuiet(true);
        // The sink goes in before the scene is built, so that warnings raised while building are
        // caught too, not just those from running frames.
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& text) {
            lines.push_back({level, text});
        });
        track = GetParam();
        layout = content::TrackLayoutFor(track);
        // A fatal failure here skips the test body, yet TearDown still runs, so the sink added
        // above is removed in that case as well.
        ASSERT_NE(layout, nullptr);
        content::RegisterGameScenes(world);
        content::StartGame(world, content::TrackScene(track));
    }
    // Members die in reverse order, `lines` before `world`. Taking the sink out here keeps
    // anything logged while the world is destroyed from being pushed into a vector that is already
    // gone.
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        engine::Log::SetQuiet(false);
    }
    // A fixed step of a sixtieth of a second keeps runs independent of the machine's speed:
    // Frames(30) feeds the world half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
    }
    /// Children of a container in the order they were made.
    static std::vector<Transform*> Children(GameObject* container) {
        std::vector<Transform*> out;
        for (Transform* t : container->transform().children()) out.push_back(t);
        return out;
    }
    /// Whether `p` lies inside the box collider on `o` (its centre and size, the object's pose).
    static bool InsideBox(const GameObject& o, const Vec3& p) {
        const auto* box = o.GetComponent<engine::BoxCollider>();
        if (!box) return false;
        // Undoes the object's position, then its rotation, to bring the point into the box's own
        // axes. Scale is not applied, so the answer holds for objects of unit scale.
        Vec3 local = glm::inverse(o.transform().rotation()) * (p - o.transform().position()) - box->center;
        Vec3 half = box->size * 0.5f;
        // The faces count as inside: a box 10 wide has a half of 5, and a local x of exactly 5
        // passes.
        return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
    }

    /// The nearest hit on the track itself (cars on the grid are rigid bodies and do not count).
    bool FirstStaticHit(const Vec3& from, const Vec3& dir, float reach, engine::RaycastHit& out) {
        // Takes the first hit without a rigid body in the order RaycastAll returns them, so
        // "nearest" rests on that order being by distance. `out` is left as it was when false is
        // returned.
        for (const engine::RaycastHit& h : engine::Physics::RaycastAll(world, from, dir, reach, engine::Physics::kAllLayers))
            if (!h.rigidbody) {
                out = h;
                return true;
            }
        return false;
    }

    engine::World world;
    int track = 0;
    std::shared_ptr<const content::TrackLayout> layout;
    std::vector<LoggedLine> lines;

private:
    // The handle from AddSink, needed to remove this fixture's sink and no other.
    int sink_ = -1;
};

TEST_P(TrackSceneTest, LoadsAndRunsWithoutAWarning) {
    Frames(30);
    // Any level other than Message fails the test, including lines logged during SetUp.
    for (const LoggedLine& line : lines)
        EXPECT_EQ(line.level, engine::LogLevel::Message) << "track " << track << " logged: " << line.text;

    for (const char* name : {"_Track", "_Sun", "_StartGantry", "_RaceManager", "_GameCamera", "Waypoints",
                             "SpawnPoints", "StartPoint", "FinishPoint"})
        EXPECT_NE(world.Find(name), nullptr) << name;
    GameObject* camera = world.Find("_GameCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->tag, "MainCamera");
    EXPECT_NE(camera->GetComponent<engine::Camera>(), nullptr);
    EXPECT_NE(camera->GetComponent<Velmora::Race_Camera>(), nullptr);

    // The manager took the track's values and its containers, and set the race up.
    auto* manager = world.Find("_RaceManager")->GetComponent<Velmora::Race_Manager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->RaceLaps, layout->def.race.RaceLaps);
    // These compare addresses, so the manager must hold the very objects in the scene and not
    // merely others of the same name.
    EXPECT_EQ(manager->Waypoints.Get(), world.Find("Waypoints"));
    EXPECT_EQ(manager->SpawnPoints.Get(), world.Find("SpawnPoints"));
    EXPECT_EQ(manager->FinishPoint.Get(), world.Find("FinishPoint"));
    EXPECT_TRUE(manager->IsRaceReady);
    // A lower bound only: on a 1000 m layout the manager must measure more than 900 m.
    EXPECT_GT(manager->RaceLength, 0.9f * layout->length);
}

TEST_P(TrackSceneTest, MarkersAreNumberedInDrivingOrderWithTheLayoutsData) {
    GameObject* waypoints = world.Find("Waypoints");
    ASSERT_NE(waypoints, nullptr);
    EXPECT_EQ(waypoints->transform().position(), Vec3(0));
    std::vector<Transform*> items = Children(waypoints);
    ASSERT_EQ(items.size(), layout->waypoints.size());
    for (size_t i = 0; i < items.size(); ++i) {
        // Name, child order and layout index must agree, which is what lets one `i` address all
        // three.
        EXPECT_EQ(items[i]->gameObject().name, std::to_string(i));
        const auto* item = items[i]->gameObject().GetComponent<Velmora::WayPointItem>();
        ASSERT_NE(item, nullptr);
        const content::TrackWaypoint& w = layout->waypoints[i];
        EXPECT_TRUE(item->SeperatedWiders);
        EXPECT_FLOAT_EQ(item->LeftWide, w.LeftWide);
        EXPECT_FLOAT_EQ(item->RightWide, w.RightWide);
        // The computer drivers brake for a share of the racing line's envelope.
        EXPECT_FLOAT_EQ(item->SoftBrakeSpeed, std::round(w.SoftBrakeSpeed * content::kComputerBrakeSpeedShare));
        EXPECT_FLOAT_EQ(item->HardBrakeSpeed, std::round(w.HardBrakeSpeed * content::kComputerBrakeSpeedShare));
        EXPECT_LT(glm::length(items[i]->position() - w.pose.position), 1e-3f);
        // Consecutive waypoints 10-20 m apart along the line.
        float gap = glm::length(items[(i + 1) % items.size()]->position() - items[i]->position());
        EXPECT_GT(gap, 8.0f) << "waypoint " << i;
        EXPECT_LT(gap, 21.0f) << "waypoint " << i;
    }

    std::vector<Transform*> spawns = Children(world.Find("SpawnPoints"));
    ASSERT_EQ(spawns.size(), 8u);
    for (size_t i = 0; i < spawns.size(); ++i) {
        EXPECT_EQ(spawns[i]->gameObject().name, std::to_string(i));
        EXPECT_NE(spawns[i]->gameObject().GetComponent<Velmora::SpawnPointItem>(), nullptr);
        // Every slot lies behind the previous one, facing along the road.
        float lateral = 0;
        int s = layout->NearestSample(spawns[i]->position(), &lateral);
        // Leaves a metre to the road's edge: on a road 12 m wide the slot's centre must be less
        // than 5 m from the centre line.
        EXPECT_LT(std::fabs(lateral), layout->samples[s].width * 0.5f - 1.0f) << "slot " << i << " is off the road";
        // A dot product above 0.95 allows about 18 degrees between the slot's heading and the
        // road's.
        EXPECT_GT(glm::dot(spawns[i]->forward(), layout->samples[s].forward), 0.95f);
        if (i > 0) {
            // Only the distance along the previous slot's heading counts, so a staggered grid
            // passes: a slot 8 m back and 3 m to the side gives -8.
            Vec3 back = spawns[i]->position() - spawns[i - 1]->position();
            EXPECT_LT(glm::dot(back, spawns[i - 1]->forward()), -3.0f) << "slot " << i;
        }
    }

    GameObject* checkPoints = world.Find("CheckPoints");
    // A track without checkpoints must have no container at all, not an empty one.
    if (layout->checkpoints.empty()) {
        EXPECT_EQ(checkPoints, nullptr);
        return;
    }
    ASSERT_NE(checkPoints, nullptr);
    std::vector<Transform*> gates = Children(checkPoints);
    ASSERT_EQ(gates.size(), layout->checkpoints.size());
    // Starting below zero lets the first gate lie at lap distance 0; the strict comparison then
    // rejects two gates at the same distance.
    float previous = -1;
    for (size_t i = 0; i < gates.size(); ++i) {
        GameObject& g = gates[i]->gameObject();
        EXPECT_EQ(g.name, std::to_string(i));
        EXPECT_EQ(g.tag, "CheckPoint");
        EXPECT_NE(g.GetComponent<Velmora::CheckPointItem>(), nullptr);
        ASSERT_NE(g.GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_TRUE(g.GetComponent<engine::BoxCollider>()->isTrigger);
        float along = layout->LapDistance(layout->NearestSample(gates[i]->position()));
        EXPECT_GT(along, previous) << "checkpoint " << i << " is out of driving order";
        previous = along;
    }
}

TEST_P(TrackSceneTest, GatesSpanTheWholePlayableWidth) {
    std::vector<GameObject*> gates = {world.Find("StartPoint"), world.Find("FinishPoint")};
    if (GameObject* c = world.Find("CheckPoints"))
        for (Transform* t : c->transform().children()) gates.push_back(&t->gameObject());
    for (GameObject* g : gates) {
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->GetComponent<engine::BoxCollider>(), nullptr) << g->name;
        EXPECT_TRUE(g->GetComponent<engine::BoxCollider>()->isTrigger) << g->name;
        // A car anywhere across the road and run-off, from the left barrier to the right, is inside.
        int s = layout->NearestSample(g->transform().position());
        const content::TrackSample& at = layout->samples[s];
        // Stops 0.3 m short of the barrier line: with a half width of 10 m the outermost cars are
        // tried 9.7 m to either side.
        float half = layout->HalfPlayableWidth(s) - 0.3f;
        for (float f : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
            Vec3 car = at.position + at.right * (f * half) + Vec3{0, 0.6f, 0};
            EXPECT_TRUE(InsideBox(*g, car)) << g->name << " misses a car at " << f << " of the half width";
        }
    }
}

TEST_P(TrackSceneTest, RoadHoldsCarsAndBarriersKeepThemIn) {
    Frames(1);
    const int n = layout->SampleCount();
    // Every 23rd sample keeps the number of rays down: of 100 samples, 0, 23, 46, 69 and 92 are
    // tried.
    for (int i = 0; i < n; i += 23) {
        const content::TrackSample& s = layout->samples[i];
        // Dropped anywhere across the road, a car lands on the road collider at road height.
        for (float f : {-0.9f, 0.0f, 0.9f}) {
            // On a road 12 m wide the outer drops are 5.4 m from the centre line. The ray starts 5
            // m up and reaches 15 m below the road.
            Vec3 from = s.position + s.right * (f * s.width * 0.5f) + Vec3{0, 5, 0};
            engine::RaycastHit hit;
            ASSERT_TRUE(FirstStaticHit(from, {0, -1, 0}, 20.0f, hit)) << "nothing under sample " << i;
            EXPECT_EQ(hit.collider->gameObject().name, "Road") << "sample " << i;
            // The height is the centre line's even for the outer drops, so the road must be level
            // across to within 5 cm.
            EXPECT_NEAR(hit.point.y, s.position.y, 0.05f) << "sample " << i;
        }
        // Driving straight off the road sideways, a car meets a wall at the barrier line.
        for (int side : {-1, 1}) {
            // Raised 0.8 m so that the level ray clears the road surface and meets only what
            // stands up from it.
            Vec3 from = s.position + Vec3{0, 0.8f, 0};
            Vec3 dir = s.right * static_cast<float>(side);
            engine::RaycastHit hit;
            ASSERT_TRUE(FirstStaticHit(from, dir, 60.0f, hit)) << "no barrier beside sample " << i;
            // With a road 12 m wide and a playable half width of 10 m, the wall must be met
            // between 6 and 10.5 m out.
            EXPECT_LT(hit.distance, layout->HalfPlayableWidth(i) + 0.5f) << "sample " << i << " side " << side;
            EXPECT_GT(hit.distance, s.width * 0.5f) << "sample " << i << ": a wall stands on the road";
        }
    }
}

TEST_P(TrackSceneTest, CarsStandOnTheGrid) {
    // A second of frames gives the cars time to settle before their height is measured.
    Frames(60);
    std::vector<GameObject*> cars;
    for (GameObject* root : world.RootObjects()) {
        // Cars are gathered from two places: root objects with "(Clone)" in their name, and the
        // children of "_GridCars".
        if (root->name.find("(Clone)") != std::string::npos) cars.push_back(root);
        if (root->name == "_GridCars")
            for (Transform* t : root->transform().children()) cars.push_back(&t->gameObject());
    }
    // The grid has eight slots, so a race for 12 puts 8 cars on it and a race for 5 puts 5.
    EXPECT_EQ(static_cast<int>(cars.size()), std::min(layout->def.race.RacePlayers, 8));
    for (GameObject* car : cars) {
        Vec3 p = car->transform().position();
        float lateral = 0;
        int s = layout->NearestSample(p, &lateral);
        EXPECT_LT(std::fabs(lateral), layout->samples[s].width * 0.5f) << car->name;
        // Resting on the road, neither sunk into it nor dropped from above.
        EXPECT_NEAR(p.y, layout->samples[s].position.y, 0.8f) << car->name;
    }
}

TEST_P(TrackSceneTest, DrawsASaneNumberOfTriangles) {
    int triangles = 0;
    for (auto* r : world.FindObjectsOfType<engine::MeshRenderer>()) {
        // The track only: road, barriers, terrain, scenery and the gantry, not the cars.
        const Transform* t = &r->transform();
        while (t->parent()) t = t->parent();
        const std::string& root = t->gameObject().name;
        if (root == "_Track" || root == "_StartGantry") triangles += r->mesh ? r->mesh->triangleCount() : 0;
    }
    EXPECT_GT(triangles, 5000);
    EXPECT_LT(triangles, 60000);
}

// The upper end of Range is excluded, so this runs tracks 1 to 9.
INSTANTIATE_TEST_SUITE_P(Tracks, TrackSceneTest, ::testing::Range(1, 10));

TEST(TrackScenes, EveryTrackLooksDifferentAndSomeHaveCheckpointsAndRain) {
    std::set<std::string> looks;
    int withCheckpoints = 0, wet = 0;
    for (int track = 1; track <= 9; ++track) {
        auto layout = content::TrackLayoutFor(track);
        ASSERT_NE(layout, nullptr);
        // Looks are told apart by the definition's name alone; a repeated name leaves the set
        // smaller than nine.
        looks.insert(layout->def.name);
        if (layout->checkpoints.size() >= 1) ++withCheckpoints;
        if (layout->def.environment.rain) ++wet;
    }
    EXPECT_EQ(looks.size(), 9u);
    EXPECT_GE(withCheckpoints, 3);
    EXPECT_GE(wet, 1);
}

TEST(TrackScenes, RainFallsOnWetTracksOnly) {
    // These tests do not use the fixture, so headless mode and quiet logging are set here, before
    // the first world is made.
    engine::Application::SetHeadless(true);
    engine::Log::SetQuiet(true);
    for (int track = 1; track <= 9; ++track) {
        engine::World world;
        content::RegisterGameScenes(world);
        content::StartGame(world, content::TrackScene(track));
        const bool wet = content::TrackLayoutFor(track)->def.environment.rain;
        // The path asks for Rain beneath the camera. No frame has run, so it must be there as soon
        // as the scene starts, and be absent on dry tracks.
        EXPECT_EQ(world.Find("_GameCamera/Rain") != nullptr, wet) << "track " << track;
    }
    // Quiet is a process-wide setting and must be put back for later tests; the loop uses EXPECT,
    // which does not return early, so this line is reached after a mismatch.
    engine::Log::SetQuiet(false);
}

}  // namespace
