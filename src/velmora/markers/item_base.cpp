#include "velmora/markers/item_base.hpp"

namespace Velmora {

// Both aids belong to track authoring, which runs in no build of the game
// yet; they stay no-ops until the physics layer's sphere casts are wired in.
void ItemBase::AlignToTerrain() {}

bool ItemBase::CastToCollider(const engine::Vec3& /*fromPos*/, const engine::Vec3& /*forward*/,
                              float /*minDistance*/, float /*maxDistance*/) {
    return false;
}

}  // namespace Velmora
