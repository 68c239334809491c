/*
 * Turns a car's description into a game object or a prefab. The two spec tables are built on first
 * use and handed out by reference. BuildCar loads the set-up, creates the car and dresses it; a
 * prefab from MakeCarPrefab runs BuildCar for each build, then adds the race parts and lastly
 * calls the decorator, which therefore sees the car with its looks and race parts in place.
 */
#include "content/cars/car_prefabs.hpp"

#include "carvex/car_factory.hpp"
#include "content/cars/car_dressing.hpp"
#include "engine/core/world.hpp"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

// Glass, controller and layer keep the defaults of CarPrefabSpec, so every car in the tables asks
// for the plain controller and layer 0.
CarPrefabSpec Spec(std::string name, std::string setup, BodyStyle style, Vec4 body, Vec4 accent, bool player) {
    CarPrefabSpec s;
    s.name = std::move(name);
    s.setup = std::move(setup);
    s.look.style = style;
    s.look.body = body;
    s.look.accent = accent;
    s.player = player;
    return s;
}

}  // namespace

const std::vector<CarPrefabSpec>& PlayerCarSpecs() {
    // The order is the class order: ComputerCarSpecFor takes class c from index c - 1, so moving
    // an entry changes which car a class drives.
    static const std::vector<CarPrefabSpec> specs = {
        Spec("Car1", "car1", BodyStyle::Hatchback, {0.92f, 0.62f, 0.08f, 1}, {0.12f, 0.12f, 0.14f, 1}, true),
        Spec("Car2", "car2", BodyStyle::Coupe, {0.10f, 0.32f, 0.85f, 1}, {0.95f, 0.95f, 0.97f, 1}, true),
        Spec("Car3", "car3", BodyStyle::Supercar, {0.80f, 0.06f, 0.08f, 1}, {0.08f, 0.08f, 0.09f, 1}, true),
    };
    return specs;
}

const std::vector<CarPrefabSpec>& ComputerCarSpecs() {
    static const std::vector<CarPrefabSpec> specs = {
        Spec("Rival Green", "ai_car", BodyStyle::Saloon, {0.10f, 0.55f, 0.25f, 1}, {0.95f, 0.85f, 0.20f, 1}, false),
        Spec("Rival White", "ai_car", BodyStyle::Coupe, {0.92f, 0.92f, 0.90f, 1}, {0.85f, 0.10f, 0.10f, 1}, false),
        Spec("Rival Purple", "ai_car", BodyStyle::Saloon, {0.45f, 0.15f, 0.62f, 1}, {0.90f, 0.90f, 0.90f, 1}, false),
        Spec("Rival Black", "ai_car", BodyStyle::Hatchback, {0.10f, 0.10f, 0.11f, 1}, {0.95f, 0.45f, 0.05f, 1}, false),
        Spec("Rival Cyan", "ai_car", BodyStyle::Coupe, {0.05f, 0.65f, 0.75f, 1}, {0.10f, 0.10f, 0.10f, 1}, false),
        Spec("Rival Silver", "ai_car", BodyStyle::Saloon, {0.62f, 0.64f, 0.68f, 1}, {0.10f, 0.25f, 0.70f, 1}, false),
    };
    return specs;
}

GameObject* BuildCar(engine::World& world, const CarPrefabSpec& spec) {
    engine::BuildScope scope(world);
    Carvex::CarDef def = Carvex::LoadCarDef(spec.setup);
    Carvex::CarOptions options;
    options.addController = spec.addController;
    options.layer = spec.layer;
    GameObject* car = Carvex::CreateCar(world, def, Vec3(0), engine::IdentityQuat(), options);
    car->name = spec.name;
    if (spec.player) car->tag = "Player";

    AddCarLooks(world, *car, spec, def, world.FindObjectOfType<HeadlightsOn>() != nullptr);
    return car;
}

engine::PrefabRef MakeCarPrefab(const CarPrefabSpec& spec, CarDecorator decorate) {
    // Spec and decorator are captured by copy, since a build may run after the caller's own
    // objects, such as a temporary from ComputerCarSpecFor, are gone.
    return engine::MakePrefab(spec.name, [spec, decorate](engine::World& world) {
        GameObject* car = BuildCar(world, spec);
        AddRaceParts(world, *car, spec);
        if (decorate) decorate(*car, spec);
        return car;
    });
}

}  // namespace content
