#pragma once
// A lamp that lights up: while the component is enabled, the emissive
// material of its object's mesh (and of any extra renderers it names) glows
// at `intensity` in `color`; switched off, the lamp is dark. The start
// gantry's lamps are these (StartLights switches them).

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {
class MeshRenderer;
}

namespace game {

class LampLight : public engine::Component {
public:
    /// Emission colour while lit (linear RGB).
    engine::Vec4 color{1.0f, 0.08f, 0.04f, 1.0f};
    /// Emission strength while lit ("_Intensity" of the material).
    float intensity = 2.0f;
    /// More lamps that light with this one.
    std::vector<engine::Ref<engine::MeshRenderer>> alsoLit;

    /// Lit now (the component is enabled on an active object).
    bool lit() const { return isActiveAndEnabled(); }

    void Awake() override { Apply(false); }
    void OnEnable() override { Apply(true); }
    void OnDisable() override { Apply(false); }

private:
    void Apply(bool on);
};

}  // namespace game
