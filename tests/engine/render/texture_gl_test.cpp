// Textures in a real GL context: one that lets its CPU copy go after upload
// draws the same, gives its pixels back from its source, and is uploaded
// again in a second context; one-channel (Alpha8) textures draw as white
// with their alpha; far ground is drawn in its texture's mean colour, and
// as its far triangles where its builder laid those out. Skipped when no
// display and no GL context can be had.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/batch2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/quality.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"

using namespace engine;

namespace {

/// Draws the left half of the screen with `rgba` and the right half in
/// orange through `alpha`, over the camera's black.
class TwoQuads : public Subsystem {
public:
    explicit TwoQuads(World&) {}
    void Render(World&) override {
        auto& b = render::Batch2D::Get();
        const float w = static_cast<float>(Application::screenWidth()), h = static_cast<float>(Application::screenHeight());
        b.Begin(static_cast<int>(w), static_cast<int>(h));
        if (rgba) b.Quad({0, 0}, {w / 2, h}, {1, 1, 1, 1}, rgba.get());
        if (alpha) b.Quad({w / 2, 0}, {w / 2, h}, {1, 0.5f, 0, 1}, alpha.get());
        b.End();
    }
    std::shared_ptr<render::Texture> rgba, alpha;
};

class TextureGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Application::ResetQuit();
    }
    /// Draws two frames of `world` and keeps the last; false when there is no display.
    bool Draw(World& world) {
        platform::RunOptions options;
        options.width = 160;
        options.height = 80;
        options.frames = 2;
        options.keepLastFrame = true;
        platform::Hooks hooks;
        hooks.afterFrame = [&](World&) { platform::ReadLastFrame(pixels, width, height); };
        const int code = platform::Run(world, options, hooks);
        Application::ResetQuit();
        return code != platform::kExitNoDisplay;
    }
    /// The medium preset (far beyond 70 m) at full size, and a camera 3 m up
    /// at (512, 880) looking along +z down at the ground, over blue.
    static Camera* LookOverGround(World& world) {
        render::Quality::Apply(world, render::QualityLevel::Medium);
        render::QualitySettings q = world.GetSubsystem<Renderer>().quality();
        q.adaptiveScale = false;
        render::Quality::Apply(world, q);
        GameObject* camGo = world.CreateGameObject("Camera");
        camGo->transform().SetPosition({512, 3, 880});
        camGo->transform().LookAt({512, 0, 940});
        auto* cam = camGo->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 1, 1};
        return cam;
    }
    Vec3 At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return Vec3(p[0], p[1], p[2]);
    }
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(TextureGlTest, ReleasedPixelsDrawComeBackAndUploadAgainInANewContext) {
    // Top row red | green, bottom row blue | white; nearest texel, so each is a flat quarter.
    const std::vector<uint8_t> made = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto texture = render::Texture::FromPixels(2, 2, made.data());
    texture->filterMode = render::FilterMode::Point;
    int sourced = 0;
    texture->ReleasePixelsAfterUpload([&](std::vector<uint8_t>& out) {
        ++sourced;
        out = made;
    });
    // Coverage 255 on the top half, 0 below.
    const std::vector<uint8_t> coverage = {255, 255, 0, 0};
    auto alpha = render::Texture::FromAlpha(2, 2, coverage.data());
    alpha->filterMode = render::FilterMode::Point;

    World world;
    world.GetSubsystem<Renderer>();
    auto* cam = world.CreateGameObject("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    auto& quads = world.GetSubsystem<TwoQuads>();
    quads.rgba = texture;
    quads.alpha = alpha;

    for (int context = 0; context < 2; ++context) {
        SCOPED_TRACE(context == 0 ? "first context" : "second context");
        if (!Draw(world)) GTEST_SKIP() << "no display and no offscreen GL context here";
        ASSERT_EQ(width, 160);
        // The image's rows top to bottom; the quad's quarters likewise.
        EXPECT_EQ(At(20, 20), Vec3(255, 0, 0));
        EXPECT_EQ(At(60, 20), Vec3(0, 255, 0));
        EXPECT_EQ(At(20, 60), Vec3(0, 0, 255));
        EXPECT_EQ(At(60, 60), Vec3(255, 255, 255));
        // Alpha8: the colour where the coverage is full, the black behind where it is none.
        EXPECT_NEAR(At(120, 20).x, 255, 2);
        EXPECT_NEAR(At(120, 20).y, 128, 2);
        EXPECT_NEAR(At(120, 20).z, 0, 2);
        EXPECT_EQ(At(120, 60), Vec3(0, 0, 0));
        EXPECT_FALSE(texture->pixelsResident()) << "the GPU has the pixels; the CPU copy went";
    }
    EXPECT_EQ(sourced, 1) << "the second context's upload made the pixels again, once";
    EXPECT_EQ(texture->pixels(), made);
    EXPECT_EQ(sourced, 2);
    EXPECT_FLOAT_EQ(texture->GetPixel(1, 1).g, 1.0f);
    EXPECT_EQ(sourced, 2) << "held again until the next upload";
}

TEST_F(TextureGlTest, FarGroundIsDrawnInTheTexturesMeanColourAndHiddenPartsAreLeftOut) {
    // 1 km of flat ground, 4 m checker squares of black and white.
    auto ground = render::Mesh::Create();
    std::vector<Vec3> v;
    std::vector<Vec2> uv;
    std::vector<int> t;
    const int cells = 64;
    const float cell = 16;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            v.push_back({i * cell, 0, j * cell});
            uv.push_back({i * cell / 8, j * cell / 8});
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const int a = j * (cells + 1) + i, b = a + 1, c = a + (cells + 1), d = c + 1;
            t.insert(t.end(), {a, c, d, a, d, b});
        }
    ground->SetVertices(v);
    ground->SetUV(uv);
    ground->SetTriangles(t);
    const std::vector<uint8_t> checker = {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
    auto texture = render::Texture::FromPixels(2, 2, checker.data(), true);
    texture->filterMode = render::FilterMode::Point;
    auto material = render::Material::Create(render::ShaderKind::Unlit, {1, 1, 1, 1});
    material->mainTexture = texture;

    World world;
    Camera* cam = LookOverGround(world);
    auto* r = world.CreateGameObject("Ground")->AddComponent<MeshRenderer>();
    r->mesh = ground;
    r->SetMaterial(material);

    if (!Draw(world)) GTEST_SKIP() << "no display and no offscreen GL context here";
    auto pixelAt = [&](Vec3 p) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        return At(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
    };
    // Near: the checker itself, black or white.
    for (float x : {505.0f, 509.0f, 513.0f, 517.0f}) {
        const Vec3 c = pixelAt({x, 0, 890});
        EXPECT_TRUE(c == Vec3(0, 0, 0) || c == Vec3(255, 255, 255)) << x;
    }
    // Far (130 m off, beyond 70 m): the mean grey everywhere, no squares.
    for (float x : {490.0f, 503.0f, 512.0f, 521.0f, 534.0f}) {
        const Vec3 c = pixelAt({x, 0, 1010});
        EXPECT_NEAR(c.x, 128, 2) << x;
        EXPECT_EQ(c.x, c.y);
        EXPECT_EQ(c.x, c.z);
    }
    EXPECT_LT(world.GetSubsystem<Renderer>().stats().triangles, 8192 / 2) << "the ground behind the view is left out";
}

/// 1 km of flat white ground in rows of 16 m (one part each); each row's far
/// version is one red quad over the same ground.
std::shared_ptr<render::Mesh> GroundWithRedFarRows(int cells) {
    const float cell = 16;
    std::vector<Vec3> v;
    std::vector<Vec4> colours;
    std::vector<int> t, far;
    std::vector<render::Mesh::PartLayout> parts;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            v.push_back({i * cell, 0, j * cell});
            colours.push_back({1, 1, 1, 1});
        }
    for (int j = 0; j < cells; ++j) {
        render::Mesh::PartLayout part;
        part.firstTriangle = static_cast<int>(t.size() / 3);
        for (int i = 0; i < cells; ++i) {
            const int a = j * (cells + 1) + i, b = a + 1, c = a + (cells + 1), d = c + 1;
            t.insert(t.end(), {a, c, d, a, d, b});
        }
        part.triangleCount = cells * 2;
        const int first = static_cast<int>(v.size());
        for (const Vec3& corner : {Vec3{0, 0, j * cell}, Vec3{cells * cell, 0, j * cell}, Vec3{0, 0, (j + 1) * cell},
                                   Vec3{cells * cell, 0, (j + 1) * cell}}) {
            v.push_back(corner);
            colours.push_back({1, 0, 0, 1});
        }
        part.farFirstTriangle = static_cast<int>(far.size() / 3);
        part.farTriangleCount = 2;
        far.insert(far.end(), {first, first + 2, first + 3, first, first + 3, first + 1});
        parts.push_back(part);
    }
    auto ground = render::Mesh::Create();
    ground->SetVertices(v);
    ground->SetColors(colours);
    ground->SetTriangles(t);
    ground->SetPartLayout(parts, far);
    return ground;
}

}  // namespace

