// The garage's track pictures: rendered from each track itself, so they
// show that track's sky at the top and its road below, differ from track to
// track, come out the same every time, and are kept once made.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "content/tracks/track_layouts.hpp"
#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_picture.hpp"
#include "content/tracks/track_theme.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"

namespace {

using engine::Vec3;

Vec3 Pixel(const content::TextureData& t, int x, int y) {
    const uint8_t* p = t.At(x, y);
    return Vec3{p[0], p[1], p[2]} / 255.0f;
}

class TrackPictureTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        engine::Application::SetHeadless(true);
        engine::Log::SetQuiet(true);
    }
    void TearDown() override { engine::Log::SetQuiet(false); }
};

TEST_P(TrackPictureTest, ShowsTheTracksSkyAboveAndItsRoadBelow) {
    const auto layout = content::TrackLayoutFor(GetParam());
    ASSERT_NE(layout, nullptr);
    const content::TrackTheme theme = content::ThemeFor(layout->def);
    const content::TextureData picture = content::RenderTrackPicture(*layout, theme, 256, 160);
    ASSERT_EQ(picture.width, 256);
    ASSERT_EQ(picture.height, 160);
    for (size_t i = 3; i < picture.pixels.size(); i += 4) ASSERT_EQ(picture.pixels[i], 255);

    // The top row is this track's sky (between its horizon and zenith colours, or the backdrop in the fog).
    const Vec3 top = Pixel(picture, 128, 0);
    const float toSky = std::min({glm::length(top - theme.skyHorizon), glm::length(top - theme.skyZenith),
                                  glm::length(top - 0.5f * (theme.skyHorizon + theme.skyZenith))});
    EXPECT_LT(toSky, 0.25f) << "top " << top.r << " " << top.g << " " << top.b;

    // The road shows: painted red, a good many pixels change (and nothing above the horizon).
    content::TrackTheme red = theme;
    red.asphaltTint = {4, 0, 0, 1};
    const content::TextureData redRoad = content::RenderTrackPicture(*layout, red, 256, 160);
    int changed = 0, changedInSky = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const bool differs = glm::length(Pixel(picture, x, y) - Pixel(redRoad, x, y)) > 0.05f;
            changed += differs;
            if (y < 4) changedInSky += differs;
        }
    EXPECT_GT(changed, 300) << "the road hardly shows";
    EXPECT_EQ(changedInSky, 0);
    EXPECT_EQ(content::RenderTrackPicture(*layout, theme, 256, 160).pixels, picture.pixels) << "the same every time";
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackPictureTest, ::testing::Range(1, 10));

TEST(TrackPicture, EachTrackHasItsOwnPictureKeptOnceMade) {
    engine::Application::SetHeadless(true);
    engine::Log::SetQuiet(true);
    const auto first = content::TrackPicture(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), content::kTrackPictureWidth);
    EXPECT_EQ(first->height(), content::kTrackPictureHeight);
    EXPECT_EQ(content::TrackPicture(3), first) << "made once";
    const auto other = content::TrackPicture(4);
    ASSERT_NE(other, nullptr);
    size_t differing = 0;
    for (size_t i = 0; i < first->pixels().size(); i += 4)
        differing += std::abs(first->pixels()[i] - other->pixels()[i]) + std::abs(first->pixels()[i + 1] - other->pixels()[i + 1]) > 40;
    EXPECT_GT(differing, first->pixels().size() / 4 / 3) << "two tracks, two pictures";
    EXPECT_EQ(content::TrackPicture(10), nullptr);
    engine::Log::SetQuiet(false);
}

}  // namespace
