// The start gantry's lamps follow a real countdown of the race manager.

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/presentation/start_lights.hpp"
#include "velmora/race/race_test_support.hpp"

namespace {

using engine::GameObject;

// Lamps and materials are keyed by slot number, 0 to 3. The pointers refer to objects in the world
// passed to MakeGantry and must not be used after it is gone.
struct Gantry {
    game::StartLights* lights = nullptr;
    std::map<int, game::LampLight*> lamps;
    std::map<int, engine::Material*> materials;

    // Returning the whole set lets one comparison catch both a lamp that is wrongly lit and one
    // that is missing.
    std::set<int> Lit() const {
        std::set<int> lit;
        for (const auto& [k, lamp] : lamps)
            if (lamp->lit()) lit.insert(k);
        return lit;
    }
};

Gantry MakeGantry(engine::World& world) {
    engine::BuildScope scope(world);
    Gantry g;
    GameObject* gantry = world.CreateGameObject("_StartGantry");
    g.lights = gantry->AddComponent<game::StartLights>();
    // The four links are separately named fields; their addresses in an array let the loop fill
    // them by index.
    engine::Ref<game::LampLight>* slots[4] = {&g.lights->Light0, &g.lights->Light1, &g.lights->Light2,
                                              &g.lights->Light3};
    for (int k = 0; k < 4; ++k) {
        GameObject* o = world.CreateGameObject("Light" + std::to_string(k), &gantry->transform());
        auto* r = o->AddComponent<engine::MeshRenderer>();
        // Each lamp gets a material of its own, so that the intensity of one can be checked apart
        // from the others.
        r->SetMaterial(engine::Material::Create());
        g.lamps[k] = o->AddComponent<game::LampLight>();
        g.materials[k] = r->material();
        *slots[k] = g.lamps[k];
    }
    return g;
}

TEST(StartLightsTest, EachCountdownSecondLightsItsLampsAndZeroLeavesOnlyGo) {
    race_test::LogCapture quiet;
    race_test::TestTrack track({}, [](Velmora::Race_Manager& m) { m.TimerCountdownFrom = 5; });
    Gantry g = MakeGantry(track.world);  // after the manager: it sees each new count in the same frame
    // Lamps 3, 2 and 1 add up as the count falls, then all go dark at 0, when lamp 0 lights alone.
    // The table has to cover each count from TimerCountdownFrom down to 0.
    const std::map<int, std::set<int>> expected = {
        {5, {}}, {4, {}}, {3, {3}}, {2, {3, 2}}, {1, {3, 2, 1}}, {0, {0}}};
    std::set<int> seen;
    // The limit of 600 frames ends the test even if the race never starts.
    for (int frame = 0; frame < 600 && !track.manager->IsRaceStarted; ++frame) {
        track.Step();
        const int count = track.manager->CurrentCount;
        // This must come before the lookup below, since at() throws for a count that is not in the
        // table.
        ASSERT_TRUE(expected.count(count)) << count;
        EXPECT_EQ(g.Lit(), expected.at(count)) << "count " << count;
        seen.insert(count);
    }
    // Without this check a countdown that skipped a value, or stopped early, would still pass.
    EXPECT_EQ(seen.size(), expected.size()) << "every countdown value was seen";
    // Lit lamps glow, dark ones do not.
    track.Step(10);
    EXPECT_EQ(g.Lit(), std::set<int>{0});
    EXPECT_GT(g.materials[0]->GetFloat("_Intensity"), 0.0f);
    for (int k : {1, 2, 3}) EXPECT_EQ(g.materials[k]->GetFloat("_Intensity"), 0.0f) << k;
}

TEST(StartLightsTest, WithoutARaceManagerTheLampsStayOff) {
    race_test::LogCapture quiet;
    engine::World world;
    Gantry g = MakeGantry(world);
    for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60.0);
    // The lights must get through their updates with an empty manager link.
    EXPECT_TRUE(g.Lit().empty());
    EXPECT_FALSE(g.lights->RaceManager);
}

}  // namespace
