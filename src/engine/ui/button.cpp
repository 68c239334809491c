/*
 * Keeps two flags, pointer down and pointer inside, and derives the selection state and tint from
 * them and the interactable checks. The pointer handlers change the flags and retint at once; the
 * retint in LateUpdate picks up locks changed elsewhere. Pointer clicks and clicks from code both
 * go through Press, which checks again.
 */
#include "engine/ui/button.hpp"

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas_group.hpp"

namespace engine::ui {

bool Button::IsInteractable() const { return interactable && GroupsAllowInteraction(gameObject()); }

// The order sets the priority: a locked button shows Disabled even while held, and a held button
// shows Normal once the pointer has left it.
SelectionState Button::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnDisable() {
    // Without this reset a button hidden while held would still look pressed when shown again.
    pointerDown_ = pointerInside_ = false;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Vec4 c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    g->tint = c * colors.colorMultiplier;
}

void Button::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    // EventSystem::Click sends no enter event, so the down itself has to mark the pointer as
    // inside.
    pointerInside_ = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData& e) {
    pointerDown_ = false;
    // A finger that lifts leaves; the desktop mouse keeps hovering.
    if (e.pointerId != 0 || Application::isMobilePlatform() || !Input::mousePresent()) pointerInside_ = false;
    ApplyTint();
}

void Button::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTint();
}

void Button::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace engine::ui
