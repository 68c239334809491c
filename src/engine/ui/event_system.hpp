#pragma once
// Lays out the canvases, routes touches and the mouse to the UI, and draws
// the canvases, once per frame in the render phase (after LateUpdate, so the
// layout is this frame's; handlers run before the GUI pass). Works the same
// headless, where nothing is drawn.
//
// Routing, per pointer (each touch; on a desktop the mouse is finger 0 and
// also hovers while no button is held):
//   enter / exit  as the topmost element under the pointer changes (sent to
//                 each object from the old one up to the common parent, and
//                 down to the new one);
//   down          to the first object from the hit upwards with a down handler
//                 (else the click handler becomes the pressed object);
//   drag          the first drag handler upwards from the hit takes the drag
//                 once the pointer moved pixelDragThreshold away from the
//                 press; a drag that starts elsewhere than the pressed object
//                 cancels its click;
//   up / click    up to the pressed object; click when the click handler
//                 under the pointer on release is still the pressed one.
// The topmost element is found back to front: canvases by sortingOrder
// (later created on top when equal), inside a canvas the last sibling first.

#include <map>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace engine::ui {

class Canvas;
class Graphic;

enum class ClickResult { Clicked, NotFound, NotVisible, NotInteractable, Blocked, NoHandler };
const char* ToString(ClickResult result);

class EventSystem : public Subsystem {
public:
    explicit EventSystem(World& world);

    /// Pixels a pointer must move from its press before a drag begins.
    float pixelDragThreshold = 10;
    /// Set false to stop routing pointers (input goes to the game only).
    bool routePointers = true;
    /// Set false to leave the canvases undrawn (a benchmark measuring the 3D pass alone).
    bool drawCanvases = true;

    /// The event system of the current world (created when missing).
    static EventSystem& current();

    void Render(World& world) override;
    void SceneUnloading(World& world) override;

    /// Root canvases in drawing order (bottom first).
    std::vector<Canvas*> SortedCanvases() const;
    /// Called by every canvas when it wakes: the event system keeps the list
    /// itself rather than search the whole world for canvases three times a frame.
    void RegisterCanvas(Canvas& canvas);
    /// Lays out every root canvas now.
    void UpdateLayout();
    /// The topmost graphic under a screen point (pixels, y up), or nullptr.
    Graphic* RaycastGraphic(Vec2 screenPoint) const;
    GameObject* RaycastTop(Vec2 screenPoint) const;
    /// True when pointer `pointerId` is over a UI element.
    bool IsPointerOverGameObject(int pointerId = 0) const;

    /// Presses and releases `object` as a pointer would (down, up and click
    /// through its handlers), without looking at the pointers. Used by the
    /// scripted input: it refuses inactive, non-interactable or
    /// raycast-blocked objects and logs a warning when another element covers it.
    ClickResult Click(GameObject* object);

    /// Routes this frame's pointers now (Render does it; tests may call it).
    void ProcessPointers();
    /// Draws every canvas through the 2D batch (nothing without a GL context).
    void Draw();

private:
    struct Pointer {
        PointerEventData data;
        bool down = false;
        bool seen = false;
    };
    void ProcessPointer(Pointer& p, Vec2 position, bool pressed, bool released, bool hoverOnly);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void ProcessDrag(PointerEventData& data);

    World& world_;
    std::map<int, Pointer> pointers_;
    mutable std::vector<Ref<Canvas>> canvases_;  // every canvas that woke; destroyed ones read empty
};

/// The object with a component implementing T, from `object` upwards, or nullptr.
template <class T>
std::vector<T*> EnabledHandlers(GameObject* object) {
    std::vector<T*> out;
    if (!object || !object->activeInHierarchy()) return out;
    for (T* t : object->GetComponents<T>())
        if (auto* c = dynamic_cast<Component*>(t); c && c->isActiveAndEnabled()) out.push_back(t);
    return out;
}
template <class T>
GameObject* GetEventHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (!EnabledHandlers<T>(o).empty()) return o;
    return nullptr;
}

}  // namespace engine::ui
