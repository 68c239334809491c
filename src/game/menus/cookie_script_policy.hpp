#pragma once
// The privacy-policy line of the consent panel: tapping it opens the game's
// privacy policy page.

#include "engine/core/component.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace game {

class CookieScriptPolicy : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    void OnPointerClick(engine::ui::PointerEventData&) override;
};

}  // namespace game
