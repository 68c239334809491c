#include "content/cars/car_prefabs.hpp"

#include <map>

#include "carvex/car_factory.hpp"
#include "engine/core/world.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "velmora/camera/velmora_camera_position_helper.hpp"
#include "velmora/progress/racer_tags.hpp"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

std::shared_ptr<engine::Mesh> ToMesh(const MeshData& data, const std::string& name) {
    auto mesh = engine::Mesh::Create();
    mesh->name = name;
    mesh->SetVertices(data.vertices);
    mesh->SetNormals(data.normals);
    mesh->SetColors(data.colors);
    mesh->SetTriangles(data.triangles);
    return mesh;
}

// Meshes and materials are shared by every copy of a car.
struct CarVisuals {
    std::shared_ptr<engine::Mesh> body, wheel, brakeLights;
    std::shared_ptr<engine::render::Material> paint;
};

CarVisuals VisualsFor(const CarPrefabSpec& spec, float wheelRadius, float wheelWidth) {
    CarVisuals v;
    v.body = ToMesh(BuildCarBody(spec.look), spec.name + " body");
    v.wheel = ToMesh(BuildWheel(wheelRadius, wheelWidth), spec.name + " wheel");
    v.brakeLights = ToMesh(BuildBrakeLights(spec.look), spec.name + " brake lights");
    v.paint = engine::render::Material::Create(engine::render::ShaderKind::Lit, Vec4(1));
    v.paint->name = spec.name + " paint";
    return v;
}

GameObject* Child(engine::World& world, GameObject& parent, const std::string& name, const Vec3& local) {
    GameObject* o = world.CreateGameObject(name, &parent.transform());
    o->transform().SetLocalPosition(local);
    o->layer = parent.layer;
    return o;
}

void AddRenderer(GameObject& o, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::render::Material> m) {
    auto* r = o.AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetMaterial(std::move(m));
}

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

    // Stretch the model to the set-up's wheel base and width, so wheels sit in their arches.
    CarDimensions dims = DimensionsOf(spec.look.style);
    float wheelBase = def.front.offset - def.rear.offset;
    float modelScaleZ = wheelBase > 0.5f ? wheelBase / dims.wheelBase : 1.0f;
    float modelScaleX = def.front.track > 0.5f ? def.front.track / dims.track : 1.0f;
    float axleMidZ = (def.front.offset + def.rear.offset) * 0.5f;

    static std::map<std::string, CarVisuals> cache;
    auto it = cache.find(spec.name);
    if (it == cache.end())
        it = cache.emplace(spec.name, VisualsFor(spec, def.front.wheelRadius, dims.wheelWidth)).first;
    const CarVisuals& v = it->second;

    GameObject* model = Child(world, *car, "Model", {0, 0, axleMidZ});
    model->transform().SetLocalScale({modelScaleX, 1, modelScaleZ});
    AddRenderer(*model, v.body, v.paint);
    GameObject* lights = Child(world, *model, "BrakeLights", {0, 0, 0});
    auto brake = engine::render::Material::Create(engine::render::ShaderKind::Lit, Vec4(1));
    brake->name = "brake light";
    brake->SetColor("_EmissionColor", {1.0f, 0.1f, 0.05f, 1});
    brake->SetFloat("_Intensity", 0.0f);
    AddRenderer(*lights, v.brakeLights, brake);
    auto* shadow = car->AddComponent<engine::BlobShadow>();
    shadow->size = {dims.width * modelScaleX * 1.15f, dims.length * modelScaleZ * 1.1f};
    shadow->fallbackDrop = 0.0f;  // the car's origin is on the ground between the axles

    for (const char* wheelName : Carvex::kWheelNames) {
        engine::Transform* w = car->transform().Find(wheelName);
        if (!w) continue;
        GameObject* mesh = Child(world, w->gameObject(), "Tyre", {0, 0, 0});
        bool left = wheelName[6] == 'L';  // "Wheel FL", "Wheel RL"
        if (left) mesh->transform().SetLocalRotation(engine::Euler(0, 180, 0));
        AddRenderer(*mesh, v.wheel, v.paint);
    }

    const float halfLength = dims.length * modelScaleZ * 0.5f;
    Child(world, *car, "_DistancePoint", {0, 0.5f, axleMidZ + halfLength});
    Child(world, *car, "_ReversePoint", {0, 0.5f, axleMidZ - halfLength});
    Child(world, *car, "_CameraTarget", {0, 0.9f, axleMidZ});

    GameObject* views = Child(world, *car, "_CameraLocations", {0, 0, 0});
    auto view = [&](const char* name, Vec3 at, float fov, bool back) {
        GameObject* o = Child(world, *views, name, at);
        auto* helper = o->AddComponent<Velmora::Velmora_CameraPositionHelper>();
        helper->FieldOfValue = fov;
        helper->BackCamera = back;
        if (back) o->transform().SetLocalRotation(engine::Euler(0, 180, 0));
    };
    view("Bonnet", {0, dims.height * 0.82f, axleMidZ + halfLength * 0.35f}, 60, false);
    view("Cockpit", {-0.36f * modelScaleX, dims.height * 0.78f, axleMidZ - 0.15f}, 65, false);
    view("Rear", {0, dims.height * 0.95f, axleMidZ - halfLength * 0.2f}, 55, true);

    GameObject* tag = Child(world, *car, "_RacerTag", {0, dims.height + 0.9f, axleMidZ});
    tag->AddComponent<Velmora::Racer_Tags>();  // turns the tag to the camera
    auto text = [&](const char* name, float y, float size, Vec4 color) {
        GameObject* o = Child(world, *tag, name, {0, y, 0});
        auto* t = o->AddComponent<engine::TextMesh>();
        t->characterSize = size;
        t->color = color;
    };
    text("Name", 0.0f, 0.08f, {1, 1, 1, 1});
    text("Place", 0.45f, 0.11f, {1, 0.85f, 0.2f, 1});
    return car;
}

engine::PrefabRef MakeCarPrefab(const CarPrefabSpec& spec, CarDecorator decorate) {
    return engine::MakePrefab(spec.name, [spec, decorate](engine::World& world) {
        GameObject* car = BuildCar(world, spec);
        if (decorate) decorate(*car, spec);
        return car;
    });
}

}  // namespace content
