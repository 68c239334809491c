// Procedural textures: the registry knows every name, sizes are right,
// tiling textures repeat without a seam, UI pictures have transparent
// surroundings, and the same call gives the same pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <set>
#include <string>

#include "content/procedural/ground_textures.hpp"
#include "content/procedural/menu_textures.hpp"
#include "content/procedural/noise.hpp"
#include "content/procedural/procedural_assets.hpp"
#include "content/procedural/ui_textures.hpp"
#include "engine/core/log.hpp"

namespace content {
namespace {

// Checks the generated pictures texel by texel against a table of expected sizes and tiling flags,
// then checks the noise functions on their own. A row's flags and name prefix decide which tests
// look at it: a tiling axis is measured for a seam with BandStep, a picture that tiles sideways
// must be opaque and varied, and a ui_ picture that does not must have clear corners. The later
// tests compare fresh generations with the registry's textures and try an unknown name. The noise
// tests cover periodicity, whole fields against single evaluations, and range.
struct Expected {
    const char* name;
    int width;
    int height;
    bool tilesX;
    bool tilesY;
};

// The row count plus the menu textures must equal the number of registered names, so a new texture
// needs a row and a repeated row breaks the sum. Rows such as racing_line, banner and
// fx_soft_puff, with neither tilesX nor the ui_ prefix, skip the opacity tests; racing_line still
// has its top-bottom seam checked.
const Expected kTextures[] = {
    // The race HUD and results screen.
    {"ui_icon_position", 128, 128, false, false},  {"ui_icon_lap", 128, 128, false, false},
    {"ui_icon_time", 128, 128, false, false},      {"ui_icon_speed", 128, 128, false, false},
    {"ui_wrong_way", 256, 256, false, false},      {"ui_light_red", 128, 128, false, false},
    {"ui_light_yellow", 128, 128, false, false},   {"ui_light_green", 128, 128, false, false},
    {"ui_light_off", 128, 128, false, false},      {"ui_place_1st", 336, 142, false, false},
    {"ui_place_2nd", 336, 142, false, false},      {"ui_place_3rd", 336, 142, false, false},
    {"ui_separator", 256, 8, false, false},        {"ui_hud_panel", 512, 128, false, false},
    {"ui_countdown_ring", 256, 256, false, false},
    {"asphalt", 256, 256, true, true},      {"grass", 256, 256, true, true},
    {"sand", 256, 256, true, true},         {"snow", 256, 256, true, true},
    {"gravel", 256, 256, true, true},       {"dirt", 256, 256, true, true},
    {"kerb", 256, 64, true, true},          {"checker", 256, 256, true, true},
    {"start_grid", 256, 256, true, true},   {"arrow_panel", 256, 128, true, false},
    {"ui_steering_wheel", 256, 256, false, false}, {"ui_pedal_throttle", 128, 192, false, false},
    {"ui_pedal_brake", 128, 192, false, false},    {"ui_arrow_left", 128, 128, false, false},
    {"ui_arrow_right", 128, 128, false, false},    {"ui_medal_gold", 128, 128, false, false},
    {"ui_medal_silver", 128, 128, false, false},   {"ui_medal_bronze", 128, 128, false, false},
    {"ui_cup_gold", 128, 128, false, false},       {"ui_cup_silver", 128, 128, false, false},
    {"ui_cup_bronze", 128, 128, false, false},     {"ui_lock", 128, 128, false, false},
    {"ui_cage", 128, 128, false, false},           {"ui_button", 256, 96, false, false},
    {"ui_icon_pause", 128, 128, false, false},     {"ui_icon_camera", 128, 128, false, false},
    {"ui_icon_mirror", 128, 128, false, false},    {"ui_icon_reset", 128, 128, false, false},
    {"ui_icon_gear_up", 128, 128, false, false},   {"ui_icon_gear_down", 128, 128, false, false},
    {"ui_icon_sound_on", 128, 128, false, false},  {"ui_icon_sound_off", 128, 128, false, false},
    {"ui_icon_tilt", 128, 128, false, false},      {"ui_icon_buttons", 128, 128, false, false},
    {"ui_icon_wheel", 128, 128, false, false},     {"ui_icon_auto_throttle", 128, 128, false, false},
    {"racing_line", 64, 128, false, true},         {"kerb_blue", 256, 64, true, true},
    {"kerb_yellow", 256, 64, true, true},          {"kerb_green", 256, 64, true, true},
    {"masonry", 128, 128, true, true},             {"banner", 512, 128, false, false},
    {"ui_progress_bar", 512, 14, false, false},    {"ui_progress_fill", 512, 14, false, false},
    {"ui_progress_start", 10, 26, false, false},   {"ui_progress_finish", 28, 28, false, false},
    {"ui_progress_lap", 6, 22, false, false},      {"ui_racer_icon", 30, 30, false, false},
    {"ui_rival_icon", 20, 20, false, false},       {"ui_destroyed_icon", 20, 20, false, false},
    {"ui_rev_dial", 256, 256, false, false},       {"ui_rev_needle", 16, 128, false, false},
    {"fx_soft_puff", 64, 64, false, false},
};

// How much the picture changes across the line between column x - 1 and x (rows with
// `transpose`), comparing the average of the 4 texels before it with the 4 after it,
// wrapping around. Averaging hides per-texel grain, so a cut through smooth noise shows.
double BandStep(const TextureData& t, int x, bool transpose) {
    // w is the length of the axis being crossed and h the length of the line itself, so the same
    // loops serve columns and rows.
    int w = transpose ? t.height : t.width, h = transpose ? t.width : t.height;
    double total = 0;
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c) {
            double before = 0, after = 0;
            for (int k = 1; k <= 4; ++k) {
                // In C++ the remainder of a negative number is negative, hence the added w. With x
                // = 0 and w = 256, k = 1 gives -1, then 255, so the bands are columns 252 to 255
                // and 0 to 3.
                int xb = ((x - k) % w + w) % w, xa = (x + k - 1) % w;
                before += transpose ? t.At(y, xb)[c] : t.At(xb, y)[c];
                after += transpose ? t.At(y, xa)[c] : t.At(xa, y)[c];
            }
            // The sums are subtracted before the absolute value is taken, so grain of opposite
            // sign within a band cancels. Dividing by 4 turns the sums into averages; alpha is
            // left out.
            total += std::abs(before - after) / 4.0;
        }
    return total;
}

TEST(ProceduralTexturesTest, EveryTextureHasItsSizeAndTilingFlags) {
    // A set, so a name listed twice by the registry counts once and the total below comes out
    // short.
    std::set<std::string> names;
    for (const std::string& n : ProceduralAssets::TextureNames()) names.insert(n);
    // The screens' pictures have a table of their own (menu_textures_test.cpp).
    EXPECT_EQ(names.size(), std::size(kTextures) + textures::MenuTextureMakers().size());
    for (const Expected& e : kTextures) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(names.count(e.name));
        const TextureData& t = ProceduralAssets::Texture(e.name);
        EXPECT_EQ(t.width, e.width);
        EXPECT_EQ(t.height, e.height);
        EXPECT_EQ(t.pixels.size(), size_t(e.width) * e.height * 4);
        EXPECT_EQ(t.tilesX, e.tilesX);
        EXPECT_EQ(t.tilesY, e.tilesY);
    }
}

