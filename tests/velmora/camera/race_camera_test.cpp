// The race camera on a small code-built car: the speed-dependent field of
// view, mounted views cycling, the rear view, the countdown framings, the
// chase follow, the pull-in in front of a wall and the target change.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/camera/car_cameras.hpp"
#include "velmora/camera/race_camera.hpp"
#include "velmora/camera/velmora_camera_position_helper.hpp"
#include "velmora/interfaces/ivelmora_camera_requests.hpp"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using Velmora::Race_Camera;

// Used both as an object's layer number and, shifted as 1u << 11, as the one bit in the camera's
// obstacle mask.
constexpr int kWallLayer = 11;

/// The pause screen's side of the camera requests, as a scene component.
class Requests : public engine::Component, public Velmora::Interfaces::IVelmoraCameraRequests {
public:
    // The two flags behave differently: `back` is a state that holds until a test clears it, while
    // `next` is a one-time request that the camera itself resets once it has served it.
    bool back = false, next = false;
    bool ShowBackView() const override { return back; }
    void SetShowBackView(bool show) override { back = show; }
    bool SecondCamera() const override { return next; }
    void SetSecondCamera(bool advance) override { next = advance; }
};

// Tests build a car with MakeCar, then a camera with MakeCamera, and optionally a Requests
// component, then advance frames and read the camera object's transform and lens. `body`,
// `cameraObject` and `lens` always refer to the most recently built car and camera, and they
// dangle once the world is replaced.
class RaceCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        // Input and MainVariables are static, so they are reset both before and after each test;
        // the world alone does not carry them away.
        engine::Input::Reset();
        game::MainVariables::ResetForTests();
        world = std::make_unique<engine::World>();
        world->time.timeScale = 1.0f;
    }
    void TearDown() override {
        world.reset();
        engine::Input::Reset();
        game::MainVariables::ResetForTests();
        engine::Log::SetQuiet(false);
    }

    /// A car at the origin facing +z: rigid body without gravity, the camera
    /// target 1 m up, and `mounted` views (plus a rear view when asked).
    GameObject* MakeCar(int mounted, bool rearView, const std::string& name = "Car") {
        GameObject* car = world->CreateGameObject(name);
        // A second MakeCar call moves `body` to the new car, so set velocities before building
        // another one.
        body = car->AddComponent<engine::Rigidbody>();
        // There is no ground in these scenes; without this the car would fall and every expected
        // height would drift.
        body->useGravity = false;
        world->CreateGameObject("_CameraTarget", &car->transform())->transform().SetLocalPosition({0, 1, 0});
        GameObject* views = world->CreateGameObject("_CameraLocations", &car->transform());
        for (int i = 0; i < mounted; ++i) {
            GameObject* v = world->CreateGameObject("View" + std::to_string(i), &views->transform());
            // Views differ in place and in lens: View0 sits at z 1 with 60 degrees, View1 at z 2
            // with 61. A test can therefore tell from either value which view is active.
            v->transform().SetLocalPosition({0, 1.2f, 1.0f + i});
            v->AddComponent<Velmora::Velmora_CameraPositionHelper>()->FieldOfValue = 60.0f + i;
        }
        if (rearView) {
            GameObject* v = world->CreateGameObject("Rear", &views->transform());
            v->transform().SetLocalPosition({0, 1.3f, -0.5f});
            // Turned round to look backwards, so the rear view can be recognised by its rotation
            // as well as its position.
            v->transform().SetLocalRotation(engine::Euler(0, 180, 0));
            auto* helper = v->AddComponent<Velmora::Velmora_CameraPositionHelper>();
            // This flag keeps the marker out of the cycled views and makes it the rear view
            // instead.
            helper->BackCamera = true;
            helper->FieldOfValue = 70.0f;
        }
        return car;
    }
    /// The camera object, following `car`'s target, started (canStart) unless told otherwise.
    Race_Camera* MakeCamera(GameObject* car, bool start = true) {
        cameraObject = world->CreateGameObject("_GameCamera");
        // Far from any place the follow would choose, so a camera that has not moved is easy to
        // recognise.
        cameraObject->transform().SetPosition({0, 20, -30});
        lens = cameraObject->AddComponent<engine::Camera>();
        // Outside the 45 to 50 degrees of the speed effect and unlike any mounted view, so an
        // untouched lens shows.
        lens->fieldOfView = 55.0f;
        auto* camera = cameraObject->AddComponent<Race_Camera>();
        camera->LockFPSTo = 0;
        // The camera follows the marker 1 m above the car, so heights measured from the target are
        // 1 m higher in the world.
        camera->SetTargetVehicle(car->transform().Find("_CameraTarget"));
        // The camera stays still and serves no requests until this call.
        if (start) camera->startCountdown();
        return camera;
    }
    Requests* MakeRequests() { return world->CreateGameObject("_PauseScreen")->AddComponent<Requests>(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Starts a new input frame each time, so a key pressed in one frame is not taken for a
            // new press in the next.
            engine::Input::BeginFrame();
            world->Frame(1.0 / 60.0);
        }
    }
    // Takes two frames, one with the key going down and one with it released, so the same key can
    // be pressed again straight away.
    void Press(const std::string& key) {
        engine::Input::BeginFrame();
        engine::Input::OnKey(key, true);
        world->Frame(1.0 / 60.0);
        engine::Input::BeginFrame();
        engine::Input::OnKey(key, false);
        world->Frame(1.0 / 60.0);
    }
    Vec3 Eye() const { return cameraObject->transform().position(); }

    std::unique_ptr<engine::World> world;
    engine::Rigidbody* body = nullptr;
    GameObject* cameraObject = nullptr;
    engine::Camera* lens = nullptr;
};

