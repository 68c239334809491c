/*
 * Links the car's dynamics to the skid-mark renderers once, at wake, so a renderer created later
 * is not picked up.
 */
#include "game/presentation/get_my_skidmark.hpp"

#include "carvex/car_dynamics.hpp"
#include "carvex/drivetrain.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/presentation/skidmarks2.hpp"

namespace game {

void GetMySkidmark::Awake() {
    oCarDyns = GetComponent<Carvex::CarDynamics>();
    Carvex::Skidmarks* package = Carvex::Skidmarks::PackageRenderer(world());
    Skidmarks2* second = world().FindObjectOfType<Skidmarks2>();
    MySkidmark = package ? &package->gameObject() : nullptr;
    MySkidmark2 = second ? &second->gameObject() : nullptr;
    Carvex::CarDynamics* dynamics = oCarDyns.Get();
    // The object references above are set even when the linking stops here.
    if (!package || !dynamics) return;
    dynamics->skidmarks = engine::Ref<Carvex::ISkidMarkSink>(package);
    // Without a second renderer an empty reference is assigned, which clears one set before.
    dynamics->skidmarks2 = second ? engine::Ref<Carvex::ISkidMarkSink>(second) : engine::Ref<Carvex::ISkidMarkSink>();
}

}  // namespace game
