#pragma once
// The surface-effects table of the racing package's own car physics: for the
// whole scene (GlobalFX) and per ground texture (SurfaceFX), which splatter,
// skid and smoke templates to spawn, which sounds to play, and how the surface
// slows the car and takes its grip. The game's cars do not use it; it is kept
// for scenes that do.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/prefab.hpp"
#include "engine/render/texture.hpp"

namespace game {

struct EarthFXData {
    bool Visible = true;
    std::string FxName;
    /// The ground texture this entry is for.
    std::shared_ptr<engine::render::Texture> FxTexture;
    engine::PrefabRef Splatter;
    float SplatterStartVelocity = 10.0f;
    engine::PrefabRef BrakeSkid, BrakeSmoke;
    float BrakeSkidStartSlip = 0.2f;
    engine::PrefabRef TrailSkid, TrailSmoke;
    float TrailSmokeStartVelocity = 15.0f;
    engine::AudioClipPtr SurfaceDriveSound, BrakeSound;
    bool EnableSpeedDeceleration = false;
    float ForwardDrag = 0.0f, AngularDrag = 0.0f;
    bool EnableGripDecrease = false;
    float ForwardGripLosePercent = 0.0f, SidewaysGripLosePercent = 0.0f;

    /// A field-by-field copy (the templates, texture and sounds are shared, as references are).
    EarthFXData Clone() const { return *this; }
};

class EarthFX : public engine::Component {
public:
    EarthFXData GlobalFX;
    std::vector<EarthFXData> SurfaceFX;
};

}  // namespace game