// --- the field of view ---

struct FovCase {
    float kmh;
    float expected;  // degrees
};

TEST_F(RaceCameraTest, FieldOfViewFollowsTheCurveFromTheStartSpeed) {
    // Linear curve 0..1, start 20, scale 250, 45..50 degrees.
    const FovCase cases[] = {{30, 45.2f}, {145, 47.5f}, {270, 50.0f}, {10, 50.0f} /* below the start: kept */};
    GameObject* car = MakeCar(0, false);
    Race_Camera* camera = MakeCamera(car);
    camera->DynamicFOVSettings.ActionFovEffectCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    for (const FovCase& c : cases) {
        // The body moves in m/s while the camera's settings and SpeedAs are in km/h.
        body->SetVelocity({0, 0, c.kmh / 3.6f});
        Step();
        EXPECT_NEAR(lens->fieldOfView, c.expected, 1e-3f) << c.kmh << " km/h";
        EXPECT_NEAR(camera->SpeedAs, c.kmh, 1e-3f);
    }
}

TEST_F(RaceCameraTest, FieldOfViewTakesTheCurvesShape) {
    GameObject* car = MakeCar(0, false);
    Race_Camera* camera = MakeCamera(car);
    // A curve that rises slowly first: a quarter of the span at half the range.
    camera->DynamicFOVSettings.ActionFovEffectCurve =
        engine::AnimationCurve::FromPoints({{0, 0}, {0.5f, 0.25f}, {1, 1}}, engine::TangentMode::Linear);
    camera->DynamicFOVSettings.StartSpeed = 0.0f;  // raised to 1
    body->SetVelocity({0, 0, 126.0f / 3.6f});      // (126 - 1) / 250 = 0.5 -> 0.25 of the span
    Step();
    EXPECT_FLOAT_EQ(camera->DynamicFOVSettings.StartSpeed, 1.0f);
    // 45 + 0.25 x 5 = 46.25; a straight line would have given 47.5 at the same speed.
    EXPECT_NEAR(lens->fieldOfView, 46.25f, 1e-3f);
}

TEST_F(RaceCameraTest, FieldOfViewSwitchesItselfOffWithoutACarBody) {
    GameObject* bare = world->CreateGameObject("Bare");  // no parent with a rigid body
    Race_Camera* camera = MakeCamera(bare, false);
    // This object has no _CameraTarget child for MakeCamera to find, so the object itself is made
    // the target.
    camera->SetTargetVehicle(&bare->transform());
    Step(2);
    EXPECT_FALSE(camera->DynamicFOVSettings.Enabled);
    // Still the value MakeCamera set: the effect turned itself off before writing to the lens.
    EXPECT_FLOAT_EQ(lens->fieldOfView, 55.0f);
}

