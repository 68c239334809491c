/*
 * Decides each frame which cars' name and place tags are seen, and fades them in and out.
 * LateUpdate gives each tag a goal from its distance, sets it to zero where a nearer tag covers
 * the same part of the screen, then moves the alpha towards the goal. Refresh keeps the list of
 * tags with their original colours, and Measure supplies the text extents for the screen boxes.
 * Without a camera on the same object nothing is updated but the list.
 */
#include "game/presentation/racer_tag_display.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/text_mesh.hpp"
#include "velmora/camera/race_camera.hpp"
#include "velmora/progress/racer_tags.hpp"

namespace game {
namespace {

/// Frames between looks for tags of cars placed since.
constexpr int kRefreshFrames = 30;

// A rectangle in screen pixels. The comparisons are strict, so boxes that only touch, such as x
// from 0 to 10 and from 10 to 20, do not overlap.
struct ScreenBox {
    float x0, y0, x1, y1;
    bool Overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

}  // namespace

void RacerTagDisplay::Start() {
    camera_ = GetComponent<engine::Camera>();
    raceCamera_ = GetComponent<Velmora::Race_Camera>();
    Refresh();
}

// Drops entries whose tag is gone and adds new ones; entries that stay keep their alpha and
// colours.
void RacerTagDisplay::Refresh() {
    std::vector<Velmora::Racer_Tags*> found = world().FindObjectsOfType<Velmora::Racer_Tags>(true);
    std::erase_if(tags_, [](const Entry& e) { return !e.tag; });
    // Both counts matter: if one of 8 tags is destroyed and another appears between two looks,
    // found still matches knownTags_, but tags_ is down to 7 and the search goes on.
    if (found.size() == knownTags_ && found.size() == tags_.size()) return;
    knownTags_ = found.size();
    for (Velmora::Racer_Tags* t : found) {
        if (std::any_of(tags_.begin(), tags_.end(), [&](const Entry& e) { return e.tag.Get() == t; })) continue;
        Entry e;
        e.tag = t;
        if (engine::Transform* n = t->transform().Find("Name")) e.name = n->gameObject().GetComponent<engine::TextMesh>();
        if (engine::Transform* p = t->transform().Find("Place")) e.place = p->gameObject().GetComponent<engine::TextMesh>();
        // Read before LateUpdate first changes the text's colour, since the drawn colours are
        // derived from this one.
        if (engine::TextMesh* n = e.name.Get()) e.nameColor = n->color;
        if (engine::TextMesh* p = e.place.Get()) e.placeColor = p->color;
        tags_.push_back(e);
    }
}

// Extents are in the tag's local units, up and down from its origin, and are worked out again only
// when a text changes or while both are empty.
void RacerTagDisplay::Measure(Entry& e) {
    const engine::TextMesh* n = e.name.Get();
    const engine::TextMesh* p = e.place.Get();
    const std::string& name = n ? n->text : e.measuredName;
    const std::string& place = p ? p->text : e.measuredPlace;
    if (name == e.measuredName && place == e.measuredPlace && !(e.measuredName.empty() && e.measuredPlace.empty())) return;
    e.measuredName = name;
    e.measuredPlace = place;
    // The wider of the texts, from the name up to the place.
    e.width = 0.5f, e.top = 0.5f, e.bottom = 0.15f;
    if (n) {
        e.width = std::max(e.width, n->size().x);
        // bottom is a distance downwards, hence the minus: a name 0.4 high at y = 0 gives 0.2,
        // while at y = 0.1 it gives 0.1 and the floor of 0.15 wins.
        e.bottom = std::max(e.bottom, n->size().y * 0.5f - n->transform().localPosition().y);
    }
    if (p) {
        e.width = std::max(e.width, p->size().x);
        e.top = std::max(e.top, p->transform().localPosition().y + p->size().y * 0.5f);
    }
}

// The camera's target may be a child of the car, so its parent is preferred; the result is
// compared with the parents of the tags.
engine::Transform* RacerTagDisplay::FollowedCar() const {
    const Velmora::Race_Camera* camera = raceCamera_.Get();
    engine::Transform* followed = camera ? camera->target_cache.Get() : nullptr;
    if (!followed) return nullptr;
    return followed->parent() ? followed->parent() : followed;
}

// Gives -1 for a car without a listed tag, which no real alpha equals.
float RacerTagDisplay::AlphaOf(const engine::Transform& car) const {
    for (const Entry& e : tags_)
        if (const Velmora::Racer_Tags* t = e.tag.Get(); t && t->transform().parent() == &car) return e.alpha;
    return -1.0f;
}

void RacerTagDisplay::LateUpdate() {
    if (--nextRefresh_ <= 0) {
        Refresh();
        nextRefresh_ = kRefreshFrames;
    }
    const engine::Camera* camera = camera_.Get();
    if (!camera) return;
    const engine::Transform* followed = FollowedCar();
    const engine::Vec3 eye = camera->transform().position();
    // Pixels per unit at a depth of 1: a screen 1080 high with a 60 degree view gives 1080 / (2 x
    // tan 30) = about 935. The clamp keeps the tangent above zero and finite.
    const float pixelsPerUnitAtOne =
        static_cast<float>(engine::Application::screenHeight()) /
        (2.0f * std::tan(engine::Clamp(camera->fieldOfView, 1.0f, 179.0f) * 0.5f * engine::kDeg2Rad));

    // Nearest first: a nearer tag keeps its place on screen.
    struct Candidate {
        Entry* entry;
        float distance;
        ScreenBox box;
    };
    std::vector<Candidate> candidates;
    for (Entry& e : tags_) {
        // Set first, so that a tag skipped by any check below fades out.
        e.goal = 0.0f;
        const Velmora::Racer_Tags* tag = e.tag.Get();
        if (!tag || !tag->gameObject().activeInHierarchy()) continue;
        if (followed && tag->transform().parent() == followed) continue;  // the followed car's own tag
        const engine::Vec3 at = tag->transform().position();
        const engine::Vec3 screen = camera->WorldToScreenPoint(at);
        if (screen.z < 0.5f) continue;  // behind the lens
        const float distance = engine::Distance(at, eye);
        const float fade = 1.0f - engine::InverseLerp(fadeStart, fadeEnd, distance);
        if (fade <= 0.0f) continue;
        Measure(e);
        const float width = e.width, top = e.top, bottom = e.bottom;
        // Apparent size falls with depth: 935 at a depth of 1 becomes 93.5 at 10. The check on
        // screen.z above keeps the divisor at 0.5 or more.
        const float ppu = pixelsPerUnitAtOne / screen.z;
        ScreenBox box{screen.x - width * 0.5f * ppu - screenMargin, screen.y - bottom * ppu - screenMargin,
                      screen.x + width * 0.5f * ppu + screenMargin, screen.y + top * ppu + screenMargin};
        e.goal = fade;
        // The pointer into tags_ holds because the list does not change again within this call.
        candidates.push_back({&e, distance, box});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<ScreenBox> taken;
    for (Candidate& c : candidates) {
        const bool hidden = std::any_of(taken.begin(), taken.end(), [&](const ScreenBox& b) { return b.Overlaps(c.box); });
        // A hidden tag does not claim its box, so it cannot hide a farther one in turn.
        if (hidden) c.entry->goal = 0.0f;
        else taken.push_back(c.box);
    }

    // Real time, so tags also fade while the race is paused.
    const float step = fadeRate * engine::Time::unscaledDeltaTime();
    for (Entry& e : tags_) {
        e.alpha = engine::MoveTowards(e.alpha, e.goal, step);
        const Velmora::Racer_Tags* tag = e.tag.Get();
        if (!tag) continue;
        if (followed && tag->transform().parent() == followed) e.alpha = 0.0f;  // never even faintly
        // A tag out of sight is not drawn at all.
        if (engine::TextMesh* n = e.name.Get()) {
            // Starts from the stored colour; scaling the current one would shrink its alpha
            // further each frame.
            n->color = {e.nameColor.r, e.nameColor.g, e.nameColor.b, e.nameColor.a * e.alpha};
            n->SetEnabled(e.alpha > 0.0f);
        }
        if (engine::TextMesh* p = e.place.Get()) {
            p->color = {e.placeColor.r, e.placeColor.g, e.placeColor.b, e.placeColor.a * e.alpha};
            p->SetEnabled(e.alpha > 0.0f);
        }
    }
}

}  // namespace game
