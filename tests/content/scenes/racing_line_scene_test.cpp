// The racing line stored with each track: it is what the authoring command
// lays on the track's road today (so a changed course cannot keep a stale
// line), it lies on the road, and the race draws it where the track or the
// player's settings ask for it.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "content/scenes/scene_registry.hpp"
#include "content/scenes/track_scene.hpp"
#include "content/tracks/racing_line_asset.hpp"
#include "content/tracks/track_layout.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/progress/game_options.hpp"

namespace {

using engine::Vec3;

// Each test here runs once per track, with the track's number as its parameter. The quiet log is a
// global switch, so TearDown turns it back off for whatever test runs next in the process.
class StoredRacingLine : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        engine::Application::SetHeadless(true);
        engine::Log::SetQuiet(true);
        engine::Prefs::Open("");
    }
    void TearDown() override { engine::Log::SetQuiet(false); }
};

TEST_P(StoredRacingLine, IsWhatTheAuthoringCommandLaysOnTheRoadToday) {
    const int track = GetParam();
    const std::optional<content::RacingLineMesh> stored = content::LoadRacingLine(track);
    ASSERT_TRUE(stored) << "run: korvanta-author racing-line --track " << track;

    engine::World world;
    content::RegisterGameScenes(world);
    world.LoadSceneNow(content::TrackScene(track));
    // Authoring works from the world it is given, so the track's scene has to be loaded into it
    // before this call. The result is the reference that the stored line is measured against.
    const std::optional<content::RacingLineMesh> fresh = content::AuthorRacingLine(world, track);
    ASSERT_TRUE(fresh);
    // The counts must match before the loop below, which runs to the fresh line's size and indexes
    // the stored vertices with it. Triangle indices are integers and have to agree exactly; only
    // positions get a tolerance.
    ASSERT_EQ(stored->vertices.size(), fresh->vertices.size());
    ASSERT_EQ(stored->triangles, fresh->triangles);
    // Keeps the largest distance between paired vertices, so one displaced vertex is enough to
    // fail the test however well the others fit.
    float worst = 0;
    for (size_t i = 0; i < fresh->vertices.size(); ++i)
        worst = std::max(worst, glm::distance(stored->vertices[i], fresh->vertices[i]));
    EXPECT_LT(worst, 0.01f) << "the stored line is stale: run korvanta-author racing-line --track " << track;

    // A closed strip of the default ring, every piece on the road near the racing line.
    EXPECT_EQ(stored->sections, 1023);
    // 1023 sections leave 1022 gaps between them, and each gap is a quad with four vertices of its
    // own, 4088 in all.
    EXPECT_EQ(stored->vertices.size(), 4u * 1022);
    auto layout = content::TrackLayoutFor(track);
    ASSERT_NE(layout, nullptr);
    // Steps 64 vertices at a time, which is every 16th quad: q = 0, 64, ... 4032, so 64 of the
    // 1022 quads are sampled. Dividing q by 4 gives the quad's number for the messages.
    for (size_t q = 0; q < stored->vertices.size(); q += 4 * 16) {
        // The middle of the quad's first two vertices stands for the quad. The lateral offset from
        // the nearest road sample is signed, so its absolute value is compared with half the
        // road's width.
        const Vec3 centre = 0.5f * (stored->vertices[q] + stored->vertices[q + 1]);
        float lateral = 0;
        const int s = layout->NearestSample(centre, &lateral);
        EXPECT_LE(std::fabs(lateral), layout->samples[s].width * 0.5f) << "quad " << q / 4 << " is off the road";
        EXPECT_NEAR(centre.y, layout->samples[s].position.y, 0.35f) << "quad " << q / 4 << " is not on the road";
    }
}

// Range leaves out its end, so this covers tracks 1 to 9.
INSTANTIATE_TEST_SUITE_P(AllTracks, StoredRacingLine, ::testing::Range(1, 10));

class RacingLineInTheRace : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetHeadless(true);
        engine::Log::SetQuiet(true);
        engine::Prefs::Open("");
    }
    // The setting is global and would leak into later tests. Resetting it here rather than in the
    // test body also covers a test that stops early at a failed ASSERT.
    void TearDown() override {
        game::GameOptions::SetRacingLineEverywhere(false);
        engine::Log::SetQuiet(false);
    }
    // Loads the track into the given world and returns its line object, or null when the scene was
    // built without one; callers treat null as a valid answer. The pointer is only used while that
    // world lives.
    static engine::GameObject* RacingLineOf(engine::World& world, int track) {
        content::RegisterGameScenes(world);
        world.LoadSceneNow(content::TrackScene(track));
        return world.Find("_Track/RacingLine");
    }
};

