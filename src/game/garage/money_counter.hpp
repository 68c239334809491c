#pragma once
// A label that always shows the player's money (it changes on a purchase).

#include "engine/core/component.hpp"
#include "engine/ui/text.hpp"

namespace game {

class MoneyCounter : public engine::Component {
public:
    engine::Ref<engine::ui::Text> label;

    void Update() override;
};

}  // namespace game