TEST_F(RaceCameraTest, MountedViewsKeepTheirOwnFieldOfView) {
    GameObject* car = MakeCar(2, false);
    Race_Camera* camera = MakeCamera(car);
    camera->DynamicFOVSettings.ActionFovEffectCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    Requests* requests = MakeRequests();
    Step();
    requests->next = true;
    Step(2);
    // 100 m/s is 360 km/h, well past the end of the curve, so the chase view would show 50 degrees
    // here.
    body->SetVelocity({0, 0, 100.0f});
    Step(3);
    EXPECT_EQ(camera->CurrentCameraPosition, 0);
    // The field of view of View0, unchanged by the speed.
    EXPECT_FLOAT_EQ(lens->fieldOfView, 60.0f);
}

// --- mounted views ---

class MountedViewsTest : public RaceCameraTest, public ::testing::WithParamInterface<int> {};

// With three mounted views the presses give 0, 1, 2 and then -1, the chase view. With none, the
// very first press already lands on -1.
TEST_P(MountedViewsTest, TheViewsCycleBackToTheChaseInAsManyPressesAsThereAreViews) {
    const int mounted = GetParam();
    GameObject* car = MakeCar(mounted, true);
    Race_Camera* camera = MakeCamera(car);
    Requests* requests = MakeRequests();
    // The camera needs frames to collect the car's view markers before they can be counted.
    Step(2);
    ASSERT_EQ(camera->CameraPositions.size(), static_cast<size_t>(mounted));  // the rear view is not in the cycle
    ASSERT_TRUE(camera->BackCameraPosition);
    for (int press = 1; press <= mounted + 1; ++press) {
        requests->next = true;
        Step();
        EXPECT_FALSE(requests->next) << "the request is served once";
        const int expected = press <= mounted ? press - 1 : -1;
        ASSERT_EQ(camera->CurrentCameraPosition, expected) << "press " << press;
        if (expected >= 0) {
            const Transform& marker = camera->CameraPositions[expected]->transform();
            // The camera is attached beside the marker, under the same parent, so it moves rigidly
            // with the car.
            EXPECT_EQ(cameraObject->transform().parent(), marker.parent());
            EXPECT_LT(engine::Distance(Eye(), marker.position()), 1e-4f);
            EXPECT_FLOAT_EQ(lens->fieldOfView, 60.0f + expected);
            EXPECT_FALSE(camera->target) << "the chase follow stops in a mounted view";
        }
    }
    // Leaving the last mounted view has to detach the camera again, or it would go on riding with
    // the car instead of following it.
    Step(2);
    EXPECT_EQ(cameraObject->transform().parent(), nullptr);
    EXPECT_TRUE(camera->target) << "back in the chase view, the target is followed again";
}

INSTANTIATE_TEST_SUITE_P(Counts, MountedViewsTest, ::testing::Values(0, 1, 3));

TEST_F(RaceCameraTest, AHoodViewRequestAtTheStartOpensTheFirstMountedView) {
    GameObject* car = MakeCar(2, false);
    Race_Camera* camera = MakeCamera(car, false);
    Requests* requests = MakeRequests();
    requests->next = true;  // the pause screen asks for the hood view as the race scene starts
    Step(3);
    // The request is kept and not dropped, so it is still there to be served in the first frame
    // after the start.
    EXPECT_TRUE(requests->next) << "nothing is served before the camera starts";
    EXPECT_EQ(camera->CurrentCameraPosition, -1);
    camera->startCountdown();
    Step();
    EXPECT_EQ(camera->CurrentCameraPosition, 0);
    EXPECT_LT(engine::Distance(Eye(), car->transform().Find("_CameraLocations/View0")->position()), 1e-4f);
}

