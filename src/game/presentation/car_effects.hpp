#pragma once
// What a car throws up: tyre smoke where its tyres slide on the road, dust
// where its wheels run off the road at speed, and sparks where its body
// scrapes along a barrier. One particle system of each kind below the car,
// emitting at the wheels (or the contact) in the world, so the smoke stays
// behind as the car drives on.
//
// The smoke puffs' size follows the player's speed on the dashboard
// (Main::carSpeed): 3 + 0.02 x km/h, times smokeSizeScale metres.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {
class ParticleSystem;
struct Collision;
}  // namespace engine
namespace Carvex {
class CarDynamics;
}

namespace game {

class RoadSurface;

class CarEffects : public engine::Component {
public:
    /// Slide (m/s at the tyre's contact) where smoke starts, and where it is at its thickest.
    float smokeStartSlip = 4.0f, smokeFullSlip = 12.0f;
    /// Puffs per second from one wheel at its thickest.
    float smokeRate = 36.0f;
    /// Metres of puff per unit of the smoke's size (3 + 0.02 x km/h).
    float smokeSizeScale = 0.3f;
    /// Speed from which wheels off the road raise dust, m/s; puffs per second per wheel at 30 m/s.
    float dustStartSpeed = 5.0f, dustRate = 18.0f;
    /// Speed along a barrier from which the body throws sparks, m/s; sparks per second at 20 m/s.
    float sparkStartSpeed = 4.0f, sparkRate = 160.0f;

    engine::ParticleSystem* Smoke() const;
    engine::ParticleSystem* Dust() const;
    engine::ParticleSystem* Sparks() const;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override { OnCollisionStay(collision); }
    void OnCollisionStay(const engine::Collision& collision) override;

private:
    engine::ParticleSystem* Make(const char* name);
    void EmitAt(engine::ParticleSystem& system, const engine::Vec3& at, float& owed, float count);

    engine::Ref<Carvex::CarDynamics> dynamics_;
    engine::Ref<RoadSurface> road_;
    engine::Ref<engine::ParticleSystem> smoke_, dust_, sparks_;
    std::vector<float> smokeOwed_, dustOwed_;
    std::vector<int> hints_;
    float sparksOwed_ = 0.0f;
    engine::Vec3 scrapeAt_{0}, scrapeAlong_{0};
    float scrapeSpeed_ = 0.0f;
    double scrapeTime_ = -1.0;
};

}  // namespace game
