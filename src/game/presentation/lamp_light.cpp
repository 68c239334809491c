/*
 * Writes colour and strength to the materials of the lamp's renderers; a dark lamp keeps its
 * colour at zero intensity.
 */
#include "game/presentation/lamp_light.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {

void LampLight::Apply(bool on) {
    auto light = [&](engine::MeshRenderer* r) {
        // Covers an object without a mesh renderer and empty entries in alsoLit.
        if (!r) return;
        for (const auto& m : r->materials) {
            if (!m) continue;
            m->SetColor("_EmissionColor", color);
            m->SetFloat("_Intensity", on ? intensity : 0.0f);
        }
    };
    light(GetComponent<engine::MeshRenderer>());
    for (const auto& r : alsoLit) light(r.Get());
}

}  // namespace game
