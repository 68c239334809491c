#include "content/scenes/scene_registry.hpp"

#include <string>

#include "content/scenes/consent_scene.hpp"
#include "content/scenes/garage_scene.hpp"
#include "content/scenes/graphics_quality.hpp"
#include "content/scenes/loading_scene.hpp"
#include "content/scenes/main_menu_scene.hpp"
#include "content/scenes/track_scene.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"
#include "game/progress/main_variables.hpp"
#include "game/services/play_services.hpp"

namespace content {
namespace {

const char* SceneName(int number) {
    switch (number) {
        case kConsentScene: return "Consent";
        case kMainMenuScene: return "MainMenu";
        case kGarageScene: return "Garage";
        case kLoadingScene: return "Loading";
        default: return "Track";
    }
}

}  // namespace

void RegisterGameScenes(engine::World& world) {
    for (int n = 0; n < kSceneCount; ++n) {
        // The track scenes are built from their track files; each screen under
        // a root named after it.
        if (n >= kFirstTrackScene && n <= kLastTrackScene) {
            world.RegisterScene(n, [n](engine::World& w) { BuildTrackScene(w, n - 2); });
            continue;
        }
        world.RegisterScene(n, [n](engine::World& w) {
            w.CreateGameObject(std::string("_Scene") + SceneName(n));
            switch (n) {
                case kConsentScene: BuildConsentScene(w); break;
                case kMainMenuScene: BuildMainMenuScene(w); break;
                case kGarageScene: BuildGarageScene(w); break;
                case kLoadingScene: BuildLoadingScene(w); break;
                default: break;
            }
        });
    }
}

void StartGame(engine::World& world, int scene) {
    // The stored sound option switches the engine's global audio pause.
    game::MainVariables::SetAudioPauseHook([](bool paused) { engine::AudioSystem::SetPaused(paused); });
    // The stored options (sound, view, steering) hold from the first scene on,
    // also when the game starts straight in a race.
    game::MainVariables::readMemory();
    // The whole game runs at one and a half times real time.
    world.time.timeScale = 1.5f;
    UseGraphicsQualityOption(world);
    // Started past the consent screen (--scene): the services are activated as it would have.
    if (scene > kConsentScene) game::PlayServices::Activate();
    world.LoadSceneNow(scene >= 0 ? scene : kConsentScene);
}

}  // namespace content
