#include "content/scenes/race_presentation.hpp"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "carvex/skidmarks.hpp"
#include "content/cars/car_dressing.hpp"
#include "content/procedural/procedural_assets.hpp"
#include "content/tracks/track_layout.hpp"
#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/presentation/road_surface.hpp"
#include "game/presentation/skidmarks2.hpp"
#include "velmora/camera/camera_off.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/presentation/lamp_light.hpp"
#include "game/presentation/racer_tag_display.hpp"
#include "game/presentation/start_lights.hpp"
#include "velmora/camera/race_camera.hpp"
#include "velmora/progress/race_progress.hpp"

namespace content {
namespace {

using engine::GameObject;

/// A picture of the race screen as a texture (made once per process). Nothing
/// is drawn headless: a small plain texture stands in and the pixels are never made.
std::shared_ptr<engine::render::Texture> Picture(const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::render::Texture>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    if (engine::Application::isHeadless())
        return cache.emplace(name, engine::render::Texture::Solid({1, 1, 1, 1})).first->second;
    const TextureData data = ProceduralAssets::Make(name);
    auto texture = engine::render::Texture::FromPixels(data.width, data.height, data.pixels.data());
    // Once uploaded the GPU holds the only copy; the pixels are made again if they are needed.
    if (!data.empty())
        texture->ReleasePixelsAfterUpload([name](std::vector<uint8_t>& out) { out = ProceduralAssets::Make(name).pixels; });
    cache.emplace(name, texture);
    return texture;
}

// --- the race camera ---------------------------------------------------------------

void SetUpRaceCamera(GameObject& cameraObject) {
    auto* camera = cameraObject.AddComponent<Velmora::Race_Camera>();
    // A phone's frame rate: smooth, and kind to the battery.
    camera->LockFPSTo = 60;
    // The countdown swings round the player's car, low, with the gantry and its
    // lamps ahead: from the left behind, round to the right, and in to the
    // race framing, which the race keeps.
    Velmora::StartUpAnimation& a = camera->CamAnimations;
    a.Second3 = {-35.0f, 0.6f, 9.5f};
    a.Second2 = {30.0f, 0.4f, 8.0f};
    a.Second1 = {8.0f, 0.8f, 7.5f};
    a.Second0 = {0.0f, 1.35f, 6.6f};
    camera->GameCameraSettings.Distance = a.Second3.CameraDistance;
    camera->GameCameraSettings.Height = a.Second3.CameraHeight;
    camera->GameCameraSettings.CameraAngle = a.Second3.CameraAngle;
    camera->GameCameraSettings.RotationDamping = 2.5f;
    camera->GameCameraSettings.HeightDamping = 3.5f;
    // The view widens from 58 to 70 degrees, most of it past 100 km/h.
    Velmora::DynamicFoVSettings& fov = camera->DynamicFOVSettings;
    fov.StartSpeed = 20.0f;
    fov.MaxSpeed = 230.0f;
    fov.MinFov = 58.0f;
    fov.MaxFov = 70.0f;
    fov.ActionFovEffectCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    camera->ShakeSettings.ShakeOnStart = true;
    camera->ShakeSettings.ShakeFrom = 8.0f;
    camera->ShakeSettings.ShakeFadoutRes = 6.0f;
    camera->ShakeSettings.ShakeOnHighspeed = true;
    camera->ShakeSettings.ShakeStartSpeed = 170.0f;
    camera->ShakeSettings.MaxShake = 6.0f;
    // Barriers, road, run-off and terrain: the camera never goes behind them
    // (where nobody looks, headless, it saves the sphere cast).
    if (!engine::Application::isHeadless()) camera->ObstacleLayers = engine::Layers::GetMask("Track", "Barrier");
    // The camera starts working as the scene starts; where nobody looks
    // (headless races) it only answers the race manager.
    if (engine::Application::isHeadless()) camera->SetEnabled(false);
    else camera->Invoke("startCountdown", 0.0f);
    // After the camera, so the tags are judged from where the camera is this frame.
    if (!engine::Application::isHeadless()) cameraObject.AddComponent<game::RacerTagDisplay>();
}

// --- the start lights --------------------------------------------------------------

/// The gantry's five lamps: Light1..Light3 count down in red, Light0 and
/// Light4 (the two outer lamps) light green together for the start.
void SetUpStartLights(engine::World& world) {
    GameObject* gantry = world.Find("_StartGantry");
    if (!gantry) return;
    auto lamp = [&](int k, engine::Vec4 color) -> game::LampLight* {
        engine::Transform* t = gantry->transform().Find("Light" + std::to_string(k));
        if (!t) return nullptr;
        auto* l = t->gameObject().AddComponent<game::LampLight>();
        l->color = color;
        l->intensity = 2.4f;
        return l;
    };
    auto* lights = gantry->AddComponent<game::StartLights>();
    const engine::Vec4 red{1.0f, 0.06f, 0.03f, 1}, green{0.1f, 1.0f, 0.25f, 1};
    lights->Light3 = lamp(3, red);
    lights->Light2 = lamp(2, red);
    lights->Light1 = lamp(1, red);
    if (game::LampLight* go = lamp(0, green)) {
        if (engine::Transform* outer = gantry->transform().Find("Light4"))
            go->alsoLit.emplace_back(outer->gameObject().GetComponent<engine::MeshRenderer>());
        lights->Light0 = go;
    }
}

// --- the progress bar --------------------------------------------------------------

/// Along the top centre of a 1280 x 720 screen (scaled to the real one), with
/// a dark translucent panel behind it so it reads over any sky.
void SetUpProgressBar(GameObject& managerObject) {
    auto* bar = managerObject.AddComponent<Velmora::Race_Progress>();
    bar->ReferenceHeight = 720;
    bar->ControlRotation = Velmora::eProgressRotation::Horizontal;
    bar->ControlPlacement = Velmora::eProgressPlacement::TopCenter;
    bar->ControlWidth = 600;
    bar->ControlHeight = 44;
    bar->ControlTopOffset = 18;
    bar->ProgressBarSize = 540;
    bar->ProgressBarBackground = Picture("ui_progress_bar");
    bar->ProgressOffset = {30, 15};  // the bar: 14 high, centred on y 22
    bar->PlayerCompleteForeground = Picture("ui_progress_fill");
    bar->PlayerCompleteOffset = {30, 15};
    bar->StartPointIcon = Picture("ui_progress_start");
    bar->StartPointOffset = {25, 9};
    bar->EndPointIcon = Picture("ui_progress_finish");
    bar->EndPointOffset = {16, 1};
    bar->LapSeperatorIcon = Picture("ui_progress_lap");
    bar->LapSeperatorOffset = {-3, 11};
    bar->RacerIcon = Picture("ui_racer_icon");
    bar->RivalIcon = Picture("ui_rival_icon");
    bar->DestroyedIcon = Picture("ui_destroyed_icon");
    bar->PlayerIconsOffset = {0, 7};
    auto skin = std::make_shared<engine::GUISkin>(*engine::GUISkin::Default());
    engine::GUIStyle panel;
    panel.name = "ProgressBG";
    panel.normal.backgroundColor = {0.02f, 0.03f, 0.05f, 0.32f};
    panel.cornerRadius = 12;
    skin->AddStyle(panel);
    bar->UISkin = skin;
}

// --- the dashboard ----------------------------------------------------------------

namespace ui = engine::ui;

GameObject* Element(engine::World& world, const std::string& name, GameObject& parent, engine::Vec2 anchor,
                    engine::Vec2 pivot, engine::Vec2 size, engine::Vec2 position) {
    GameObject* o = world.CreateGameObject(name, &parent.transform());
    o->AddComponent<ui::RectTransform>()->Set(anchor, pivot, size, position);
    return o;
}

ui::Text* Readout(GameObject& o, const std::string& text, int size, engine::Vec4 color, bool bold) {
    auto* t = o.AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->wrap = false;
    t->outline = true;
    t->outlineColor = {0, 0, 0, 0.6f};
    if (bold) t->fontStyle = ui::FontStyle::Bold;
    return t;
}

/// The race screen's own canvas: the rev counter with the gear and the speed,
/// bottom centre between the steering and the pedals. The player's car's
/// DashBoard finds its needle and readouts here by name.
void BuildPresentationCanvas(engine::World& world, bool headlights) {
    GameObject* canvasObject = world.CreateGameObject("_RacePresentation");
    auto* canvas = canvasObject->AddComponent<ui::Canvas>();
    canvas->sortingOrder = 15;
    canvas->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;
    canvasObject->AddComponent<ui::RectTransform>()->Stretch();
    canvasObject->AddComponent<Velmora::CameraOff>();  // the results screen takes over
    if (headlights) canvasObject->AddComponent<HeadlightsOn>();

    GameObject* dash = Element(world, "Dashboard", *canvasObject, {0.5f, 0.0f}, {0.5f, 0.0f}, {186, 186}, {0, 16});
    dash->AddComponent<ui::Image>()->sprite = Picture("ui_rev_dial");
    // The gear as a badge on the dial's lower right, clear of the needle's sweep.
    GameObject* gearBox = Element(world, "GearPanel", *dash, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {74, -70});
    auto* box = gearBox->AddComponent<ui::Image>();
    box->color = {0.97f, 0.74f, 0.12f, 0.97f};
    box->cornerRadius = 9;
    Readout(*Element(world, "Gear", *dash, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {74, -70}), "H", 28,
            {0.08f, 0.08f, 0.1f, 1}, true)->outline = false;
    Readout(*Element(world, "Speed", *dash, {0.5f, 0.5f}, {0.5f, 0.5f}, {130, 46}, {0, -40}), "0", 40, {1, 1, 1, 1}, true);
    Readout(*Element(world, "Unit", *dash, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 18}, {0, -68}), "km/h", 14,
            {0.8f, 0.84f, 0.9f, 1}, false);
    // The needle last, over the readouts it sweeps past.
    GameObject* needle = Element(world, "Needle", *dash, {0.5f, 0.5f}, {0.5f, 0.055f}, {12, 92}, {0, 0});
    needle->AddComponent<ui::Image>()->sprite = Picture("ui_rev_needle");
}

// --- the road under the wheels and the marks on it ---------------------------------

/// Asphalt (and kerbs) out to the road's edge, plus a hand's width; beyond is run-off.
void SetUpRoadSurface(engine::World& world, std::shared_ptr<const TrackLayout> layout) {
    GameObject* track = world.Find("_Track");
    if (!track || !layout || layout->SampleCount() == 0) return;
    auto* road = track->AddComponent<game::RoadSurface>();
    road->isRoad = [layout](const engine::Vec3& p, int& hint) {
        const TrackLayout& t = *layout;
        const int n = t.SampleCount();
        auto distance = [&](int i) {
            const engine::Vec3& s = t.samples[t.Wrap(i)].position;
            return (s.x - p.x) * (s.x - p.x) + (s.z - p.z) * (s.z - p.z);
        };
        int best = hint;
        if (best < 0 || best >= n) {
            best = t.NearestSample(p);
        } else {
            // Walk from the last answer towards the nearer neighbour; a wheel moves a few samples a frame.
            for (int steps = 0; steps < n; ++steps) {
                const float here = distance(best);
                if (distance(best + 1) < here) best = t.Wrap(best + 1);
                else if (distance(best - 1) < here) best = t.Wrap(best - 1);
                else break;
            }
            // Far from where it was (a car put back): look again everywhere.
            if (distance(best) > 40.0f * 40.0f) best = t.NearestSample(p);
        }
        hint = best;
        const TrackSample& s = t.samples[best];
        const engine::Vec3 d = p - s.position;
        const float lateral = d.x * s.right.x + d.z * s.right.z;
        return std::abs(lateral) <= s.width * 0.5f + 0.25f;
    };
}

void SetUpSkidmarks(engine::World& world) {
    // The package's renderer: dark rubber; the game's: a wide faint scrub around it.
    GameObject* dark = world.CreateGameObject("_Skidmarks");
    GameObject* scrub = world.CreateGameObject("_Skidmarks2");
    for (GameObject* o : {dark, scrub}) {
        const bool wide = o == scrub;
        auto* r = o->AddComponent<engine::MeshRenderer>();
        auto m = engine::render::Material::Create(engine::render::ShaderKind::VertexColorAlpha,
                                                  {1, 1, 1, wide ? 0.22f : 0.85f});
        m->name = o->name;
        m->cull = engine::render::CullMode::Off;
        m->renderQueueOffset = wide ? -1 : 0;  // the scrub under the mark
        r->SetMaterial(m);
        r->castShadow = false;
        Carvex::Skidmarks* marks = wide ? o->AddComponent<game::Skidmarks2>() : o->AddComponent<Carvex::Skidmarks>();
        marks->maxMarks = 2048;
        marks->markWidth = wide ? 0.55f : 0.26f;
        marks->groundOffset = wide ? 0.025f : 0.03f;
    }
}

}  // namespace

void AddRacePresentation(engine::World& world, GameObject& camera, GameObject& raceManager,
                         std::shared_ptr<const TrackLayout> layout, const RacePresentationLook& look) {
    SetUpRaceCamera(camera);
    SetUpRoadSurface(world, std::move(layout));
    // What is only seen: headless runs (races in korvanta-sim) go without.
    const bool seen = !engine::Application::isHeadless();
    if (seen) {
        BuildPresentationCanvas(world, look.headlights);
        SetUpSkidmarks(world);
    }
    SetUpStartLights(world);
    SetUpProgressBar(raceManager);
}

}  // namespace content
