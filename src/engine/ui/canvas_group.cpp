/*
 * Answers three questions about a UI object by walking from it towards the root through the
 * enabled groups: its combined alpha, whether it may be used, and whether pointers can hit it.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace engine::ui {

namespace {

/// Calls fn on each enabled group from `object` up; stops after a group that ignores its parents.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!fn(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the inner loop, so other groups on the same object still count before the
        // parents are cut off.
        if (stop) return;
    }
}

}  // namespace

float GroupAlpha(const GameObject& object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; return true; });
    return a;
}

bool GroupsAllowInteraction(const GameObject& object) {
    bool ok = true;
    // Returning `ok` ends the walk at the first locked group, as nothing above can unlock it.
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; return ok; });
    return ok;
}

bool GroupsAllowRaycasts(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; return ok; });
    return ok;
}

}  // namespace engine::ui
