#pragma once
// Keeps the name-and-place tags over the cars readable, on the race camera's
// object: the tag of the car the camera follows is never drawn (it would sit
// in the middle of the chase view, or in the lens of a mounted view); other
// tags fade out with distance, and where tags would overlap on screen only
// the nearest car's stays, so a pack of cars never shows a clump of text.
// Tags fade in and out smoothly rather than blink.
//
// Works on every Racer_Tags in the scene (cars placed later are picked up)
// and on the TextMesh children "Name" and "Place" below each.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Camera;
class TextMesh;
class Transform;
}  // namespace engine

namespace Velmora {
class Racer_Tags;
class Race_Camera;
}  // namespace Velmora

namespace game {

class RacerTagDisplay : public engine::Component {
public:
    /// Tags are fully shown up to this distance from the camera, metres...
    float fadeStart = 35.0f;
    /// ...and gone from this one.
    float fadeEnd = 85.0f;
    /// How fast a tag fades in or out, alpha per second.
    float fadeRate = 5.0f;
    /// Extra room kept around a tag on screen before another counts as overlapping, pixels.
    float screenMargin = 4.0f;

    /// The shown share (0..1) of the tag on `car`'s "_RacerTag", -1 when the display does not know it.
    float AlphaOf(const engine::Transform& car) const;

    void Start() override;
    void LateUpdate() override;

private:
    struct Entry {
        engine::Ref<Velmora::Racer_Tags> tag;
        engine::Ref<engine::TextMesh> name, place;
        engine::Vec4 nameColor{1}, placeColor{1};
        float alpha = 0.0f;
        float goal = 0.0f;
        // The tag's extent in its own units, measured again only when a text changes.
        std::string measuredName, measuredPlace;
        float width = 0.5f, top = 0.5f, bottom = 0.15f;
    };
    static void Measure(Entry& e);
    void Refresh();
    engine::Transform* FollowedCar() const;
    std::vector<Entry> tags_;
    engine::Ref<engine::Camera> camera_;
    engine::Ref<Velmora::Race_Camera> raceCamera_;
    size_t knownTags_ = 0;
    int nextRefresh_ = 0;
};

}  // namespace game
