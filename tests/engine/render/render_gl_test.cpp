// Draws a real frame (a window under Xvfb, or SDL's offscreen driver without
// X): a lit box, a transparent pane and a 2D panel with text, then reads the
// frame back and checks the pixels inside each element. Skipped when no
// display and no GL context can be had.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <stb_image.h>

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/batch2d.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/quality.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_mesh.hpp"

using namespace engine;

namespace {

// A picture's path of this process's own: the preset cases run side by side.
/// A PNG path of this process's own in the temporary folder, gone again with this.
struct TempPng {
    explicit TempPng(const std::string& name)
        : path((std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()) + ".png")).string()) {
        std::filesystem::remove(path);
    }
    ~TempPng() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    TempPng(const TempPng&) = delete;
    TempPng& operator=(const TempPng&) = delete;
    const std::string path;
};

std::shared_ptr<render::Mesh> Box() {
    // 24 vertices: each face its own corners so normals stay flat.
    auto mesh = render::Mesh::Create();
    std::vector<Vec3> v;
    std::vector<int> t;
    const Vec3 n[6] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& normal : n) {
        const Vec3 a = std::abs(normal.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 b = glm::cross(normal, a);
        const int base = static_cast<int>(v.size());
        v.push_back((normal - a - b) * 0.5f);
        v.push_back((normal - a + b) * 0.5f);
        v.push_back((normal + a + b) * 0.5f);
        v.push_back((normal + a - b) * 0.5f);
        t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    mesh->RecalculateNormals();
    // Flip any face whose recalculated normal points inward (keeps the test
    // independent of the corner order above).
    auto normals = mesh->normals();
    for (int f = 0; f < 6; ++f)
        if (glm::dot(normals[f * 4], n[f]) < 0) std::swap(t[f * 6 + 1], t[f * 6 + 2]), std::swap(t[f * 6 + 4], t[f * 6 + 5]);
    mesh->SetTriangles(t);
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<render::Mesh> Pane() {
    auto mesh = render::Mesh::Create();
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});  // clockwise seen from -z: faces the camera
    mesh->RecalculateNormals();
    return mesh;
}

/// Draws a white panel with black text through the 2D batch.
class PanelPass : public Subsystem {
public:
    explicit PanelPass(World&) {}
    void Render(World&) override {
        auto& batch = render::Batch2D::Get();
        batch.Begin(Application::screenWidth(), Application::screenHeight());
        batch.RoundedRect({40, 40}, {360, 90}, 12, {1, 1, 1, 1});
        batch.Text(*render::Font::Default(), "Lap 2/3  00:41:07", {60, 60}, 40, {0, 0, 0, 1});
        batch.End();
        drawCalls = batch.drawCalls();
    }
    int drawCalls = 0;
};

struct Rgb {
    int r, g, b;
};

class RenderGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Application::ResetQuit();
    }
    void TearDown() override {
        // The presets' engine-wide parts back to their defaults for the next test.
        ParticleSystem::SetDensity(1.0f);
        render::Texture::SetMipmapBlending(true);
    }
    Rgb At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

// The same picture at every quality: per-pixel light (high), per-vertex light
// (medium) and the 3D pass at half size under full-size UI (low).
class RenderQualityGlTest : public RenderGlTest, public ::testing::WithParamInterface<render::QualityLevel> {};