TEST_F(RacingLineInTheRace, ShowsOnTheBeginnersTrackAndEverywhereWhenTheSettingSaysSo) {
    {
        engine::World world;
        engine::GameObject* line = RacingLineOf(world, 1);
        ASSERT_NE(line, nullptr);
        auto* renderer = line->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->mesh->vertexCount(), 4 * 1022);
        ASSERT_NE(renderer->material(), nullptr);
        EXPECT_TRUE(renderer->material()->isTransparent());
        EXPECT_NE(renderer->material()->mainTexture, nullptr);
        // The stored colours carry only the strip's intensity; drawn, they are white with it.
        EXPECT_EQ(renderer->mesh->colors().front(), engine::Vec4(1, 1, 1, 1));
    }
    {
        engine::World world;
        EXPECT_EQ(RacingLineOf(world, 2), nullptr) << "off on the other tracks by default";
    }
    // Has to be set before the scenes below are loaded, since the line is looked up straight after
    // loading. Track 2 had no line a moment ago, so finding one now shows that the setting made
    // the difference.
    game::GameOptions::SetRacingLineEverywhere(true);
    for (int track : {2, 9}) {
        engine::World world;
        EXPECT_NE(RacingLineOf(world, track), nullptr) << "track " << track;
    }
}

TEST(RacingLineFile, RoundTripsAndRefusesArraysThatDisagree) {
    engine::Log::SetQuiet(true);
    content::RacingLineMesh m;
    m.track = 3;
    m.sections = 2;
    m.width = 1.6f;
    m.textureTile = 10;
    // The smallest strip: two sections 1.25 apart along z, joined by one quad. The x values -0.8
    // and 0.8 span the width of 1.6.
    m.vertices = {{-0.8f, 0.02f, 0}, {0.8f, 0.02f, 0}, {-0.8f, 0.02f, 1.25f}, {0.8f, 0.02f, 1.25f}};
    m.normals.assign(4, {0, 1, 0});
    m.tangents.assign(4, {-1, 0, 0, 1});
    m.colors.assign(4, {0, 0, 0, 1});
    // The second coordinate is distance along the strip over the texture tile: 1.25 / 10 = 0.125.
    m.uv = {{0, 0}, {1, 0}, {0, 0.125f}, {1, 0.125f}};
    // Both triangles are wound the same way, so their edge cross products point up the y axis like
    // the normals. They share the edge between vertices 1 and 2.
    m.triangles = {0, 2, 1, 2, 3, 1};
    const std::string text = content::RacingLineToJson(m);
    auto back = content::RacingLineFromJson(text, "test");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->track, 3);
    // Compared exactly, so the text has to carry enough digits for every float to read back as the
    // same value.
    EXPECT_EQ(back->vertices, m.vertices);
    EXPECT_EQ(back->uv, m.uv);
    EXPECT_EQ(back->triangles, m.triangles);

    // Edits a copy of the good text in one place and tells whether it still loads, so each case
    // below differs from valid input by a single fault. The searched text must match the writer's
    // format to the character: if it is not found, replace throws and the test fails instead of
    // passing by accident.
    auto broken = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        return content::RacingLineFromJson(t, "test").has_value();
    };
    // Four vertices allow indices 0 to 3, so 9 points past the end.
    EXPECT_FALSE(broken("\"triangles\": [0,2,1", "\"triangles\": [0,9,1")) << "an index past the vertices";
    // Dropping one pair leaves 6 numbers where four vertices need 8.
    EXPECT_FALSE(broken("\"uv\": [0,0,", "\"uv\": [")) << "too few texture coordinates";
    EXPECT_FALSE(broken("{\"track\"", "[{\"track\"")) << "not JSON";
    EXPECT_FALSE(broken("\"normals\"", "\"normal\"")) << "an array missing";
    // Numbers the fields cannot hold are refused, not converted (a number
    // beyond int range read into an int is undefined behaviour).
    EXPECT_FALSE(broken("\"sections\": 2", "\"sections\": 22222222222222222222222222222")) << "sections";
    EXPECT_FALSE(broken("\"track\": 3", "\"track\": 1e12")) << "track";
    EXPECT_FALSE(broken("\"textureTile\": 10", "\"textureTile\": -3000000000")) << "textureTile";
    // The largest float is about 3.4e38, so 1e39 fits a double but not this field.
    EXPECT_FALSE(broken("\"width\": 1.6", "\"width\": 1e39")) << "a width beyond float range";
    engine::Log::SetQuiet(false);
}

}  // namespace
