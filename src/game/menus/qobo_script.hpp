#pragma once
// The partner games portal's button: a tap clicks and opens the portal's home page.

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace game {

class QoboScript : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    engine::AudioClipPtr kliks;

    void OnPointerClick(engine::ui::PointerEventData&) override;
};

}  // namespace game
