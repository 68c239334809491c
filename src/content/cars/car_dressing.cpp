#include "content/cars/car_dressing.hpp"

#include <map>
#include <memory>
#include <string>

#include "carvex/car_factory.hpp"
#include "content/cars/car_prefabs.hpp"
#include "content/procedural/car_sounds.hpp"
#include "content/procedural/procedural_assets.hpp"
#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "game/audio/car_audio.hpp"
#include "game/presentation/brake_lights_enemy.hpp"
#include "game/presentation/car_effects.hpp"
#include "game/presentation/dash_board.hpp"
#include "game/presentation/get_my_skidmark.hpp"
#include "velmora/camera/velmora_camera_position_helper.hpp"
#include "velmora/carvex/carvex20_get_skidmark.hpp"
#include "velmora/progress/racer_tags.hpp"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using engine::render::Material;
using engine::render::ShaderKind;

std::shared_ptr<engine::Mesh> ToMesh(const MeshData& data, const std::string& name) {
    auto mesh = engine::Mesh::Create();
    mesh->name = name;
    mesh->SetVertices(data.vertices);
    mesh->SetNormals(data.normals);
    mesh->SetColors(data.colors);
    if (!data.paint.empty() || !data.trim.empty()) {
        mesh->SetSubMeshCount(2);
        mesh->SetTriangles(data.paint, 0);
        mesh->SetTriangles(data.trim, 1);
    } else {
        mesh->SetTriangles(data.triangles);
    }
    return mesh;
}

/// A camera farther than this from a wheel (metres) sees it drawn with fewer
/// segments: 12 pixels across on a 720-line screen there, where a hexagon
/// looks as round as the wheel.
constexpr float kFarWheelDistance = 35.0f;
constexpr int kFarWheelSegments = 6;
/// And the body without its smallest details: some 60 pixels long on a
/// 720-line screen there, its mirrors and number plate a pixel or two.
constexpr float kFarBodyDistance = 40.0f;
/// A camera within this of the middle of the cockpit is in the car (the
/// cockpit view's eye is under a metre from it); farther off it is outside.
constexpr float kCockpitSeenWithin = 2.5f;

/// Meshes and the shared materials of one car model (every copy draws these).
struct CarVisuals {
    std::shared_ptr<engine::Mesh> body, farBody, wheel, farWheel, brakeLights, headlights, beams, interior;
    std::shared_ptr<Material> paint, trim, tyre, cockpit, beam;
};

const CarVisuals& VisualsFor(const CarPrefabSpec& spec, float wheelRadius, float wheelWidth) {
    static std::map<std::string, CarVisuals> cache;
    auto it = cache.find(spec.name);
    if (it != cache.end()) return it->second;
    CarVisuals v;
    v.body = ToMesh(BuildCarBody(spec.look), spec.name + " body");
    v.farBody = ToMesh(BuildCarBody(spec.look, BodyDetail::Far), spec.name + " far body");
    v.wheel = ToMesh(BuildWheel(wheelRadius, wheelWidth), spec.name + " wheel");
    v.farWheel = ToMesh(BuildWheel(wheelRadius, wheelWidth, kFarWheelSegments), spec.name + " far wheel");
    v.brakeLights = ToMesh(BuildBrakeLights(spec.look), spec.name + " brake lights");
    v.headlights = ToMesh(BuildHeadlights(spec.look), spec.name + " headlamps");
    v.beams = ToMesh(BuildHeadlightBeams(spec.look), spec.name + " headlight beams");
    v.interior = ToMesh(BuildInterior(spec.look), spec.name + " cockpit");
    // The paint glows faintly in its own colour: a livery stays its colour on the
    // side away from the sun instead of going dull.
    v.paint = Material::Create(ShaderKind::Lit, Vec4(1));
    v.paint->name = spec.name + " paint";
    v.paint->SetColor("_EmissionColor", spec.look.body);
    v.paint->SetFloat("_Intensity", 0.28f);
    v.trim = Material::Create(ShaderKind::Lit, Vec4(1));
    v.trim->name = spec.name + " trim";
    v.tyre = Material::Create(ShaderKind::Lit, Vec4(1));
    v.tyre->name = "tyre";
    v.cockpit = Material::Create(ShaderKind::Lit, Vec4(1));
    v.cockpit->name = "cockpit";
    v.cockpit->cull = engine::render::CullMode::Off;
    v.beam = Material::Create(ShaderKind::VertexColorAlpha, Vec4(1));
    v.beam->name = "headlight beam";
    v.beam->cull = engine::render::CullMode::Off;
    return cache.emplace(spec.name, v).first->second;
}

