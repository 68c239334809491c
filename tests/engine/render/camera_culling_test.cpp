// Cameras: screen mapping conventions, round trips, and what a camera draws
// in which order (culling mask, layer cull distances, transparency sorting).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"

using namespace engine;

namespace {

// Checks how cameras map between world and screen, which one counts as main, and which renderers a
// camera draws and in what order. Nothing here needs a GL context: Drawn asks the renderer for a
// camera's draw list and turns it into names, so many tests compare plain lists of strings. SetUp
// fixes the screen at 1280 x 720, from which the expected pixel values follow, and each test fills
// its own world with cameras and quads.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Application::SetScreenSize(1280, 720); }

    Camera* MakeCamera(Vec3 position, Vec3 euler) {
        GameObject* go = world.CreateGameObject("Camera");
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }

    // The mesh is built once and shared by all quads, while each quad gets its own material. The
    // mesh is centred on its origin, so the position given here is also the middle of the quad.
    MeshRenderer* MakeQuad(const std::string& name, Vec3 position, bool transparent, int layer = 0) {
        static auto mesh = [] {
            auto m = render::Mesh::Create();
            m->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
            m->SetTriangles({0, 1, 2, 0, 2, 3});
            return m;
        }();
        GameObject* go = world.CreateGameObject(name);
        go->layer = layer;
        go->transform().SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->SetMaterial(render::Material::Create(transparent ? render::ShaderKind::Transparent : render::ShaderKind::Lit));
        return r;
    }

    std::vector<std::string> Drawn(const Camera& camera, size_t* firstTransparent = nullptr) {
        std::vector<std::string> names;
        for (const auto& item : world.GetSubsystem<Renderer>().CollectDrawList(camera, firstTransparent))
            names.push_back(item.source->name());
        return names;
    }

    World world;
};

TEST_F(CameraTest, ScreenAxesFollowTheWorldsRightAndUp) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    const Vec3 center = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(center.x, 640, 1e-2f);
    EXPECT_NEAR(center.y, 360, 1e-2f);
    EXPECT_NEAR(center.z, 10, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 640);  // +x is right on screen
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 360);  // +y is up (origin bottom-left)
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0);   // behind the camera
    // The top edge of the view is half the vertical field of view up.
    const float top = 10 * std::tan(30 * kDeg2Rad);
    // 10 * tan 30° is about 5.77, the upper edge at depth 10 for a 60° view, and it maps to the
    // top of the screen at 720.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 10}).y, 720, 0.05f);
}

TEST_F(CameraTest, ScreenPointsRoundTripForManyPoses) {
    struct Pose { Vec3 position, euler; bool ortho; };
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, false},
                          {{10, 5, -3}, {20, 135, 0}, false},
                          {{-4, 30, 8}, {89, -60, 10}, false},
                          {{0, 2, -10}, {10, 0, 0}, true}};
    const Vec3 points[] = {{0, 0, 12}, {3, -2, 25}, {-6, 4, 40}};
    for (const auto& pose : poses) {
        Camera* cam = MakeCamera(pose.position, pose.euler);
        cam->orthographic = pose.ortho;
        // The points are in the camera's own space with positive z, so they lie in front of it in
        // every pose.
        for (Vec3 local : points) {
            const Vec3 world = cam->transform().TransformPoint(local);
            const Vec3 screen = cam->WorldToScreenPoint(world);
            const Vec3 back = cam->ScreenToWorldPoint(screen);
            EXPECT_NEAR(Distance(back, world), 0.0f, 2e-3f * local.z);
            const Ray ray = cam->ScreenPointToRay(screen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
            // Distance along the ray to the spot nearest the point. This works for both
            // projections, since it starts from the ray's own origin and not from the camera's
            // position.
            const float along = glm::dot(world - ray.origin, ray.direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_NEAR(Distance(ray.GetPoint(along), world), 0.0f, 2e-3f * local.z);
        }
        cam->SetEnabled(false);
    }
}

TEST_F(CameraTest, ViewportRectPlacesScreenPoints) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->rect = {0.5f, 0.0f, 0.5f, 0.5f};  // bottom-right quarter
    const Vec3 center = cam->WorldToScreenPoint({0, 0, 10});
    // The rect covers x 640 to 1280 and y 0 to 360, so its middle is (960, 180), and 640 / 360
    // keeps the 16:9 shape.
    EXPECT_NEAR(center.x, 960, 1e-2f);
    EXPECT_NEAR(center.y, 180, 1e-2f);
    EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* tagged = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject().SetActive(false);
    // Switching off the tagged camera's object falls back to the first; with that one disabled too
    // there is none left, and callers get null.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AllCamerasComeInDepthOrder) {
    Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
    a->depth = 2;
    b->depth = -1;
    c->depth = 2;
    // The lowest depth comes first; a and c tie at 2 and keep the order in which they were made.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a, c}));
}

