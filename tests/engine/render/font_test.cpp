// Text measuring and layout without a GL context.
#include <gtest/gtest.h>

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/font.hpp"
#include "engine/render/texture.hpp"

using namespace engine;
using render::Font;

namespace {

TEST(Font, DefaultFontsLoadFromTheSystem) {
    // A hard assert comes first because the checks below dereference this pointer; a null font
    // would crash the run instead of failing one test.
    ASSERT_TRUE(Font::Default());
    EXPECT_TRUE(Font::Default()->valid()) << "install fonts-dejavu-core";
    EXPECT_TRUE(Font::DefaultBold()->valid());
    EXPECT_NE(Font::Default()->path(), Font::DefaultBold()->path());
}

TEST(Font, MeasureGrowsWithTextAndSize) {
    const Font& f = *Font::Default();
    // Empty text has no height either, while a single line is one LineHeight tall, so the empty
    // string must not count as one blank line.
    EXPECT_EQ(f.Measure("", 20), Vec2(0));
    const Vec2 one = f.Measure("Race", 20);
    const Vec2 two = f.Measure("RaceRace", 20);
    EXPECT_GT(one.x, 20.0f);
    EXPECT_NEAR(two.x, 2 * one.x, 1.0f);  // kerning across the join at most
    EXPECT_NEAR(one.y, f.LineHeight(20), 1e-3f);
    const Vec2 big = f.Measure("Race", 40);
    // Half a pixel over four letters leaves little room for error: advances rounded to whole
    // pixels at each size could drift past it.
    EXPECT_NEAR(big.x, 2 * one.x, 0.5f);
    EXPECT_NEAR(big.y, 2 * one.y, 0.5f);
    // A narrow and a wide letter differ: the font is proportional.
    EXPECT_LT(f.Measure("iiii", 20).x, f.Measure("WWWW", 20).x);
}

TEST(Font, LinesStackAndTheWidestLineCounts) {
    const Font& f = *Font::Default();
    // The wider line comes second, so returning the first line's width or the width of the last
    // line drawn at another size would not match.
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
        // "Money:" gives 6, "7000" 4, the three capitals 3 and the last word 4, which makes 17.
        // Counting bytes would give 22, since five of the letters take two bytes in UTF-8.
        EXPECT_EQ(glyphs.size(), 17u);  // every visible character, no spaces or line breaks
        const Vec2 box = f.Measure(text, size);
        for (const auto& g : glyphs) {
            // The layout position is the box's top left corner and y grows downwards. Ink may
            // reach slightly past the measured box, so the slack scales with the text: 1.1 pixels
            // at size 11, 7 at size 70.
            EXPECT_GE(g.topLeft.x, 100 - 0.1f * size);
            EXPECT_LE(g.topLeft.x + g.size.x, 100 + box.x + 0.1f * size);
            EXPECT_GE(g.topLeft.y, 50 - 0.1f * size);
            EXPECT_LE(g.topLeft.y + g.size.y, 50 + box.y + 0.1f * size);
            // Strict comparisons demand a rectangle that is neither empty nor flipped.
            EXPECT_LT(g.uv.x, g.uv.z);
            EXPECT_LT(g.uv.y, g.uv.w);
        }
        // The atlas has coverage where the first glyph samples.
        const auto& g = glyphs[0];
        // Texture coordinates run from 0 to 1, so they are multiplied by the atlas size to get
        // texels. The threshold is low because the letter is only a few texels wide at size 11.
        int covered = 0;
        for (int y = int(g.uv.y * atlas->height()); y < int(g.uv.w * atlas->height()); ++y)
            for (int x = int(g.uv.x * atlas->width()); x < int(g.uv.z * atlas->width()); ++x)
                covered += atlas->GetPixel(x, y).a > 0.5f;
        EXPECT_GT(covered, 3);
    }
}

/// The coverage a glyph samples: its uv rectangle of the atlas, row by row.
std::vector<uint8_t> Sampled(const render::Texture& atlas, const Font::Glyph& g) {
    // Rounding matters: a fraction times the width can land just below a whole texel, and plain
    // truncation would then move the rectangle by one.
    const int x0 = static_cast<int>(std::lround(g.uv.x * atlas.width())), x1 = static_cast<int>(std::lround(g.uv.z * atlas.width()));
    const int y0 = static_cast<int>(std::lround(g.uv.y * atlas.height())), y1 = static_cast<int>(std::lround(g.uv.w * atlas.height()));
    std::vector<uint8_t> out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.push_back(atlas.pixels()[static_cast<size_t>(y) * atlas.width() + x]);
    return out;
}

