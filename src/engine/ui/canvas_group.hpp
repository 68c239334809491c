#pragma once
// Fades and locks a whole branch of the UI: the alpha multiplies every
// graphic below, `interactable` false disables every button below, and
// `blocksRaycasts` false lets pointers pass through the branch.

#include "engine/core/component.hpp"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Groups above this one are not taken into account.
    bool ignoreParentGroups = false;
};

/// The product of the enabled groups' alphas from `object` up.
float GroupAlpha(const GameObject& object);
/// False when an enabled group from `object` up is not interactable.
bool GroupsAllowInteraction(const GameObject& object);
/// False when an enabled group from `object` up blocks no raycasts.
bool GroupsAllowRaycasts(const GameObject& object);

}  // namespace engine::ui
