#include "content/scenes/scene_registry.hpp"

#include <string>

#include "content/scenes/stand_in_driving.hpp"
#include "content/scenes/start_screen.hpp"
#include "content/scenes/track_scene.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"
#include "game/progress/main_variables.hpp"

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
        // The track scenes are built from their track files; the screens start
        // as an empty root named after them until they are filled in.
        if (n >= kFirstTrackScene && n <= kLastTrackScene) {
            world.RegisterScene(n, [n](engine::World& w) {
                BuildTrackScene(w, n - 2);
                AddStandInDriving(w);
            });
            continue;
        }
        world.RegisterScene(n, [n](engine::World& w) {
            w.CreateGameObject(std::string("_Scene") + SceneName(n));
            BuildStartScreen(w, n);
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
    world.LoadSceneNow(scene >= 0 ? scene : kConsentScene);
}

}  // namespace content
