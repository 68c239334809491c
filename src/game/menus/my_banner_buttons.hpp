#pragma once
// A promotion banner that opens its game's page when tapped. Of its six
// flags, the first one set (in order) picks which of the six configured
// promoted games it links to; with no flag set a tap does nothing at all.

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace game {

class MyBannerButtons : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    bool game1 = false, game2 = false, game3 = false, game4 = false, game5 = false, game6 = false;
    engine::AudioClipPtr kliks;

    /// The promoted game (1..6) of the first flag set, or 0.
    int SelectedGame() const;
    /// What a tap does: the click and the link, when a flag is set.
    void OpenGame();
    void OnPointerClick(engine::ui::PointerEventData&) override { OpenGame(); }
};

}  // namespace game
