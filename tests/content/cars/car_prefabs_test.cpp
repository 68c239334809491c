// The game's cars: recognisable, closed bodies; prefabs with the children the
// race relies on; a car that stands on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "carvex/car_controller.hpp"
#include "content/cars/car_model.hpp"
#include "content/cars/car_prefabs.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "velmora/camera/velmora_camera_position_helper.hpp"

using namespace engine;
using namespace content;

namespace {

// Signed volume of a closed mesh: positive when its faces point outward
// (front faces wind clockwise seen from outside, so cross(b-a, c-a) points out).
float SignedVolume(const MeshData& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        Vec3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]], c = m.vertices[m.triangles[i + 2]];
        v += glm::dot(a, glm::cross(b - a, c - a)) / 6.0;
    }
    return static_cast<float>(v);
}

TEST(CarModelTest, BodiesAndWheelsFaceOutwardAndDifferByStyle) {
    std::set<int> triangleCounts;
    for (BodyStyle style : {BodyStyle::Hatchback, BodyStyle::Coupe, BodyStyle::Supercar, BodyStyle::Saloon}) {
        CarLook look;
        look.style = style;
        MeshData body = BuildCarBody(look);
        EXPECT_GT(SignedVolume(body), 2.0f) << static_cast<int>(style);
        EXPECT_EQ(body.vertices.size(), body.normals.size());
        EXPECT_EQ(body.vertices.size(), body.colors.size());
        // Heights differ between the styles: the supercar is the lowest.
        float top = 0;
        for (auto& p : body.vertices) top = std::max(top, p.y);
        if (style == BodyStyle::Supercar) {
            EXPECT_LT(top, 1.25f);
        }
        if (style == BodyStyle::Hatchback) {
            EXPECT_GT(top, 1.35f);
        }
        triangleCounts.insert(static_cast<int>(body.triangles.size()));
        // From afar: the same closed shape in fewer triangles, painted and trimmed alike.
        MeshData far = BuildCarBody(look, BodyDetail::Far);
        EXPECT_LT(far.triangles.size(), body.triangles.size() * 4 / 5) << static_cast<int>(style);
        EXPECT_NEAR(SignedVolume(far), SignedVolume(body), 0.05f * SignedVolume(body)) << static_cast<int>(style);
        EXPECT_FALSE(far.paint.empty());
        EXPECT_FALSE(far.trim.empty());
        float farTop = 0;
        for (auto& p : far.vertices) farTop = std::max(farTop, p.y);
        EXPECT_FLOAT_EQ(farTop, top) << "the same outline";
    }
    EXPECT_GE(triangleCounts.size(), 3u);
    // Wheels near and far: closed, facing out, the volume of their many-sided prism.
    for (int segments : {16, 8, 6}) {
        MeshData wheel = BuildWheel(0.32f, 0.22f, segments);
        const float prism = 0.5f * segments * 0.32f * 0.32f * std::sin(2.0f * 3.14159f / segments) * 0.22f;
        EXPECT_NEAR(SignedVolume(wheel), prism, 0.002f) << segments << " segments";
        EXPECT_EQ(wheel.triangles.size(), static_cast<size_t>(segments) * 6 * 3) << "no empty triangles";
    }
}

class CarPrefabTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
};

TEST_F(CarPrefabTest, EveryCarHasTheChildrenTheRaceNeeds) {
    World world;
    std::vector<CarPrefabSpec> all = PlayerCarSpecs();
    all.insert(all.end(), ComputerCarSpecs().begin(), ComputerCarSpecs().end());
    EXPECT_EQ(PlayerCarSpecs().size(), 3u);
    EXPECT_GE(ComputerCarSpecs().size(), 4u);
    for (const CarPrefabSpec& spec : all) {
        PrefabRef prefab = MakeCarPrefab(spec);
        GameObject* car = world.Instantiate(*prefab, {0, 0, 0}, IdentityQuat());
        ASSERT_NE(car, nullptr);
        Transform& t = car->transform();
        for (const char* child : {"_DistancePoint", "_ReversePoint", "_CameraTarget", "_CameraLocations",
                                  "_RacerTag/Name", "_RacerTag/Place", "Model"})
            EXPECT_NE(t.Find(child), nullptr) << spec.name << " " << child;
        EXPECT_EQ(car->CompareTag("Player"), spec.player) << spec.name;
        EXPECT_NE(car->GetComponent<Rigidbody>(), nullptr);
        EXPECT_NE(t.Find("_RacerTag/Name")->gameObject().GetComponent<TextMesh>(), nullptr);
        // The nose marker is in front of the tail marker.
        EXPECT_GT(t.Find("_DistancePoint")->localPosition().z, t.Find("_ReversePoint")->localPosition().z + 3.0f);
        // Views: bonnet and cockpit, and one rear view.
        auto views = t.Find("_CameraLocations")->gameObject().GetComponentsInChildren<Velmora::Velmora_CameraPositionHelper>();
        ASSERT_EQ(views.size(), 3u);
        EXPECT_EQ(std::count_if(views.begin(), views.end(), [](auto* v) { return v->BackCamera; }), 1);
        // Four wheels with a tyre mesh each.
        int tyres = 0;
        for (auto* r : car->GetComponentsInChildren<MeshRenderer>())
            if (r->gameObject().name == "Tyre") ++tyres;
        EXPECT_EQ(tyres, 4) << spec.name;
        world.Destroy(car);
        world.Frame(1.0 / 60.0);
    }
}

TEST_F(CarPrefabTest, ACarDroppedOnTheGroundComesToRestOnItsWheels) {
    World world;
    world.time.timeScale = 1.5f;
    GameObject* ground = world.CreateGameObject("Ground");
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    ground->transform().SetPosition({0, -0.5f, 0});
    GameObject* car = world.Instantiate(*MakeCarPrefab(PlayerCarSpecs()[0]), {0, 0.4f, 0}, IdentityQuat());
    for (int i = 0; i < 240; ++i) world.Frame(1.0 / 60.0);
    auto* body = car->GetComponent<Rigidbody>();
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    EXPECT_GT(car->transform().position().y, -0.2f);
    EXPECT_GT(car->transform().up().y, 0.99f);
}

}  // namespace
