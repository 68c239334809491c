// Text measuring and layout without a GL context.
#include <gtest/gtest.h>

#include "engine/render/font.hpp"

using namespace engine;
using render::Font;

namespace {

TEST(Font, DefaultFontsLoadFromTheSystem) {
    ASSERT_TRUE(Font::Default());
    EXPECT_TRUE(Font::Default()->valid()) << "install fonts-dejavu-core";
    EXPECT_TRUE(Font::DefaultBold()->valid());
    EXPECT_NE(Font::Default()->path(), Font::DefaultBold()->path());
}

TEST(Font, MeasureGrowsWithTextAndSize) {
    const Font& f = *Font::Default();
    EXPECT_EQ(f.Measure("", 20), Vec2(0));
    const Vec2 one = f.Measure("Race", 20);
    const Vec2 two = f.Measure("RaceRace", 20);
    EXPECT_GT(one.x, 20.0f);
    EXPECT_NEAR(two.x, 2 * one.x, 1.0f);  // kerning across the join at most
    EXPECT_NEAR(one.y, f.LineHeight(20), 1e-3f);
    const Vec2 big = f.Measure("Race", 40);
    EXPECT_NEAR(big.x, 2 * one.x, 0.5f);
    EXPECT_NEAR(big.y, 2 * one.y, 0.5f);
    // A narrow and a wide letter differ: the font is proportional.
    EXPECT_LT(f.Measure("iiii", 20).x, f.Measure("WWWW", 20).x);
}

TEST(Font, LinesStackAndTheWidestLineCounts) {
    const Font& f = *Font::Default();
    const Vec2 twoLines = f.Measure("Lap 1\nBest lap 00:41:07", 18);
    EXPECT_NEAR(twoLines.y, 2 * f.LineHeight(18), 1e-3f);
    EXPECT_NEAR(twoLines.x, f.Measure("Best lap 00:41:07", 18).x, 1e-3f);
}

TEST(Font, LayoutStaysInsideTheMeasuredBox) {
    const Font& f = *Font::Default();
    for (float size : {11.0f, 24.0f, 70.0f}) {
        SCOPED_TRACE(size);
        const std::string text = "Money: 7000\nĀŽŠ Gūtā";
        std::vector<Font::Glyph> glyphs;
        const render::Texture* atlas = f.Layout(text, size, Vec2(100, 50), glyphs);
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(glyphs.size(), 17u);  // every visible character, no spaces or line breaks
        const Vec2 box = f.Measure(text, size);
        for (const auto& g : glyphs) {
            EXPECT_GE(g.topLeft.x, 100 - 0.1f * size);
            EXPECT_LE(g.topLeft.x + g.size.x, 100 + box.x + 0.1f * size);
            EXPECT_GE(g.topLeft.y, 50 - 0.1f * size);
            EXPECT_LE(g.topLeft.y + g.size.y, 50 + box.y + 0.1f * size);
            EXPECT_LT(g.uv.x, g.uv.z);
            EXPECT_LT(g.uv.y, g.uv.w);
        }
        // The atlas has coverage where the first glyph samples.
        const auto& g = glyphs[0];
        int covered = 0;
        for (int y = int(g.uv.y * atlas->height()); y < int(g.uv.w * atlas->height()); ++y)
            for (int x = int(g.uv.x * atlas->width()); x < int(g.uv.z * atlas->width()); ++x)
                covered += atlas->GetPixel(x, y).a > 0.5f;
        EXPECT_GT(covered, 3);
    }
}

TEST(Font, Utf8DecodingReplacesBrokenBytes) {
    EXPECT_EQ(Font::DecodeUtf8("A\xC4\x81"), (std::vector<uint32_t>{'A', 0x101}));
    EXPECT_EQ(Font::DecodeUtf8("\xE2\x82\xAC"), (std::vector<uint32_t>{0x20AC}));
    EXPECT_EQ(Font::DecodeUtf8("\xC4"), (std::vector<uint32_t>{0xFFFD}));              // cut short
    EXPECT_EQ(Font::DecodeUtf8("\xFFZ"), (std::vector<uint32_t>{0xFFFD, 'Z'}));        // not a lead byte
    EXPECT_EQ(Font::DecodeUtf8("\xE2\x28\xA1"), (std::vector<uint32_t>{0xFFFD, '(', 0xFFFD}));
    // Characters outside the atlas measure like '?', never as nothing.
    const Font& f = *Font::Default();
    EXPECT_NEAR(f.Measure("\xE4\xB8\xAD", 20).x, f.Measure("?", 20).x, 1e-3f);
}

}  // namespace