TEST_F(RaceCameraTest, ChangeCameraAdvancesAtOnce) {
    GameObject* car = MakeCar(1, false);
    Race_Camera* camera = MakeCamera(car);
    Step();
    // No frame is stepped between the calls: the view changes inside the call and no change is
    // left pending. With one mounted view, two calls go from -1 to 0 and back.
    camera->ChangeCamera();
    EXPECT_EQ(camera->CurrentCameraPosition, 0);
    EXPECT_FALSE(camera->camWillChange);
    camera->ChangeCamera();
    EXPECT_EQ(camera->CurrentCameraPosition, -1);
}

TEST_F(RaceCameraTest, RearViewInAMountedViewUsesTheRearMarkerOnlyWhenThereIsOne) {
    for (bool rearView : {true, false}) {
        SCOPED_TRACE(rearView ? "with a rear view" : "without a rear view");
        // Each pass needs a world of its own. Everything built in the previous pass dies here, so
        // the car, camera and requester must all be made anew below.
        SetUp();
        GameObject* car = MakeCar(1, rearView);
        Race_Camera* camera = MakeCamera(car);
        Requests* requests = MakeRequests();
        Step();
        requests->next = true;
        Step();
        requests->back = true;
        Step();
        // Without a rear marker the request changes nothing and the camera stays at View0 with its
        // 60 degrees.
        const Transform* expected = car->transform().Find(rearView ? "_CameraLocations/Rear" : "_CameraLocations/View0");
        EXPECT_EQ(camera->CurrentCameraPosition, 0);
        EXPECT_LT(engine::Distance(Eye(), expected->position()), 1e-4f);
        EXPECT_LT(engine::Angle(cameraObject->transform().rotation(), expected->rotation()), 0.01f);
        EXPECT_FLOAT_EQ(lens->fieldOfView, rearView ? 70.0f : 60.0f);
        // The rear view lasts only as long as the request; the mounted view index stayed at 0 and
        // decides where the camera returns.
        requests->back = false;
        Step();
        EXPECT_LT(engine::Distance(Eye(), car->transform().Find("_CameraLocations/View0")->position()), 1e-4f);
    }
}

TEST_F(RaceCameraTest, RearViewInTheChaseSwingsTheCameraInFrontOfTheCar) {
    GameObject* car = MakeCar(0, false);
    MakeCamera(car);
    Requests* requests = MakeRequests();
    // Four seconds of frames, because the follow is damped and needs time to swing round.
    Step(240);
    EXPECT_LT(Eye().z, -5.0f) << "behind the car";
    requests->back = true;
    Step(240);
    EXPECT_GT(Eye().z, 5.0f) << "in front of the car, looking back at it";
    requests->back = false;
    Step(240);
    EXPECT_LT(Eye().z, -5.0f);
}

TEST_F(RaceCameraTest, WithoutAPauseScreenTheLookBackKeyStillWorks) {
    GameObject* car = MakeCar(0, false);
    Race_Camera* camera = MakeCamera(car);
    engine::Input::BeginFrame();
    engine::Input::OnKey("B", true);  // "CameraBack"
    world->Frame(1.0 / 60.0);
    // The key is never released during these frames, so the camera must keep looking back for as
    // long as it is held.
    Step(2);
    EXPECT_FLOAT_EQ(camera->GameCameraSettings.CameraAngle, 180.0f);
    engine::Input::BeginFrame();
    engine::Input::OnKey("B", false);
    world->Frame(1.0 / 60.0);
    Step();
    EXPECT_FLOAT_EQ(camera->GameCameraSettings.CameraAngle, 0.0f);
    // A pause screen that turns up later takes the requests over.
    Requests* requests = MakeRequests();
    // The camera looks for a requester only at intervals of unscaled time. Without this jump the
    // new one might not be noticed by the next frame.
    world->time.unscaledTime += 2.0;  // past the camera's next look for one
    Step();
    requests->back = true;
    Step();
    EXPECT_FLOAT_EQ(camera->GameCameraSettings.CameraAngle, 180.0f);
}

