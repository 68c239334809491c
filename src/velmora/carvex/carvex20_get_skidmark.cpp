/*
 * Links a car to the scene's skid-mark renderer once, on waking. The renderer's object is stored
 * even when the car has no dynamics, but the sink is assigned only when both exist.
 */
#include "velmora/carvex/carvex20_get_skidmark.hpp"

#include "carvex/car_dynamics.hpp"
#include "carvex/drivetrain.hpp"
#include "engine/physics/rigidbody.hpp"
#include "carvex/skidmarks.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace Velmora {

void Carvex20_GetSkidmark::Awake() {
    oCarDyns = GetComponent<Carvex::CarDynamics>();
    Carvex::Skidmarks* package = Carvex::Skidmarks::PackageRenderer(world());
    MySkidmark = package ? &package->gameObject() : nullptr;
    if (Carvex::CarDynamics* dynamics = oCarDyns.Get(); package && dynamics)
        dynamics->skidmarks = engine::Ref<Carvex::ISkidMarkSink>(package);
}

}  // namespace Velmora
