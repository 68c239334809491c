/*
 * Turns touches and the mouse into down, up, click, drag, drop, enter, exit and scroll events for
 * UI objects, and draws the canvases. Render lays out, routes the pointers, lays out again and
 * draws. RaycastNode and DrawNode walk the tree in the same order, so the last graphic hit is the
 * one drawn on top. ProcessPointer keeps each pointer's state in pointers_ between frames and
 * leaves hovering to HandleEnterExit and movement to ProcessDrag. Click sends a press from code
 * through the same handlers without using that state.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/batch2d.hpp"
#include "engine/render/gl.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

namespace {

/// Pointer id of clicks made from code (the scripted input).
constexpr int kCodePointerId = -2;

GameObject* ParentObject(GameObject* o) {
    Transform* p = o ? o->transform().parent() : nullptr;
    return p ? &p->gameObject() : nullptr;
}

bool IsSelfOrAncestor(const GameObject* ancestor, const GameObject* of) {
    for (const GameObject* o = of; o; o = ParentObject(const_cast<GameObject*>(o)))
        if (o == ancestor) return true;
    return false;
}

// Each handler runs in its own try block, so one that throws is logged and the remaining handlers
// and events still go on.
template <class T, class Method>
void Execute(GameObject* object, PointerEventData& data, Method method) {
    for (T* handler : EnabledHandlers<T>(object)) {
        try {
            (handler->*method)(data);
        } catch (const std::exception& e) {
            Log::Error("UI: event handler on \"" + object->name + "\" failed: " + e.what());
        } catch (...) {
            Log::Error("UI: event handler on \"" + object->name + "\" failed");
        }
    }
}

template <class T, class Method>
GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data, Method method) {
    GameObject* target = GetEventHandler<T>(start);
    if (target) Execute<T>(target, data, method);
    return target;
}

// Looks at this object's own groups only: RaycastNode comes down from the root, so it has already
// passed the groups above.
bool BlocksRaycastsHere(const GameObject& go) {
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

RectMask2D* EnabledMask(const GameObject& go) {
    RectMask2D* m = go.GetComponent<RectMask2D>();
    return m && m->enabled() ? m : nullptr;
}

// Visits a parent before its children and overwrites `top` at each hit, so the last one drawn
// wins; keep this order equal to DrawNode's. A group that lets pointers through, or an enabled
// mask that does not contain the point, cuts off the whole branch.
void RaycastNode(Transform& t, Vec2 point, Graphic*& top) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy() || !BlocksRaycastsHere(go)) return;
    if (EnabledMask(go)) {
        const RectTransform* rt = go.GetComponent<RectTransform>();
        if (rt && !rt->ContainsScreenPoint(point)) return;
    }
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->isActiveAndEnabled() && g->raycastTarget && g->Raycast(point)) top = g;
    for (Transform* child : t.children()) RaycastNode(*child, point, top);
}

// Alpha is passed by value, so a group affects its own branch and not its siblings. Under an alpha
// of 0.5, a group of 0.8 draws at 0.4, or at 0.8 when it ignores parent groups.
void DrawNode(Transform& t, float alpha, render::Batch2D& batch, int screenHeight) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>())
        if (g->enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    if (alpha <= 0.001f) return;
    bool clipped = false;
    if (EnabledMask(go))
        if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
            const Rect r = rt->screenRect();
            // Flips y, as the clip is measured down from the top: on a screen 600 high, a mask
            // from y 100 to 150 starts at 600 - 150 = 450.
            batch.PushClip({r.x, static_cast<float>(screenHeight) - r.yMax()}, r.size());
            clipped = true;
        }
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) {
            DrawContext ctx{batch, screenHeight, alpha};
            g->Draw(ctx);
        }
    for (Transform* child : t.children()) DrawNode(*child, alpha, batch, screenHeight);
    // Popped only after the children, so the clip covers them as well.
    if (clipped) batch.PopClip();
}

// On desktop, pointer 0 is the mouse, which goes on hovering with no button held.
bool HoveringMouse(int pointerId) {
    return pointerId == 0 && !Application::isMobilePlatform() && Input::mousePresent();
}

}  // namespace

const char* ToString(ClickResult r) {
    switch (r) {
        case ClickResult::Clicked: return "clicked";
        case ClickResult::NotFound: return "not found";
        case ClickResult::NotVisible: return "not visible";
        case ClickResult::NotInteractable: return "not interactable";
        case ClickResult::Blocked: return "blocked by a canvas group";
        case ClickResult::NoHandler: return "nothing on it takes clicks";
    }
    return "?";
}

EventSystem::EventSystem(World& world) : world_(world) {}

EventSystem& EventSystem::current() { return World::Current().GetSubsystem<EventSystem>(); }

void EventSystem::Render(World&) {
    // The raycasts in ProcessPointers test the rectangles set here, so this layout has to come
    // first.
    UpdateLayout();
    ProcessPointers();
    UpdateLayout();  // handlers may have moved or shown elements
    Draw();
}

void EventSystem::SceneUnloading(World&) { pointers_.clear(); }

void EventSystem::RegisterCanvas(Canvas& canvas) { canvases_.emplace_back(&canvas); }

// Gives the active root canvases from bottom to top. Nested ones are left out because the walk
// from their root reaches them. References to canvases that are gone are dropped on the way.
std::vector<Canvas*> EventSystem::SortedCanvases() const {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.Get();
        if (c->isActiveAndEnabled() && !c->gameObject().destroyed() && c->isRootCanvas()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->InstanceId() < b->InstanceId();
    });
    return out;
}

void EventSystem::UpdateLayout() {
    for (Canvas* c : SortedCanvases()) c->UpdateLayout();
}

// `top` is carried across the canvases, so a hit in a higher canvas replaces one from below.
Graphic* EventSystem::RaycastGraphic(Vec2 point) const {
    Graphic* top = nullptr;
    for (Canvas* c : SortedCanvases()) RaycastNode(c->transform(), point, top);
    return top;
}

GameObject* EventSystem::RaycastTop(Vec2 point) const {
    Graphic* g = RaycastGraphic(point);
    return g ? &g->gameObject() : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.pointerCurrentRaycast;
}

void EventSystem::ProcessPointers() {
    if (!routePointers) return;
    // Pointers still unmarked after the touches and the mouse have been handled are closed by the
    // last loop.
    for (auto& [id, p] : pointers_) p.seen = false;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        Pointer& p = pointers_[t.fingerId];
        p.data.pointerId = t.fingerId;
        p.seen = true;
        const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        ProcessPointer(p, t.position, Input::TouchPressedThisFrame(t.fingerId), released, false);
    }
    // If touch 0 exists, the loop above has already handled entry 0 in this frame, and it must not
    // be processed twice.
    if (HoveringMouse(0) && !Input::FindTouch(0)) {
        Pointer& p = pointers_[0];
        p.data.pointerId = 0;
        p.seen = true;
        ProcessPointer(p, Input::mousePosition(), false, false, true);
    }
    // Pointers no longer reported: release what they held, leave what they hovered.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        Pointer& p = it->second;
        if (p.seen) {
            ++it;
            continue;
        }
        // A pointer that vanishes gets its up and its end of drag, but no click and no drop.
        if (p.down) {
            if (GameObject* press = p.data.pointerPress.Get()) Execute<IPointerUpHandler>(press, p.data, &IPointerUpHandler::OnPointerUp);
            if (GameObject* drag = p.data.pointerDrag.Get(); drag && p.data.dragging)
                Execute<IEndDragHandler>(drag, p.data, &IEndDragHandler::OnEndDrag);
        }
        HandleEnterExit(p.data, nullptr);
        it = pointers_.erase(it);
    }
}

// Runs press, movement, release and scrolling in that order. When `pressed` and `released` are
// both true, both blocks run, so a tap within one frame can still click.
void EventSystem::ProcessPointer(Pointer& p, Vec2 position, bool pressed, bool released, bool hoverOnly) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    GameObject* hit = RaycastTop(position);
    d.pointerCurrentRaycast = hit;
    d.used = false;

    if (pressed) {
        if (p.down) {  // a press without a release before it: finish the old one quietly
            if (GameObject* press = d.pointerPress.Get()) Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
        }
        // The jump from the pointer's previous position to a new press is not movement.
        d.delta = {0, 0};
        d.eligibleForClick = true;
        d.dragging = false;
        d.useDragThreshold = true;
        d.pressPosition = position;
        d.pointerPressRaycast = hit;
        d.pressEventCamera = nullptr;
        HandleEnterExit(d, hit);
        GameObject* newPressed = ExecuteHierarchy<IPointerDownHandler>(hit, d, &IPointerDownHandler::OnPointerDown);
        // An object that handles clicks but not downs still becomes the press target; otherwise
        // the release could not click it.
        if (!newPressed) newPressed = GetEventHandler<IPointerClickHandler>(hit);
        const double now = world_.time.unscaledTime;
        if (newPressed && newPressed == d.rawPointerPress.Get() && now - d.clickTime < 0.3) ++d.clickCount;
        else d.clickCount = 1;
        d.clickTime = now;
        d.pointerPress = newPressed;
        d.rawPointerPress = hit;
        // The drag target is fixed at the press, wherever the pointer goes later. It is told
        // before any movement, when it can still switch useDragThreshold off.
        d.pointerDrag = GetEventHandler<IDragHandler>(hit);
        if (GameObject* drag = d.pointerDrag.Get())
            Execute<IInitializePotentialDragHandler>(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
        p.down = true;
    }

    if (p.down && !pressed) {
        HandleEnterExit(d, hit);
        ProcessDrag(d);  // also in the release frame, so the last movement is not lost
    } else if (hoverOnly) {
        HandleEnterExit(d, hit);
    }

    if (released && p.down) {
        if (GameObject* press = d.pointerPress.Get()) Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
        // The click handler is looked up again under the release point: pressing one button and
        // letting go over another clicks neither. A drop is tried only when there was no click.
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
        GameObject* press = d.pointerPress.Get();
        if (press && press == clickHandler && d.eligibleForClick)
            Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
        else if (d.pointerDrag && d.dragging)
            ExecuteHierarchy<IDropHandler>(hit, d, &IDropHandler::OnDrop);
        if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
            Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
        d.pointerDrag = nullptr;
        d.dragging = false;
        p.down = false;
        // A lifted finger is over nothing any more, so the objects it had entered get their exit;
        // the mouse stays over what it hit.
        HandleEnterExit(d, HoveringMouse(d.pointerId) ? hit : nullptr);
    }

    if ((hoverOnly || HoveringMouse(d.pointerId)) && Input::mouseScrollDelta() != Vec2(0, 0)) {
        d.scrollDelta = Input::mouseScrollDelta();
        ExecuteHierarchy<IScrollHandler>(hit, d, &IScrollHandler::OnScroll);
        d.scrollDelta = {0, 0};
    }
}

// Exits go from the old object upwards and enters from the new one upwards, both stopping below
// the shared ancestor. Moving between two buttons of one panel exits the first and enters the
// second, while the panel hears nothing. With a null `newEnter` there is no shared ancestor, so
// the exits go up to the root.
void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
    GameObject* old = d.pointerEnter.Get();
    if (old == newEnter) return;
    // The nearest object that holds both the old and the new one.
    GameObject* common = nullptr;
    for (GameObject* o = old; o && newEnter; o = ParentObject(o))
        if (IsSelfOrAncestor(o, newEnter)) {
            common = o;
            break;
        }
    for (GameObject* o = old; o && o != common; o = ParentObject(o))
        Execute<IPointerExitHandler>(o, d, &IPointerExitHandler::OnPointerExit);
    d.pointerEnter = newEnter;
    d.enterEventCamera = nullptr;
    for (GameObject* o = newEnter; o && o != common; o = ParentObject(o))
        Execute<IPointerEnterHandler>(o, d, &IPointerEnterHandler::OnPointerEnter);
}

// Distance is taken from the press position, not per frame: with a threshold of 10, two moves of 6
// in the same direction start the drag on the second. OnBeginDrag and the first OnDrag then come
// in the same frame. A pointer that has not moved sends nothing.
void EventSystem::ProcessDrag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!drag || d.delta == Vec2(0, 0)) return;
    if (!d.dragging && (!d.useDragThreshold || glm::length(d.pressPosition - d.position) >= pixelDragThreshold)) {
        Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
        d.dragging = true;
    }
    if (!d.dragging) return;
    GameObject* press = d.pointerPress.Get();
    // A button inside a scroll view loses its click here; an object that takes both the press and
    // the drag keeps its press.
    if (press && press != drag) {  // the drag takes over: the press is no click any more
        Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read again, since a handler above may have destroyed the object or cleared the reference.
    if ((drag = d.pointerDrag.Get())) Execute<IDragHandler>(drag, d, &IDragHandler::OnDrag);
}

// The first check that fails names the result, so an object both hidden and locked reports
// NotVisible. The event data is local to the call, and no enter or exit is sent.
ClickResult EventSystem::Click(GameObject* object) {
    if (!object) return ClickResult::NotFound;
    if (!object->activeInHierarchy()) return ClickResult::NotVisible;
    if (!GroupsAllowRaycasts(*object)) return ClickResult::Blocked;
    GameObject* handler = GetEventHandler<IPointerClickHandler>(object);
    if (!handler) return ClickResult::NoHandler;
    if (Button* b = handler->GetComponent<Button>(); b && !b->IsInteractable()) return ClickResult::NotInteractable;

    UpdateLayout();
    Vec2 center{0, 0};
    if (const RectTransform* rt = object->GetComponent<RectTransform>()) center = rt->screenRect().center();
    // Being covered is only logged and the click goes on. The object's own descendants and
    // ancestors do not count as covering it.
    if (GameObject* top = RaycastTop(center); top && !IsSelfOrAncestor(object, top) && !IsSelfOrAncestor(top, object))
        Log::Warning("UI: \"" + object->name + "\" was clicked from code while \"" + top->name + "\" covers it");

    PointerEventData d;
    d.pointerId = kCodePointerId;
    d.position = d.pressPosition = center;
    d.pointerCurrentRaycast = d.pointerPressRaycast = d.rawPointerPress = object;
    d.eligibleForClick = true;
    d.clickCount = 1;
    d.clickTime = world_.time.unscaledTime;
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(object, d, &IPointerDownHandler::OnPointerDown);
    // The down and up go to whichever object took the down, while the click below goes to
    // `handler` even if that is a different object.
    if (!press) press = handler;
    d.pointerPress = press;
    Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    Execute<IPointerClickHandler>(handler, d, &IPointerClickHandler::OnPointerClick);
    return ClickResult::Clicked;
}

void EventSystem::Draw() {
    // Only drawing is skipped here: Render has already done the layout and the pointers, so the UI
    // still reacts without GL.
    if (!drawCanvases || !render::gl::Available()) return;
    const auto canvases = SortedCanvases();
    if (canvases.empty()) return;
    auto& batch = render::Batch2D::Get();
    const int w = Application::screenWidth(), h = Application::screenHeight();
    batch.Begin(w, h);
    for (Canvas* c : canvases) DrawNode(c->transform(), 1.0f, batch, h);
    batch.End();
}

}  // namespace engine::ui