GameObject* Child(engine::World& world, GameObject& parent, const std::string& name, const Vec3& local) {
    GameObject* o = world.CreateGameObject(name, &parent.transform());
    o->transform().SetLocalPosition(local);
    o->layer = parent.layer;
    return o;
}

engine::MeshRenderer* AddRenderer(GameObject& o, std::shared_ptr<engine::Mesh> mesh,
                                  std::vector<std::shared_ptr<Material>> materials) {
    auto* r = o.AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->materials = std::move(materials);
    return r;
}

}  // namespace

int EngineVoiceOf(BodyStyle style) {
    switch (style) {
        case BodyStyle::Hatchback: return 1;
        case BodyStyle::Coupe: return 2;
        case BodyStyle::Saloon: return 2;
        case BodyStyle::Supercar: return 3;
    }
    return 1;
}

void AddCarLooks(engine::World& world, GameObject& car, const CarPrefabSpec& spec, const Carvex::CarDef& def,
                 bool headlights) {
    // Stretch the model to the set-up's wheel base and track, so the wheels sit in their arches.
    const CarDimensions dims = DimensionsOf(spec.look.style);
    const float wheelBase = def.front.offset - def.rear.offset;
    const float scaleZ = wheelBase > 0.5f ? wheelBase / dims.wheelBase : 1.0f;
    const float scaleX = def.front.track > 0.5f ? def.front.track / dims.track : 1.0f;
    const float axleMidZ = (def.front.offset + def.rear.offset) * 0.5f;
    const CarVisuals& v = VisualsFor(spec, def.front.wheelRadius, dims.wheelWidth);
    auto inModel = [&](const Vec3& p) { return Vec3(p.x * scaleX, p.y, axleMidZ + p.z * scaleZ); };

    GameObject* model = Child(world, car, "Model", {0, 0, axleMidZ});
    model->transform().SetLocalScale({scaleX, 1, scaleZ});
    auto* body = AddRenderer(*model, v.body, {v.paint, v.trim});
    body->farDistance = kFarBodyDistance;
    body->farMesh = v.farBody;

    // Lamps: each car its own materials, so its lights glow on their own.
    GameObject* brakeLights = Child(world, *model, "BrakeLights", {0, 0, 0});
    auto brake = Material::Create(ShaderKind::Lit, Vec4(1));
    brake->name = "brake light";
    brake->SetColor("_EmissionColor", {1.0f, 0.1f, 0.05f, 1});
    brake->SetFloat("_Intensity", headlights ? 0.45f : 0.0f);  // tail lights glow with the headlamps on
    AddRenderer(*brakeLights, v.brakeLights, {brake});
    GameObject* lamps = Child(world, *model, "Headlights", {0, 0, 0});
    auto lamp = Material::Create(ShaderKind::Lit, Vec4(1));
    lamp->name = "headlamp";
    lamp->SetColor("_EmissionColor", {1.0f, 0.95f, 0.82f, 1});
    lamp->SetFloat("_Intensity", headlights ? 1.6f : 0.15f);
    AddRenderer(*lamps, v.headlights, {lamp});
    GameObject* beams = Child(world, *model, "HeadlightBeams", {0, 0, 0});
    AddRenderer(*beams, v.beams, {v.beam})->castShadow = false;
    beams->SetActive(headlights);
    GameObject* cockpit = Child(world, *model, "Cockpit", {0, 0, 0});
    auto* interior = AddRenderer(*cockpit, v.interior, {v.cockpit});
    interior->castShadow = false;
    // The glass is opaque: the cockpit shows only to a camera inside the car.
    interior->farDistance = kCockpitSeenWithin;

    auto* shadow = car.AddComponent<engine::BlobShadow>();
    shadow->size = {dims.width * scaleX * 1.15f, dims.length * scaleZ * 1.1f};
    shadow->fallbackDrop = 0.0f;  // the car's origin is on the ground between the axles

    for (const char* wheelName : Carvex::kWheelNames) {
        engine::Transform* w = car.transform().Find(wheelName);
        if (!w) continue;
        GameObject* tyre = Child(world, w->gameObject(), "Tyre", {0, 0, 0});
        const bool left = wheelName[6] == 'L';  // "Wheel FL", "Wheel RL"
        if (left) tyre->transform().SetLocalRotation(engine::Euler(0, 180, 0));
        auto* wheel = AddRenderer(*tyre, v.wheel, {v.tyre});
        wheel->farDistance = kFarWheelDistance;
        wheel->farMesh = v.farWheel;
    }

    const float halfLength = dims.length * scaleZ * 0.5f;
    Child(world, car, "_DistancePoint", {0, 0.5f, axleMidZ + halfLength});
    Child(world, car, "_ReversePoint", {0, 0.5f, axleMidZ - halfLength});
    // Three quarters up the car: the chase view shows it in the lower middle, the road ahead above.
    Child(world, car, "_CameraTarget", {0, dims.height * 0.75f, axleMidZ});

    GameObject* views = Child(world, car, "_CameraLocations", {0, 0, 0});
    auto view = [&](const char* name, Vec3 at, float fov, bool back) {
        GameObject* o = Child(world, *views, name, at);
        auto* helper = o->AddComponent<Velmora::Velmora_CameraPositionHelper>();
        helper->FieldOfValue = fov;
        helper->BackCamera = back;
        // Looking a little down the road; the rear view turned round.
        o->transform().SetLocalRotation(back ? engine::Euler(4, 180, 0) : engine::Euler(3, 0, 0));
    };
    view("Bonnet", inModel(BonnetEye(spec.look)), 62, false);
    view("Cockpit", inModel(DriverEye(spec.look)), 66, false);
    view("Rear", {0, dims.height + 0.35f, axleMidZ - halfLength * 0.35f}, 60, true);

    GameObject* tag = Child(world, car, "_RacerTag", {0, dims.height + 0.9f, axleMidZ});
    if (!engine::Application::isHeadless()) tag->AddComponent<Velmora::Racer_Tags>();  // turns the tag to the camera
    auto text = [&](const char* name, float y, float size, Vec4 color) {
        GameObject* o = Child(world, *tag, name, {0, y, 0});
        auto* t = o->AddComponent<engine::TextMesh>();
        t->characterSize = size;
        t->color = color;
    };
    text("Name", 0.0f, 0.08f, {1, 1, 1, 1});
    text("Place", 0.45f, 0.11f, {1, 0.85f, 0.2f, 1});
}

