/*
 * Collects coloured, optionally textured triangles in screen pixels and sends them to OpenGL in as
 * few draws as texture and clip changes allow. Quad, RoundedRect and Text append vertices between
 * Begin and End; SetTexture, PushClip and PopClip call Flush before changing state, because one
 * draw can use only one texture and one scissor rectangle. Begin resets the batch and sets the GL
 * state the draws rely on, and End flushes what is left. Without a GL context the calls run the
 * same way, but Flush throws the vertices away.
 */
#include "engine/render/batch2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/renderer.hpp"

namespace engine::render {

namespace {
// Maps pixels to clip space and flips y: on an 800x600 screen, (200, 0) becomes (-0.5, 1), on the
// top edge.
const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";
const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    fragColor = texture(u_texture, v_uv) * v_color;
}
)";
// Panels without a texture skip the texel read (every pixel of them pays it otherwise).
const char* kUntexturedFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = v_color;
}
)";
}  // namespace

Batch2D& Batch2D::Get() {
    static Batch2D batch;
    return batch;
}

bool Batch2D::EnsureGpu() {
    if (!gl::Available()) return false;
    // The handles belong to the context generation they were created in; when it changes, the
    // programs, buffers and attribute layout are all built anew.
    if (program_ && generation_ == gl::ContextGeneration()) return true;
    program_ = gl::BuildProgram("batch2d", kVertex, kFragment);
    if (!program_) return false;
    untexturedProgram_ = gl::BuildProgram("batch2d untextured", kVertex, kUntexturedFragment);
    generation_ = gl::ContextGeneration();
    uScreen_ = gl::GetUniformLocation(program_, "u_screen");
    uTexture_ = gl::GetUniformLocation(program_, "u_texture");
    // A failed untextured program is tolerated: Flush then draws panels with the textured program
    // and the white texture.
    uUntexturedScreen_ = untexturedProgram_ ? gl::GetUniformLocation(untexturedProgram_, "u_screen") : -1;
    GLuint vao = 0, vbo = 0;
    gl::GenVertexArrays(1, &vao);
    gl::GenBuffers(1, &vbo);
    vao_ = vao;
    vbo_ = vbo;
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A vertex is eight floats: position at 0, uv at 2, colour at 4. These offsets must follow the
    // field order of Vertex and the locations in kVertex.
    const GLsizei stride = sizeof(Vertex);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    return true;
}

void Batch2D::Begin(int screenWidth, int screenHeight) {
    // Has to come before the GL state below is set, as the 3D pass may leave its own state behind.
    if (World* world = World::CurrentOrNull())
        if (auto* renderer = world->FindSubsystem<Renderer>()) renderer->EnsureRendered(*world);
    width_ = std::max(1, screenWidth);
    height_ = std::max(1, screenHeight);
    vertices_.clear();
    clips_.clear();
    texture_ = nullptr;
    drawCalls_ = 0;
    // Set even when EnsureGpu fails, so headless callers take the same paths through the drawing
    // methods.
    active_ = true;
    if (!EnsureGpu()) return;
    gl::Viewport(0, 0, width_, height_);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    // Alpha gets its own factors so that the target's coverage is kept: alpha 0.5 over an opaque
    // pixel gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::Disable(GL_SCISSOR_TEST);
}

void Batch2D::SetTexture(const Texture* texture) {
    // Null becomes the white texture, so consecutive untextured shapes compare equal and share a
    // draw.
    if (!texture) texture = Texture::White().get();
    if (texture != texture_) {
        // The waiting vertices were laid out for the old texture and must be drawn while it is
        // still current.
        Flush();
        texture_ = texture;
    }
}

