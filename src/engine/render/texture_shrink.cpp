// Textures shrunk to the size a sprite is drawn at (Texture::ShrunkTo).

#include <algorithm>
#include <cmath>

#include "engine/render/texture.hpp"

namespace engine::render {

namespace {

/// At most this many sizes a texture is shrunk to (or counted towards).
constexpr size_t kMostSizes = 4;

/// The source texels [first, first + count) of an output pixel along one axis, with their coverage.
struct Span {
    int first = 0;
    std::vector<float> weights;
};

/// Box weights of `out` pixels over `in` texels (in > out).
std::vector<Span> Spans(int in, int out) {
    std::vector<Span> spans(out);
    const double scale = static_cast<double>(in) / out;
    for (int o = 0; o < out; ++o) {
        const double from = o * scale, to = (o + 1) * scale;
        Span& s = spans[o];
        s.first = static_cast<int>(std::floor(from));
        for (int t = s.first; t < in && t < to; ++t)
            s.weights.push_back(static_cast<float>(std::min<double>(to, t + 1) - std::max<double>(from, t)));
    }
    return spans;
}

}  // namespace

std::vector<uint8_t> Texture::ShrunkPixels(int width, int height) const {
    const bool resident = pixelsResident();
    const std::vector<uint8_t>& src = pixels();
    const std::vector<Span> xs = Spans(width_, width), ys = Spans(height_, height);
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Colour weighted by alpha, so clear texels lend the edge none of their colour.
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (size_t j = 0; j < ys[y].weights.size(); ++j)
                for (size_t i = 0; i < xs[x].weights.size(); ++i) {
                    const double w = static_cast<double>(ys[y].weights[j]) * xs[x].weights[i];
                    const uint8_t* p = &src[(static_cast<size_t>(ys[y].first + static_cast<int>(j)) * width_ + xs[x].first +
                                             static_cast<int>(i)) * 4];
                    const double alpha = w * p[3];
                    r += alpha * p[0];
                    g += alpha * p[1];
                    b += alpha * p[2];
                    a += alpha;
                    area += w;
                }
            uint8_t* q = &out[(static_cast<size_t>(y) * width + x) * 4];
            auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
            q[0] = a > 0 ? byte(r / a) : 0;
            q[1] = a > 0 ? byte(g / a) : 0;
            q[2] = a > 0 ? byte(b / a) : 0;
            q[3] = byte(a / area);
        }
    // Pixels made again from the source for this go again: the GPU has them.
    if (!resident && source_) std::vector<uint8_t>().swap(pixels_);
    return out;
}

Texture::Footprint Texture::FootprintOfPixels() const {
    const std::vector<uint8_t>& px = pixels();
    const int stride = bytesPerPixel(), alpha = format_ == TextureFormat::Alpha8 ? 0 : 3;
    auto seen = [&](int x, int y) { return px[(static_cast<size_t>(y) * width_ + x) * stride + alpha] != 0; };
    Footprint f;
    f.x0 = width_, f.y0 = height_;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (seen(x, y)) {
                f.x0 = std::min(f.x0, x), f.y0 = std::min(f.y0, y);
                f.x1 = std::max(f.x1, x + 1), f.y1 = std::max(f.y1, y + 1);
            }
    return f.empty() ? Footprint{} : f;
}

const Texture* Texture::ShrunkTo(int width, int height) const {
    if (format_ != TextureFormat::RGBA8 || width <= 0 || height <= 0 || width > width_ || height > height_ ||
        (width == width_ && height == height_))
        return nullptr;
    auto it = std::find_if(shrunk_.begin(), shrunk_.end(), [&](const Shrunk& s) { return s.width == width && s.height == height; });
    if (it == shrunk_.end()) {
        if (shrunk_.size() >= kMostSizes) {
            // Make room by forgetting the least asked-for size not made yet; when all are made, this one is not.
            auto pending = std::min_element(shrunk_.begin(), shrunk_.end(), [](const Shrunk& a, const Shrunk& b) {
                return (a.texture ? 1 << 30 : a.asked) < (b.texture ? 1 << 30 : b.asked);
            });
            if (pending->texture) return nullptr;
            shrunk_.erase(pending);
        }
        shrunk_.push_back({width, height, 0, nullptr});
        it = shrunk_.end() - 1;
    }
    if (it->texture) return it->texture.get();
    if (++it->asked < kAsksBeforeShrinking) return nullptr;
    auto t = std::make_shared<Texture>(width, height, false);
    t->filterMode = FilterMode::Point;
    t->pixels_ = ShrunkPixels(width, height);
    t->footprint_ = t->FootprintOfPixels();
    // Made again from this texture whenever the copy is needed; this texture outlives it.
    t->ReleasePixelsAfterUpload([this, width, height](std::vector<uint8_t>& out) { out = ShrunkPixels(width, height); });
    it->texture = std::move(t);
    return it->texture.get();
}

}  // namespace engine::render
