#pragma once
// Keyboard control of a screen's buttons, for desktops: the arrow keys move a
// highlight between what a finger could press now (buttons that are visible,
// enabled and not covered by a window; banners and link lines too), starting
// at the screen's main button, Enter or Space presses the highlighted one, and
// shortcuts bind keys to buttons of the screen (Escape to its back button,
// Left and Right to its arrows...). A shortcut presses the first of its
// buttons that can be pressed; with none, the key moves the highlight.
//
// The highlight shows once a key is used and hides again when the mouse or a
// finger presses. Presses go through the UI's click path, so every button
// behaves exactly as when tapped.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {
class Button;
}

namespace game {

class MenuKeyboard : public engine::Component {
public:
    struct Shortcut {
        /// SDL key name ("Escape", "Left", "Return").
        std::string key;
        /// Pressed in this order: the first that can be pressed now.
        std::vector<engine::Ref<engine::GameObject>> targets;
    };
    std::vector<Shortcut> shortcuts;
    /// Drawn around the highlighted button: a rectangle on a canvas of
    /// one unit per pixel, anchored at its lower-left corner.
    engine::Ref<engine::ui::RectTransform> focusRing;
    /// Pixels the ring stands out of the button on each side.
    float ringMargin = 6;

    void Update() override;

    /// Adds a shortcut for `key`.
    void Bind(const std::string& key, std::vector<engine::Ref<engine::GameObject>> targets);
    /// Highlights `button` (a button object), or clears the highlight with null.
    void Focus(engine::GameObject* button);
    engine::GameObject* focused() const { return focus_.Get(); }
    /// The buttons a finger could press now, in scene order.
    std::vector<engine::GameObject*> ReachableButtons() const;
    /// Whether `object` is a button a finger could press now.
    static bool Reachable(engine::GameObject* object);

private:
    bool RunShortcut(const std::string& key);
    void Move(engine::Vec2 direction);
    void PlaceRing();

    engine::Ref<engine::GameObject> focus_;
    bool showRing_ = false;
};

}  // namespace game
