/*
 * Applies the stored graphics choice at each scene load and, while that choice is still automatic,
 * times a race to make it. SceneLoaded resets and arms the measurement; FrameEnd collects frame
 * times, then stores and applies the result.
 */
#include "content/scenes/graphics_quality.hpp"

#include <algorithm>

#include "content/scenes/scene_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "game/progress/game_options.hpp"

namespace content {

using engine::render::QualityLevel;

// Both limits are inclusive: 9.0 gives high, 12 medium, 15.1 low. The 15 ms limit leaves some room
// below the 16.7 ms of 60 frames a second.
QualityLevel QualityForMeasuredFrame(float mediumFrameMs) {
    if (mediumFrameMs <= 9.0f) return QualityLevel::High;
    if (mediumFrameMs <= 15.0f) return QualityLevel::Medium;
    return QualityLevel::Low;
}

void GraphicsQuality::SceneLoaded(engine::World& world, int scene) {
    const int stored = game::GameOptions::GraphicsQuality();
    // Leaving a race early drops its partial samples; the next race starts afresh.
    measuring_ = false;
    frames_.clear();
    seen_ = 0;
    if (stored != game::GameOptions::kQualityAuto) {
        engine::render::Quality::Apply(world, static_cast<QualityLevel>(stored));
        return;
    }
    // Not measured yet: medium, at full resolution while a race measures it.
    engine::render::QualitySettings medium = engine::render::PresetFor(QualityLevel::Medium);
    const bool race = scene >= kFirstTrackScene && scene <= kLastTrackScene;
    // Adaptive scaling would lower the resolution on a slow machine and make its frame times look
    // better than they are.
    if (race) medium.adaptiveScale = false;
    engine::render::Quality::Apply(world, medium);
    measuring_ = race;
}

void GraphicsQuality::FrameEnd(engine::World& world) {
    if (!measuring_) return;
    // Only a window reports frame times; headless runs never measure.
    const float ms = world.GetSubsystem<engine::Renderer>().lastFrameMs();
    if (ms <= 0) return;
    // Frame 31 is the first one kept, so the decision falls on frame 90.
    if (++seen_ <= kWarmupFrames) return;
    frames_.push_back(ms);
    if (static_cast<int>(frames_.size()) < kMeasuredFrames) return;
    // Only the middle element needs its sorted place. A median ignores a few long hitches that
    // would raise a mean.
    std::nth_element(frames_.begin(), frames_.begin() + frames_.size() / 2, frames_.end());
    const float median = frames_[frames_.size() / 2];
    const QualityLevel level = QualityForMeasuredFrame(median);
    // Once stored, later loads take the early return above.
    game::GameOptions::SetGraphicsQuality(static_cast<int>(level));
    engine::render::Quality::Apply(world, level);
    engine::Log::Message("Graphics: " + std::to_string(median).substr(0, 5) + " ms a frame at medium; quality set to " +
                         engine::render::QualityLevelName(level));
    measuring_ = false;
    frames_.clear();
}

void UseGraphicsQualityOption(engine::World& world) { world.GetSubsystem<GraphicsQuality>(); }

}  // namespace content