TEST_F(RaceCameraTest, AnyOfTheScreensRequestersMayAskAndEveryRequestIsServedOnce) {
    GameObject* car = MakeCar(2, true);
    Race_Camera* camera = MakeCamera(car);
    Requests* buttons = MakeRequests();
    Requests* window = MakeRequests();
    window->gameObject().SetActive(false);  // a hidden pause window's button still counts
    Step();
    window->next = true;
    // Both ask in the same frame. The requests are merged into a single advance, and both flags
    // are cleared so that neither causes another one a frame later.
    buttons->next = true;
    Step();
    EXPECT_EQ(camera->CurrentCameraPosition, 0) << "one view on, not two";
    EXPECT_FALSE(window->next);
    EXPECT_FALSE(buttons->next);
    // The hidden requester counts for the rear view too, even though the other one is not asking.
    window->back = true;
    Step();
    EXPECT_LT(engine::Distance(Eye(), car->transform().Find("_CameraLocations/Rear")->position()), 1e-4f);
    window->back = false;
    Step();
    EXPECT_LT(engine::Distance(Eye(), car->transform().Find("_CameraLocations/View0")->position()), 1e-4f);
}

// --- the countdown framings ---

TEST_F(RaceCameraTest, EachCountdownSecondHasItsFraming) {
    GameObject* car = MakeCar(0, false);
    Race_Camera* camera = MakeCamera(car);
    auto& a = camera->CamAnimations;
    a.Second3 = {30, 5, 13};
    a.Second2 = {20, 4, 12};
    a.Second1 = {10, 3.5f, 11};
    a.Second0 = {0, 2.5f, 7};
    // The count chooses the framing only while the startup animation is enabled.
    camera->SetIsStartupAnimationEnabled(true);
    // Counts above 3 use the framing of second 3, which is why 5 and 3 expect the same values.
    const struct {
        int count;
        float angle, height, distance;
    } cases[] = {{5, 30, 5, 13}, {3, 30, 5, 13}, {2, 20, 4, 12}, {1, 10, 3.5f, 11}, {0, 0, 2.5f, 7}};
    for (const auto& c : cases) {
        camera->SetCurrentCount(c.count);
        Step();
        EXPECT_FLOAT_EQ(camera->GameCameraSettings.CameraAngle, c.angle) << "count " << c.count;
        EXPECT_FLOAT_EQ(camera->GameCameraSettings.Height, c.height) << "count " << c.count;
        EXPECT_FLOAT_EQ(camera->GameCameraSettings.Distance, c.distance) << "count " << c.count;
    }
    // The race keeps the last framing once the animation ends.
    camera->SetIsStartupAnimationEnabled(false);
    // The settings change at once but the position is damped, so the camera gets five seconds to
    // arrive.
    Step(300);
    EXPECT_FLOAT_EQ(camera->GameCameraSettings.Distance, 7.0f);
    // Height is measured from the target, which is itself 1 m above the car's origin.
    EXPECT_NEAR(Eye().y, 1.0f + 2.5f, 0.01f);
    EXPECT_NEAR(Eye().z, -7.0f, 0.01f);
}

// --- the chase follow ---

TEST_F(RaceCameraTest, ChaseSettlesBehindAndAboveAndDampsTheYaw) {
    GameObject* car = MakeCar(0, false);
    Race_Camera* camera = MakeCamera(car);
    camera->GameCameraSettings.Distance = 6.0f;
    camera->GameCameraSettings.Height = 2.0f;
    // Long enough to settle at 6 m behind the target and 1 + 2 = 3 m up.
    Step(400);
    EXPECT_NEAR(Eye().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Eye().y, 3.0f, 1e-3f);
    EXPECT_NEAR(Eye().z, -6.0f, 1e-3f);
    // Looks at the target.
    const Vec3 look = cameraObject->transform().forward();
    // A dot product above 0.9999 means the view direction is within about 0.8 degrees of the
    // target.
    EXPECT_GT(glm::dot(look, engine::Normalized(Vec3(0, 1, 0) - Eye())), 0.9999f);

    // The car turns to face +x: each frame the yaw closes RotationDamping x dt of the gap.
    car->transform().SetRotation(engine::Euler(0, 90, 0));
    Step();
    // Takes the yaw from the camera's place around the target. The eye's height is replaced by the
    // target's, so only the horizontal direction counts.
    const float yaw = engine::EulerAngles(engine::LookRotation(Vec3(0, 1, 0) - Vec3(Eye().x, 1, Eye().z))).y;
    // With a damping of 2 the first frame closes 2/60 of the 90 degree gap, which is 3 degrees.
    EXPECT_NEAR(yaw, 90.0f * 2.0f / 60.0f, 0.05f);
    Step(400);
    // The car now faces +x, so 6 m behind it is x = -6.
    EXPECT_NEAR(Eye().x, -6.0f, 1e-2f);
    EXPECT_NEAR(Eye().z, 0.0f, 1e-2f);
}

