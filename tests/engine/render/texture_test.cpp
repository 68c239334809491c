// Texture pixels on the CPU side (no GL context): the one-channel format, and
// what a pixel source must give back.
#include <gtest/gtest.h>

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

}  // namespace