TEST_P(RenderQualityGlTest, LitBoxTransparentPaneAndPanelTextShowInTheFrame) {
    World world;
    // Added before the renderer on purpose: the 2D pass must still land on top.
    auto& panel = world.GetSubsystem<PanelPass>();
    auto& renderer = world.GetSubsystem<Renderer>();
    renderer.settings.ambientLight = {0.2f, 0.2f, 0.2f};
    render::QualitySettings quality = render::PresetFor(GetParam());
    quality.adaptiveScale = false;  // the scale the preset starts at, whatever this machine's speed
    render::Quality::Apply(world, quality);

    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform().SetPosition({0, 2.5f, -6});
    camGo->transform().LookAt({0, 0, 0});
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.2f, 0.2f, 0.8f, 1};

    GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().SetForward(Normalized(Vec3(0.2f, -1.0f, 0.35f)));
    sun->AddComponent<Light>()->intensity = 1.0f;

    GameObject* box = world.CreateGameObject("Box");
    box->transform().SetPosition({-1.6f, 0, 0});
    auto* boxRenderer = box->AddComponent<MeshRenderer>();
    boxRenderer->mesh = Box();
    boxRenderer->SetMaterial(render::Material::Create(render::ShaderKind::Lit, {0.9f, 0.2f, 0.1f, 1}));

    GameObject* pane = world.CreateGameObject("Pane");
    pane->transform().SetPosition({1.6f, 0, 0});
    pane->transform().SetLocalScale({1.5f, 1.5f, 1});
    auto* paneRenderer = pane->AddComponent<MeshRenderer>();
    paneRenderer->mesh = Pane();
    paneRenderer->SetMaterial(render::Material::Create(render::ShaderKind::Transparent, {0, 1, 0, 0.5f}));
    paneRenderer->material()->shader = render::ShaderKind::VertexColorAlpha;  // unlit, so the blend is exact

    platform::RunOptions options;
    options.width = 640;
    options.height = 360;
    options.frames = 3;
    const TempPng png("korvanta_render_gl_test");
    options.screenshotPath = png.path;
    bool hadWindow = false;
    platform::Hooks hooks;
    hooks.afterFrame = [&](World&) {
        hadWindow = platform::HasWindow();
        platform::ReadLastFrame(pixels, width, height);
    };
    const int code = platform::Run(world, options, hooks);
    if (code == platform::kExitNoDisplay) GTEST_SKIP() << "no display and no offscreen GL context here";
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(hadWindow);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 360);
    EXPECT_FALSE(platform::HasWindow());
    EXPECT_GT(renderer.stats().drawCalls, 0);
    EXPECT_FLOAT_EQ(renderer.renderScale(), quality.renderScale);
    EXPECT_EQ(panel.drawCalls, 2);  // one per texture: the white panel, then the glyph atlas

    // Where things are on screen (screen y runs up; image rows run down).
    auto pixel = [&](Vec3 worldPoint) {
        const Vec3 s = cam->WorldToScreenPoint(worldPoint);
        return At(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
    };
    const Rgb background = At(width / 2, height - 10);
    EXPECT_NEAR(background.r, 51, 3);
    EXPECT_NEAR(background.b, 204, 3);

    // Lit box: red-dominant, the top (facing the sun) brighter than the front.
    const Rgb top = pixel({-1.6f, 0.5f, 0});
    const Rgb front = pixel({-1.6f, 0, -0.5f});
    EXPECT_GT(top.r, top.g + 60);
    EXPECT_GT(front.r, front.b + 20);
    EXPECT_GT(top.r, front.r + 40) << "top " << top.r << " front " << front.r;
    EXPECT_GT(front.r, 0.2f * 0.9f * 255 - 10);  // at least the ambient share

    // Transparent pane: half green over the background.
    const Rgb glass = pixel({1.6f, 0, 0});
    EXPECT_NEAR(glass.r, (51 + 0) / 2, 4);
    EXPECT_NEAR(glass.g, (51 + 255) / 2, 4);
    EXPECT_NEAR(glass.b, (204 + 0) / 2, 4);

    // Panel: white, with dark text pixels inside the text's box; its left edge
    // lies on its own pixel column at every render scale (the UI is drawn at full size).
    EXPECT_EQ(At(45 + 200, 120).r, 255);
    EXPECT_EQ(At(40, 85).b, 255);
    EXPECT_LT(At(39, 85).r, 200);
    const Vec2 textBox = render::Font::Default()->Measure("Lap 2/3  00:41:07", 40);
    int dark = 0, white = 0;
    for (int y = 60; y < 60 + static_cast<int>(textBox.y); ++y)
        for (int x = 60; x < 60 + static_cast<int>(textBox.x); ++x) {
            const Rgb c = At(x, y);
            dark += c.r < 60 && c.g < 60 && c.b < 60;
            white += c.r > 240 && c.g > 240 && c.b > 240;
        }
    EXPECT_GT(dark, 500);
    EXPECT_GT(white, dark);

    // The PNG written at exit holds the same frame.
    int pw = 0, ph = 0, channels = 0;
    unsigned char* loaded = stbi_load(png.path.c_str(), &pw, &ph, &channels, 4);
    ASSERT_NE(loaded, nullptr) << png.path;
    EXPECT_EQ(pw, 640);
    EXPECT_EQ(ph, 360);
    EXPECT_EQ(std::vector<uint8_t>(loaded, loaded + pw * ph * 4), pixels);
    stbi_image_free(loaded);
}

