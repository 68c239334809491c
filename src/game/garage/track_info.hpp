#pragma once
// One card of the track carousel. When it starts it writes its track's number,
// the best finish there ("BEST RACE: 2nd", "5pts") or dashes, and for a track
// the points total has not opened yet shows the lock with how many points open
// it. A track with a recorded finish never shows locked.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace game {

class trackInfo : public engine::Component {
public:
    /// The card's track, 1..9.
    int track = 1;
    engine::Ref<engine::ui::Text> positionText;
    engine::Ref<engine::ui::Text> pointsText;
    engine::Ref<engine::GameObject> lockScreen;
    engine::Ref<engine::ui::Text> requiredText;
    engine::Ref<engine::ui::Text> numberText;

    void Start() override;

    /// "st", "nd", "rd" or "th" for a finishing position.
    static const char* PlaceSuffix(int position);
};

}  // namespace game
