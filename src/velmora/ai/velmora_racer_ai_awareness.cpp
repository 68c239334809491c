/*
 * Speed is sampled from the rigid body each frame, while position and velocity are worked out from
 * the transform on every call.
 */
#include "velmora/ai/velmora_racer_ai_awareness.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Velmora {

void Velmora_Racer_AI_Awareness::Awake() {
    if (!myTransform) myTransform = &transform();
}

void Velmora_Racer_AI_Awareness::Update() {
    // A body moving at 10 m/s gives 36; without a body the last value stays.
    if (auto* body = GetComponent<engine::Rigidbody>())
        CarSpeedKm = static_cast<float>(engine::RoundToInt(engine::Magnitude(body->velocity()) * 3.6f));
}

engine::Vec3 Velmora_Racer_AI_Awareness::Position() const {
    // Covers calls made before Awake has filled the reference.
    const engine::Transform* t = myTransform ? myTransform.Get() : &transform();
    return t->position();
}

engine::Vec3 Velmora_Racer_AI_Awareness::Velocity() const {
    const engine::Transform* t = myTransform ? myTransform.Get() : &transform();
    // Follows the car's nose, even while it slides or rolls backwards.
    return t->forward() * VehicleSpeed;
}

}  // namespace Velmora
