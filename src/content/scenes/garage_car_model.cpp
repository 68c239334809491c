#include "content/scenes/garage_car_model.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "carvex/car_defs.hpp"
#include "carvex/car_factory.hpp"
#include "content/cars/car_dressing.hpp"
#include "content/cars/car_model.hpp"
#include "content/cars/car_prefabs.hpp"
#include "engine/core/world.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace content {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

namespace {

const CarPrefabSpec& SpecOf(int car) {
    const auto& cars = PlayerCarSpecs();
    return cars[std::clamp(car, 1, static_cast<int>(cars.size())) - 1];
}

}  // namespace

GameObject* BuildShowroomCar(engine::World& world, int car, engine::Transform* parent, const std::string& name) {
    engine::BuildScope scope(world);
    const CarPrefabSpec& carSpec = SpecOf(car);
    const Carvex::CarDef def = Carvex::LoadCarDef(carSpec.setup);

    // The wheels where the set-up puts them, then the very looks the car has
    // on the track (body, tyres, lamps, cockpit, shadow).
    GameObject* root = world.CreateGameObject(name, parent);
    for (const char* wheelName : Carvex::kWheelNames) {
        const bool front = wheelName[6] == 'F', left = wheelName[7] == 'L';
        const Carvex::AxleDef& axle = front ? def.front : def.rear;
        GameObject* w = world.CreateGameObject(wheelName, &root->transform());
        w->transform().SetLocalPosition({(left ? -0.5f : 0.5f) * axle.track, axle.wheelRadius, axle.offset});
    }
    AddCarLooks(world, *root, carSpec, def, false);
    // A show car carries no name tag, and its tail lights are on, as at a show.
    if (engine::Transform* tag = root->transform().Find("_RacerTag")) tag->gameObject().SetActive(false);
    if (engine::Transform* lights = root->transform().Find("Model/BrakeLights"))
        if (auto* r = lights->gameObject().GetComponent<engine::MeshRenderer>())
            if (auto m = r->material()) m->SetFloat("_Intensity", 0.6f);
    return root;
}

CarFigures FiguresOf(int car) {
    const CarPrefabSpec& carSpec = SpecOf(car);
    const Carvex::CarDef def = Carvex::LoadCarDef(carSpec.setup);
    CarFigures f;
    static const char* kNames[3] = {"HATCH GT", "COUPE RS", "SUPER V"};
    f.name = kNames[std::clamp(car, 1, 3) - 1];
    float peakWatts = 0;
    for (const auto& [rpm, share] : def.engine.torqueCurve)
        if (rpm <= def.engine.redlineRpm) peakWatts = std::max(peakWatts, def.engine.maxTorque * share * rpm * 2.0f * 3.14159265f / 60.0f);
    f.powerHp = static_cast<int>(std::lround(peakWatts / 735.5f));
    f.torqueNm = static_cast<int>(std::lround(def.engine.maxTorque));
    f.massKg = static_cast<int>(std::lround(def.mass));
    f.gears = std::max(0, static_cast<int>(def.gearbox.ratios.size()) - 2);
    // Top speed: where air drag takes all the power at the wheels (air 1.225 kg/m^3),
    // unless the top gear runs out of revs first.
    const float wheelWatts = peakWatts * def.gearbox.efficiency;
    const float dragSpeed = std::cbrt(wheelWatts / (0.5f * 1.225f * std::max(def.dragArea, 0.1f)));
    float gearSpeed = dragSpeed;
    if (!def.gearbox.ratios.empty() && def.gearbox.ratios.back() > 0 && def.gearbox.finalDrive > 0)
        gearSpeed = def.engine.redlineRpm / 60.0f / (def.gearbox.ratios.back() * def.gearbox.finalDrive) * 2.0f *
                    3.14159265f * def.rear.wheelRadius;
    f.topSpeedKmh = static_cast<int>(std::lround(std::min(dragSpeed, gearSpeed) * 3.6f));
    return f;
}

}  // namespace content
