#pragma once
// The settings rows that are the game's own options beside the saved state:
// the graphics quality (auto, low, medium, high; the renderer applies it) and
// the racing line on every track, plus the label of the steering scheme in
// use. Each row's label follows the stored value.
//
// clickButton ids: 1 next graphics quality, 2 racing line on every track on/off.

#include <array>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace game {

class GameOptionButtons : public engine::Component {
public:
    engine::Ref<engine::ui::Text> qualityText;      ///< "AUTO", "LOW", "MEDIUM", "HIGH"
    engine::Ref<engine::ui::Text> racingLineText;   ///< "EVERY TRACK" or "FIRST TRACK"
    engine::Ref<engine::ui::Text> steeringText;     ///< "WHEEL", "TILT", "BUTTONS"
    /// Marks on the steering choice's wheel, tilt and buttons tiles: the one in use shows.
    std::array<engine::Ref<engine::GameObject>, 3> schemeMarks;
    engine::AudioClipPtr kliks;

    void clickButton(int id);
    /// Writes the labels from the stored values (also every frame: other windows change them).
    void Refresh();
    void Update() override { Refresh(); }

    static const char* QualityName(int quality);
    static const char* SteeringName(int accSteering);
};

}  // namespace game
