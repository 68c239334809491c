// Ray casts, sphere casts and overlaps: nearest hits, layer masks, triggers.

#include <memory>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

class QueryFixture : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Three walls along +z at 5, 10 and 15; the middle one on layer 8; a trigger at 7.
        for (int i = 0; i < 3; ++i) {
            GameObject* w = world.CreateGameObject("Wall" + std::to_string(i));
            w->transform().SetPosition({0, 0, 5.0f + 5.0f * i});
            w->layer = i == 1 ? 8 : 0;
            w->AddComponent<BoxCollider>()->size = {4, 4, 1};
        }
        Trigger("Zone", {0, 0, 7}, {4, 4, 1});
    }
};

TEST_F(QueryFixture, RaycastFindsTheNearestHitWithItsDistanceAndNormal) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Wall0");
    // The near face of the wall centred at 5 is half its thickness closer, at 4.5, and its normal
    // points back at the ray.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // A wall has no body, so the hit carries the collider's own transform; with a body it would be
    // the body's, as the overlap test shows.
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FALSE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit, 4.0f)) << "out of reach";
    EXPECT_FALSE(Physics::Raycast(world, {0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_FALSE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 0}, hit)) << "no direction, no hit";
}

// From z = 6 a ray starts behind Wall0 and before the trigger, so the mask and the trigger setting
// alone decide what comes first. Masking out layer 8 skips Wall1 and reaches Wall2. A mask of only
// layer 8 passes over the trigger even with Collide, because both filters must let a collider
// through. From z = 11 the one wall on layer 8 is already behind the origin.
TEST_F(QueryFixture, LayerMasksAndTriggersFilterHits) {
    struct Case {
        Vec3 origin;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // nullptr: no hit
    } cases[] = {
        {{0, 0, 6}, Physics::kAllLayers, QueryTriggerInteraction::Ignore, "Wall1"},
        {{0, 0, 6}, Physics::kAllLayers, QueryTriggerInteraction::Collide, "Zone"},
        {{0, 0, 6}, ~(1u << 8), QueryTriggerInteraction::Ignore, "Wall2"},
        {{0, 0, 6}, 1u << 8, QueryTriggerInteraction::Collide, "Wall1"},
        {{0, 0, 11}, 1u << 8, QueryTriggerInteraction::Ignore, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(world, c.origin, {0, 0, 1}, hit, 100, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found) << c.expected;
        EXPECT_EQ(hit.collider->name(), c.expected);
    }
}

TEST_F(QueryFixture, RaycastAllAndSphereCastAllAreSortedByDistance) {
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider->name());
        return out;
    };
    auto hits = Physics::RaycastAll(world, {0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers,
                                    QueryTriggerInteraction::Collide);
    // The near faces lie at 4.5, 6.5, 9.5 and 14.5, so the trigger sorts between the first two
    // walls.
    EXPECT_EQ(names(hits), (std::vector<std::string>{"Wall0", "Zone", "Wall1", "Wall2"}));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    // The sphere covers x from 1 to 2, still within the walls. It also crosses the trigger, which
    // the default trigger setting leaves out of the list.
    auto swept = Physics::SphereCastAll(world, {1.5f, 0, 0}, 0.5f, {0, 0, 1}, 100);
    EXPECT_EQ(names(swept), (std::vector<std::string>{"Wall0", "Wall1", "Wall2"}));
}

TEST_F(QueryFixture, SphereCastHitsWhatARayBesideItMisses) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(world, {2.3f, 0, 0}, {0, 0, 1}, hit, 100)) << "passes beside the walls";
    ASSERT_TRUE(Physics::SphereCast(world, {2.3f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider->name(), "Wall0");
    // The centre passes 0.3 beside the edge, so contact comes when it is sqrt(0.5² - 0.3²) = 0.4
    // before the face: 4.5 - 0.4 = 4.1.
    EXPECT_NEAR(hit.distance, 4.1f, 0.05f) << "the sphere touches the wall's edge at x = 2, z = 4.5";
}

// Both boxes belong to one Rigidbody on the parent, yet each is reported and filtered by its own
// layer. The sphere of radius 1 reaches the centres of both, at z = 1 and -1. Results are checked
// by index, so their order is part of the test.
TEST_F(QueryFixture, OverlapSphereReportsEachColliderOfABody) {
    GameObject* car = world.CreateGameObject("Car");
    car->transform().SetPosition({10, 0, 0});
    GameObject* a = world.CreateGameObject("Front", &car->transform());
    a->transform().SetLocalPosition({0, 0, 1});
    GameObject* b = world.CreateGameObject("Rear", &car->transform());
    b->transform().SetLocalPosition({0, 0, -1});
    b->layer = 8;
    {
        BuildScope scope(world);
        a->AddComponent<BoxCollider>();
        b->AddComponent<BoxCollider>();
        auto* rb = car->AddComponent<Rigidbody>();
        rb->useGravity = false;
    }
    auto found = Physics::OverlapSphere(world, {10, 0, 0}, 1.0f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->name(), "Front");
    EXPECT_EQ(found[1]->name(), "Rear");
    // Leaving out layer 8 drops Rear but keeps Front, though they share a body.
    found = Physics::OverlapSphere(world, {10, 0, 0}, 1.0f, ~(1u << 8));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->name(), "Front");
    EXPECT_TRUE(Physics::OverlapSphere(world, {10, 5, 0}, 1.0f).empty());
    // A ray hit on a body's child names the child collider and the body's transform.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {10, 0, -5}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider->name(), "Rear");
    EXPECT_EQ(hit.transform, &car->transform());
    EXPECT_EQ(hit.rigidbody, car->GetComponent<Rigidbody>());
    // The car's own rays skip its chassis.
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    // The same ray as above, now with the car's body passed as the one to ignore. Both child boxes
    // are skipped, and nothing else lies within 10 units.
    EXPECT_FALSE(physics.Raycast({10, 0, -5}, {0, 0, 1}, hit, 10, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore, car->GetComponent<Rigidbody>()));
}

