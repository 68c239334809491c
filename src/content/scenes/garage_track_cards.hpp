#pragma once
// The garage's track choice: the carousel of the nine track cards with its
// arrows and page dots, the race button with the best-result cup, and the
// picture of each track the cards and the loading screen show.

#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/texture.hpp"

namespace engine {
class World;
}

namespace content {

/// The picture on track `track`'s card (1..9): a view rendered from the track
/// itself (content::TrackPicture, 16:10), a plain texture when it cannot be made.
std::shared_ptr<engine::render::Texture> TrackCardPicture(int track);

/// The map of track `track`'s circuit for the loading screen, drawn from its
/// own layout in its theme's colours. Headless runs draw nothing and get a
/// plain texture.
std::shared_ptr<engine::render::Texture> TrackMapPicture(int track);

/// The track's name from its file ("Track N" when it cannot be read).
std::string TrackName(int track);

struct TrackSelectParts {
    engine::GameObject* panel = nullptr;       ///< "TrackSelect", hidden when built
    engine::GameObject* raceButton = nullptr;  ///< "RaceButton"
    engine::GameObject* prevButton = nullptr;  ///< "PrevTrack"
    engine::GameObject* nextButton = nullptr;  ///< "NextTrack"
};

/// Builds the track choice under `canvas`: "TrackSelect" with "Carousel"
/// (ScrollSnapRect, its pages "Pages/Card1".."Card9" with a trackInfo each),
/// the arrows, the dots, and "RaceButton" (ChooseTrack::race) with the cups.
TrackSelectParts BuildTrackSelect(engine::World& world, engine::GameObject& canvas, const engine::AudioClipPtr& click);

}  // namespace content