TEST_F(CameraTest, TransparentSortDependsOnTheMode) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // A: straight ahead at 10. B: off to the side, nearer along the view axis
    // (7.5) but farther from the camera (10.26).
    MakeQuad("A", {0, 0, 10}, true);
    MakeQuad("B", {7, 0, 7.5f}, true);
    MakeQuad("Solid", {0, 0, 20}, false);

    size_t first = 99;
    cam->transparencySortMode = TransparencySortMode::Perspective;
    // Solid comes first though it is farthest, since opaque items precede transparent ones, which
    // go back to front. By distance, B at 10.26 is behind A at 10; by depth along the axis, A at
    // 10 is behind B at 7.5, so the two modes give opposite orders.
    EXPECT_EQ(Drawn(*cam, &first), (std::vector<std::string>{"Solid", "B", "A"}));
    EXPECT_EQ(first, 1u);
    cam->transparencySortMode = TransparencySortMode::Orthographic;
    EXPECT_EQ(Drawn(*cam), (std::vector<std::string>{"Solid", "A", "B"}));
    // Default follows the projection, so the same mode flips the order once the camera is made
    // orthographic below.
    cam->transparencySortMode = TransparencySortMode::Default;  // perspective camera
    EXPECT_EQ(Drawn(*cam), (std::vector<std::string>{"Solid", "B", "A"}));
    cam->orthographic = true;
    cam->orthographicSize = 10;
    EXPECT_EQ(Drawn(*cam), (std::vector<std::string>{"Solid", "A", "B"}));
}

TEST_F(CameraTest, OpaqueItemsGoFrontToBack) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    MakeQuad("far", {0, 0, 50}, false);
    MakeQuad("near", {0, 0, 5}, false);
    MakeQuad("middle", {1, 0, 20}, false);
    // The quads were made in a different order, so creation order cannot pass for sorting. Drawing
    // near items first lets the depth test drop hidden pixels behind them.
    EXPECT_EQ(Drawn(*cam), (std::vector<std::string>{"near", "middle", "far"}));
}

TEST_F(CameraTest, LayerCullDistancesMaskAndFrustumDecideWhatIsDrawn) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->farClipPlane = 500;
    MakeQuad("ai near", {0, 0, 50}, false, 8);
    MakeQuad("ai far", {0, 0, 150}, false, 8);
    MakeQuad("default far", {0, 0, 150}, false, 0);
    MakeQuad("beyond far plane", {0, 0, 600}, false, 0);
    MakeQuad("behind", {0, 0, -20}, false, 0);
    MakeQuad("ignored layer", {0, 0, 30}, false, 9);
    // At depth 20 the view reaches about 20.5 to each side, so x = 200 is far outside.
    MakeQuad("off to the side", {200, 0, 20}, false, 0);

    EXPECT_EQ(Drawn(*cam),
              (std::vector<std::string>{"ignored layer", "ai near", "ai far", "default far"}));
    // Layer 8 is now cut at 100, which drops "ai far" at 150 and keeps "ai near" at 50, while
    // "default far" at 150 stays.
    cam->layerCullDistances[8] = 100;  // 0 elsewhere: only the far plane limits
    cam->cullingMask &= ~(1u << 9);
    EXPECT_EQ(Drawn(*cam), (std::vector<std::string>{"ai near", "default far"}));

    // Planar distance by default: a point 90 ahead but far to the side stays.
    MakeQuad("ai wide", {80, 0, 90}, false, 8);
    auto drawn = Drawn(*cam);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "ai wide"), drawn.end());
    cam->layerCullSpherical = true;  // sqrt(80² + 90²) ≈ 120 > 100
    drawn = Drawn(*cam);
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), "ai wide"), drawn.end());
}