TEST_F(QueryFixture, StaticMeshColliderIsHitOnItsTriangles) {
    GameObject* ramp = world.CreateGameObject("Ramp");
    ramp->transform().SetPosition({30, 0, 0});
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // The ramp climbs from y = 0 at z = -5 to y = 2 at z = 5, so the ray down its middle meets it
    // at y = 1. The index order winds both triangles to face up; the normal's y is about 0.98.
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 2, 5}, {-5, 2, 5}};
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    mesh->Refresh();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {30, 10, 0}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_GT(hit.normal.y, 0.9f);
    // Bad indices are dropped with a warning, not read.
    auto* broken = world.CreateGameObject("Broken")->AddComponent<MeshCollider>();
    // Index 7 is beyond the three vertices. The ray at (0.2, 0.2) would pass through a triangle on
    // them, so a miss shows that it was dropped.
    broken->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    broken->triangles = {0, 1, 7};
    broken->Refresh();
    EXPECT_FALSE(Physics::Raycast(world, {0.2f, 5, 0.2f}, {0, -1, 0}, hit, 20, 1u));
}

TEST_F(QueryFixture, BatchedRaysGiveTheSameHitsAsSingleRays) {
    // A sloped mesh, a box on it, a body that owns some of the rays, and rays that miss.
    GameObject* hill = world.CreateGameObject("Hill");
    hill->transform().SetPosition({40, 0, 0});
    hill->transform().SetRotation(Euler(0, 30, 0));
    auto* mesh = hill->AddComponent<MeshCollider>();
    // A grid of 5 by 5 vertices, 2 apart, with heights from 0 to 2.8. A row holds five vertices,
    // so the cell at i = 0, j = 0 has corners 0, 1, 5 and 6 and gives triangles 0, 5, 6 and 0, 6,
    // 1, both facing up.
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i) mesh->vertices.push_back({-4.0f + 2 * i, 0.3f * i + 0.1f * j * j, -4.0f + 2 * j});
    for (uint32_t j = 0; j < 4; ++j)
        for (uint32_t i = 0; i < 4; ++i) {
            uint32_t a = j * 5 + i, b = a + 1, c = a + 5, d = c + 1;
            mesh->triangles.insert(mesh->triangles.end(), {a, c, d, a, d, b});
        }
    mesh->Refresh();
    GameObject* rock = world.CreateGameObject("Rock");
    rock->transform().SetPosition({41, 1.5f, 1});
    rock->AddComponent<BoxCollider>()->size = {1, 1, 1};
    GameObject* car = Box("Car", {39, 3, -1});
    car->GetComponent<Rigidbody>()->useGravity = false;
    std::vector<Vec3> origins;
    for (float x = 36.5f; x <= 43.5f; x += 0.7f)
        for (float z = -3.5f; z <= 3.5f; z += 0.9f) origins.push_back({x, 3.2f, z});
    origins.push_back({80, 3, 0});  // over nothing
    const int n = static_cast<int>(origins.size());
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    // The hill, the rock and the car are all on layer 0, so the second mask, which leaves out only
    // that layer, makes the batch report misses throughout.
    for (uint32_t mask : {Physics::kAllLayers, ~1u}) {
        std::vector<RaycastHit> hits(origins.size());
        // A plain bool array, because std::vector<bool> packs its bits and cannot give the bool
        // pointer the batch writes through.
        std::unique_ptr<bool[]> found(new bool[origins.size()]);
        const Rigidbody* self = car->GetComponent<Rigidbody>();
        physics.RaycastBatch(origins.data(), n, {0, -1, 0}, 4.0f, mask, self, hits.data(), found.get());
        int hitCount = 0;
        for (int i = 0; i < n; ++i) {
            RaycastHit single;
            // The batch call takes no trigger setting; its results are held against single rays
            // that ignore triggers and the same body.
            const bool one = physics.Raycast(origins[i], {0, -1, 0}, single, 4.0f, mask,
                                             QueryTriggerInteraction::Ignore, self);
            ASSERT_EQ(found[i], one) << "ray " << i;
            // A miss has nothing to compare, so hit fields are read only for rays that found
            // something.
            if (!one) continue;
            ++hitCount;
            EXPECT_EQ(hits[i].collider, single.collider) << "ray " << i;
            EXPECT_NEAR(hits[i].distance, single.distance, 1e-3f) << "ray " << i;
            EXPECT_NEAR(glm::dot(hits[i].normal, single.normal), 1.0f, 1e-3f) << "ray " << i;
        }
        // Without this count the test would also pass if both ways missed everything.
        if (mask == Physics::kAllLayers) EXPECT_GT(hitCount, n / 2);
        else EXPECT_EQ(hitCount, 0) << "nothing here is off layer 0";
    }
}