INSTANTIATE_TEST_SUITE_P(Presets, RenderQualityGlTest,
                         ::testing::Values(render::QualityLevel::High, render::QualityLevel::Medium,
                                           render::QualityLevel::Low),
                         [](const auto& info) { return std::string(render::QualityLevelName(info.param)); });

// A run that does not keep its frames draws straight into the window; a
// screenshot asked for during it is read from the next frame before that
// frame is shown, and reading the last frame afterwards is refused.
TEST_F(RenderGlTest, ScreenshotDuringARunIsTheNextFrame) {
    World world;
    world.GetSubsystem<Renderer>();
    GameObject* camGo = world.CreateGameObject("Main Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.2f, 0.2f, 0.8f, 1};
    const TempPng shot("korvanta_render_gl_next_frame");
    const std::string& png = shot.path;
    platform::RunOptions options;
    options.width = 320;
    options.height = 180;
    options.frames = 4;
    int frame = 0;
    bool queued = false, readable = true;
    platform::Hooks hooks;
    hooks.beforeFrame = [&](World&) {
        if (++frame == 2) {
            queued = platform::SaveScreenshot(png);
            cam->backgroundColor = {0.9f, 0.5f, 0.1f, 1};  // what the next frame shows
        }
    };
    hooks.afterFrame = [&](World&) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        readable = readable && platform::ReadLastFrame(rgba, w, h);
    };
    const int code = platform::Run(world, options, hooks);
    if (code == platform::kExitNoDisplay) GTEST_SKIP() << "no display and no offscreen GL context here";
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(queued);
    EXPECT_FALSE(readable);
    int pw = 0, ph = 0, channels = 0;
    unsigned char* loaded = stbi_load(png.c_str(), &pw, &ph, &channels, 4);
    ASSERT_NE(loaded, nullptr) << png;
    EXPECT_EQ(pw, 320);
    EXPECT_EQ(ph, 180);
    const unsigned char* centre = loaded + (static_cast<size_t>(90) * 320 + 160) * 4;
    EXPECT_NEAR(centre[0], 230, 3);
    EXPECT_NEAR(centre[1], 128, 3);
    EXPECT_NEAR(centre[2], 26, 3);
    stbi_image_free(loaded);
}

}  // namespace

