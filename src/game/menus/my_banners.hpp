#pragma once
// The main menu's promotion slots: two groups of three banners for the
// maker's other games, all hidden by the scene; when the menu starts one
// banner of each group is drawn at random (each group on its own) and shown.

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

class MyBanners : public engine::Component {
public:
    /// Banners 1..3 of the first group (index 0..2) and of the second (3..5).
    std::array<engine::Ref<engine::GameObject>, 6> banners;

    void Start() override;
};

}  // namespace game
