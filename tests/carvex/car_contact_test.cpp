// Cars against cars and walls, and the stability control: knocks at racing
// speed rock a car but leave it on its wheels, and a flick of the wheel at
// speed does not spin it.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "car_fixture.hpp"

namespace carvex_test {
namespace {

float TiltDegrees(const GameObject& car) {
    return std::acos(std::clamp(car.transform().up().y, -1.0f, 1.0f)) * kRad2Deg;
}

class ContactTest : public CarFixture {
protected:
    /// Starts the world again, empty but for the pad.
    void Fresh() {
        world.~World();
        new (&world) World();
        world.time.timeScale = 1.5f;
        BuildTestPadGround(world, 3000.0f);
    }
    /// A car of `file` at `position` heading `direction`, settled on its
    /// springs, then moving at `velocity` with the input `script`.
    GameObject* Launch(const char* file, const Vec3& position, const Vec3& direction) {
        GameObject* c = CreateCar(world, LoadCarDef(file), position, LookRotation(direction, vec3::up));
        auto* ctl = c->GetComponent<CarController>();
        ctl->smoothInput = false;
        auto* d = c->AddComponent<ScriptedDriver>();
        d->script = [](DriverInput& in) { in.brake = 1; };
        ctl->SetInputProvider(d);
        return c;
    }
    /// The worst tilt of `cars` from upright over `frames` frames, degrees.
    float WorstTilt(std::initializer_list<GameObject*> cars, int frames) {
        float worst = 0;
        for (int i = 0; i < frames; ++i) {
            Frame();
            for (GameObject* c : cars) worst = std::max(worst, TiltDegrees(*c));
        }
        return worst;
    }
    static void Go(GameObject* c, const Vec3& velocity, std::function<void(DriverInput&)> script) {
        c->GetComponent<Rigidbody>()->SetVelocity(velocity);
        c->GetComponent<ScriptedDriver>()->script = std::move(script);
    }
};

TEST_F(ContactTest, ACarStruckFromTheSideAtRacingSpeedStaysOnItsWheels) {
    // A car at 80 km/h hit by another coming in at an angle, faster by dv:
    // the two meet 0.6 s after the launch, the second one's nose on the
    // first one's side.
    for (const char* file : {"car1", "car2", "car3"})
        for (float dv : {20.0f, 40.0f, 70.0f})
            for (float angle : {10.0f, 30.0f, 60.0f, 90.0f}) {
                SCOPED_TRACE(std::string(file) + " dv " + std::to_string(dv) + " at " + std::to_string(angle));
                Fresh();
                const float va = 80 / 3.6f, vb = va + dv / 3.6f;
                const float a = angle * kDeg2Rad;
                const Vec3 dir(std::sin(a), 0, std::cos(a));
                const float meetAfter = 0.6f;
                const Vec3 meet(0, 0.05f, 20 + va * meetAfter);
                const Vec3 bStart = meet - dir * (vb * meetAfter) - dir * 4.5f;
                GameObject* hit = Launch(file, {0, 0.05f, 20}, {0, 0, 1});
                GameObject* hitter = Launch(file, bStart, dir);
                Run(0.8f);
                hit->transform().SetPosition({0, hit->transform().position().y, 20});
                hitter->transform().SetPosition({bStart.x, hitter->transform().position().y, bStart.z});
                Go(hit, {0, 0, va}, [](DriverInput& in) { in.throttle = 0.5f; });
                Go(hitter, dir * vb, [](DriverInput& in) { in.throttle = 0.5f; });
                EXPECT_LT(WorstTilt({hit, hitter}, 240), 30.0f);
            }
}

TEST_F(ContactTest, ACarSlidingSidewaysIntoAWallStaysOnItsWheels) {
    // A slippery wall along z at x = 8; the car travels toward it at
    // `approach` degrees with its nose turned `yaw` further, wheels free.
    for (const char* file : {"car1", "car2", "car3"})
        for (float v : {50.0f, 80.0f, 110.0f})
            for (float yaw : {40.0f, 70.0f, 90.0f})
                for (float approach : {20.0f, 45.0f}) {
                    SCOPED_TRACE(std::string(file) + " " + std::to_string(v) + " km/h, yaw " + std::to_string(yaw) +
                                 ", approach " + std::to_string(approach));
                    Fresh();
                    auto* m = world.CreateGameObject("Wall")->AddComponent<MeshCollider>();
                    for (int i = 0; i < 100; ++i) {
                        const float z0 = -100 + i * 2.0f, z1 = z0 + 2;
                        const uint32_t b = static_cast<uint32_t>(m->vertices.size());
                        m->vertices.insert(m->vertices.end(), {{8, -1, z0}, {8, -1, z1}, {8, 20, z1}, {8, 20, z0}});
                        for (uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) m->triangles.push_back(b + k);
                    }
                    m->material.friction = 0.05f;
                    const float a = approach * kDeg2Rad, n = (approach + yaw) * kDeg2Rad;
                    const Vec3 travel(std::sin(a), 0, std::cos(a));
                    const Vec3 start = Vec3(8, 0.05f, 0) - travel * 8.0f;
                    GameObject* c = Launch(file, start, {std::sin(n), 0, std::cos(n)});
                    Run(0.6f);
                    c->transform().SetPosition({start.x, c->transform().position().y, start.z});
                    Go(c, travel * (v / 3.6f), [](DriverInput&) {});
                    EXPECT_LT(WorstTilt({c}, 240), 30.0f);
                }
}

TEST_F(ContactTest, AHardKnockIntoARollRocksTheCarButLeavesItOnItsWheels) {
    // A roll of 10 rad/s about the car's length, as a hard side impact gives.
    for (const char* file : {"car1", "car2", "car3"})
        for (float v : {0.0f, 60.0f}) {
            SCOPED_TRACE(std::string(file) + " at " + std::to_string(v));
            Fresh();
            GameObject* c = Launch(file, {0, 0.05f, 0}, {0, 0, 1});
            Run(0.8f);
            Go(c, {0, 0, v / 3.6f}, [](DriverInput& in) { in.throttle = 0.3f; });
            c->GetComponent<Rigidbody>()->SetAngularVelocity(c->transform().forward() * 10.0f);
            EXPECT_LT(WorstTilt({c}, 240), 60.0f);
        }
}

TEST_F(ContactTest, StabilityControlCatchesAFlickOfTheWheelAtSpeed) {
    // Full lock one way for 0.6 s, the other way for 0.6 s, then straight,
    // on full throttle: the worst angle between the nose and the travel.
    for (const char* file : {"car1", "car2", "car3"})
        for (bool control : {true, false})
            for (float v : {120.0f, 160.0f}) {
                SCOPED_TRACE(std::string(file) + (control ? " with" : " without") + " control at " + std::to_string(v));
                Fresh();
                CarDef d = LoadCarDef(file);
                ASSERT_TRUE(d.stabilityControl) << "the shipped cars have it";
                d.stabilityControl = control;
                GameObject* c = CreateCar(world, d, {0, 0.05f, 0}, IdentityQuat());
                auto* ctl = c->GetComponent<CarController>();
                ctl->smoothInput = false;
                auto* drv = c->AddComponent<ScriptedDriver>();
                drv->script = [](DriverInput& in) { in.brake = 1; };
                ctl->SetInputProvider(drv);
                Run(0.8f);
                auto* body = c->GetComponent<Rigidbody>();
                body->SetVelocity({0, 0, v / 3.6f});
                const double t0 = world.time.time;
                drv->script = [this, t0](DriverInput& in) {
                    const double t = world.time.time - t0;
                    in.throttle = 1;
                    in.steer = t < 0.6 ? 1.0f : t < 1.2 ? -1.0f : 0.0f;
                };
                float worstSlip = 0;
                for (int f = 0; f < 300; ++f) {
                    Frame();
                    const Vec3 vel = body->velocity();
                    if (Magnitude(vel) < 3) continue;
                    const Vec3 local = c->transform().InverseTransformDirection(vel);
                    worstSlip = std::max(worstSlip, std::fabs(std::atan2(local.x, local.z)) * kRad2Deg);
                }
                if (control) EXPECT_LT(worstSlip, 30.0f);
                else if (v > 150) EXPECT_GT(worstSlip, 45.0f) << "the flick spins a car without it";
            }
}

TEST_F(ContactTest, WheelsStandOnTheGroundAndStaticThingsButNeverOnAnotherCar) {
    // A car set down across the roof of what is below it: the wheels' rays
    // find the roof within their reach.
    struct Case {
        const char* below;
        bool grounded;
    } cases[] = {{"a car", false}, {"a kinematic box", true}, {"a static box", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below);
        Fresh();
        const CarDef d = LoadCarDef("car2");
        const float roof = d.bodyCenter.y + 0.5f * d.bodySize.y;
        if (std::string(c.below) == "a car") {
            Launch("car2", {0, 0.05f, 0}, {0, 0, 1});
        } else {
            GameObject* box = world.CreateGameObject("Box");
            box->transform().SetPosition({0, 0.5f * roof, 0});
            box->AddComponent<BoxCollider>()->size = {d.bodySize.x, roof, d.bodySize.z};
            if (std::string(c.below) == "a kinematic box") box->AddComponent<Rigidbody>()->isKinematic = true;
        }
        GameObject* top = Launch("car2", {0, roof + 0.05f, 0}, {0, 0, 1});
        Run(1.5f);
        EXPECT_EQ(top->GetComponent<CarDynamics>()->GroundedWheelCount() > 0, c.grounded);
    }
}

}  // namespace
}  // namespace carvex_test
