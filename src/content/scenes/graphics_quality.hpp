#pragma once
// The game's graphics quality on the renderer: the stored choice
// (game::GameOptions "graphicsQuality") is applied at every scene load, so a
// change in the settings shows from the next scene on. While the choice is
// still "auto" (first launch), the first race measures the machine: during
// the countdown, with the grid standing still, it times frames drawn at the
// medium preset, picks the preset that holds 60 frames a second, stores it
// and applies it.

#include "engine/core/world.hpp"
#include "engine/render/quality.hpp"

namespace content {

/// The preset a machine gets from its median frame time at the medium
/// preset, full resolution (ms): high when there is room for per-pixel light
/// (about 1.7 times the work), medium when it holds 60 fps, else low.
engine::render::QualityLevel QualityForMeasuredFrame(float mediumFrameMs);

class GraphicsQuality : public engine::Subsystem {
public:
    explicit GraphicsQuality(engine::World& world) : world_(world) {}

    /// Frames skipped after a track scene loads (shaders compile, the
    /// textures upload), then frames timed.
    static constexpr int kWarmupFrames = 30;
    static constexpr int kMeasuredFrames = 60;

    void SceneLoaded(engine::World& world, int scene) override;
    void FrameEnd(engine::World& world) override;
    /// True while the first race's measurement runs.
    bool measuring() const { return measuring_; }

private:
    engine::World& world_;
    bool measuring_ = false;
    int seen_ = 0;
    std::vector<float> frames_;
};

/// Makes the world's GraphicsQuality subsystem, which applies the stored
/// choice to every scene from now on (call once, before the first scene).
void UseGraphicsQualityOption(engine::World& world);

}  // namespace content