TEST(ProceduralTexturesTest, TilingTexturesHaveNoSeam) {
    // Across the wrap the picture must change no more than across the roughest line
    // inside it: block edges of a pattern may sit on the wrap, a cut through noise may not.
    for (const Expected& e : kTextures) {
        SCOPED_TRACE(e.name);
        const TextureData& t = ProceduralAssets::Texture(e.name);
        for (bool transpose : {false, true}) {
            // Each axis follows its own flag: arrow_panel is measured left to right only,
            // racing_line top to bottom only.
            if (!(transpose ? e.tilesY : e.tilesX)) continue;
            int w = transpose ? t.height : t.width;
            double roughest = 0;
            // The bounds keep both four-texel bands inside the picture. At x = 4 they are columns
            // 0 to 3 and 4 to 7; at x = w - 4 the second band ends on the last column. The wrap
            // itself therefore never raises the limit it is judged by.
            for (int x = 4; x <= w - 4; ++x) roughest = std::max(roughest, BandStep(t, x, transpose));
            // Position 0 compares the last four columns or rows with the first four, with 5 % of
            // tolerance over the roughest inner line.
            EXPECT_LE(BandStep(t, 0, transpose), roughest * 1.05) << (transpose ? "top-bottom" : "left-right");
        }
    }
}

