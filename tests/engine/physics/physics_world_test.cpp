// Stepping, pose sync, triggers, collisions, layers and the world lock.

#include <cmath>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

// Drives small scenes of boxes, spheres and trigger volumes through physics steps and checks what
// comes out: transforms, velocities, callbacks and ray hits. The tests build objects, let time
// pass with Run, Frame or a single FixedStep, and then read the results. Data flows both ways: a
// step writes the body's pose to the transform, and a pose written by game code is taken into the
// body. Where gravity is zero, a free body's expected position is simply speed times time.
TEST_F(PhysicsFixture, BodyFallsAndRestsOnTheGround) {
    Ground();
    GameObject* box = Box("Box", {0, 3, 0});
    auto* rb = box->GetComponent<Rigidbody>();
    Run(0.2f);
    EXPECT_LT(box->transform().position().y, 3.0f) << "the transform follows the body";
    Run(4.0f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(Magnitude(rb->velocity()), 0.1f);
    EXPECT_TRUE(rb->IsSleeping()) << "a body at rest falls asleep";
    rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping()) << "a force wakes it";
}

// With a unit force, mass 2 and a 0.02 s step, Force gives 1 / 2 * 0.02 = 0.01 m/s and Impulse 1 /
// 2 = 0.5 m/s. Acceleration and VelocityChange leave the mass out and give 0.02 and 1.0. With a
// mass of 1 the two pairs could not be told apart.
TEST_F(PhysicsFixture, ForceModesChangeVelocityByTheirUnits) {
    PhysicsWorld::Of(world).SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float mass;
        Vec3 expected;  // velocity after one step of a unit x force
    } cases[] = {
        {ForceMode::Force, 2.0f, {0.5f * 0.02f, 0, 0}},
        {ForceMode::Acceleration, 2.0f, {0.02f, 0, 0}},
        {ForceMode::Impulse, 2.0f, {0.5f, 0, 0}},
        {ForceMode::VelocityChange, 2.0f, {1.0f, 0, 0}},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Earlier boxes stay in the world and keep drifting, so each new one is placed 10 m
        // further along, out of their reach.
        GameObject* o = Box("B" + std::to_string(i), {10.0f * i, 0, 0}, c.mass);
        auto* rb = o->GetComponent<Rigidbody>();
        rb->angularDrag = 0;
        rb->AddForce({1, 0, 0}, c.mode);
        PhysicsWorld::Of(world).FixedStep(world, 0.02f);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f) << "case " << i;
        ++i;
    }
}

TEST_F(PhysicsFixture, TransformWrittenByTheGameTeleportsTheBody) {
    PhysicsWorld::Of(world).SetGravity({0, 0, 0});
    GameObject* box = Box("Box", {0, 0, 0});
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetVelocity({1, 0, 0});
    Run(0.1f);
    box->transform().SetPosition({50, 5, 0});
    Run(0.1f);
    // 50 from the written pose plus 1 m/s for 0.1 s; the tolerance of 0.02 allows for one step
    // more or less.
    EXPECT_NEAR(box->transform().position().x, 50.1f, 0.02f) << "moved from the new place, velocity kept";
    EXPECT_NEAR(box->transform().position().y, 5.0f, 1e-4f);
    rb->SetVelocity({0, 0, 0});
    rb->MovePosition({-3, 0, 0});
    Run(0.05f);
    EXPECT_NEAR(box->transform().position().x, -3.0f, 1e-4f);
}

