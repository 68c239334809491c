/*
 * Moves a highlight between clickable objects and presses them from the keyboard. Update reads the
 * keys each frame, tries a bound shortcut first and falls back to Move, which picks a neighbour by
 * screen position and hands it to Focus. Reachable decides what may be highlighted or pressed and
 * is asked again at every use, because windows can open over a button at any time. The ring is
 * placed last, after the frame's keys have had their effect.
 */
#include "game/menus/menu_keyboard.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/services/overlays.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"

namespace game {

using engine::GameObject;
using engine::Vec2;

namespace {

// Walks up the parents from `of`, counting the object itself as its own ancestor; a null `of`
// gives false.
bool IsSelfOrAncestor(const GameObject* ancestor, const GameObject* of) {
    for (const engine::Transform* t = of ? &of->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

Vec2 CentreOf(const GameObject& o) {
    const auto* rt = o.GetComponent<engine::ui::RectTransform>();
    return rt ? rt->screenRect().center() : Vec2(0, 0);
}

}  // namespace

bool MenuKeyboard::Reachable(GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    // Anything a tap presses: a button (when enabled), a banner, a link line.
    bool takesClicks = false;
    for (auto* handler : object->GetComponents<engine::ui::IPointerClickHandler>())
        if (auto* c = dynamic_cast<engine::Component*>(handler); c && c->isActiveAndEnabled()) takesClicks = true;
    if (!takesClicks) return false;
    // An object without a Button, such as a banner, passes here; only a Button that is not
    // interactable is turned away.
    if (auto* button = object->GetComponent<engine::ui::Button>(); button && !button->IsInteractable()) return false;
    if (!engine::ui::GroupsAllowRaycasts(*object)) return false;
    const auto* rt = object->GetComponent<engine::ui::RectTransform>();
    if (!rt) return false;
    // Covered by a window or an overlay: the topmost element at its centre is not part of it.
    auto& events = engine::ui::EventSystem::current();
    GameObject* top = events.RaycastTop(rt->screenRect().center());
    // The hit may be a child, such as a button's label, or a parent that holds the object; a hit
    // elsewhere in the scene means something covers it.
    return top && (IsSelfOrAncestor(object, top) || IsSelfOrAncestor(top, object));
}

std::vector<GameObject*> MenuKeyboard::ReachableButtons() const {
    std::vector<GameObject*> out;
    for (auto* handler : world().FindObjectsOfType<engine::ui::IPointerClickHandler>()) {
        GameObject& o = dynamic_cast<engine::Component*>(handler)->gameObject();
        // An object with two click handlers is found twice but listed once. The duplicate test
        // runs first, which spares a second raycast.
        if (std::find(out.begin(), out.end(), &o) == out.end() && Reachable(&o)) out.push_back(&o);
    }
    return out;
}

void MenuKeyboard::Bind(const std::string& key, std::vector<engine::Ref<GameObject>> targets) {
    shortcuts.push_back({key, std::move(targets)});
}

void MenuKeyboard::Focus(GameObject* button) {
    focus_ = button;
    PlaceRing();
}

bool MenuKeyboard::RunShortcut(const std::string& key) {
    for (const Shortcut& s : shortcuts) {
        if (s.key != key) continue;
        // When no target of this entry can be pressed, the outer loop goes on, so a later entry
        // bound to the same key still gets its chance.
        for (const auto& target : s.targets)
            if (GameObject* o = target.Get(); Reachable(o)) {
                engine::ui::EventSystem::current().Click(o);
                return true;
            }
    }
    return false;
}

void MenuKeyboard::Move(Vec2 direction) {
    const std::vector<GameObject*> buttons = ReachableButtons();
    if (buttons.empty()) return;
    GameObject* from = focus_.Get();
    // Without a usable highlight the key press only places one; it takes the next press to move
    // it.
    if (!from || !Reachable(from)) {
        // Start at the screen's main button (what Enter presses), else nearest the top-left corner.
        for (const Shortcut& s : shortcuts)
            if (s.key == "Return")
                for (const auto& target : s.targets)
                    if (GameObject* o = target.Get(); Reachable(o)) {
                        Focus(o);
                        return;
                    }
        GameObject* first = buttons.front();
        float best = std::numeric_limits<float>::max();
        for (GameObject* b : buttons) {
            const Vec2 c = CentreOf(*b);
            // Screen y grows upwards and counts double, so height outweighs the left edge: a
            // centre at (100, 700) scores -1300 and beats one at (100, 300) with -500.
            const float score = c.x - c.y * 2.0f;
            if (score < best) best = score, first = b;
        }
        Focus(first);
        return;
    }
    // The nearest button that lies in the direction, favouring the ones straight ahead.
    const Vec2 at = CentreOf(*from);
    GameObject* next = nullptr;
    float best = std::numeric_limits<float>::max();
    for (GameObject* b : buttons) {
        if (b == from) continue;
        const Vec2 d = CentreOf(*b) - at;
        const float ahead = glm::dot(d, direction);
        // Drops buttons behind or level with the current one: for Up, a neighbour in the same row
        // has ahead 0.
        if (ahead <= 1.0f) continue;
        const float aside = std::abs(d.x * direction.y - d.y * direction.x);
        // Sideways distance costs 2.5 times as much. For Right, an offset of (100, 0) scores 100
        // and beats the closer (60, 40), which scores 60 + 40 * 2.5 = 160.
        const float score = ahead + aside * 2.5f;
        if (score < best) best = score, next = b;
    }
    if (next) Focus(next);
}

void MenuKeyboard::PlaceRing() {
    engine::ui::RectTransform* ring = focusRing.Get();
    if (!ring) return;
    GameObject* f = focus_.Get();
    const bool show = showRing_ && f && Reachable(f);
    ring->gameObject().SetActive(show);
    if (!show) return;
    // Reachable has already required a RectTransform, so the pointer is used without a test.
    const engine::ui::Rect r = f->GetComponent<engine::ui::RectTransform>()->screenRect();
    ring->anchorMin = ring->anchorMax = {0, 0};
    ring->pivot = {0.5f, 0.5f};
    ring->anchoredPosition = r.center();
    ring->sizeDelta = r.size() + Vec2(2 * ringMargin);
}

void MenuKeyboard::Update() {
    using engine::Input;
    // Comes before the keys, so a key pressed in the same frame shows the ring again. The focus
    // itself stays, and the next arrow moves on from there.
    if (Input::GetMouseButtonDown(0) || Input::touchCount() > 0) showRing_ = false;
    // A consent form, an advertisement or the services' screen over the game takes the keys.
    if (engine::services::ModalOverlayShowing()) {
        PlaceRing();
        return;
    }

    struct Arrow {
        const char* key;
        Vec2 direction;
    };
    static const Arrow kArrows[] = {{"Up", {0, 1}}, {"Down", {0, -1}}, {"Left", {-1, 0}}, {"Right", {1, 0}}};
    for (const Arrow& a : kArrows)
        if (Input::GetKeyDown(a.key)) {
            showRing_ = true;
            if (!RunShortcut(a.key)) Move(a.direction);
        }
    if (Input::GetKeyDown("Tab")) {
        showRing_ = true;
        Move(Input::GetKey("Left Shift") ? Vec2(-1, 0) : Vec2(1, 0));
    }
    // Numeric Enter and Space share the "Return" shortcut. With the ring hidden, a remembered
    // focus is not pressed; the break limits a frame to one press.
    for (const char* key : {"Return", "KP Enter", "Space"})
        if (Input::GetKeyDown(key)) {
            GameObject* f = focus_.Get();
            if (showRing_ && Reachable(f)) engine::ui::EventSystem::current().Click(f);
            else RunShortcut("Return");
            break;
        }
    if (Input::GetKeyDown("Escape")) RunShortcut("Escape");
    PlaceRing();
}

}  // namespace game
