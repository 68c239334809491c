#include "content/scenes/race_presentation.hpp"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "content/procedural/procedural_assets.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/presentation/lamp_light.hpp"
#include "game/presentation/racer_tag_display.hpp"
#include "game/presentation/start_lights.hpp"
#include "velmora/camera/race_camera.hpp"
#include "velmora/progress/race_progress.hpp"

namespace content {
namespace {

using engine::GameObject;

/// A picture of the race screen as a texture (made once per process).
std::shared_ptr<engine::render::Texture> Picture(const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::render::Texture>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    const TextureData& data = ProceduralAssets::Texture(name);
    auto texture = engine::render::Texture::FromPixels(data.width, data.height, data.pixels.data());
    cache.emplace(name, texture);
    return texture;
}

// --- the race camera ---------------------------------------------------------------

void SetUpRaceCamera(GameObject& cameraObject) {
    auto* camera = cameraObject.AddComponent<Velmora::Race_Camera>();
    // A phone's frame rate: smooth, and kind to the battery.
    camera->LockFPSTo = 60;
    // The countdown circles the player's car: from the left behind, high, over
    // the field and the lit gantry, round to the right, and in to the race
    // framing, which the race keeps.
    Velmora::StartUpAnimation& a = camera->CamAnimations;
    a.Second3 = {-38.0f, 5.5f, 12.0f};
    a.Second2 = {28.0f, 4.2f, 10.0f};
    a.Second1 = {10.0f, 3.2f, 8.0f};
    a.Second0 = {0.0f, 2.3f, 6.2f};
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
    // Barriers, road, run-off and terrain: the camera never goes behind them.
    camera->ObstacleLayers = engine::Layers::GetMask("Track", "Barrier");
    // The camera starts working as the scene starts.
    camera->Invoke("startCountdown", 0.0f);
    // After the camera, so the tags are judged from where the camera is this frame.
    cameraObject.AddComponent<game::RacerTagDisplay>();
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

}  // namespace

void AddRacePresentation(engine::World& world, GameObject& camera, GameObject& raceManager,
                         const RacePresentationLook& look) {
    (void)world;
    (void)raceManager;
    (void)look;
    SetUpRaceCamera(camera);
    SetUpStartLights(world);
    SetUpProgressBar(raceManager);
}

}  // namespace content