TEST_F(PhysicsFixture, ColliderOnAChildBelongsToTheBody) {
    Ground();
    GameObject* car = world.CreateGameObject("Car");
    car->transform().SetPosition({0, 2, 0});
    GameObject* body = world.CreateGameObject("Body", &car->transform());
    body->transform().SetLocalPosition({0, 0.5f, 1});
    {
        BuildScope scope(world);
        body->AddComponent<BoxCollider>()->size = {2, 1, 4};
        car->AddComponent<Rigidbody>()->mass = 1000;
    }
    auto* rb = car->GetComponent<Rigidbody>();
    EXPECT_EQ(body->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    Run(3.0f);
    // The centre of mass is given in the body's own space, so the child's local z offset of 1
    // shows up unchanged wherever the car comes to rest.
    EXPECT_NEAR(rb->centerOfMass().z, 1.0f, 1e-4f) << "default centre of mass is the colliders' centre";
    // The box is 1 m high and centred 0.5 above the car's origin, so its underside is level with
    // that origin and the car ends at y = 0.
    EXPECT_NEAR(car->transform().position().y, 0.0f, 0.03f) << "the child's box rests on the ground";
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsFixture, TriggerReportsEachEntryOnceAndTheExit) {
    PhysicsWorld::Of(world).SetGravity({0, 0, 0});
    GameObject* gate = Trigger("Gate", {0, 0, 10}, {4, 4, 1});
    auto* gateLog = gate->AddComponent<Recorder>();
    // The car: a body with its collider on a child.
    GameObject* car = world.CreateGameObject("Car");
    GameObject* shell = world.CreateGameObject("Shell", &car->transform());
    {
        BuildScope scope(world);
        shell->AddComponent<BoxCollider>();
        car->AddComponent<Rigidbody>();
    }
    auto* carLog = car->AddComponent<Recorder>();
    auto* shellLog = shell->AddComponent<Recorder>();
    auto* rb = car->GetComponent<Rigidbody>();
    rb->SetVelocity({0, 0, 5});
    Run(4.0f);  // passes z = 10 and leaves it
    EXPECT_EQ(gateLog->enters, 1);
    EXPECT_EQ(gateLog->exits, 1);
    EXPECT_GT(gateLog->stays, 0);
    // The gate is told of the collider it met, so it logs Shell and not Car, while the car's side
    // logs Gate. The exact list also shows that stays are counted but not logged.
    EXPECT_EQ(gateLog->log, (std::vector<std::string>{"enter Shell", "exit Shell"}));
    EXPECT_EQ(carLog->enters, 1) << "the body's object hears it";
    EXPECT_EQ(shellLog->enters, 1) << "and the collider's object";
    EXPECT_EQ(carLog->log, (std::vector<std::string>{"enter Gate", "exit Gate"}));
    // Back through: a second entry.
    rb->SetVelocity({0, 0, -5});
    Run(4.0f);
    EXPECT_EQ(gateLog->enters, 2);
    EXPECT_EQ(gateLog->exits, 2);
}

TEST_F(PhysicsFixture, TriggerIgnoresStaticCollidersAndLayersOffInTheMatrix) {
    PhysicsWorld::Of(world).SetGravity({0, 0, 0});
    Layers::IgnoreLayerCollision(8, 9);
    GameObject* gate = Trigger("Gate", {0, 0, 0}, {4, 4, 4});
    gate->layer = 9;
    auto* gateLog = gate->AddComponent<Recorder>();
    // The wall overlaps the gate but has no Rigidbody. The box has one and is held back by the
    // ignored pair of layers 8 and 9, so a count of zero needs both rules to work.
    GameObject* wall = world.CreateGameObject("Wall");
    wall->AddComponent<BoxCollider>();
    GameObject* ai = Box("AiCar", {0, 0, 0}, 1.0f, 8);
    Run(0.2f);
    EXPECT_EQ(gateLog->enters, 0);
    ai->layer = 0;  // the matrix is read again when a layer changes
    Run(0.2f);
    EXPECT_EQ(gateLog->enters, 1);
}

TEST_F(PhysicsFixture, LayerMatrixDecidesWhoCollides) {
    Ground();
    world.Find("Ground")->layer = 9;
    Layers::IgnoreLayerCollision(8, 9);
    GameObject* ghost = Box("Ghost", {0, 2, 0}, 1.0f, 8);
    GameObject* solid = Box("Solid", {5, 2, 0}, 1.0f, 0);
    Run(1.5f);
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(ghost->transform().position().y, -1.0f) << "falls through ground it may not touch";
    // Changing the layer mid-fall: a box inside the ground's pair range collides again.
    GameObject* late = Box("Late", {-5, 3, 0}, 1.0f, 8);
    Run(0.3f);
    late->layer = 0;
    Run(2.0f);
    EXPECT_NEAR(late->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsFixture, CollisionCallbacksCarryTheOtherSideAndRelativeVelocity) {
    Ground();
    GameObject* box = Box("Box", {0, 1.5f, 0});
    auto* log = box->AddComponent<Recorder>();
    Run(1.0f);
    // Stops the test if there was no hit, since front() on an empty log is undefined.
    ASSERT_EQ(log->collisionEnters, 1);
    EXPECT_EQ(log->log.front(), "hit Ground");
    EXPECT_LT(log->lastRelativeVelocity.y, -2.0f) << "falling onto the ground: moving down relative to it";
    box->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
    Run(0.3f);
    EXPECT_EQ(log->collisionExits, 1);
}

/// Creates and destroys bodies from inside a trigger callback.
class Spawner : public Component {
public:
    GameObject* spawned = nullptr;
    // Runs in the middle of a step, while the world is locked. It builds a whole moving body and
    // switches off the object that entered, so one call covers both an addition and a removal that
    // have to wait. The new body is put 20 m away, clear of the gate.
    void OnTriggerEnter(Collider* other) override {
        EXPECT_TRUE(PhysicsWorld::Of(world()).locked());
        spawned = world().CreateGameObject("Spawned");
        spawned->transform().SetPosition({20, 0, 0});
        spawned->AddComponent<SphereCollider>();
        spawned->AddComponent<Rigidbody>()->SetVelocity({0, 1, 0});
        other->gameObject().SetActive(false);
    }
};

TEST_F(PhysicsFixture, BodiesMadeOrRemovedInCallbacksWaitForTheStepToEnd) {
    PhysicsWorld::Of(world).SetGravity({0, 0, 0});
    GameObject* gate = Trigger("Gate", {0, 0, 0}, {2, 2, 2});
    auto* spawner = gate->AddComponent<Spawner>();
    GameObject* box = Box("Box", {0, 0, 0});
    Run(0.5f);
    ASSERT_NE(spawner->spawned, nullptr);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_GT(spawner->spawned->transform().position().y, 0.2f) << "the new body moves from the next step";
    RaycastHit hit;
    // The ray runs from z = -5 straight through the origin, where the gate still stands, so a miss
    // also needs the query to pass over triggers.
    EXPECT_FALSE(Physics::Raycast(world, {0, 0, -5}, {0, 0, 1}, hit, 10)) << "the switched-off box is gone";
}

TEST_F(PhysicsFixture, FastBodyWithContinuousDetectionStopsAtAThinWall) {
    PhysicsWorld::Of(world).SetGravity({0, 0, 0});
    GameObject* wall = world.CreateGameObject("Wall");
    wall->transform().SetPosition({0, 0, 20});
    wall->AddComponent<BoxCollider>()->size = {10, 10, 0.2f};
    GameObject* ball = world.CreateGameObject("Ball");
    {
        BuildScope scope(world);
        ball->AddComponent<SphereCollider>()->radius = 0.2f;
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
    }
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 150});  // 3 m per step
    Run(1.0f);
    // From the origin, plain steps would put the ball's centre at 18 and then at 21, both clear of
    // a wall that spans 19.9 to 20.1. It takes a sweep between the two to find the wall.
    EXPECT_LT(ball->transform().position().z, 20.0f);
}