TEST_F(QueryFixture, BatchedRaysWithKeptTrianglesGiveTheSameHitsAsWithout) {
    // A wavy mesh; four rays in a car's footprint drive across it, turn,
    // stop, jump back; then the mesh moves and is replaced. At every query
    // the kept triangles give exactly what a fresh walk gives.
    GameObject* land = world.CreateGameObject("Land");
    auto* mesh = land->AddComponent<MeshCollider>();
    // Refills the same collider, so it can be called again mid-test. The second mesh has the same
    // vertex and triangle counts and differs only in height, so kept triangles cannot be told
    // stale by size.
    const auto build = [&](float amplitude) {
        mesh->vertices.clear();
        mesh->triangles.clear();
        for (int j = 0; j <= 30; ++j)
            for (int i = 0; i <= 30; ++i)
                mesh->vertices.push_back(
                    {-30.0f + 2 * i, amplitude * std::sin(0.7f * i) * std::cos(0.4f * j), -30.0f + 2 * j});
        for (uint32_t j = 0; j < 30; ++j)
            for (uint32_t i = 0; i < 30; ++i) {
                // A row holds 31 vertices, so the first cell has corners 0, 1, 31 and 32.
                const uint32_t a = j * 31 + i, b = a + 1, c = a + 31, d = c + 1;
                mesh->triangles.insert(mesh->triangles.end(), {a, c, d, a, d, b});
            }
        mesh->Refresh();
    };
    build(0.8f);
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    // Lives across all the steps, since a cache made anew for each query would have nothing kept
    // to test.
    RaycastBatchCache kept;
    int hits = 0;
    const auto check = [&](const Vec3& centre, float headingDeg) {
        const Quat q = AngleAxis(headingDeg, Vec3(0, 1, 0));
        Vec3 origins[4];
        // The lowest bit of w picks the side and w < 2 the front pair: w = 0 is (-0.8, 1.3) and w
        // = 3 is (0.8, -1.3) in x and z, before the turn to the heading.
        for (int w = 0; w < 4; ++w)
            origins[w] = centre + q * Vec3(w % 2 ? 0.8f : -0.8f, 0, w < 2 ? 1.3f : -1.3f);
        RaycastHit with[4], without[4];
        bool foundWith[4], foundWithout[4];
        physics.RaycastBatch(origins, 4, {0, -1, 0}, 3.0f, Physics::kAllLayers, nullptr, with, foundWith, &kept);
        physics.RaycastBatch(origins, 4, {0, -1, 0}, 3.0f, Physics::kAllLayers, nullptr, without, foundWithout);
        for (int w = 0; w < 4; ++w) {
            ASSERT_EQ(foundWith[w], foundWithout[w]) << "wheel " << w << " at " << centre.x << ", " << centre.z;
            if (!foundWith[w]) continue;
            ++hits;
            EXPECT_EQ(with[w].collider, without[w].collider);
            // Compared exactly, with no tolerance: the cache may save work but must not change a
            // result.
            EXPECT_EQ(with[w].distance, without[w].distance);
            EXPECT_EQ(with[w].normal, without[w].normal);
            EXPECT_EQ(with[w].point, without[w].point);
        }
    };
    Vec3 at{-20, 1.5f, -20};
    float heading = 45;
    for (int step = 0; step < 300; ++step) {
        if (step == 120) at = {15, 1.5f, 10};  // put back somewhere else
        if (step == 200) {
            land->transform().SetPosition({0, 0.3f, 0.5f});  // the mesh moves
            world.Frame(1.0f / 60.0f);
        }
        if (step == 250) build(1.6f);  // and is replaced
        // Drives 30 steps of 0.45, then holds its place for 10. The heading and height still
        // change during the hold, so the rays shift slightly even then.
        if (step % 40 < 30) at += AngleAxis(heading, Vec3(0, 1, 0)) * Vec3(0, 0, 0.45f);  // else stands still
        heading += step < 100 ? 1.5f : -2.0f;
        at.y = 1.5f + 0.2f * std::sin(0.1f * static_cast<float>(step));
        check(at, heading);
        // An ASSERT inside the lambda returns only from the lambda, so the loop checks for failure
        // itself and stops at the first bad step.
        if (HasFailure()) return;
    }
    // 300 steps of 4 rays make 1200, so more than two thirds must hit.
    EXPECT_GT(hits, 800) << "most rays were over the mesh";
}

}  // namespace
}  // namespace physics_test
