/*
 * Keeps an image in CPU memory and makes or refreshes its GL copy on demand. Edits reach the GPU
 * at the first Bind after dirty_ is set, and Bind also starts over when the GL context has
 * changed. With a source callback, the CPU pixels are freed after upload, and EnsurePixels asks
 * the callback for them when a reader needs them again. The mip blending switch and the byte total
 * are shared by all textures.
 */
#include "engine/render/texture.hpp"

#include <algorithm>
#include <cstring>

#include "engine/render/gl.hpp"

namespace engine::render {

namespace {
bool blendMips = true;
size_t uploadedTotal = 0;  // GL calls happen on the main thread only
}  // namespace

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba, bool repeat, bool mipmaps) {
    auto t = std::make_shared<Texture>(width, height, mipmaps);
    // The caller's buffer must hold as many bytes as the constructor allocated, counted after
    // sides below 1 are raised to 1.
    if (rgba) std::memcpy(t->pixels_.data(), rgba, t->pixels_.size());
    t->wrapMode = repeat ? WrapMode::Repeat : WrapMode::Clamp;
    // Mip levels are generated only when mipmaps are on and the filter is Trilinear, so the two
    // are chosen together.
    t->filterMode = mipmaps ? FilterMode::Trilinear : FilterMode::Bilinear;
    return t;
}

std::shared_ptr<Texture> Texture::FromAlpha(int width, int height, const uint8_t* alpha, bool mipmaps) {
    auto t = std::make_shared<Texture>(width, height, mipmaps, TextureFormat::Alpha8);
    if (alpha) std::memcpy(t->pixels_.data(), alpha, t->pixels_.size());
    t->filterMode = mipmaps ? FilterMode::Trilinear : FilterMode::Bilinear;
    return t;
}

std::shared_ptr<Texture> Texture::Solid(Vec4 color) {
    auto t = std::make_shared<Texture>(1, 1, false);
    t->SetPixel(0, 0, color);
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    // Built on the first call and shared from then on, so a change to its pixels would show for
    // every user.
    static const std::shared_ptr<Texture> white = Solid(Vec4(1));
    return white;
}

void Texture::SetMipmapBlending(bool blend) { blendMips = blend; }
bool Texture::mipmapBlending() { return blendMips; }
size_t Texture::UploadedBytes() { return uploadedTotal; }

// The size of pixels_ comes from width_, height_ and format_ (through bytesPerPixel), so it must
// stay declared after them in the class.
Texture::Texture(int width, int height, bool mipmaps, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), mipmaps_(mipmaps), format_(format),
      pixels_(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0) {}

Texture::~Texture() {
    uploadedTotal -= uploadedBytes_;
    // A name from an earlier context must not be deleted here: the current context may have given
    // the same number to another texture.
    if (id_ && gl::Available() && generation_ == gl::ContextGeneration()) {
        GLuint id = id_;
        gl::DeleteTextures(1, &id);
    }
}

void Texture::EnsurePixels() const {
    // Both sides are at least 1, so an empty vector can only mean that the pixels were released.
    if (!pixels_.empty()) return;
    const size_t size = static_cast<size_t>(width_) * height_ * bytesPerPixel();
    if (source_) source_(pixels_);
    // A source that gives the wrong amount would make every reader run off the end.
    if (pixels_.size() != size) pixels_.assign(size, 0);
}

void Texture::KeepPixels() {
    // Fetch before dropping the source; the other way round, released pixels would come back as
    // zeros.
    EnsurePixels();
    source_ = nullptr;
}

const std::vector<uint8_t>& Texture::pixels() const {
    EnsurePixels();
    return pixels_;
}

std::vector<uint8_t>& Texture::mutablePixels() {
    KeepPixels();
    averageKnown_ = false;
    return pixels_;
}

void Texture::ReleasePixelsAfterUpload(PixelSource source) {
    // While an upload is still pending the pixels stay, and Bind frees them once it has sent them.
    source_ = std::move(source);
    // Already on the GPU: let the copy go now.
    if (source_ && id_ && !dirty_ && generation_ == gl::ContextGeneration() && gl::Available())
        std::vector<uint8_t>().swap(pixels_);
}

void Texture::SetPixels(std::vector<uint8_t> pixels, PixelSource source) {
    const size_t size = static_cast<size_t>(width_) * height_ * bytesPerPixel();
    if (pixels.size() != size) pixels.assign(size, 0);
    pixels_ = std::move(pixels);
    source_ = std::move(source);
    Apply();
}