TEST_F(RaceCameraTest, NothingMovesBeforeTheCountdownStarts) {
    GameObject* car = MakeCar(0, false);
    MakeCamera(car, false);
    Step(30);
    // An exact comparison works because nothing has written the position since MakeCamera set it.
    EXPECT_EQ(Eye(), Vec3(0, 20, -30));
}

TEST_F(RaceCameraTest, ShakesNeverDrawFromTheGamesRandomSequence) {
    // Runs the same scene from the same seed and returns the next number drawn. If a shake took
    // even one number from the shared sequence, the two results would differ.
    auto sequence = [&](bool shake) {
        // Replaces the world, so the second run does not inherit the first run's car and camera.
        SetUp();
        engine::Random::InitState(7);
        GameObject* car = MakeCar(0, false);
        Race_Camera* camera = MakeCamera(car);
        camera->ShakeSettings.ShakeOnStart = shake;
        camera->ShakeSettings.ShakeOnHighspeed = shake;
        camera->ShakeSettings.ShakeStartSpeed = 50;
        // 60 m/s, or 216 km/h, lies above the shake's start speed, so the high-speed shake has its
        // chance to run.
        body->SetVelocity({0, 0, 60});
        Step(20);
        return engine::Random::Range(0, 1 << 30);
    };
    EXPECT_EQ(sequence(true), sequence(false));
}

// --- keeping clear of the scenery ---

TEST_F(RaceCameraTest, AWallBetweenTheCarAndTheCameraPullsTheCameraIn) {
    GameObject* car = MakeCar(0, false);
    Race_Camera* camera = MakeCamera(car);
    camera->ObstacleLayers = 1u << kWallLayer;
    camera->GameCameraSettings.Distance = 8.0f;
    camera->GameCameraSettings.Height = 2.0f;
    // A wall across the line of sight, 4 m behind the car.
    GameObject* wall = world->CreateGameObject("Wall");
    wall->layer = kWallLayer;
    wall->transform().SetPosition({0, 2, -4});
    // The wall is 0.4 m thick around z = -4, so its near face is at -3.8. It reaches from y = -1
    // to 5, and the line from the target to the wanted place at (0, 3, -8) crosses it at y = 2.
    wall->AddComponent<engine::BoxCollider>()->size = {20, 6, 0.4f};
    Step(200);
    EXPECT_GT(Eye().z, -3.8f) << "the camera stays on the car's side of the wall";
    // Positive while something blocks the view; once the way is clear it turns negative, as
    // checked at the end.
    EXPECT_GT(camera->ObstacleDistance(), 0.0f);
    // Still looking at the car.
    EXPECT_GT(glm::dot(cameraObject->transform().forward(), engine::Normalized(Vec3(0, 1, 0) - Eye())), 0.999f);

    // The wall goes: the camera eases back out rather than jumping.
    world->DestroyImmediate(wall);
    Step();
    const float oneFrame = engine::Distance(Eye(), Vec3(0, 1, 0));
    // The wanted distance is the square root of 68, about 8.25 m, so less than 6 m after one frame
    // shows that the camera has not jumped back.
    EXPECT_LT(oneFrame, 6.0f);
    Step(300);
    EXPECT_NEAR(engine::Distance(Eye(), Vec3(0, 1, 0)), std::sqrt(8.0f * 8.0f + 2.0f * 2.0f), 0.01f);
    EXPECT_LT(camera->ObstacleDistance(), 0.0f);
}