namespace {

TEST_F(RenderGlTest, TextTagsBlobShadowsAndParticlesShow) {
    World world;
    world.GetSubsystem<Renderer>().settings.ambientLight = {0.5f, 0.5f, 0.5f};
    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->transform().SetPosition({0, 3, -6});
    camGo->transform().LookAt({0, 0.5f, 0});
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    world.CreateGameObject("Sun")->AddComponent<Light>()->transform().SetForward({0, -1, 0});

    // A grey floor with a blob shadow on it.
    GameObject* floor = world.CreateGameObject("Floor");
    floor->transform().SetLocalScale({20, 20, 1});
    auto* floorRenderer = floor->AddComponent<MeshRenderer>();
    floorRenderer->mesh = Pane();
    floor->transform().SetEulerAngles({90, 0, 0});  // the pane's front (-z) turns up
    floorRenderer->SetMaterial(render::Material::Create(render::ShaderKind::Unlit, {0.6f, 0.6f, 0.6f, 1}));
    GameObject* car = world.CreateGameObject("Car");
    car->transform().SetPosition({-2, 0.5f, 0});
    auto* shadow = car->AddComponent<BlobShadow>();
    shadow->size = {2, 2};
    shadow->opacity = 0.8f;

    // A name tag facing the camera, white on the black sky.
    GameObject* tag = world.CreateGameObject("Tag");
    tag->transform().SetPosition({1.5f, 2.6f, 0});
    auto* text = tag->AddComponent<TextMesh>();
    text->text = "Player";
    text->characterSize = 0.15f;
    text->billboard = true;

    // A burst of red smoke far from both.
    GameObject* smoke = world.CreateGameObject("Smoke");
    smoke->transform().SetPosition({2.5f, 0.8f, 0});
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0;
    ps->startSize = 0.8f;
    ps->startColor = {1, 0, 0, 1};
    ps->startLifetime = 100;
    ps->Emit(5);

    platform::RunOptions options;
    options.width = 640;
    options.height = 360;
    options.frames = 2;
    const TempPng png("korvanta_render_gl_extras");
    options.screenshotPath = png.path;
    platform::Hooks hooks;
    hooks.afterFrame = [&](World&) { platform::ReadLastFrame(pixels, width, height); };
    const int code = platform::Run(world, options, hooks);
    if (code == platform::kExitNoDisplay) GTEST_SKIP() << "no display and no offscreen GL context here";
    ASSERT_EQ(code, 0);
    auto pixel = [&](Vec3 p) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        return At(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
    };
    const Rgb floorColor = pixel({0, 0, -1});
    const Rgb underCar = pixel({-2, 0, 0});
    EXPECT_NEAR(floorColor.r, 153, 3);
    EXPECT_LT(underCar.r, floorColor.r - 60) << "the blob shadow darkens the floor";

    // Text: bright pixels inside the tag's box on screen, none outside it.
    const Vec2 size = text->size();
    const Vec3 lo = cam->WorldToScreenPoint({1.5f - size.x / 2, 2.6f - size.y / 2, 0});
    const Vec3 hi = cam->WorldToScreenPoint({1.5f + size.x / 2, 2.6f + size.y / 2, 0});
    int bright = 0, total = 0;
    for (int y = height - 1 - int(hi.y); y <= height - 1 - int(lo.y); ++y)
        for (int x = int(lo.x); x <= int(hi.x); ++x, ++total) bright += At(x, y).g > 200;
    EXPECT_GT(bright, total / 20) << "glyph pixels in the tag";
    EXPECT_LT(bright, total * 3 / 4) << "letters, not a filled box";

    const Rgb smokeCenter = pixel({2.5f, 0.8f, 0});
    EXPECT_GT(smokeCenter.r, 200);
    EXPECT_LT(smokeCenter.g, 120);
    // Round puffs, not squares: near a corner of each quad (0.99 of its radius
    // out along the diagonal) the five layers of smoke leave the floor showing.
    const Vec3 corner = Vec3(2.5f, 0.8f, 0) + (camGo->transform().right() + camGo->transform().up()) * (0.8f * 0.35f);
    const Rgb smokeCorner = pixel(corner);
    EXPECT_LT(static_cast<int>(smokeCorner.r) - static_cast<int>(smokeCorner.g), 40) << "the disc fades to nothing at its rim";
}

}  // namespace

namespace {

/// A square picture of four colours: red top left, green top right, blue
/// bottom left, white bottom right.
std::shared_ptr<render::Texture> Quadrants(int side, bool mipmaps) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            const bool right = x >= side / 2, bottom = y >= side / 2;
            p[0] = right == bottom ? 255 : 0;  // red and white
            p[1] = right ? 255 : 0;  // green and white
            p[2] = bottom ? 255 : 0;  // blue and white
            p[3] = 255;
        }
    auto t = render::Texture::FromPixels(side, side, rgba.data(), false, mipmaps);
    if (mipmaps) t->filterMode = render::FilterMode::Trilinear;
    return t;
}

/// A yellow disc filling a clear square, its rim band red.
std::shared_ptr<render::Texture> Disc(int side) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 0);
    const float r = side * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            if (d >= r) continue;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            p[0] = 255, p[1] = d > r * 0.85f ? 0 : 255, p[2] = 0, p[3] = 255;
        }
    return render::Texture::FromPixels(side, side, rgba.data());
}

