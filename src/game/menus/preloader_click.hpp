#pragma once
// The "more games" badge: shows its container when it starts; a tap opens the
// maker's page of mobile games.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace game {

class PreloaderClick : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    engine::Ref<engine::GameObject> container;

    void Start() override;
    void OnPointerClick(engine::ui::PointerEventData&) override;
};

}  // namespace game
