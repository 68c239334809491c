#include "content/scenes/garage_car_model.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "carvex/car_defs.hpp"
#include "carvex/car_factory.hpp"
#include "content/cars/car_model.hpp"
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

std::shared_ptr<engine::Mesh> ToMesh(const MeshData& data, const std::string& name) {
    auto mesh = engine::Mesh::Create();
    mesh->name = name;
    mesh->SetVertices(data.vertices);
    mesh->SetNormals(data.normals);
    mesh->SetColors(data.colors);
    mesh->SetTriangles(data.triangles);
    return mesh;
}

struct Visuals {
    std::shared_ptr<engine::Mesh> body, wheel, brakeLights;
    std::shared_ptr<engine::render::Material> paint, brake;
};

const CarPrefabSpec& SpecOf(int car) {
    const auto& cars = PlayerCarSpecs();
    return cars[std::clamp(car, 1, static_cast<int>(cars.size())) - 1];
}

void Render(GameObject& o, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::render::Material> material) {
    auto* r = o.AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetMaterial(std::move(material));
}

}  // namespace

GameObject* BuildShowroomCar(engine::World& world, int car, engine::Transform* parent, const std::string& name) {
    engine::BuildScope scope(world);
    const CarPrefabSpec& carSpec = SpecOf(car);
    const Carvex::CarDef def = Carvex::LoadCarDef(carSpec.setup);
    const CarDimensions dims = DimensionsOf(carSpec.look.style);
    // The same stretch the drivable car gets, so the wheels sit in their arches.
    const float wheelBase = def.front.offset - def.rear.offset;
    const float scaleZ = wheelBase > 0.5f ? wheelBase / dims.wheelBase : 1.0f;
    const float scaleX = def.front.track > 0.5f ? def.front.track / dims.track : 1.0f;
    const float axleMidZ = (def.front.offset + def.rear.offset) * 0.5f;

    static std::map<int, Visuals> cache;
    Visuals& v = cache[car];
    if (!v.body) {
        v.body = ToMesh(BuildCarBody(carSpec.look), carSpec.name + " body");
        v.wheel = ToMesh(BuildWheel(def.front.wheelRadius, dims.wheelWidth), carSpec.name + " wheel");
        v.brakeLights = ToMesh(BuildBrakeLights(carSpec.look), carSpec.name + " brake lights");
        v.paint = engine::render::Material::Create(engine::render::ShaderKind::Lit, Vec4(1));
        v.paint->name = carSpec.name + " paint";
        v.brake = engine::render::Material::Create(engine::render::ShaderKind::Lit, Vec4(1));
        v.brake->name = "brake light";
        v.brake->SetColor("_EmissionColor", {1.0f, 0.1f, 0.05f, 1});
        v.brake->SetFloat("_Intensity", 0.6f);  // tail lights on, as at a show
    }

    GameObject* root = world.CreateGameObject(name, parent);
    GameObject* model = world.CreateGameObject("Model", &root->transform());
    model->transform().SetLocalPosition({0, 0, axleMidZ});
    model->transform().SetLocalScale({scaleX, 1, scaleZ});
    Render(*model, v.body, v.paint);
    Render(*world.CreateGameObject("BrakeLights", &model->transform()), v.brakeLights, v.brake);
    auto* shadow = root->AddComponent<engine::BlobShadow>();
    shadow->size = {dims.width * scaleX * 1.15f, dims.length * scaleZ * 1.1f};
    shadow->fallbackDrop = 0.0f;

    for (const char* wheelName : Carvex::kWheelNames) {
        const bool front = wheelName[6] == 'F', left = wheelName[7] == 'L';
        const Carvex::AxleDef& axle = front ? def.front : def.rear;
        GameObject* w = world.CreateGameObject(wheelName, &root->transform());
        w->transform().SetLocalPosition({(left ? -0.5f : 0.5f) * axle.track, axle.wheelRadius, axle.offset});
        GameObject* tyre = world.CreateGameObject("Tyre", &w->transform());
        if (left) tyre->transform().SetLocalRotation(engine::Euler(0, 180, 0));
        Render(*tyre, v.wheel, v.paint);
    }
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