/// Draws the four-colour picture at its own size, shrunk (with and without mip
/// levels) and enlarged.
class SpritePass : public Subsystem {
public:
    explicit SpritePass(World&) {}
    struct Placed {
        Vec2 topLeft;
        float size;
    };
    static constexpr Placed kSame{{10, 10}, 256}, kShrunk{{280, 10}, 186}, kShrunkMips{{480, 10}, 128},
        kEnlarged{{480, 200}, 128}, kBetweenPixels{{280.3f, 200.2f}, 120.4f}, kDisc{{10, 270}, 88};
    void Render(World&) override {
        auto& batch = render::Batch2D::Get();
        batch.Begin(Application::screenWidth(), Application::screenHeight());
        batch.Quad(kSame.topLeft, {kSame.size, kSame.size}, {1, 1, 1, 1}, big.get());
        batch.Quad(kShrunk.topLeft, {kShrunk.size, kShrunk.size}, {1, 1, 1, 1}, big.get());
        batch.Quad(kShrunkMips.topLeft, {kShrunkMips.size, kShrunkMips.size}, {1, 1, 1, 1}, bigWithMips.get());
        batch.Quad(kEnlarged.topLeft, {kEnlarged.size, kEnlarged.size}, {1, 1, 1, 1}, small.get());
        batch.Quad(kBetweenPixels.topLeft, {kBetweenPixels.size, kBetweenPixels.size}, {1, 1, 1, 1}, big.get());
        batch.Quad(kDisc.topLeft, {kDisc.size, kDisc.size}, {1, 1, 1, 1}, disc.get());
        batch.End();
    }
    std::shared_ptr<render::Texture> big = Quadrants(256, false), bigWithMips = Quadrants(256, true),
                                     small = Quadrants(64, false), disc = Disc(176);
};

// Sprites keep their colours and every part of their picture at any size,
// also once they are read from copies shrunk to the size they are drawn at
// (made after a few frames; a size between whole pixels is drawn at the
// nearest whole one about the same centre). A
// software rasteriser's fast path for textured rectangles (Mesa's llvmpipe,
// taken for BGRA textures drawn into a frame without depth, which the 2D pass
// draws into) leaves shrunk pictures out in whole tiles and enlarged ones
// altogether, so sprites must never be stored in that form.
TEST_F(RenderGlTest, SpritesShowTheirWholePictureAtAnySize) {
    World world;
    world.GetSubsystem<Renderer>();
    world.GetSubsystem<SpritePass>();
    platform::RunOptions options;
    options.width = 640;
    options.height = 360;
    options.frames = 2 + render::Texture::kAsksBeforeShrinking;  // the last frames read the shrunk copies
    options.keepLastFrame = true;
    platform::Hooks hooks;
    hooks.afterFrame = [&](World&) { platform::ReadLastFrame(pixels, width, height); };
    const int code = platform::Run(world, options, hooks);
    if (code == platform::kExitNoDisplay) GTEST_SKIP() << "no display and no offscreen GL context here";
    ASSERT_EQ(code, 0);
    ASSERT_EQ(width, 640);
    const struct {
        const char* name;
        SpritePass::Placed at;
    } cases[] = {{"own size", SpritePass::kSame},
                 {"shrunk", SpritePass::kShrunk},
                 {"shrunk with mip levels", SpritePass::kShrunkMips},
                 {"enlarged", SpritePass::kEnlarged},
                 {"shrunk to a size between whole pixels", SpritePass::kBetweenPixels}};
    const struct {
        const char* name;
        float u, v;
        Rgb color;
    } quarters[] = {{"top left", 0.25f, 0.25f, {255, 0, 0}},
                    {"top right", 0.75f, 0.25f, {0, 255, 0}},
                    {"bottom left", 0.25f, 0.75f, {0, 0, 255}},
                    {"bottom right", 0.75f, 0.75f, {255, 255, 255}}};
    for (const auto& c : cases)
        for (const auto& q : quarters)
            // A few points across each quarter (a left-out tile is 64 pixels wide).
            for (float du : {-0.15f, 0.0f, 0.15f})
                for (float dv : {-0.15f, 0.0f, 0.15f}) {
                    const int x = static_cast<int>(c.at.topLeft.x + (q.u + du) * c.at.size);
                    const int y = static_cast<int>(c.at.topLeft.y + (q.v + dv) * c.at.size);
                    const Rgb got = At(x, y);
                    EXPECT_TRUE(std::abs(got.r - q.color.r) < 40 && std::abs(got.g - q.color.g) < 40 &&
                                std::abs(got.b - q.color.b) < 40)
                        << c.name << ", " << q.name << " at (" << x << ", " << y << "): " << got.r << " " << got.g
                        << " " << got.b;
                }
    // The disc, drawn over its picture's rectangle once shrunk: its red rim
    // all round (where it touches the rectangle's sides too), nothing in the
    // clear corners.
    const Vec2 centre = SpritePass::kDisc.topLeft + Vec2(SpritePass::kDisc.size * 0.5f);
    const float r = SpritePass::kDisc.size * 0.5f;
    for (int k = 0; k < 8; ++k) {
        const float a = k * 0.25f * kPi;
        const Vec2 rim = centre + Vec2(std::cos(a), std::sin(a)) * (r * (k % 2 ? 0.93f : 0.97f));
        const Rgb got = At(static_cast<int>(rim.x), static_cast<int>(rim.y));
        EXPECT_TRUE(got.r > 200 && got.g < 60) << "rim at " << k * 45 << " degrees: " << got.r << " " << got.g << " " << got.b;
        const Vec2 corner = centre + Vec2(std::cos(a), std::sin(a)) * (r * 1.3f);
        if (k % 2 == 1) {
            const Rgb clear = At(static_cast<int>(corner.x), static_cast<int>(corner.y));
            EXPECT_LT(clear.r + clear.g, 60) << "corner at " << k * 45 << " degrees";
        }
    }
    const Rgb middle = At(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_TRUE(middle.r > 200 && middle.g > 200 && middle.b < 60);
}

}  // namespace

