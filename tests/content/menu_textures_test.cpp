// The screens' pictures: every one is registered under its name with its
// size; the icons are distinct white glyphs (tinted by the screens) on a clear
// ground; the garage floor tiles without a seam; and a track's map shows its
// loop as road fitted inside the picture with the start line chequered.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/procedural/menu_textures.hpp"
#include "content/procedural/procedural_assets.hpp"
#include "content/procedural/track_map_art.hpp"

namespace content {
namespace {

struct Expected {
    const char* name;
    int width, height;
    bool tiles;
};

TEST(MenuTexturesTest, EveryPictureIsRegisteredWithItsSize) {
    const Expected kPictures[] = {
        {"menu_icon_settings", 128, 128, false}, {"ui_coin", 128, 128, false},       {"ui_button_face", 512, 128, false},
        {"ui_button_round", 192, 192, false},  {"ui_focus_ring", 256, 96, false},  {"ui_backdrop_night", 1024, 576, false},
        {"ui_title_slash", 1024, 256, false},  {"ui_vignette", 256, 256, false},   {"ui_shade_up", 16, 256, false},
        {"garage_floor", 512, 512, true},      {"garage_wall", 512, 256, false},   {"promo_banner_6", 512, 160, false},
        {"promo_portal", 256, 256, false},
    };
    std::set<std::string> names;
    for (const auto& n : ProceduralAssets::TextureNames()) names.insert(n);
    for (const auto& [name, make] : textures::MenuTextureMakers()) EXPECT_TRUE(names.count(name)) << name;
    for (const Expected& e : kPictures) {
        SCOPED_TRACE(e.name);
        const TextureData& t = ProceduralAssets::Texture(e.name);
        EXPECT_EQ(t.width, e.width);
        EXPECT_EQ(t.height, e.height);
        EXPECT_EQ(t.tilesX && t.tilesY, e.tiles);
    }
}

TEST(MenuTexturesTest, IconsAreDistinctWhiteGlyphsOnAClearGround) {
    std::set<std::vector<uint8_t>> seen;
    for (const auto& [name, make] : textures::MenuTextureMakers()) {
        if (name.rfind("menu_icon_", 0) != 0) continue;
        SCOPED_TRACE(name);
        const TextureData& t = ProceduralAssets::Texture(name);
        EXPECT_TRUE(seen.insert(t.pixels).second) << "the same picture as another icon";
        EXPECT_EQ(t.At(0, 0)[3], 0);
        EXPECT_EQ(t.At(t.width - 1, t.height - 1)[3], 0);
        int solid = 0, grey = 0;
        for (size_t i = 0; i < t.pixels.size(); i += 4) {
            if (t.pixels[i + 3] < 250) continue;
            ++solid;
            grey += t.pixels[i] == t.pixels[i + 1] && t.pixels[i + 1] == t.pixels[i + 2] && t.pixels[i] > 180;
        }
        EXPECT_GT(solid, t.width * t.height / 25) << "hardly anything drawn";
        EXPECT_EQ(grey, solid) << "an icon is white, so a screen can tint it";
    }
}

TEST(MenuTexturesTest, TheGarageFloorTilesWithoutASeam) {
    const TextureData& t = ProceduralAssets::Texture("garage_floor");
    // Across the wrap the picture changes no more than between neighbouring columns inside.
    auto step = [&](int x0, int x1, bool rows) {
        double total = 0;
        for (int i = 0; i < t.width; ++i)
            for (int c = 0; c < 3; ++c)
                total += std::abs(rows ? t.At(i, x0)[c] - t.At(i, x1)[c] : t.At(x0, i)[c] - t.At(x1, i)[c]);
        return total;
    };
    for (bool rows : {false, true}) {
        double roughest = 0;
        for (int x = 2; x < t.width - 2; ++x) roughest = std::max(roughest, step(x - 1, x, rows));
        EXPECT_LE(step(t.width - 1, 0, rows), roughest) << (rows ? "top-bottom" : "left-right");
    }
}

TEST(TrackMapArtTest, TheLoopIsRoadFittedInsideWithAChequeredStart) {
    textures::TrackMapArt art;
    // A 400 m square, anticlockwise from the bottom left; the start on the bottom side.
    for (int i = 0; i < 40; ++i) art.centre.push_back({-200.0f + i * 10.0f, -200.0f});
    for (int i = 0; i < 40; ++i) art.centre.push_back({200.0f, -200.0f + i * 10.0f});
    for (int i = 0; i < 40; ++i) art.centre.push_back({200.0f - i * 10.0f, 200.0f});
    for (int i = 0; i < 40; ++i) art.centre.push_back({-200.0f, 200.0f - i * 10.0f});
    art.startIndex = 20;
    const TextureData map = textures::TrackMap(art, 512, 288);
    ASSERT_EQ(map.width, 512);
    ASSERT_EQ(map.height, 288);
    EXPECT_EQ(map.pixels, textures::TrackMap(art, 512, 288).pixels);

    auto isRoad = [&](int x, int y) {
        const uint8_t* p = map.At(x, y);
        return std::abs(p[0] - p[1]) < 12 && std::abs(p[1] - p[2]) < 16 && p[0] > 30 && p[0] < 110;
    };
    auto isGround = [&](int x, int y) { const uint8_t* p = map.At(x, y); return p[1] > p[0] + 15 && p[1] > p[2] + 15; };
    // The square fits the height with a margin of 12 % (35 px) each side: 218 px across, centred.
    const int top = 35, bottom = 288 - 35, left = 256 - 109, right = 256 + 109;
    EXPECT_TRUE(isRoad(left, 144));
    EXPECT_TRUE(isRoad(right, 144));
    EXPECT_TRUE(isRoad(256 + 40, top));
    EXPECT_TRUE(isRoad(256 - 60, bottom)) << "the bottom side (south) is at the bottom";
    EXPECT_TRUE(isGround(256, 144)) << "inside the loop is land";
    EXPECT_TRUE(isGround(20, 20)) << "outside too";
    // The start line: black and white squares across the bottom side at its middle.
    int black = 0, white = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const uint8_t* p = map.At(256 + dx, bottom + dy);
            black += p[0] < 30 && p[1] < 30 && p[2] < 30;
            white += p[0] > 230 && p[1] > 230 && p[2] > 230;
        }
    EXPECT_GT(black, 10);
    EXPECT_GT(white, 10);

    textures::TrackMapArt empty;
    const TextureData land = textures::TrackMap(empty, 64, 36);
    for (int y = 0; y < 36; y += 7)
        for (int x = 0; x < 64; x += 7) {
            const uint8_t* p = land.At(x, y);
            EXPECT_GT(p[1], p[0]) << "land only";
        }
}

}  // namespace
}  // namespace content