TEST_F(TextureGlTest, FarPartsOfALaidOutMeshAreDrawnAsTheirFarTriangles) {
    const int cells = 64;
    auto ground = GroundWithRedFarRows(cells);
    World world;
    Camera* cam = LookOverGround(world);
    auto* r = world.CreateGameObject("Ground")->AddComponent<MeshRenderer>();
    r->mesh = ground;
    r->SetMaterial(render::Material::Create(render::ShaderKind::Unlit, {1, 1, 1, 1}));

    if (!Draw(world)) GTEST_SKIP() << "no display and no offscreen GL context here";
    auto pixelAt = [&](Vec3 p) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        return At(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
    };
    EXPECT_EQ(pixelAt({512, 0, 890}), Vec3(255, 255, 255)) << "near: the row's own triangles";
    EXPECT_EQ(pixelAt({512, 0, 1010}), Vec3(255, 0, 0)) << "130 m off: its far quad";
    EXPECT_EQ(pixelAt({470, 0, 1000}), Vec3(255, 0, 0));
    // The rows behind the camera are left out; of those ahead, the (at most six)
    // within 70 m are drawn whole and the far ones as two triangles each.
    EXPECT_LE(world.GetSubsystem<Renderer>().stats().triangles, 6 * cells * 2 + 8 * 2);
}

