#pragma once
// The 2D batch the canvas UI draws through: screen pixels, origin top-left,
// y down, alpha-blended over whatever the 3D pass drew. Quads collect into one
// vertex buffer; a draw call is issued when the texture or the clip changes,
// and at End().
//
// Use between Begin and End inside a frame (a subsystem's Render or GUI hook).
// Begin makes sure the 3D pass of the frame has been drawn first. Without a
// GL context (headless) every call is accepted and nothing is drawn.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/font.hpp"
#include "engine/render/texture.hpp"

namespace engine::render {

class Batch2D {
public:
    /// The one batch of the process.
    static Batch2D& Get();

    void Begin(int screenWidth, int screenHeight);
    /// A rectangle, optionally textured (uvRect: u0, v0, u1, v1 with v0 the top),
    /// rotated clockwise on screen by `rotationDegrees` about `pivot` (0..1 of its size).
    void Quad(Vec2 topLeft, Vec2 size, Vec4 color, const Texture* texture = nullptr, Vec4 uvRect = {0, 0, 1, 1},
              float rotationDegrees = 0, Vec2 pivot = {0.5f, 0.5f});
    /// A filled rectangle with rounded corners (radius clamped to half the shorter side).
    void RoundedRect(Vec2 topLeft, Vec2 size, float radius, Vec4 color);
    /// Text with its top-left at `topLeft`; '\n' starts a new line.
    void Text(const Font& font, const std::string& utf8, Vec2 topLeft, float pixelSize, Vec4 color);
    /// Limits drawing to a rectangle (intersected with the current clip) until PopClip.
    void PushClip(Vec2 topLeft, Vec2 size);
    void PopClip();
    void End();

    bool active() const { return active_; }
    /// Draw calls issued by the last Begin/End pair.
    int drawCalls() const { return lastDrawCalls_; }

private:
    Batch2D() = default;
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Clip {
        float x0, y0, x1, y1;
    };
    void Flush();
    void SetTexture(const Texture* texture);
    void ApplyClip();
    bool EnsureGpu();

    std::vector<Vertex> vertices_;
    std::vector<Clip> clips_;
    const Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool active_ = false;
    int drawCalls_ = 0, lastDrawCalls_ = 0;
    uint32_t program_ = 0, untexturedProgram_ = 0, vao_ = 0, vbo_ = 0, generation_ = 0;
    int uScreen_ = -1, uTexture_ = -1, uUntexturedScreen_ = -1;
};

}  // namespace engine::render