TEST_F(PhysicsFixture, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
    PhysicsWorld::Of(world).SetGravity({0, 0, 0});
    GameObject* box = Box("Box", {0, 0, 0});
    auto* rb = box->GetComponent<Rigidbody>();
    rb->angularDrag = 0;
    rb->SetVelocity({10, 0, 0});
    world.Frame(1.0f / 60.0f);  // 0.025 s: one step, 0.005 s past it
    // The step took the body from 0 to 10 * 0.02 = 0.2. The 0.005 s left over is a quarter of a
    // step, so the blended pose is 0.25 * 0.2 = 0.05 while the transform keeps the stepped 0.2.
    const float x = rb->interpolatedPosition().x;
    EXPECT_NEAR(box->transform().position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(x, 0.05f, 1e-3f) << "a quarter of the way from the step before";
    const Mat4 m = Physics::RenderMatrix(box->transform());
    EXPECT_NEAR(m[3].x, x, 1e-4f);
}

TEST_F(PhysicsFixture, SameInputsGiveTheSameResults) {
    // Builds a fresh world on each call, so nothing carries over between runs. The tilted boxes
    // start one above another with small sideways offsets; the last one's final position depends
    // on the contacts below it, so a difference there would show in the result.
    auto simulate = [](Vec3& out) {
        World w;
        w.time.timeScale = 1.5f;
        GameObject* g = w.CreateGameObject("Ground");
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {50, 1, 50};
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 6; ++i) {
            GameObject* o = w.CreateGameObject("B");
            o->transform().SetPosition({0.3f * i, 1.0f + 1.1f * i, 0.2f * i});
            o->transform().SetRotation(Euler(10.0f * i, 20.0f * i, 0));
            BuildScope scope(w);
            o->AddComponent<BoxCollider>();
            o->AddComponent<Rigidbody>();
            boxes.push_back(o);
        }
        for (int f = 0; f < 200; ++f) w.Frame(1.0f / 60.0f);
        out = boxes.back()->transform().position();
    };
    Vec3 a, b;
    simulate(a);
    simulate(b);
    // Compared without a tolerance, so even a last-bit difference between the runs fails.
    EXPECT_EQ(a, b);
}

TEST_F(PhysicsFixture, SceneLoadStartsFromAnEmptyPhysicsWorld) {
    world.RegisterScene(1, [](World& w) {
        GameObject* g = w.CreateGameObject("Ground");
        g->AddComponent<BoxCollider>();
    });
    world.RegisterScene(2, [](World&) {});
    world.LoadSceneNow(1);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(world, {0, 5, 0}, {0, -1, 0}, hit, 10));
    GameObject* keeper = Box("Keeper", {0, 10, 0});
    world.DontDestroyOnLoad(keeper);
    world.LoadSceneNow(2);
    // The ray starts above Keeper, 10 m up, and meets it first, so the hit shows that its collider
    // came along.
    EXPECT_TRUE(Physics::Raycast(world, {0, 20, 0}, {0, -1, 0}, hit, 30)) << "kept objects are rebuilt";
    EXPECT_EQ(hit.collider->name(), "Keeper");
    EXPECT_FALSE(Physics::Raycast(world, {3, 5, 0}, {0, -1, 0}, hit, 10)) << "the old ground is gone";
}

}  // namespace
}  // namespace physics_test
