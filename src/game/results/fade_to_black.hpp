#pragma once
// A full-screen overlay that fades in when its object is switched on: the
// CanvasGroup on the same object goes from transparent to opaque over
// `fadeSeconds` of game time (the screen then goes dark before the next scene).

#include "engine/core/component.hpp"

namespace game {

class FadeToBlack : public engine::Component {
public:
    /// Game seconds from transparent to opaque.
    float fadeSeconds = 0.8f;

    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0;
};

}  // namespace game