namespace {

// After a second of frames without a new program the renderer lets the shader
// compiler's memory go; a material that needs a new program afterwards (here a
// lit box appearing late) must still compile and draw.
TEST_F(RenderGlTest, AProgramBuiltAfterTheCompilerWasLetGoStillDraws) {
    World world;
    world.GetSubsystem<Renderer>().settings.ambientLight = {0.3f, 0.3f, 0.3f};
    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->transform().SetPosition({0, 0, -4});
    camGo->transform().LookAt({0, 0, 0});
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    world.CreateGameObject("Sun")->AddComponent<Light>()->transform().SetForward({0, 0, 1});
    platform::RunOptions options;
    options.width = 160;
    options.height = 90;
    options.frames = 90;
    options.keepLastFrame = true;
    options.windowFrameSeconds = 1.0 / 60.0;
    uint64_t builtBefore = 0;
    int frame = 0;
    bool releasedBefore = false;
    platform::Hooks hooks;
    hooks.beforeFrame = [&](World& w) {
        if (++frame != 80) return;
        releasedBefore = w.GetSubsystem<Renderer>().shaderCompilerReleased();
        builtBefore = render::gl::ProgramsBuilt();
        GameObject* box = w.CreateGameObject("Late box");
        auto* r = box->AddComponent<MeshRenderer>();
        r->mesh = Box();
        r->SetMaterial(render::Material::Create(render::ShaderKind::Lit, {0.1f, 0.9f, 0.2f, 1}));
    };
    hooks.afterFrame = [&](World&) { platform::ReadLastFrame(pixels, width, height); };
    const int code = platform::Run(world, options, hooks);
    if (code == platform::kExitNoDisplay) GTEST_SKIP() << "no display and no offscreen GL context here";
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(releasedBefore) << "79 frames with nothing new to build let the compiler go";
    EXPECT_GT(render::gl::ProgramsBuilt(), builtBefore) << "the late box needed a program of its own";
    const Rgb middle = At(width / 2, height / 2);
    EXPECT_GT(middle.g, 120) << middle.r << " " << middle.g << " " << middle.b;
    EXPECT_LT(middle.r, middle.g / 2);
}

}  // namespace