TEST_F(TextureGlTest, AThreeDPassDrawnSmallerShowsTheFarLookAsMuchNearer) {
    // Seen from 20 m up, the row 48-64 m ahead (52 m off and more) is within
    // the far distance (70 m) at full size; a 3D pass at half size each way
    // has pixels twice as big and starts it at 35 m.
    struct Case {
        float renderScale;
        Vec3 rowAhead;
    };
    for (const Case& c : {Case{1.0f, {255, 255, 255}}, Case{0.5f, {255, 0, 0}}}) {
        SCOPED_TRACE(c.renderScale);
        World world;
        Camera* cam = LookOverGround(world);
        cam->transform().SetPosition({512, 20, 880});
        cam->transform().LookAt({512, 0, 936});
        render::QualitySettings q = world.GetSubsystem<Renderer>().quality();
        q.renderScale = q.minRenderScale = c.renderScale;
        q.smoothUpscale = false;  // each small pixel repeated: no colour of the next row mixed in
        render::Quality::Apply(world, q);
        auto* r = world.CreateGameObject("Ground")->AddComponent<MeshRenderer>();
        r->mesh = GroundWithRedFarRows(64);
        r->SetMaterial(render::Material::Create(render::ShaderKind::Unlit, {1, 1, 1, 1}));
        if (!Draw(world)) GTEST_SKIP() << "no display and no offscreen GL context here";
        auto pixelAt = [&](Vec3 p) {
            const Vec3 s = cam->WorldToScreenPoint(p);
            return At(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
        };
        EXPECT_EQ(pixelAt({512, 0, 936}), c.rowAhead);
        EXPECT_EQ(pixelAt({512, 0, 904}), Vec3(255, 255, 255)) << "the row 16-32 m ahead is near at either size";
        EXPECT_EQ(pixelAt({512, 0, 1000}), Vec3(255, 0, 0)) << "and the rows beyond 70 m far";
    }
}
