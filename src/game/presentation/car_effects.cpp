/*
 * Start builds three particle systems that emit nothing by themselves; Update works out each frame
 * how many particles are due, and EmitAt releases them. Wheel contacts are read from the car's
 * dynamics, while scraping arrives through collision callbacks, which only record its place,
 * direction, speed and time for a later Update. Fractions of a particle are carried over between
 * frames, so the rates do not depend on the frame rate.
 */
#include "game/presentation/car_effects.hpp"

#include <algorithm>
#include <cmath>

#include "carvex/car_dynamics.hpp"
#include "carvex/drivetrain.hpp"
#include "carvex/wheel.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/particle_system.hpp"
#include "game/progress/main.hpp"
#include "game/presentation/road_surface.hpp"

namespace game {
namespace {
/// Sparks are thrown this long after the last scraping contact, seconds of game time.
constexpr double kScrapeHold = 0.1;
}  // namespace

engine::ParticleSystem* CarEffects::Smoke() const { return smoke_.Get(); }
engine::ParticleSystem* CarEffects::Dust() const { return dust_.Get(); }
engine::ParticleSystem* CarEffects::Sparks() const { return sparks_.Get(); }

engine::ParticleSystem* CarEffects::Make(const char* name) {
    engine::GameObject* o = world().CreateGameObject(name, &transform());
    o->layer = gameObject().layer;
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->playOnAwake = false;
    p->emissionRate = 0;
    // One system serves all the wheels and is moved before each burst, so particles already
    // released must not move with it.
    p->worldSpace = true;
    return p;
}

void CarEffects::Start() {
    dynamics_ = GetComponent<Carvex::CarDynamics>();
    road_ = RoadSurface::Of(world());
    if (engine::ParticleSystem* p = Make("_TyreSmoke")) {
        p->maxParticles = 160;
        p->startLifetime = 1.6f;
        p->startSpeed = 1.2f;
        p->direction = {0, 1, 0};
        p->spreadAngle = 60.0f;
        p->endSizeScale = 2.6f;
        p->startColor = {0.92f, 0.92f, 0.94f, 0.55f};
        p->endAlpha = 0.0f;
        p->gravity = {0, 0.6f, 0};
        smoke_ = p;
    }
    if (engine::ParticleSystem* p = Make("_Dust")) {
        p->maxParticles = 120;
        p->startLifetime = 1.2f;
        p->startSize = 0.9f;
        p->startSpeed = 1.5f;
        p->direction = {0, 1, 0};
        p->spreadAngle = 50.0f;
        p->endSizeScale = 2.4f;
        p->startColor = {0.58f, 0.48f, 0.34f, 0.5f};
        p->endAlpha = 0.0f;
        p->gravity = {0, -0.4f, 0};
        dust_ = p;
    }
    if (engine::ParticleSystem* p = Make("_Sparks")) {
        p->maxParticles = 140;
        p->startLifetime = 0.35f;
        p->startSize = 0.07f;
        p->startSpeed = 6.0f;
        p->spreadAngle = 35.0f;
        p->startColor = {1.0f, 0.72f, 0.25f, 1.0f};
        p->endAlpha = 0.0f;
        p->gravity = {0, -12.0f, 0};
        p->velocityStretch = 0.03f;
        sparks_ = p;
    }
}

// Adds count to the caller's running debt and emits only the whole part. At 36 puffs per second a
// frame of 1/60 s adds 0.6: the first frame emits nothing, the second reaches 1.2, emits one and
// keeps 0.2.
void CarEffects::EmitAt(engine::ParticleSystem& system, const engine::Vec3& at, float& owed, float count) {
    owed += count;
    const int whole = static_cast<int>(owed);
    if (whole <= 0) return;
    owed -= static_cast<float>(whole);
    system.transform().SetPosition(at);
    system.Emit(whole);
}

void CarEffects::Update() {
    const float dt = world().time.deltaTime;
    if (dt <= 0.0f) return;
    Carvex::CarDynamics* dynamics = dynamics_.Get();
    if (!dynamics) return;
    const engine::Rigidbody* body = dynamics->rigidbody();
    const float speed = body ? engine::Magnitude(body->velocity()) : 0.0f;
    const auto& wheels = dynamics->wheels();
    // Resizing keeps the existing entries, so debts and hints last from frame to frame; only added
    // wheels start at 0 and -1.
    smokeOwed_.resize(wheels.size(), 0.0f);
    dustOwed_.resize(wheels.size(), 0.0f);
    hints_.resize(wheels.size(), -1);
    engine::ParticleSystem* smoke = smoke_.Get();
    engine::ParticleSystem* dust = dust_.Get();
    // At 100 km/h this is 0.3 x (3 + 2) = 1.5 with the default scale.
    if (smoke) smoke->startSize = smokeSizeScale * (3.0f + 0.02f * Main::carSpeed);
    const RoadSurface* road = road_.Get();
    for (size_t i = 0; i < wheels.size(); ++i) {
        const Carvex::Wheel* w = wheels[i];
        if (!w || !w->isGrounded()) continue;
        const engine::Vec3 at = w->contactPoint() + w->contactNormal() * 0.15f;
        // Without a road surface in the scene each grounded wheel counts as on the road, so there
        // is smoke but no dust.
        const bool onRoad = !road || road->IsRoad(w->contactPoint(), hints_[i]);
        if (onRoad && smoke) {
            // With the default limits a slip of 8 m/s gives (8 - 4) / (12 - 4) = 0.5, half the
            // full rate. The floor of 0.1 keeps the divisor above zero when both limits are set
            // equal.
            const float thick = engine::Clamp01((w->slipSpeed() - smokeStartSlip) / std::max(smokeFullSlip - smokeStartSlip, 0.1f));
            if (thick > 0) EmitAt(*smoke, at, smokeOwed_[i], smokeRate * thick * dt);
        } else if (!onRoad && dust && speed > dustStartSpeed) {
            EmitAt(*dust, at, dustOwed_[i], dustRate * engine::Clamp01(speed / 30.0f) * dt);
        }
    }
    engine::ParticleSystem* sparks = sparks_.Get();
    // scrapeTime_ is -1 until the first scrape, so the test against zero keeps sparks off at the
    // start of the scene.
    if (sparks && scrapeTime_ >= 0 && world().time.time - scrapeTime_ < kScrapeHold && scrapeSpeed_ > sparkStartSpeed) {
        // Thrown back along the car's path and up off the barrier.
        sparks->direction = engine::Normalized(-scrapeAlong_ + engine::vec3::up * 0.5f);
        sparks->startSpeed = 3.0f + 0.25f * scrapeSpeed_;
        // The emitter hangs below the car, and the direction was worked out in world axes, so the
        // car's own rotation is taken out.
        sparks->transform().SetRotation(engine::IdentityQuat());
        EmitAt(*sparks, scrapeAt_, sparksOwed_, sparkRate * engine::Clamp01(scrapeSpeed_ / 20.0f) * dt);
    }
}

void CarEffects::OnCollisionStay(const engine::Collision& collision) {
    // Only scraping along what stands still (barriers, walls), not other cars.
    if (collision.rigidbody || collision.contacts.empty()) return;
    const Carvex::CarDynamics* dynamics = dynamics_.Get();
    const engine::Rigidbody* body = dynamics ? dynamics->rigidbody() : nullptr;
    if (!body) return;
    // The first contact stands for the whole collision.
    const engine::Vec3 n = engine::Normalized(collision.contacts.front().normal);
    const engine::Vec3 v = body->velocity();
    // Taking away the part of the velocity along the normal leaves the slide along the surface: v
    // = (10, 0, 2) with n = (0, 0, 1) gives (10, 0, 0).
    const engine::Vec3 along = v - n * glm::dot(v, n);
    scrapeSpeed_ = engine::Magnitude(along);
    // Guards the division below against a speed near zero; the place, direction and time of the
    // last real scrape are kept.
    if (scrapeSpeed_ <= 0.01f) return;
    scrapeAlong_ = along / scrapeSpeed_;
    scrapeAt_ = collision.contacts.front().point;
    scrapeTime_ = world().time.time;
}

}  // namespace game