TEST(ProceduralTexturesTest, SurfacesAreTexturedNotFlat) {
    for (const Expected& e : kTextures) {
        if (!e.tilesX) continue;
        SCOPED_TRACE(e.name);
        const TextureData& t = ProceduralAssets::Texture(e.name);
        double sum = 0, sq = 0;
        size_t n = size_t(t.width) * t.height;
        for (size_t i = 0; i < n; ++i) {
            // The weights add up to 1, so the brightness stays between 0 and 255.
            double lum = 0.3 * t.pixels[i * 4] + 0.59 * t.pixels[i * 4 + 1] + 0.11 * t.pixels[i * 4 + 2];
            sum += lum;
            sq += lum * lum;
            EXPECT_EQ(t.pixels[i * 4 + 3], 255);
        }
        // Standard deviation as the mean of the squares less the square of the mean. Half the
        // texels at 100 and half at 110 give 11050 - 11025 = 25, a spread of 5, which passes.
        double mean = sum / n, spread = std::sqrt(sq / n - mean * mean);
        EXPECT_GT(spread, 3.0) << "a flat colour";
    }
}

TEST(ProceduralTexturesTest, UiPicturesAreOpaqueInsideAndClearAtTheCorners) {
    for (const Expected& e : kTextures) {
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test.
        if (e.tilesX || std::string(e.name).rfind("ui_", 0) != 0) continue;
        SCOPED_TRACE(e.name);
        const TextureData& t = ProceduralAssets::Texture(e.name);
        EXPECT_EQ(t.At(0, 0)[3], 0);
        EXPECT_EQ(t.At(t.width - 1, t.height - 1)[3], 0);
        int opaque = 0;
        // Starts at byte 3 and steps by 4 to visit the alpha values alone.
        for (size_t i = 3; i < t.pixels.size(); i += 4) opaque += t.pixels[i] > 200;
        // More than a tenth of the texels must be nearly solid: for 128 x 128 that is more than
        // 1638.
        EXPECT_GT(opaque, t.width * t.height / 10) << "the picture is nearly empty";
    }
}

TEST(ProceduralTexturesTest, GenerationIsDeterministicAndTiersDiffer) {
    EXPECT_EQ(textures::Asphalt().pixels, textures::Asphalt().pixels);
    // Ties the registry to the generator: the texture kept under this name must be what a plain
    // call makes.
    EXPECT_EQ(textures::Gravel().pixels, ProceduralAssets::Texture("gravel").pixels);
    EXPECT_EQ(textures::Medal(textures::Tier::Gold).pixels, textures::Medal(textures::Tier::Gold).pixels);
    // Equal pixels here would mean that the tier makes no difference to the picture.
    EXPECT_NE(textures::Medal(textures::Tier::Gold).pixels, textures::Medal(textures::Tier::Silver).pixels);
    EXPECT_NE(textures::ArrowLeft().pixels, textures::ArrowRight().pixels);
}

TEST(ProceduralTexturesTest, EveryTextureMadeAgainHasTheSamePixelsAsTheOneKept) {
    // A texture whose CPU copy went is made again for a new GL context: it must
    // show exactly what it showed before. Made first, then kept, for every name.
    for (const std::string& name : ProceduralAssets::TextureNames()) {
        SCOPED_TRACE(name);
        // Held by value, so it stays a separate picture to compare with the one the registry
        // keeps.
        const TextureData made = ProceduralAssets::Make(name);
        const TextureData& kept = ProceduralAssets::Texture(name);
        // Two empty textures would agree in size and pixels, so an empty result has to fail before
        // the comparisons.
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.width, kept.width);
        EXPECT_EQ(made.height, kept.height);
        EXPECT_TRUE(made.pixels == kept.pixels);
        // Asks again now that Texture has surely been called for this name, so Make must agree
        // with the kept picture in that state too.
        EXPECT_TRUE(ProceduralAssets::Make(name).pixels == kept.pixels) << "a copy once kept";
    }
    engine::Log::SetQuiet(true);
    EXPECT_TRUE(ProceduralAssets::Make("no_such_texture").empty());
}

TEST(ProceduralTexturesTest, UnknownNameGivesAnEmptyTextureAndAWarning) {
    engine::Log::SetQuiet(true);
    int warnings = 0;
    // The count relies on sinks still receiving messages while the log is quiet.
    int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string&) {
        warnings += level == engine::LogLevel::Warning;
    });
    EXPECT_TRUE(ProceduralAssets::Texture("no_such_texture").empty());
    // The sink holds a reference to the local counter, so it must be gone before the test returns.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace content

