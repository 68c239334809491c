#include "engine/render/texture.hpp"

#include <algorithm>
#include <cstring>

#include "engine/render/gl.hpp"

namespace engine::render {

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba, bool repeat, bool mipmaps) {
    auto t = std::make_shared<Texture>(width, height, mipmaps);
    if (rgba) std::memcpy(t->pixels_.data(), rgba, t->pixels_.size());
    t->wrapMode = repeat ? WrapMode::Repeat : WrapMode::Clamp;
    t->filterMode = mipmaps ? FilterMode::Trilinear : FilterMode::Bilinear;
    return t;
}

std::shared_ptr<Texture> Texture::Solid(Vec4 color) {
    auto t = std::make_shared<Texture>(1, 1, false);
    t->SetPixel(0, 0, color);
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = Solid(Vec4(1));
    return white;
}

namespace {
bool blendMips = true;
}  // namespace

void Texture::SetMipmapBlending(bool blend) { blendMips = blend; }
bool Texture::mipmapBlending() { return blendMips; }

Texture::Texture(int width, int height, bool mipmaps)
    : width_(std::max(1, width)), height_(std::max(1, height)), mipmaps_(mipmaps),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

Texture::~Texture() {
    if (id_ && gl::Available() && generation_ == gl::ContextGeneration()) {
        GLuint id = id_;
        gl::DeleteTextures(1, &id);
    }
}

void Texture::SetPixel(int x, int y, Vec4 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::clamp(color[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    dirty_ = true;
}

Vec4 Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

uint32_t Texture::Bind(int unit) const {
    if (!gl::Available()) return 0;
    gl::ActiveTexture(GL_TEXTURE0 + unit);
    if (generation_ != gl::ContextGeneration()) {
        id_ = 0;  // made in a context that is gone
        dirty_ = true;
    }
    if (!id_) {
        GLuint id = 0;
        gl::GenTextures(1, &id);
        id_ = id;
        generation_ = gl::ContextGeneration();
    }
    gl::BindTexture(GL_TEXTURE_2D, id_);
    if (dirty_) {
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        if (mipmaps_ && filterMode == FilterMode::Trilinear) gl::GenerateMipmap(GL_TEXTURE_2D);
        GLint mag = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        GLint wrap = wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        dirty_ = false;
        appliedBlending_ = -1;
    }
    if (appliedBlending_ != static_cast<int>(blendMips)) {
        const bool mips = mipmaps_ && filterMode == FilterMode::Trilinear;
        GLint min = filterMode == FilterMode::Point ? GL_NEAREST
                    : !mips                         ? GL_LINEAR
                    : blendMips                     ? GL_LINEAR_MIPMAP_LINEAR
                                                    : GL_LINEAR_MIPMAP_NEAREST;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        appliedBlending_ = static_cast<int>(blendMips);
    }
    return id_;
}

}  // namespace engine::render