void Texture::SetPixel(int x, int y, Vec4 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    KeepPixels();
    // Clamping keeps the cast in range and adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 =
    // 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const size_t at = static_cast<size_t>(y) * width_ + x;
    if (format_ == TextureFormat::Alpha8) {
        pixels_[at] = byte(color.a);
    } else {
        for (int i = 0; i < 4; ++i) pixels_[at * 4 + i] = byte(color[i]);
    }
    dirty_ = true;
    averageKnown_ = false;
}

// Each channel is averaged on its own, so the colour of clear pixels counts as much as that of
// opaque ones. The result is cached until an edit resets averageKnown_.
Vec4 Texture::averageColor() const {
    if (averageKnown_) return average_;
    EnsurePixels();
    const int channels = bytesPerPixel();
    double sum[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < pixels_.size(); i += channels)
        for (int c = 0; c < channels; ++c) sum[c] += pixels_[i + c];
    // The 255 is folded into the divisor: two RGBA pixels with red 255 and 0 sum to 255, and 255 /
    // (2 * 255) gives 0.5.
    const double n = static_cast<double>(pixels_.size() / channels) * 255.0;
    average_ = channels == 1 ? Vec4(1, 1, 1, static_cast<float>(sum[0] / n))
                             : Vec4(static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
                                    static_cast<float>(sum[2] / n), static_cast<float>(sum[3] / n));
    averageKnown_ = true;
    return average_;
}

Vec4 Texture::GetPixel(int x, int y) const {
    EnsurePixels();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const size_t at = static_cast<size_t>(y) * width_ + x;
    if (format_ == TextureFormat::Alpha8) return Vec4(1, 1, 1, pixels_[at] / 255.0f);
    const uint8_t* p = &pixels_[at * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

size_t Texture::GpuBytes() const {
    size_t bytes = static_cast<size_t>(width_) * height_ * bytesPerPixel();
    // A 256 x 256 RGBA8 texture counts 262144 bytes plus 87381 for its smaller levels.
    if (mipmaps_ && filterMode == FilterMode::Trilinear) bytes += bytes / 3;  // the levels below add a third
    return bytes;
}

uint32_t Texture::Bind(int unit) const {
    if (!gl::Available()) return 0;
    gl::ActiveTexture(GL_TEXTURE0 + unit);
    if (generation_ != gl::ContextGeneration()) {
        id_ = 0;  // made in a context that is gone
        dirty_ = true;
        // The lost copy leaves the total; a texture that was never uploaded has 0 here, so nothing
        // is subtracted.
        uploadedTotal -= uploadedBytes_;
        uploadedBytes_ = 0;
    }
    if (!id_) {
        GLuint id = 0;
        gl::GenTextures(1, &id);
        id_ = id;
        generation_ = gl::ContextGeneration();
    }
    gl::BindTexture(GL_TEXTURE_2D, id_);
    if (dirty_) {
        EnsurePixels();
        // GL assumes rows padded to 4 bytes by default; an Alpha8 row 5 pixels wide would then be
        // read as 8 bytes and the image would skew.
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (format_ == TextureFormat::Alpha8) {
            // One channel in memory; the sampler reads it as white with that alpha.
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        } else {
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        }
        if (mipmaps_ && filterMode == FilterMode::Trilinear) gl::GenerateMipmap(GL_TEXTURE_2D);
        GLint mag = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        GLint wrap = wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        dirty_ = false;
        // Matches neither 0 nor 1, so the block below sets the minifying filter after each upload,
        // which also picks up a changed filterMode.
        appliedBlending_ = -1;
        // Taking the old size out first makes a repeated upload count once.
        uploadedTotal -= uploadedBytes_;
        uploadedBytes_ = GpuBytes();
        uploadedTotal += uploadedBytes_;
        if (source_) {
            averageColor();  // while the pixels are here
            // Swapping with a temporary hands the memory back, whereas clear() would keep the
            // capacity.
            std::vector<uint8_t>().swap(pixels_);  // the GPU has them; the source can make them again
        }
    }
    // Kept apart from the upload so that switching the blending changes one parameter at the next
    // bind and sends no pixels again.
    if (appliedBlending_ != static_cast<int>(blendMips)) {
        const bool mips = mipmaps_ && filterMode == FilterMode::Trilinear;
        // A texture without mip levels must get a filter that reads none, or GL treats it as
        // incomplete and does not sample its image.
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
