#pragma once
// Every scene of the game, registered by number: 0 consent, 1 main menu,
// 2 garage, 3-11 tracks 1-9 (scene = track + 2), 12 loading.

namespace engine {
class World;
}

namespace content {

constexpr int kConsentScene = 0;
constexpr int kMainMenuScene = 1;
constexpr int kGarageScene = 2;
constexpr int kFirstTrackScene = 3;
constexpr int kLastTrackScene = 11;
constexpr int kLoadingScene = 12;
constexpr int kSceneCount = 13;

/// Scene number of track 1..9.
constexpr int TrackScene(int track) { return track + 2; }

/// Registers the builders of scenes 0-12 with the world.
void RegisterGameScenes(engine::World& world);

/// Applies the project settings (time scale 1.5, layers) and loads the first
/// scene: `scene`, or the consent screen when it is negative.
void StartGame(engine::World& world, int scene);

}  // namespace content
