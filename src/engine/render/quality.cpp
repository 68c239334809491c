#include "engine/render/quality.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/world.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"

namespace engine::render {

std::optional<QualityLevel> ParseQualityLevel(const std::string& name) {
    std::string n;
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "low") return QualityLevel::Low;
    if (n == "medium") return QualityLevel::Medium;
    if (n == "high") return QualityLevel::High;
    return std::nullopt;
}

const char* QualityLevelName(QualityLevel level) {
    switch (level) {
        case QualityLevel::Low: return "low";
        case QualityLevel::Medium: return "medium";
        case QualityLevel::High: return "high";
    }
    return "high";
}

QualitySettings PresetFor(QualityLevel level) {
    QualitySettings s;
    switch (level) {
        case QualityLevel::High:
            // Per-pixel light and fog, trilinear filtering, full resolution.
            s.perPixelLighting = true;
            s.trilinearFiltering = true;
            s.renderScale = 1.0f;
            s.adaptiveScale = false;
            s.particleDensity = 1.0f;
            break;
        case QualityLevel::Medium:
            // The same picture shaded per vertex; full resolution, which gives
            // way (down to 0.7) only when a frame would miss the target.
            s.perPixelLighting = false;
            s.trilinearFiltering = false;
            s.renderScale = 1.0f;
            s.adaptiveScale = true;
            s.minRenderScale = 0.7f;
            s.particleDensity = 0.75f;
            break;
        case QualityLevel::Low:
            // Per vertex, the 3D pass at half the size each way, each of its
            // pixels a 2 x 2 square on the screen; the UI stays sharp.
            s.perPixelLighting = false;
            s.trilinearFiltering = false;
            s.renderScale = 0.5f;
            s.smoothUpscale = false;
            s.adaptiveScale = false;
            s.minRenderScale = 0.5f;
            s.particleDensity = 0.5f;
            break;
    }
    return s;
}

void Quality::Apply(World& world, QualityLevel level) { Apply(world, PresetFor(level)); }

void Quality::Apply(World& world, const QualitySettings& settings) {
    QualitySettings s = settings;
    s.renderScale = std::clamp(s.renderScale, 0.5f, 1.0f);
    s.minRenderScale = std::clamp(s.minRenderScale, 0.5f, s.renderScale);
    s.particleDensity = std::clamp(s.particleDensity, 0.0f, 1.0f);
    world.GetSubsystem<Renderer>().SetQuality(s);
    Texture::SetMipmapBlending(s.trilinearFiltering);
    ParticleSystem::SetDensity(s.particleDensity);
}

void Quality::SetAdaptiveScale(World& world, bool on) {
    QualitySettings s = world.GetSubsystem<Renderer>().quality();
    s.adaptiveScale = on;
    Apply(world, s);
}

// --- the adaptive render scale ---

void RenderScaleController::Reset(float scale) {
    scale_ = scale;
    slow_ = fast_ = steady_ = 0;
    probeWait_ = kFirstProbeFrames;
    sinceProbe_ = -1;
}

float RenderScaleController::Update(float frameMs, const QualitySettings& settings) {
    const float top = std::clamp(settings.renderScale, 0.5f, 1.0f);
    const float bottom = std::clamp(settings.minRenderScale, 0.5f, top);
    if (!settings.adaptiveScale) {
        Reset(top);
        return scale_;
    }
    scale_ = std::clamp(scale_, bottom, top);
    const float target = std::max(1.0f, settings.targetFrameMs);
    auto stepTo = [&](float s) {
        scale_ = std::clamp(s, bottom, top);
        slow_ = fast_ = steady_ = 0;
    };
    if (frameMs > target * 1.1f) {
        fast_ = steady_ = 0;
        if (++slow_ >= kSlowFrames && scale_ > bottom) {
            // A step up by probing that made frames slow is taken back, and the next try waits longer.
            if (sinceProbe_ >= 0) probeWait_ = std::min(probeWait_ * 2, kLongestProbeFrames);
            sinceProbe_ = -1;
            stepTo(scale_ - kStep);
        }
        return scale_;
    }
    slow_ = 0;
    if (sinceProbe_ >= 0 && ++sinceProbe_ > kFastFrames) sinceProbe_ = -1;  // the try held
    if (frameMs < target * 0.75f) {
        if (++fast_ >= kFastFrames && scale_ < top) stepTo(scale_ + kStep);
        return scale_;
    }
    fast_ = 0;
    if (++steady_ >= probeWait_ && scale_ < top) {
        stepTo(scale_ + kStep);
        sinceProbe_ = 0;
    }
    return scale_;
}

}  // namespace engine::render
