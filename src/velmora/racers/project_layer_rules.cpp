/*
 * Looks up both layers before it switches off any collision pair, so a failed lookup leaves the
 * rules untouched.
 */
#include "velmora/racers/project_layer_rules.hpp"

#include "engine/core/layers.hpp"

namespace Velmora {

bool ApplyProjectLayerRules() {
    const int ignore = engine::Layers::NameToLayer("IGNORE");
    const int ai = engine::Layers::NameToLayer("AI");
    // Index 0 is refused too, so neither layer may sit there.
    if (ignore < 1 || ai < 1) return false;
    engine::Layers::IgnoreLayerCollision(ai, ignore, true);
    engine::Layers::IgnoreLayerCollision(ignore, ignore, true);
    return true;
}

}  // namespace Velmora