namespace content {
namespace {

// Every tiling texture is built from these; each must repeat exactly one period on.
TEST(TileableNoiseTest, NoiseRepeatsAfterOnePeriod) {
    for (float u : {0.0f, 0.13f, 0.5f, 0.77f, 0.999f})
        for (float v : {0.0f, 0.31f, 0.62f, 0.95f}) {
            // Fbm and Cellular take fractions of the tile, so one period is 1. Gradient and Value
            // take lattice coordinates, so there a period is the cell count: 8 and 16, or 5. The
            // small tolerance absorbs float rounding in the shifted coordinates.
            EXPECT_NEAR(noise::Fbm(u, v, 4, 4, 7u), noise::Fbm(u + 1.0f, v, 4, 4, 7u), 1e-4f);
            EXPECT_NEAR(noise::Fbm(u, v, 4, 4, 7u), noise::Fbm(u, v + 1.0f, 4, 4, 7u), 1e-4f);
            EXPECT_NEAR(noise::Gradient(u * 8, v * 16, 8, 16, 3u), noise::Gradient(u * 8 + 8, v * 16 + 16, 8, 16, 3u),
                        1e-4f);
            // Shifting v by minus a period takes the coordinate below zero, so wrapping must hold
            // for negative input as well.
            EXPECT_NEAR(noise::Value(u * 5, v * 5, 5, 3u), noise::Value(u * 5 + 5, v * 5 - 5, 5, 3u), 1e-4f);
            noise::Cell a = noise::Cellular(u, v, 25, 9u), b = noise::Cellular(u + 1.0f, v - 1.0f, 25, 9u);
            EXPECT_NEAR(a.f1, b.f1, 1e-3f);
            // The id must match exactly: a different cell chosen one period on would show as a
            // seam in anything derived from it.
            EXPECT_EQ(a.id, b.id);
        }
}

// Whole fields are built from per-octave tables, with coarse octaves on a coarser grid
// and upsampled: texel by texel they must still be the noise they stand for.
TEST(TileableNoiseTest, FieldsMatchTheNoiseTheyStandFor) {
    struct Case {
        int w, h, period, octaves;
    };
    // The cases vary the octaves and include a field that is not square and one whose side, 96, is
    // not a power of two.
    for (const Case& c : {Case{256, 256, 4, 4}, Case{256, 256, 2, 3}, Case{256, 64, 4, 4}, Case{96, 96, 3, 5}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " period " << c.period);
        noise::Field f = noise::FbmField(c.w, c.h, c.period, c.octaves, 17u);
        // The loops below read every texel, so a field of the wrong size ends the test here.
        ASSERT_EQ(f.values.size(), size_t(c.w) * c.h);
        double worst = 0, total = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // A texel stands for the noise at its centre, hence the half: column 0 of 256 is
                // sampled at about 0.002, not at 0. Without it the comparison would be shifted by
                // half a texel.
                float exact = noise::Fbm((x + 0.5f) / c.w, (y + 0.5f) / c.h, c.period, c.octaves, 17u);
                double d = std::abs(f.At(x, y) - exact);
                worst = std::max(worst, d);
                total += d;
            }
        // The worst texel may stray further than the mean allows, so a local upsampling error
        // passes but a general drift does not.
        EXPECT_LT(worst, 0.05);  // of a range of about ±1.6
        EXPECT_LT(total / f.values.size(), 0.01);
    }
    // Unequal counts show whether the two axes are kept apart. With 128 cells over 256 texels, a
    // cell is only two texels wide.
    for (auto [cellsX, cellsY] : {std::pair{3, 24}, std::pair{128, 16}, std::pair{4, 4}}) {
        SCOPED_TRACE(testing::Message() << cellsX << " x " << cellsY << " cells");
        noise::Field f = noise::GradientField(256, 256, cellsX, cellsY, 5u);
        double worst = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // The centre is scaled to lattice units: column 0 with 128 cells lies at 0.25.
                float exact = noise::Gradient((x + 0.5f) / 256 * cellsX, (y + 0.5f) / 256 * cellsY, cellsX, cellsY, 5u);
                worst = std::max(worst, double(std::abs(f.At(x, y) - exact)));
            }
        EXPECT_LT(worst, 0.02);
    }
}

TEST(TileableNoiseTest, NoiseVariesAndStaysInRange) {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 4096; ++i) {
        // Walks a 64 x 64 grid row by row, the integer division giving the row: i = 130 is column
        // 2 of row 2, so both coordinates are 0.03125.
        float f = noise::Fbm((i % 64) / 64.0f, (i / 64) / 64.0f, 4, 4, 5u);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    // Constant noise would satisfy the two range limits, so the spread is required separately.
    EXPECT_GT(hi - lo, 0.8f);
    EXPECT_GE(lo, -1.6f);
    EXPECT_LE(hi, 1.6f);
}

}  // namespace
}  // namespace content