// Beyond its far distance a renderer draws its far mesh, or nothing without one;
// the distance is taken from the middle of the mesh as placed in the world.
TEST_F(CameraTest, FarCamerasDrawTheFarMeshOrNothing) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    MeshRenderer* wheel = MakeQuad("wheel", {0, 0, 20}, false);
    MeshRenderer* cockpit = MakeQuad("cockpit", {0, 0, 20}, false);
    auto far = render::Mesh::Create();
    far->SetVertices({{-0.5f, -0.5f, 0}, {0, 0.5f, 0}, {0.5f, -0.5f, 0}});
    far->SetTriangles({0, 1, 2});
    wheel->farDistance = 30;
    wheel->farMesh = far;
    cockpit->farDistance = 30;
    auto meshes = [&] {
        std::vector<std::pair<std::string, const render::Mesh*>> out;
        for (const auto& item : world.GetSubsystem<Renderer>().CollectDrawList(*cam, nullptr))
            out.emplace_back(item.source->name(), item.mesh);
        // Both objects sit at the same depth, so sorting by name keeps the check independent of
        // draw order.
        std::sort(out.begin(), out.end());
        return out;
    };
    using Seen = std::vector<std::pair<std::string, const render::Mesh*>>;
    EXPECT_EQ(meshes(), (Seen{{"cockpit", cockpit->mesh.get()}, {"wheel", wheel->mesh.get()}}));
    for (MeshRenderer* r : {wheel, cockpit}) r->transform().SetPosition({0, 0, 40});
    // At 40 both are past their far distance of 30: wheel switches to its far mesh, and cockpit,
    // which has none, drops out.
    EXPECT_EQ(meshes(), (Seen{{"wheel", far.get()}}));
    // A parent's move counts: back within 30 metres of the camera.
    GameObject* car = world.CreateGameObject("car");
    // Passing true keeps the world position, so moving the car by -15 brings both from 40 to 25,
    // under the limit.
    for (MeshRenderer* r : {wheel, cockpit}) r->transform().SetParent(&car->transform(), true);
    car->transform().SetPosition({0, 0, -15});
    EXPECT_EQ(meshes(), (Seen{{"cockpit", cockpit->mesh.get()}, {"wheel", wheel->mesh.get()}}));
}

TEST_F(CameraTest, InactiveAndDisabledRenderersAreSkipped) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    MeshRenderer* off = MakeQuad("off", {0, 0, 10}, false);
    MeshRenderer* hidden = MakeQuad("hidden", {0, 0, 11}, false);
    MakeQuad("on", {0, 0, 12}, false);
    off->SetEnabled(false);
    hidden->gameObject().SetActive(false);
    EXPECT_EQ(Drawn(*cam), (std::vector<std::string>{"on"}));
}

TEST_F(CameraTest, HeadlessFramesDrawNothingAndCallNoGl) {
    // No context is loaded: every GL pointer is null, so any call would crash.
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    (void)cam;
    // Both quads lie in front of the camera, at depths 5 and 6, so the zero counts below do not
    // come from culling.
    MakeQuad("solid", {0, 0, 0}, false);
    MakeQuad("glass", {0, 0, 1}, true);
    auto& renderer = world.GetSubsystem<Renderer>();
    for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60.0);
    EXPECT_EQ(renderer.stats().drawCalls, 0);
    EXPECT_EQ(renderer.stats().cameras, 0);
}

}  // namespace
