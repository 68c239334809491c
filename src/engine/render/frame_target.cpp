/*
 * Owns a GL framebuffer whose colour lives in either a texture or a renderbuffer, with optional
 * depth-stencil storage. Resize builds it, and drawing, blitting and reading back then work on
 * that storage until Release or the next rebuild. The GL names are stored with the context
 * generation they were made in, because a name means nothing in another context.
 */
#include "engine/render/frame_target.hpp"

#include <cstring>

#include "engine/core/log.hpp"
#include "engine/render/gl.hpp"

namespace engine::render {

FrameTarget::~FrameTarget() { Release(); }

void FrameTarget::Release() {
    // Names are deleted only in the context that made them; after a context change the same
    // numbers may belong to other objects, so they are just forgotten below.
    if (fbo_ && gl::Available() && generation_ == gl::ContextGeneration()) {
        GLuint fbo = fbo_, rbs[2] = {color_, depth_};
        gl::DeleteFramebuffers(1, &fbo);
        // One of the two may be 0 (colour kept in a texture, or no depth); GL ignores zero names
        // here.
        gl::DeleteRenderbuffers(2, rbs);
        if (texture_) {
            GLuint t = texture_;
            gl::DeleteTextures(1, &t);
        }
    }
    fbo_ = color_ = depth_ = texture_ = 0;
    width_ = height_ = 0;
}

// A rebuild leaves the new framebuffer bound, while an unchanged one returns early without
// touching the binding, so call Bind before drawing. Either way true means the storage matches the
// request; a rebuild loses the old contents.
bool FrameTarget::Resize(int width, int height, bool colorTexture, bool depth) {
    if (!gl::Available() || width <= 0 || height <= 0) return false;
    // Must come before the comparison below: stale names with a matching size would otherwise pass
    // as a usable target.
    if (generation_ != gl::ContextGeneration()) fbo_ = color_ = depth_ = texture_ = 0, width_ = height_ = 0;
    if (fbo_ && width == width_ && height == height_ && (texture_ != 0) == colorTexture && (depth_ != 0) == depth)
        return true;
    Release();
    GLuint fbo = 0, rbs[2] = {0, 0}, texture = 0;  // colour (without a texture) and depth renderbuffers
    gl::GenFramebuffers(1, &fbo);
    if (!colorTexture) gl::GenRenderbuffers(1, &rbs[0]);
    if (depth) gl::GenRenderbuffers(1, &rbs[1]);
    if (colorTexture) {
        gl::GenTextures(1, &texture);
        gl::BindTexture(GL_TEXTURE_2D, texture);
        // On desktop GL the texels are kept in BGRA order (an unsized format
        // with BGRA data lets the driver choose it), the window's own: a
        // software rasteriser then copies or stretches the image over the
        // window on its fast path for plain rectangles. ES 3.0 has RGBA only.
        if (gl::IsEs())
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        else
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and with only level 0 the texture would be
        // incomplete when sampled.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        gl::BindRenderbuffer(GL_RENDERBUFFER, rbs[0]);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    }
    if (depth) {
        gl::BindRenderbuffer(GL_RENDERBUFFER, rbs[1]);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (colorTexture) gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    else gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbs[0]);
    if (depth) gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rbs[1]);
    const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    // Stored before the status is checked, so that Release can delete the new objects on failure
    // and reset the size to 0.
    fbo_ = fbo;
    color_ = rbs[0];
    depth_ = rbs[1];
    texture_ = texture;
    generation_ = gl::ContextGeneration();
    width_ = width;
    height_ = height;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render: the frame buffer is incomplete (status " + std::to_string(status) + ")");
        Release();
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    return true;
}

// Before a successful Resize, or after Release, fbo_ is 0 and this binds the window's framebuffer.
void FrameTarget::Bind() const {
    if (!gl::Available()) return;
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void FrameTarget::BlitTo(uint32_t drawFramebuffer, int width, int height) const {
    if (!gl::Available() || !fbo_) return;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
    // Equal sizes copy texel for texel; otherwise linear filtering smooths the stretch. Only
    // colour is copied, as GL allows depth and stencil blits with GL_NEAREST only.
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                        width_ == width && height_ == height ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
}

// On false the output arguments are left untouched. On success the frame stays bound as the read
// framebuffer.
bool FrameTarget::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!gl::Available() || !fbo_ || generation_ != gl::ContextGeneration()) return false;
    width = width_;
    height = height_;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    FlipAndMakeOpaque(rgba, width, height);
    return true;
}

void FrameTarget::FlipAndMakeOpaque(std::vector<uint8_t>& rgba, int width, int height) {
    // GL rows run bottom-up; images run top-down.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in, through one spare row. With height 5 it swaps 0 with 4 and 1
    // with 3, and the middle row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + y * row;
        uint8_t* b = rgba.data() + (height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // a screenshot is opaque
}

}  // namespace engine::render
