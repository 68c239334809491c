#pragma once
// The cage over a car that is for sale. It sways in its idle animation until
// the car is bought; then its hide animation lifts it away (on a layer above
// the idle one, holding its last frame), and the animation's last event
// (animationComplete) tells the car choice that the car is free.
//
// KuteneHide is the cage of car 2 ("kutene" / "kutenehide"), KuteneHide2 the
// cage of car 3 ("kutene2" / "kutenehide2"); they differ only in those names.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace game {

class ChooseCar;

class KuteneHide : public engine::Component {
public:
    KuteneHide() : KuteneHide("kutene", "kutenehide") {}

    engine::Ref<ChooseCar> mainScript;

    /// Stops the hide animation and makes the idle one loop.
    void Start() override;
    /// Plays the hide animation over the idle one and holds its end.
    void hide();
    /// The hide animation's last event.
    void animationComplete();

    const std::string& idleAnimation() const { return idle_; }
    const std::string& hideAnimation() const { return hide_; }

    void Awake() override;

protected:
    KuteneHide(std::string idle, std::string hide) : idle_(std::move(idle)), hide_(std::move(hide)) {}

private:
    std::string idle_;
    std::string hide_;
};

}  // namespace game
