#pragma once
// The race screen's fade-in: a full-screen image that starts opaque when its
// object is shown and fades out over `seconds` of real time (so it also runs
// at any time scale), then hides its object.

#include "engine/core/component.hpp"

namespace game {

class ScreenFade : public engine::Component {
public:
    /// Real seconds from opaque to clear.
    float seconds = 0.8f;

    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0;
};

}  // namespace game
