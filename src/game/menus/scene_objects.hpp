#pragma once
// Small helpers the screens share for the scene objects they hold by handle:
// showing and hiding, and setting a label. An empty handle (an object the
// scene did not set, or one already gone) is skipped.

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"

namespace game {

/// Shows (activates) or hides the object; nothing for an empty handle.
inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

/// Whether the object is there and active itself.
inline bool IsShown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeSelf();
}

/// Sets the label's text; nothing for an empty handle.
inline void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.Get()) t->text = text;
}

}  // namespace game
