// The phone's GL: a track scene drawn through an OpenGL ES 3.0 context (Mesa
// gives one under Xvfb and with SDL's offscreen driver) is the same picture
// as through desktop OpenGL 3.3 at the same moment of the race, and the
// KORVANTA_GL switch picks the context. Skipped when no display and no
// offscreen GL context exist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/scene_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/gl.hpp"

namespace {

namespace platform = engine::platform;
namespace gl = engine::render::gl;

struct Picture {
    int code = -1;
    bool es = false;
    std::string version;  ///< GL_VERSION of the context that drew it
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

class EsContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("KORVANTA_GL");
        engine::Application::ResetQuit();
        engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        unsetenv("KORVANTA_GL");
        engine::Application::ResetQuit();
        engine::Log::SetQuiet(false);
    }

    /// Track 1 after `frames` frames of 1/60 s, drawn through the context `api` asks for.
    static Picture Draw(platform::GlApi api, int frames, const std::string& png = "") {
        Picture p;
        engine::Random::InitState(1);
        engine::World world;
        content::RegisterGameScenes(world);
        content::StartGame(world, content::TrackScene(1));
        platform::RunOptions options;
        options.gl = api;
        options.frames = frames;
        options.width = 640;
        options.height = 360;
        options.windowFrameSeconds = 1.0 / 60.0;  // the same moment of the race however fast it draws
        options.screenshotPath = png;
        options.keepLastFrame = true;  // ReadLastFrame in the hook
        platform::Hooks hooks;
        hooks.afterFrame = [&p](engine::World&) {
            p.es = gl::IsEs();
            if (const auto* v = reinterpret_cast<const char*>(gl::GetString(GL_VERSION))) p.version = v;
            platform::ReadLastFrame(p.rgba, p.width, p.height);
        };
        p.code = platform::Run(world, options, hooks);
        engine::Application::ResetQuit();
        return p;
    }
};

/// Distinct colours and road-grey pixels in the lower half (the road and the grid).
void ExpectScene(const Picture& p) {
    ASSERT_EQ(p.rgba.size(), static_cast<size_t>(p.width) * p.height * 4);
    std::set<int> colours;
    int grey = 0, pixels = 0;
    for (int y = p.height / 2; y < p.height; y += 2)
        for (int x = 0; x < p.width; x += 2) {
            const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            colours.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
            const int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
            if (hi - lo < 18 && hi > 25 && hi < 150) ++grey;
            ++pixels;
        }
    EXPECT_GT(colours.size(), 100u);
    EXPECT_GT(grey, pixels / 20) << "hardly any road-grey in the lower half";
}

TEST_F(EsContextTest, ATrackDrawsTheSameThroughOpenGlEs) {
    const auto dir = std::filesystem::temp_directory_path() / "korvanta-es-shots";
    std::filesystem::create_directories(dir);
    const Picture es = Draw(platform::GlApi::Es, 90, (dir / "track1_es.png").string());
    if (es.code == platform::kExitNoDisplay) GTEST_SKIP() << "no display";
    ASSERT_EQ(es.code, 0);
    ASSERT_TRUE(es.es) << "asked for OpenGL ES, got " << es.version;
    EXPECT_EQ(es.version.rfind("OpenGL ES 3", 0), 0u) << es.version;
    EXPECT_EQ(gl::ShaderHeader().rfind("#version 300 es", 0), 0u);
    ASSERT_EQ(es.width, 640);
    ExpectScene(es);

    const Picture desktop = Draw(platform::GlApi::Desktop, 90, (dir / "track1_desktop.png").string());
    ASSERT_EQ(desktop.code, 0);
    ASSERT_FALSE(desktop.es) << desktop.version;
    ASSERT_EQ(desktop.rgba.size(), es.rgba.size());
    // The same scene at the same moment: the two drawings differ only where
    // the two shading languages round differently.
    double difference = 0;
    size_t far = 0;
    for (size_t i = 0; i < es.rgba.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(es.rgba[i + c]) - int(desktop.rgba[i + c])));
        difference += d;
        if (d > 48) ++far;
    }
    const size_t pixels = es.rgba.size() / 4;
    EXPECT_LT(difference / static_cast<double>(pixels), 2.0) << "mean difference per pixel (0-255)";
    EXPECT_LT(far, pixels / 100) << "pixels that differ a lot";
}

TEST_F(EsContextTest, TheEnvironmentSwitchPicksTheContext) {
    struct Case {
        const char* value;
        bool es;
    } cases[] = {{"es", true}, {"desktop", false}, {"gles", true}, {"neither", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setenv("KORVANTA_GL", c.value, 1);
        const Picture p = Draw(platform::GlApi::Auto, 2);
        if (p.code == platform::kExitNoDisplay) GTEST_SKIP() << "no display";
        ASSERT_EQ(p.code, 0);
        EXPECT_EQ(p.es, c.es) << p.version;
    }
}

}  // namespace