TEST_F(RaceCameraTest, OtherLayersDoNotPullTheCameraIn) {
    GameObject* car = MakeCar(0, false);
    Race_Camera* camera = MakeCamera(car);
    camera->ObstacleLayers = 1u << kWallLayer;
    camera->GameCameraSettings.Distance = 8.0f;
    GameObject* rival = world->CreateGameObject("Rival");  // a car on another layer
    rival->transform().SetPosition({0, 1.5f, -4});
    // The box fills z from -6 to -2, between the car and the camera's place, but its layer is not
    // in the mask and so it is ignored.
    rival->AddComponent<engine::BoxCollider>()->size = {2, 2, 4};
    Step(200);
    EXPECT_NEAR(Eye().z, -8.0f, 0.01f);
}

// --- target change, frame-rate cap ---

TEST_F(RaceCameraTest, TheTargetChangeKeyWalksThroughTheTargetsAndWraps) {
    GameObject* a = MakeCar(0, false, "A");
    GameObject* b = MakeCar(0, false, "B");
    b->transform().SetPosition({50, 0, 0});
    Race_Camera* camera = MakeCamera(a);
    // The list starts with the other car although the camera begins on A, so the first press
    // visibly changes the target.
    camera->SetTargetObjects(std::make_shared<Velmora::Interfaces::TransformList>(
        Velmora::Interfaces::TransformList{b->transform().Find("_CameraTarget"), a->transform().Find("_CameraTarget")}));
    Step();
    Press("T");
    EXPECT_EQ(camera->target.Get(), b->transform().Find("_CameraTarget"));
    Press("T");
    EXPECT_EQ(camera->target.Get(), a->transform().Find("_CameraTarget"));
    // currentTarget holds the entry the next press will take, not the one being followed. The
    // first press took entry 0 (B) and moved on to 1, the second took 1 (A) and wrapped to 0.
    EXPECT_EQ(camera->currentTarget, 0);
    // With this set the key is ignored, so the target stays on A.
    camera->DisableTargetChange = true;
    Press("T");
    EXPECT_EQ(camera->target.Get(), a->transform().Find("_CameraTarget"));
}

TEST_F(RaceCameraTest, TheFrameRateCapIsSetWhenTheCameraStarts) {
    GameObject* car = MakeCar(0, false);
    Race_Camera* camera = MakeCamera(car);
    // Set after startCountdown but before the first frame, which is when the camera passes the
    // value on to the world's time settings.
    camera->LockFPSTo = 45;
    Step();
    EXPECT_EQ(world->time.targetFrameRate, 45);
}

// --- the vehicle package's plain chase camera ---

TEST(CarCamerasTest, ClampAngleBringsTheAngleInOnceThenClamps) {
    EXPECT_FLOAT_EQ(Velmora::CarCameras::ClampAngle(-370, -90, 90), -10);
    EXPECT_FLOAT_EQ(Velmora::CarCameras::ClampAngle(400, -90, 90), 40);
    // 200 is within one full turn, so it is not shifted and only the upper limit applies.
    EXPECT_FLOAT_EQ(Velmora::CarCameras::ClampAngle(200, -90, 90), 90);
    // Only one turn is added: -800 + 360 = -440, which is still below -360 but inside these wide
    // limits and therefore kept.
    EXPECT_FLOAT_EQ(Velmora::CarCameras::ClampAngle(-800, -1000, 1000), -440);
}

TEST_F(RaceCameraTest, CarCamerasTrailsItsTargetInSmoothLookAtOnly) {
    GameObject* car = MakeCar(0, false);
    GameObject* o = world->CreateGameObject("Plain");
    o->transform().SetPosition({0, 10, -30});
    auto* plain = o->AddComponent<Velmora::CarCameras>();
    // This camera follows the car's own origin and not the raised marker, so the heights below are
    // measured from 0.
    plain->target = &car->transform();
    Step(400);
    EXPECT_NEAR(o->transform().position().z, -10.0f, 1e-3f);
    EXPECT_NEAR(o->transform().position().y, 2.5f, 1e-3f);
    // In this mode the camera no longer trails, so moving the car 40 m ahead must leave it at z =
    // -10.
    plain->mycamera = Velmora::CarCameras::Mode::MouseOrbit;
    car->transform().SetPosition({0, 0, 40});
    Step(10);
    EXPECT_NEAR(o->transform().position().z, -10.0f, 1e-3f);
}

}  // namespace