void Batch2D::Quad(Vec2 topLeft, Vec2 size, Vec4 color, const Texture* texture, Vec4 uv, float rotationDegrees,
                   Vec2 pivot) {
    // Only a zero size is dropped here; a negative one passes and yields a mirrored quad, which
    // still shows because culling is off.
    if (!active_ || size.x == 0 || size.y == 0 || color.a <= 0) return;
    // A whole, upright sprite drawn smaller than its texture reads a copy
    // shrunk to its size in whole pixels, texel for pixel, on whole pixels
    // (a software GPU's nearest texel is then the same on either side of a
    // triangle's edge), over its picture's rectangle only. A size kept to its
    // picture's shape is rarely whole (a pedal 122.7 pixels wide): the sprite
    // is then drawn at the whole size about its centre, under half a pixel
    // narrower or wider each way.
    if (texture && rotationDegrees == 0 && uv == Vec4(0, 0, 1, 1)) {
        const Vec2 whole = glm::round(size);
        const Texture* shrunk =
            whole.x >= 1 && whole.y >= 1 ? texture->ShrunkTo(static_cast<int>(whole.x), static_cast<int>(whole.y)) : nullptr;
        if (shrunk && shrunk->footprint()) {
            // Only the rectangle its picture lies in: clear margins would
            // cost a software GPU as much a pixel as the picture does.
            const Texture::Footprint& f = *shrunk->footprint();
            if (f.empty()) return;
            texture = shrunk;
            // For a width of 122.7 at x = 10, whole is 123 and the centred left edge 9.85 rounds
            // to 10. A footprint starting at x0 = 5 then puts the quad at 15.
            topLeft = glm::round(topLeft + (size - whole) * 0.5f) + Vec2(static_cast<float>(f.x0), static_cast<float>(f.y0));
            size = Vec2(static_cast<float>(f.x1 - f.x0), static_cast<float>(f.y1 - f.y0));
            // Footprint pixels divided by the whole size give the uv: pixels 5 to 115 of 123 read
            // from 5/123 to 115/123.
            uv = Vec4(static_cast<float>(f.x0), static_cast<float>(f.y0), static_cast<float>(f.x1), static_cast<float>(f.y1)) /
                 Vec4(whole, whole);
        }
    }
    SetTexture(texture);
    Vec2 corners[4] = {topLeft, topLeft + Vec2(size.x, 0), topLeft + size, topLeft + Vec2(0, size.y)};
    if (rotationDegrees != 0) {
        const Vec2 center = topLeft + size * pivot;
        // Clockwise on screen: with y down, a positive angle turns +x toward +y.
        const float c = std::cos(rotationDegrees * kDeg2Rad), s = std::sin(rotationDegrees * kDeg2Rad);
        for (auto& p : corners) {
            const Vec2 d = p - center;
            p = center + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
    }
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    // Corners run clockwise from the top left; the two triangles share the diagonal from corner 0
    // to corner 2.
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder)
        vertices_.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, color.r, color.g, color.b, color.a});
}

void Batch2D::RoundedRect(Vec2 topLeft, Vec2 size, float radius, Vec4 color) {
    if (!active_ || size.x <= 0 || size.y <= 0 || color.a <= 0) return;
    // At half the shorter side the ends become semicircles: a 100x20 box asked for radius 30 gets
    // 10.
    radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
    if (radius < 0.5f) {
        Quad(topLeft, size, color);
        return;
    }
    SetTexture(nullptr);
    // Three rectangles (the middle column, full height, and the two sides
    // between the corners) and a small fan in each corner: large triangles
    // fill faster than a fan of slivers from the centre.
    auto push = [&](Vec2 p) { vertices_.push_back({p.x, p.y, 0.5f, 0.5f, color.r, color.g, color.b, color.a}); };
    auto rect = [&](Vec2 a, Vec2 b) {
        // Skips strips with no area, such as the side strips of that 100x20 box, whose height is
        // 20 - 2 * 10 = 0.
        if (b.x <= a.x || b.y <= a.y) return;
        push(a), push({b.x, a.y}), push(b), push(a), push(b), push({a.x, b.y});
    };
    const Vec2 end = topLeft + size;
    rect({topLeft.x + radius, topLeft.y}, {end.x - radius, end.y});
    rect({topLeft.x, topLeft.y + radius}, {topLeft.x + radius, end.y - radius});
    rect({end.x - radius, topLeft.y + radius}, {end.x, end.y - radius});
    // Radius 10 gives 5 segments per corner; below 10 it stays at 4, and from 32 up at 16.
    const int segments = std::clamp(static_cast<int>(radius / 2.0f), 4, 16);
    // Order matters: top right, bottom right, bottom left, top left, matching start angles of -90,
    // 0, 90 and 180 degrees, which run clockwise with y down.
    const Vec2 centers[4] = {topLeft + Vec2(size.x - radius, radius), topLeft + Vec2(size.x - radius, size.y - radius),
                             topLeft + Vec2(radius, size.y - radius), topLeft + Vec2(radius, radius)};
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -90.0f + corner * 90.0f;  // top-right arc starts pointing up
        Vec2 previous = centers[corner] + Vec2(std::cos(start * kDeg2Rad), std::sin(start * kDeg2Rad)) * radius;
        for (int k = 1; k <= segments; ++k) {
            const float a = (start + 90.0f * k / segments) * kDeg2Rad;
            const Vec2 next = centers[corner] + Vec2(std::cos(a), std::sin(a)) * radius;
            push(centers[corner]), push(previous), push(next);
            previous = next;
        }
    }
}