void AddRaceParts(engine::World& world, GameObject& car, const CarPrefabSpec& spec) {
    if (engine::Transform* lights = car.transform().Find("Model/BrakeLights")) {
        auto* brake = car.AddComponent<game::BrakeLightsEnemy>();
        if (auto* r = lights->gameObject().GetComponent<engine::MeshRenderer>()) brake->brakeLights = r->materials.front();
    }
    // The marks: the player's car into both renderers, the others into the package's.
    if (spec.player) car.AddComponent<game::GetMySkidmark>();
    else car.AddComponent<Velmora::Carvex20_GetSkidmark>();
    if (spec.player) {
        auto* dashboard = Child(world, car, "Dashboard", {0, 0, 0})->AddComponent<game::DashBoard>();
        // The dial runs 0 to 8000 rpm over 240 degrees, 0 at lower left.
        dashboard->tachoMeterNeedleAngle = -120.0f;
        dashboard->RPMFactor = 0.3f;  // degrees per 10 rpm
    }
    // Nothing is seen or heard in headless runs.
    if (engine::Application::isHeadless()) return;
    auto* audio = car.AddComponent<game::CarAudio>();
    const std::string voice = "car_engine" + std::to_string(EngineVoiceOf(spec.look.style));
    audio->engineOnLoad = ProceduralAssets::Clip(voice + "_on");
    audio->engineOffLoad = ProceduralAssets::Clip(voice + "_off");
    audio->clipRpm = sounds::kCarEngineRpm;
    audio->tyreSqueal = ProceduralAssets::Clip("skid_loop");
    audio->surfaceRumble = ProceduralAssets::Clip("surface_rumble");
    audio->wind = ProceduralAssets::Clip("wind_rush");
    audio->scrape = ProceduralAssets::Clip("barrier_scrape");
    audio->gearShift = ProceduralAssets::Clip("gear_shift");
    audio->impact = ProceduralAssets::Clip("crash");
    audio->playerCar = spec.player;
    if (!spec.player) audio->engineVolume = 0.5f;
    car.AddComponent<game::CarEffects>();
}

}  // namespace content