/// What the font file itself draws for `cp` at `bakedSize` pixels: what an atlas must hold.
std::vector<uint8_t> Drawn(const std::string& path, uint32_t cp, float bakedSize) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // stb_truetype keeps a pointer into the file's bytes instead of copying them, so `ttf` has to
    // outlive each use of `info`. A font that fails to parse yields an empty result, which matches
    // no visible glyph.
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return {};
    int w = 0, h = 0;
    // A horizontal scale of 0 tells stb_truetype to reuse the vertical one, so the glyph keeps its
    // proportions. The offsets are passed as null because just the coverage is compared.
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&info, 0, stbtt_ScaleForPixelHeight(&info, bakedSize),
                                                     static_cast<int>(cp), &w, &h, nullptr, nullptr);
    // The bitmap belongs to stb_truetype's allocator, so it is copied before being freed. Its rows
    // are packed without padding, in the same order Sampled reads the atlas.
    std::vector<uint8_t> out(bitmap, bitmap + static_cast<size_t>(w) * h);
    stbtt_FreeBitmap(bitmap, nullptr);
    return out;
}

TEST(Font, BigTextGetsEachCharacterWhenFirstAskedAndEarlierTextKeepsDrawing) {
    // A font of its own, so no other test has asked it for characters yet.
    const auto font = Font::Load(Font::DefaultBold()->path());
    ASSERT_TRUE(font && font->valid());
    const std::string path = font->path();
    const float size = 160;  // the countdown's numbers
    // Measured before the first Layout call, so the later comparison spans the moment the glyph is
    // baked.
    const Vec2 measured = font->Measure("1", size);

    std::vector<Font::Glyph> one;
    // This raw pointer is read again after every later layout. The font must therefore keep the
    // texture alive, with this glyph's texels unchanged, even once it has moved on to a larger
    // one.
    const render::Texture* first = font->Layout("1", size, Vec2(0), one);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(one.size(), 1u);
    // Byte equality holds only if the glyph is baked at exactly the requested size; one scaled
    // from another size would differ.
    EXPECT_EQ(Sampled(*first, one[0]), Drawn(path, '1', size));
    EXPECT_EQ(font->Measure("1", size), measured) << "measuring does not depend on the glyphs baked";

    // Characters asked for later lay out and draw; the earlier one stays where it was.
    struct Case {
        const char* text;
        const char* letters;  // its visible characters, in order
    };
    for (const Case& c : {Case{"GO!", "GO!"}, Case{"1st 2nd", "1st2nd"},
                          Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"}}) {
        SCOPED_TRACE(c.text);
        std::vector<Font::Glyph> glyphs;
        const render::Texture* atlas = font->Layout(c.text, size, Vec2(10, 20), glyphs);
        ASSERT_NE(atlas, nullptr);
        const std::string letters = c.letters;
        // The loop indexes both sequences together, so a length mismatch has to end the test here.
        // For "1st 2nd", seven characters give six glyphs.
        ASSERT_EQ(glyphs.size(), letters.size());
        for (size_t i = 0; i < letters.size(); ++i) {
            SCOPED_TRACE(std::string(1, letters[i]));
            EXPECT_EQ(Sampled(*atlas, glyphs[i]), Drawn(path, static_cast<unsigned char>(letters[i]), size));
        }
        EXPECT_EQ(Sampled(*first, one[0]), Drawn(path, '1', size)) << "text laid out before still draws its glyph";
        const Vec2 box = font->Measure(c.text, size);
        EXPECT_LE(glyphs.back().topLeft.x + glyphs.back().size.x, 10 + box.x + 0.1f * size);
    }
    std::vector<Font::Glyph> again;
    const render::Texture* grown = font->Layout("1", size, Vec2(0), again);
    EXPECT_NE(grown, first) << "forty big glyphs outgrow the first texture";
    EXPECT_EQ(Sampled(*grown, again[0]), Drawn(path, '1', size));
    // Position and size must match, but uv is left out: it is a fraction of a particular texture,
    // so each glyph list belongs with the atlas its own Layout call returned.
    EXPECT_EQ(again[0].topLeft, one[0].topLeft);
    EXPECT_EQ(again[0].size, one[0].size);
}

TEST(Font, Utf8DecodingReplacesBrokenBytes) {
    // The two bytes combine as (0x04 << 6) | 0x01 = 0x101.
    EXPECT_EQ(Font::DecodeUtf8("A\xC4\x81"), (std::vector<uint32_t>{'A', 0x101}));
    EXPECT_EQ(Font::DecodeUtf8("\xE2\x82\xAC"), (std::vector<uint32_t>{0x20AC}));
    EXPECT_EQ(Font::DecodeUtf8("\xC4"), (std::vector<uint32_t>{0xFFFD}));              // cut short
    EXPECT_EQ(Font::DecodeUtf8("\xFFZ"), (std::vector<uint32_t>{0xFFFD, 'Z'}));        // not a lead byte
    // 0xE2 announces two continuation bytes, but 0x28 is not one. Only the lead byte is replaced,
    // decoding resumes at '(' and the stray 0xA1 gets a replacement of its own.
    EXPECT_EQ(Font::DecodeUtf8("\xE2\x28\xA1"), (std::vector<uint32_t>{0xFFFD, '(', 0xFFFD}));
    // Characters outside the atlas measure like '?', never as nothing.
    const Font& f = *Font::Default();
    // These bytes are valid UTF-8 for 0x4E2D, so the '?' width comes from glyph lookup, not from
    // the decoder's replacement.
    EXPECT_NEAR(f.Measure("\xE4\xB8\xAD", 20).x, f.Measure("?", 20).x, 1e-3f);
}

}  // namespace
