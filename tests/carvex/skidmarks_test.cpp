// The skid-mark ring: what is stored, the edges across a trail, the quads of
// continued sections, the oldest mark overwritten when full; and a car that
// locks its wheels leaving trails in both of its renderers.

#include <gtest/gtest.h>

#include "carvex/skidmarks.hpp"
#include "car_fixture.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace {

using carvex_test::CarFixture;
using engine::Vec3;

class SkidmarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::GameObject* o = world.CreateGameObject("_Skidmarks");
        renderer = o->AddComponent<engine::MeshRenderer>();
        marks = o->AddComponent<Carvex::Skidmarks>();
    }
    /// A straight trail of `count` sections 0.5 m apart along +z, each continuing the one before.
    void Trail(int count, float intensity = 0.8f) {
        int last = -1;
        for (int i = 0; i < count; ++i) last = marks->AddSkidMark({0, 0, 0.5f * i}, {0, 1, 0}, intensity, last);
    }
    engine::World world;
    engine::MeshRenderer* renderer = nullptr;
    Carvex::Skidmarks* marks = nullptr;
};

TEST_F(SkidmarksTest, OnlyPositiveIntensitiesAreStoredAndAtMostOne) {
    EXPECT_EQ(marks->AddSkidMark({0, 0, 0}, {0, 1, 0}, 0.0f, -1), -1);
    EXPECT_EQ(marks->AddSkidMark({0, 0, 0}, {0, 1, 0}, -0.5f, -1), -1);
    EXPECT_EQ(marks->numMarks, 0);
    EXPECT_EQ(marks->AddSkidMark({0, 0, 0}, {0, 1, 0}, 3.0f, -1), 0);
    EXPECT_EQ(marks->AddSkidMark({0, 0, 1}, {0, 1, 0}, 0.4f, 0), 1);
    EXPECT_FLOAT_EQ(marks->skidmarks[0].intensity, 1.0f);
    EXPECT_FLOAT_EQ(marks->skidmarks[1].intensity, 0.4f);
    EXPECT_TRUE(marks->updated);
}

TEST_F(SkidmarksTest, ATrailRunsAcrossTheTyresWidthJustAboveTheGround) {
    Trail(3);
    const Carvex::MarkSection& first = marks->skidmarks[0];
    const Carvex::MarkSection& second = marks->skidmarks[1];
    EXPECT_FLOAT_EQ(second.pos.y, 0.02f);
    EXPECT_NEAR(engine::Distance(second.posl, second.posr), 0.275f, 1e-5f);
    EXPECT_NEAR(second.posl.z, 0.5f, 1e-5f);
    EXPECT_NEAR(std::abs(second.posl.x), 0.1375f, 1e-5f);
    EXPECT_FLOAT_EQ(second.tangent.w, 1.0f);
    // The trail's first section takes its edges from the second.
    EXPECT_EQ(first.posl, second.posl);
    EXPECT_EQ(first.tangent, second.tangent);
    // Two continued sections: two quads once the late phase has run.
    world.Frame(1.0 / 60.0);
    EXPECT_FALSE(marks->updated);
    EXPECT_EQ(marks->QuadCount(), 2);
    ASSERT_TRUE(renderer->mesh);
    EXPECT_EQ(renderer->mesh->vertexCount(), 8);
    EXPECT_EQ(renderer->mesh->triangleCount(), 4);
    EXPECT_FLOAT_EQ(renderer->mesh->colors()[7].a, 0.8f);
}

TEST_F(SkidmarksTest, AFullRingOverwritesItsOldestMarkAndDropsQuadsThatLostTheirStart) {
    Trail(1025);  // one more than the ring holds
    EXPECT_EQ(marks->skidmarks.size(), 1024u);
    EXPECT_NEAR(marks->skidmarks[0].pos.z, 0.5f * 1024, 1e-3f) << "the newest mark sits where the oldest was";
    world.Frame(1.0 / 60.0);
    // Mark 1 continued the overwritten mark 0 and draws nothing; no quad joins
    // the newest mark to the oldest ones.
    const auto& v = renderer->mesh->vertices();
    ASSERT_EQ(v.size() % 4, 0u);
    for (size_t q = 0; q < v.size(); q += 4) EXPECT_LT(std::abs(v[q + 2].z - v[q].z), 0.6f) << "quad " << q / 4;
    EXPECT_EQ(marks->QuadCount(), 1022);
    // A new trail after a gap starts a fresh set of quads.
    const int a = marks->AddSkidMark({5, 0, 0}, {0, 1, 0}, 1, -1);
    marks->AddSkidMark({5, 0, 1}, {0, 1, 0}, 1, a);
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(marks->QuadCount(), 1021);  // two old quads gone with their sections, one new one
}

class SkiddingCarTest : public CarFixture {};

TEST_F(SkiddingCarTest, LockedWheelsLeaveTrailsInBothRenderers) {
    MakeCar();
    engine::GameObject* o1 = world.CreateGameObject("_Skidmarks");
    o1->AddComponent<engine::MeshRenderer>();
    auto* first = o1->AddComponent<Carvex::Skidmarks>();
    engine::GameObject* o2 = world.CreateGameObject("_Skidmarks2");
    o2->AddComponent<engine::MeshRenderer>();
    auto* second = o2->AddComponent<Carvex::Skidmarks>();
    dynamics->skidmarks = engine::Ref<Carvex::ISkidMarkSink>(first);
    dynamics->skidmarks2 = engine::Ref<Carvex::ISkidMarkSink>(second);
    dynamics->def.antiLock = false;
    driver->script = [](Carvex::DriverInput& in) {
        in.throttle = 1;
        if (in.targetGear < Carvex::kFirstGear) in.targetGear = Carvex::kFirstGear;
    };
    Run(6.0f);
    ASSERT_GT(SpeedKmh(), 60.0f);
    driver->script = [](Carvex::DriverInput& in) { in.brake = 1; };
    Run(1.0f);
    EXPECT_GT(first->numMarks, 20);
    EXPECT_EQ(second->numMarks, first->numMarks);
    EXPECT_GT(first->QuadCount(), 16);
    EXPECT_EQ(second->QuadCount(), first->QuadCount()) << "the second renderer's trails are continued too";
}

}  // namespace
