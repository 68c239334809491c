// Texture pixels on the CPU side (no GL context): the one-channel format,
// what a pixel source must give back, copies shrunk to a sprite's size and
// the outline of the picture they are drawn in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"

using namespace engine;

namespace {

TEST(Texture, Alpha8KeepsOnlyTheAlphaAndReadsAsWhite) {
    const std::vector<uint8_t> coverage = {0, 64, 128, 255};
    auto t = render::Texture::FromAlpha(2, 2, coverage.data());
    EXPECT_EQ(t->format(), render::TextureFormat::Alpha8);
    EXPECT_EQ(t->pixels().size(), 4u) << "one byte a pixel";
    EXPECT_EQ(t->GetPixel(1, 1), Vec4(1, 1, 1, 1));
    EXPECT_NEAR(t->GetPixel(0, 1).a, 128 / 255.0f, 1e-6f);
    t->SetPixel(0, 0, {0.2f, 0.3f, 0.4f, 0.5f});
    EXPECT_EQ(t->pixels()[0], 128);
    EXPECT_EQ(t->GetPixel(0, 0), Vec4(1, 1, 1, 128 / 255.0f)) << "the colour is not kept";
    EXPECT_EQ(t->GetPixel(-5, 9), t->GetPixel(0, 1)) << "edges clamp";
}

TEST(Texture, PixelsStayUntilUploadedAndWrittenOnesStayForGood) {
    // Headless nothing is uploaded, so nothing is released: the pixels made stay.
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    auto kept = render::Texture::FromPixels(1, 1, red.data());
    kept->ReleasePixelsAfterUpload([](std::vector<uint8_t>& out) { out.assign(4, 7); });
    EXPECT_TRUE(kept->pixelsResident());
    EXPECT_EQ(kept->pixels(), red);

    // Writing pixels keeps them on the CPU from then on: the source no longer describes them.
    kept->mutablePixels()[1] = 9;
    kept->ReleasePixelsAfterUpload(nullptr);
    EXPECT_EQ(kept->pixels()[1], 9);
}

/// The shrunk copy once a size has been asked for often enough (null before).
const render::Texture* ShrunkAfterAsking(const render::Texture& t, int w, int h) {
    const render::Texture* shrunk = nullptr;
    for (int i = 0; i < render::Texture::kAsksBeforeShrinking; ++i) {
        EXPECT_EQ(shrunk, nullptr) << "made only once a size has been asked for " << render::Texture::kAsksBeforeShrinking << " times";
        shrunk = t.ShrunkTo(w, h);
    }
    return shrunk;
}

TEST(Texture, ShrunkCopiesAverageTheTexelsTheyCoverByTheirAlpha) {
    // 4 x 2: the left half opaque blue; on the right a clear red texel beside
    // an opaque white one in each row.
    const std::vector<uint8_t> px = {0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255,
                                     0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255};
    auto t = render::Texture::FromPixels(4, 2, px.data(), false, true);
    const render::Texture* half = ShrunkAfterAsking(*t, 2, 1);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(t->ShrunkTo(2, 1), half) << "kept and given again";
    EXPECT_EQ(half->width(), 2);
    EXPECT_EQ(half->filterMode, render::FilterMode::Point) << "read texel for pixel";
    EXPECT_FALSE(half->mipmaps());
    EXPECT_EQ(half->GetPixel(0, 0), Vec4(0, 0, 1, 1));
    const Vec4 right = half->GetPixel(1, 0);
    EXPECT_EQ(Vec3(right), Vec3(1, 1, 1)) << "the clear red texel lends no colour";
    EXPECT_NEAR(right.a, 0.5f, 1 / 255.0f);

    // Four texels into three pixels: each covers 4/3 texels, shared by coverage.
    const render::Texture* three = ShrunkAfterAsking(*t, 3, 2);
    ASSERT_NE(three, nullptr);
    EXPECT_NEAR(three->GetPixel(1, 0).a, 0.5f, 1 / 255.0f) << "2/3 of an opaque texel, 2/3 of a clear one";
    EXPECT_EQ(Vec3(three->GetPixel(1, 0)), Vec3(0, 0, 1));
    EXPECT_NEAR(three->GetPixel(2, 0).a, 0.75f, 1 / 255.0f) << "1/3 clear, 1 opaque";
    EXPECT_EQ(Vec3(three->GetPixel(2, 0)), Vec3(1, 1, 1));

    // New pixels make the copies again.
    t->mutablePixels().assign(px.size(), 255);
    t->Apply();
    const render::Texture* again = ShrunkAfterAsking(*t, 2, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetPixel(0, 0), Vec4(1, 1, 1, 1));
}

TEST(Texture, OnlySmallerSizesOfColourTexturesAreShrunkAndOnlyAFew) {
    auto t = render::Texture::FromPixels(8, 8, nullptr);
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{8, 8}, Case{9, 4}, Case{4, 9}, Case{0, 4}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(t->ShrunkTo(c.w, c.h), nullptr);
    }
    auto alpha = render::Texture::FromAlpha(8, 8, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(alpha->ShrunkTo(4, 4), nullptr) << "Alpha8 (glyph atlases) stays as it is";
    // Four sizes are made; a fifth is not while they are all held.
    for (int s = 1; s <= 4; ++s) EXPECT_NE(ShrunkAfterAsking(*t, s, s), nullptr) << s;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t->ShrunkTo(5, 5), nullptr);
    EXPECT_NE(t->ShrunkTo(2, 2), nullptr) << "the made ones stay";
}

TEST(Texture, AFootprintHoldsEveryTexelNotWhollyClear) {
    // 40 x 30: a disc of radius 10 about (15, 14), faint at its rim (the
    // faint texels count), then one opaque texel more at (36, 3); the rest clear.
    std::vector<uint8_t> px(40 * 30 * 4, 0);
    auto put = [&](int x, int y, uint8_t a) { px[(static_cast<size_t>(y) * 40 + x) * 4 + 3] = a; };
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const float d = std::hypot(x + 0.5f - 15.0f, y + 0.5f - 14.0f);
            if (d < 10) put(x, y, d > 9 ? 1 : 255);
        }
    auto rect = [](const render::Texture::Footprint& f) { return std::vector<int>{f.x0, f.y0, f.x1, f.y1}; };
    const auto disc = render::Texture::FromPixels(40, 30, px.data());
    EXPECT_EQ(rect(disc->FootprintOfPixels()), (std::vector<int>{5, 4, 25, 24}));
    put(36, 3, 255);
    EXPECT_EQ(rect(render::Texture::FromPixels(40, 30, px.data())->FootprintOfPixels()), (std::vector<int>{5, 3, 37, 24}));

    // Wholly clear: nothing to draw. Alpha8 reads its one channel.
    EXPECT_TRUE(render::Texture::FromPixels(8, 8, nullptr)->FootprintOfPixels().empty());
    std::vector<uint8_t> coverage(16, 0);
    coverage[5] = 9;
    EXPECT_EQ(rect(render::Texture::FromAlpha(4, 4, coverage.data())->FootprintOfPixels()), (std::vector<int>{1, 1, 2, 2}));

    // Shrunk copies carry theirs; other textures have none.
    EXPECT_EQ(disc->footprint(), nullptr);
    const render::Texture* shrunk = ShrunkAfterAsking(*disc, 20, 15);
    ASSERT_NE(shrunk, nullptr);
    ASSERT_NE(shrunk->footprint(), nullptr);
    EXPECT_EQ(rect(*shrunk->footprint()), (std::vector<int>{2, 2, 13, 12})) << "the disc in half as many texels";
}

}  // namespace
