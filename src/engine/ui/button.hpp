#pragma once
// A pressable element: a pointer that goes down and comes up on it (without
// dragging away into a scroll view) clicks it, and onClick calls its
// listeners. The target graphic is tinted by state (normal, highlighted
// under a hovering mouse, pressed, disabled). A button that is not
// interactable, or sits under a non-interactable CanvasGroup, ignores clicks.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

struct ColorBlock {
    Vec4 normalColor{1, 1, 1, 1};
    Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Button : public Component,
               public IPointerDownHandler, public IPointerUpHandler, public IPointerEnterHandler,
               public IPointerExitHandler, public IPointerClickHandler {
public:
    bool interactable = true;
    ColorBlock colors;
    /// Tinted by state; the Graphic on the same object when not set.
    Ref<Graphic> targetGraphic;
    UiEvent<> onClick;

    /// Interactable itself and not locked by a CanvasGroup above.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    /// Clicks from code (the scripted-input runner): onClick when interactable; false otherwise.
    bool Press();

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override { ApplyTint(); }

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;

    /// Applies the state colour to the target graphic (also done each frame).
    void ApplyTint();

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace engine::ui
