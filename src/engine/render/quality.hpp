#pragma once
// Graphics quality: what the renderer may spend per pixel and per frame.
//
// Three presets (low, medium, high) fill a QualitySettings; the renderer
// reads its copy (Renderer::quality) every frame, so a preset can change
// between any two frames. The game stores the player's choice (and the one
// measured on first launch) and applies it with Quality::Apply.
//
// Render scale: the 3D pass may be drawn into a smaller off-screen image and
// stretched to the screen; the 2D pass (canvas UI, HUD, GUI) always draws at
// the full resolution over it. With adaptiveScale the scale follows the
// frame time (see RenderScaleController): down when frames take longer than
// targetFrameMs, back up when they are well inside it.

#include <optional>
#include <string>

namespace engine {

class World;

namespace render {

enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

struct QualitySettings {
    /// Light and fog per pixel (true) or per vertex (false: one texture fetch and
    /// a multiply-add per pixel).
    bool perPixelLighting = true;
    /// Blend between mip levels (trilinear) or take the nearest level (bilinear).
    bool trilinearFiltering = true;
    /// Largest render scale of the 3D pass, 0.5..1 of the screen's size per axis.
    float renderScale = 1.0f;
    /// Stretch the smaller 3D image filtered (true) or repeat its pixels (false:
    /// blocky edges, but cheap; keep renderScale at 0.5 then, so every pixel
    /// becomes a 2 x 2 square).
    bool smoothUpscale = true;
    /// Let the scale follow the frame time, between minRenderScale and renderScale.
    bool adaptiveScale = false;
    float minRenderScale = 0.6f;
    /// The frame time the adaptive scale holds, milliseconds (60 fps: 16.7).
    float targetFrameMs = 16.7f;
    /// Share of the particles emitters make (rain, smoke), 0..1.
    float particleDensity = 1.0f;
    /// Parts of big opaque meshes (terrain, road) farther than this from the
    /// camera, metres, are drawn in their texture's mean colour instead of
    /// sampling it; 0: always sampled. Far enough that the mip level there is
    /// within a step of that mean anyway. Given for the full size: a 3D pass
    /// drawn smaller starts it as much nearer (at half size, at half the
    /// distance), where its bigger pixels show the same mip level.
    float texturedDistance = 0.0f;
};

/// "low", "medium", "high" (any case) to a level; nothing for anything else.
std::optional<QualityLevel> ParseQualityLevel(const std::string& name);
const char* QualityLevelName(QualityLevel level);
/// The settings of a preset.
QualitySettings PresetFor(QualityLevel level);

class Quality {
public:
    /// Applies a preset to the world's renderer (and to what it shares with the
    /// rest of the engine: texture filtering, particle density).
    static void Apply(World& world, QualityLevel level);
    /// Applies explicit settings.
    static void Apply(World& world, const QualitySettings& settings);
    /// Turns the adaptive render scale on or off without changing the rest.
    static void SetAdaptiveScale(World& world, bool on);
};

/// Moves the render scale to hold a frame time. Frames over the target (by
/// 10%) for a few frames in a row step the scale down; a run of frames well
/// inside it (under 75%) steps it up. Where the frame time cannot show the
/// headroom (a display that holds every frame to its refresh), a steady run
/// of frames on target tries one step up now and then, waiting twice as long
/// after each try that had to be taken back. Steps are 0.05 of the screen per axis.
class RenderScaleController {
public:
    /// Feeds one frame's time (its work, without any frame-rate pacing) and
    /// returns the scale to draw the next frame at.
    float Update(float frameMs, const QualitySettings& settings);
    float scale() const { return scale_; }
    void Reset(float scale);

    static constexpr float kStep = 0.05f;
    static constexpr int kSlowFrames = 3;
    static constexpr int kFastFrames = 45;
    static constexpr int kFirstProbeFrames = 240;
    static constexpr int kLongestProbeFrames = 1920;

private:
    float scale_ = 1.0f;
    int slow_ = 0, fast_ = 0, steady_ = 0;
    int probeWait_ = kFirstProbeFrames;
    int sinceProbe_ = -1;  // frames since a step up by probing; -1: none pending
};

}  // namespace render
}  // namespace engine
