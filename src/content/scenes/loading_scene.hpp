#pragma once
// Scene 12, the loading screen: the chosen track's picture, its name and race,
// the progress bar, a tip, the back button ("BackButton") and the banner
// advertisement's object ("_Banner"), which the LoadingScript shows; after 7
// seconds the track loads.

namespace engine {
class World;
}

namespace content {

void BuildLoadingScene(engine::World& world);

}  // namespace content