void Batch2D::Text(const Font& font, const std::string& utf8, Vec2 topLeft, float pixelSize, Vec4 color) {
    if (!active_ || utf8.empty() || color.a <= 0) return;
    std::vector<Font::Glyph> glyphs;
    const Texture* atlas = font.Layout(utf8, pixelSize, topLeft, glyphs);
    if (!atlas) return;
    // Glyphs share one atlas, so a run of text normally adds no texture change after its first
    // glyph.
    for (const auto& g : glyphs) Quad(g.topLeft, g.size, color, atlas, g.uv);
}

void Batch2D::PushClip(Vec2 topLeft, Vec2 size) {
    if (!active_) return;
    // Scissoring applies at draw time, so shapes added earlier must be drawn under the old clip.
    Flush();
    Clip c{topLeft.x, topLeft.y, topLeft.x + std::max(0.0f, size.x), topLeft.y + std::max(0.0f, size.y)};
    if (!clips_.empty()) {
        const Clip& p = clips_.back();
        // The parent was itself intersected with its own parent, so the top entry alone describes
        // the whole nest.
        c = {std::max(c.x0, p.x0), std::max(c.y0, p.y0), std::min(c.x1, p.x1), std::min(c.y1, p.y1)};
        // Disjoint clips collapse to an empty one: 150..200 inside 0..100 gives x0 = 150, x1 =
        // 100, and x1 is raised to 150.
        c.x1 = std::max(c.x1, c.x0);
        c.y1 = std::max(c.y1, c.y0);
    }
    clips_.push_back(c);
    ApplyClip();
}

void Batch2D::PopClip() {
    if (!active_ || clips_.empty()) return;
    Flush();
    clips_.pop_back();
    ApplyClip();
}

void Batch2D::ApplyClip() {
    if (!gl::Available() || !program_) return;
    if (clips_.empty()) {
        gl::Disable(GL_SCISSOR_TEST);
        return;
    }
    const Clip& c = clips_.back();
    // Rounds outward to keep partly covered pixels: 10.4..20.2 becomes x = 10, w = 11.
    const int x = static_cast<int>(std::floor(c.x0)), y = static_cast<int>(std::floor(c.y0));
    const int w = static_cast<int>(std::ceil(c.x1)) - x, h = static_cast<int>(std::ceil(c.y1)) - y;
    gl::Enable(GL_SCISSOR_TEST);
    // GL measures the scissor from the bottom: on a 600-pixel-high screen, y = 100 with h = 50
    // starts at 450.
    gl::Scissor(x, height_ - (y + h), std::max(0, w), std::max(0, h));
}

void Batch2D::Flush() {
    if (vertices_.empty()) return;
    // Vertices are dropped, not kept for later, when there is no program or the handles come from
    // another context generation.
    if (!gl::Available() || !program_ || generation_ != gl::ContextGeneration()) {
        vertices_.clear();
        return;
    }
    const Texture* texture = texture_ ? texture_ : Texture::White().get();
    if (texture == Texture::White().get() && untexturedProgram_) {
        gl::UseProgram(untexturedProgram_);
        gl::Uniform2f(uUntexturedScreen_, static_cast<float>(width_), static_cast<float>(height_));
    } else {
        gl::UseProgram(program_);
        gl::Uniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
        gl::Uniform1i(uTexture_, 0);
        texture->Bind(0);
    }
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Replaces the buffer's whole store at each flush, so the driver need not wait for an earlier
    // draw that still reads the old one.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                   GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    vertices_.clear();
}

void Batch2D::End() {
    if (!active_) return;
    Flush();
    if (gl::Available() && program_) {
        gl::Disable(GL_SCISSOR_TEST);
        gl::BindVertexArray(0);
    }
    // Clips left without a PopClip end here and do not leak into the next Begin.
    clips_.clear();
    // Published only now, so drawCalls() keeps the finished pass's count while another is being
    // collected.
    lastDrawCalls_ = drawCalls_;
    active_ = false;
}

}  // namespace engine::render
