#pragma once
// The off-screen framebuffer a frame is drawn into before it is copied to the
// window. Keeping the frame there means a screenshot can read the last frame
// at any time (after the swap the window's back buffer is undefined).

#include <cstdint>
#include <vector>

namespace engine::render {

class FrameTarget {
public:
    ~FrameTarget();
    /// (Re)creates the colour and depth storage when the size or the kind
    /// changed. With `colorTexture` the colour is a texture (colorTexture())
    /// that can be drawn from; without `depth` there is no depth buffer (a
    /// frame only 2D is drawn into, or a copy of the 3D pass).
    bool Resize(int width, int height, bool colorTexture = false, bool depth = true);
    /// The colour texture's GL name (0 unless made with one).
    uint32_t colorTexture() const { return texture_; }
    void Bind() const;
    /// Copies the frame to the window's framebuffer (0).
    void BlitToWindow(int windowWidth, int windowHeight) const { BlitTo(0, windowWidth, windowHeight); }
    /// Stretches the frame over framebuffer `drawFramebuffer` (0: the window)
    /// of the given size, filtered when the sizes differ, and leaves that one bound.
    void BlitTo(uint32_t drawFramebuffer, int width, int height) const;
    /// RGBA8 pixels, top row first; false when there is no frame.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    void Release();
    /// Turns rows read from GL (bottom-up) into image order (top-down) and sets every alpha to 255.
    static void FlipAndMakeOpaque(std::vector<uint8_t>& rgba, int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    uint32_t fbo_ = 0, color_ = 0, depth_ = 0, texture_ = 0, generation_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine::render
