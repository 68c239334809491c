// Draws a real frame (a window under Xvfb, or SDL's offscreen driver without
// X): a canvas button with its caption and an immediate-mode window over it,
// then reads the frame back and checks the pixels; immediate-mode text in
// the game's fonts, drawn again in a second GL context. Skipped when no
// display and no GL context can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"
#include "engine/gui/gui_system.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

using namespace engine;

namespace {

class Results : public Component {
public:
    GUIStyle window, box;
    void OnGUI() override {
        GUI::Window(1, {260, 40, 340, 200}, [this](int) { GUI::Box({40, 100, 200, 60}, "", box); }, "", window);
    }
};

struct Rgb {
    int r, g, b;
};

/// A world with the renderer and the GUI and a camera clearing to `background`
/// (SDL's offscreen driver when there is no display).
void SetUpWorld(World& world, Vec4 background) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Application::ResetQuit();
    world.GetSubsystem<Renderer>();
    world.GetSubsystem<GuiSystem>();
    auto* cam = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
}

/// The last of `frames` frames drawn in a new window (and GL context).
struct Shot {
    int code = 0;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    bool guiDrew = false;
};
Shot Draw(World& world, int width, int height, int frames) {
    platform::RunOptions options;
    options.width = width;
    options.height = height;
    options.frames = frames;
    options.keepLastFrame = true;  // the pixels are read after each frame was presented
    Shot shot;
    platform::Hooks hooks;
    hooks.afterFrame = [&](World& w) {
        platform::ReadLastFrame(shot.pixels, shot.width, shot.height);
        shot.guiDrew = w.GetSubsystem<GuiSystem>().drawing();
    };
    shot.code = platform::Run(world, options, hooks);
    Application::ResetQuit();
    return shot;
}

TEST(UiGlTest, CanvasButtonWithTextAndAGuiWindowOnTopShowInTheFrame) {
    World world;
    SetUpWorld(world, {0, 0, 1, 1});

    // A green button from (40, 40) to (300, 120), y from the top, with a black caption.
    auto* canvas = world.CreateGameObject("Canvas")->AddComponent<ui::Canvas>();
    GameObject* play = world.CreateGameObject("Play", &canvas->transform());
    play->AddComponent<ui::RectTransform>()->Set({0, 1}, {0, 1}, {260, 80}, {40, -40});
    play->AddComponent<ui::Image>()->color = {0, 1, 0, 1};
    play->AddComponent<ui::Button>();
    GameObject* caption = world.CreateGameObject("Text", &play->transform());
    auto* captionRect = caption->AddComponent<ui::RectTransform>();
    captionRect->Set({0, 0.5f}, {0, 0.5f}, {200, 60}, {10, 0});
    auto* text = caption->AddComponent<ui::Text>();
    text->text = "PLAY";
    text->fontSize = 44;
    text->fontStyle = ui::FontStyle::Bold;
    text->color = {0, 0, 0, 1};
    text->alignment = TextAnchor::MiddleLeft;

    // A red immediate-mode window over the button's right end, with a yellow box.
    auto* results = world.CreateGameObject("Results")->AddComponent<Results>();
    results->window.normal.backgroundColor = {1, 0, 0, 1};
    results->box.normal.backgroundColor = {1, 1, 0, 1};

    const Shot shot = Draw(world, 640, 360, 3);
    if (shot.code == platform::kExitNoDisplay) GTEST_SKIP() << "no display and no offscreen GL context here";
    ASSERT_EQ(shot.code, 0);
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);
    ASSERT_TRUE(shot.guiDrew) << "the ImGui backends did not start";
    const std::vector<uint8_t>& pixels = shot.pixels;
    const int width = shot.width;
    auto at = [&](int x, int y) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    auto near = [](Rgb c, Rgb want) {
        return std::abs(c.r - want.r) < 8 && std::abs(c.g - want.g) < 8 && std::abs(c.b - want.b) < 8;
    };
    EXPECT_TRUE(near(at(20, 300), {0, 0, 255})) << "background";
    EXPECT_TRUE(near(at(230, 60), {0, 255, 0})) << "button right of its caption";
    EXPECT_TRUE(near(at(280, 60), {255, 0, 0})) << "the GUI window is drawn over the canvas";
    EXPECT_TRUE(near(at(400, 170), {255, 255, 0})) << "box inside the window at (40, 100)";
    EXPECT_TRUE(near(at(400, 120), {255, 0, 0})) << "window above the box";

    // The caption: dark pixels where the text is, on green around it.
    const Vec2 size = text->ResolvedFont().Measure("PLAY", 44);
    int dark = 0, green = 0;
    for (int y = 50; y < 110; ++y)
        for (int x = 50; x < 50 + static_cast<int>(size.x); ++x) {
            const Rgb c = at(x, y);
            dark += c.r < 60 && c.g < 60 && c.b < 60;
            green += near(c, {0, 255, 0});
        }
    EXPECT_GT(dark, 300);
    EXPECT_GT(green, dark / 2);
}

/// White text in the regular and the bold font, on the camera's black.
class Captions : public Component {
public:
    void OnGUI() override {
        GUIStyle regular, bold;
        regular.fontSize = bold.fontSize = 40;
        bold.bold = true;
        GUI::Label({20, 20, 300, 60}, "Lap 3/3", regular);
        GUI::Label({20, 100, 300, 60}, "Best 1:02.5", bold);
    }
};

TEST(UiGlTest, GuiTextInTheGamesFontsShowsAgainInANewContext) {
    // The GUI's fonts are read from the bytes the game's fonts hold, and its
    // atlas pixels go once on the GPU: a second context builds it again from them.
    World world;
    SetUpWorld(world, {0, 0, 0, 1});
    world.CreateGameObject("Captions")->AddComponent<Captions>();

    std::vector<int> litRows[2];  // lit pixels of each row band, per context
    for (int context = 0; context < 2; ++context) {
        SCOPED_TRACE(context == 0 ? "first context" : "second context");
        const Shot shot = Draw(world, 400, 200, 2);
        if (shot.code == platform::kExitNoDisplay) GTEST_SKIP() << "no display and no offscreen GL context here";
        ASSERT_EQ(shot.code, 0);
        ASSERT_TRUE(shot.guiDrew) << "the ImGui backends did not start";
        ASSERT_EQ(shot.width, 400);
        const std::vector<uint8_t>& pixels = shot.pixels;
        const int width = shot.width;
        // Rows 20..80 hold the regular caption, 100..160 the bold one (y from the top).
        for (auto [top, bottom] : {std::pair{20, 80}, std::pair{100, 160}}) {
            int lit = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < width; ++x) lit += pixels[(static_cast<size_t>(y) * width + x) * 4] > 128;
            litRows[context].push_back(lit);
        }
        EXPECT_GT(litRows[context][0], 400) << "the regular caption shows";
        EXPECT_GT(litRows[context][1], 400) << "the bold caption shows";
    }
    EXPECT_EQ(litRows[0], litRows[1]) << "the new context draws the same text";
}

}  // namespace
