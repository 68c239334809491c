#pragma once
// What a pointer event tells its handler, and the handler interfaces a
// component implements to receive events. The EventSystem finds a handler by
// walking up from the element under the pointer to the first object with a
// component implementing the interface (so a text on a button reaches the
// button), and calls every such component on that object.
//
// Positions are screen pixels with y from the bottom. Overlay canvases have
// no camera: pressEventCamera is null and world positions of UI elements are
// screen points (see WorldToScreenPoint).

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Camera;
}

namespace engine::ui {

struct PointerEventData {
    /// The finger id (the desktop mouse is finger 0).
    int pointerId = 0;
    Vec2 position{0, 0};
    /// Movement since the last frame, pixels.
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    /// Camera of the canvas the press landed on; null for screen overlays.
    const Camera* pressEventCamera = nullptr;
    const Camera* enterEventCamera = nullptr;
    /// The object under the pointer now.
    Ref<GameObject> pointerCurrentRaycast;
    /// The object under the pointer when it went down.
    Ref<GameObject> pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    /// The object that took the press (its down handler), or the click handler.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    /// The object that takes the drag.
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    Vec2 scrollDelta{0, 0};
    bool used = false;
    void Use() { used = true; }
};

/// A world position as a screen point for `camera` (null: the point itself, as overlays use).
Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);

class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
class IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData&) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
class IDropHandler { public: virtual ~IDropHandler() = default; virtual void OnDrop(PointerEventData&) = 0; };
class IScrollHandler { public: virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };

}  // namespace engine::ui
