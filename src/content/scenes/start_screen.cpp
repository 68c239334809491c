/*
 * Builds a canvas with a title band, a 3 × 3 grid of track buttons and a quit button. Saved
 * progress is read before anything else, because the unlock states and the points total on the
 * buttons come from MainVariables while they are built. Clicking an open track stores its number
 * there and then loads the matching scene.
 */
#include "content/scenes/start_screen.hpp"

#include <string>

#include "content/scenes/scene_registry.hpp"
#include "content/tracks/track_def.hpp"
#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/main_variables.hpp"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;

// The pivot is fixed at the centre, unlike Node in the screen kit, so position says where the
// element's middle goes relative to the anchor.
GameObject* Element(engine::World& world, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 size,
                    Vec2 position) {
    GameObject* o = world.CreateGameObject(name, &parent.transform());
    o->AddComponent<ui::RectTransform>()->Set(anchor, {0.5f, 0.5f}, size, position);
    return o;
}

ui::Text* Label(GameObject& o, const std::string& text, int size, Vec4 color, bool bold = false) {
    auto* t = o.AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = engine::TextAnchor::MiddleCenter;
    if (bold) t->fontStyle = ui::FontStyle::Bold;
    return t;
}

}  // namespace

void BuildStartScreen(engine::World& world, int scene) {
    // Like the menus it stands in for, it loads the saved progress first.
    game::MainVariables::readMemory();
    GameObject* cameraObject = world.CreateGameObject("_MenuCamera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.05f, 0.07f, 0.12f, 1};

    GameObject* canvasObject = world.CreateGameObject("Canvas");
    auto* canvas = canvasObject->AddComponent<ui::Canvas>();
    canvas->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;
    canvasObject->AddComponent<ui::RectTransform>()->Stretch();

    // Anchored at the top edge, the 190 high band has its centre moved down by half of that, 95,
    // which brings its top flush with the canvas.
    GameObject* band = Element(world, "TitleBand", *canvasObject, {0.5f, 1.0f}, {1280, 190}, {0, -95});
    band->AddComponent<ui::Image>()->color = {0.85f, 0.12f, 0.10f, 1};
    Label(*Element(world, "Title", *band, {0.5f, 0.5f}, {1000, 110}, {0, 18}), "KORVANTA", 88, {1, 1, 1, 1}, true);
    Label(*Element(world, "Subtitle", *band, {0.5f, 0.5f}, {1000, 40}, {0, -52}),
          "Pick a track and race. Points open the tracks further down the list.", 24, {1, 0.93f, 0.85f, 1});

    const int total = game::MainVariables::PointsTotal();
    for (int track = 1; track <= 9; ++track) {
        // When no definition loads, the button still appears, named "Track 4" for instance, and an
        // open one has an empty info line.
        std::optional<TrackDef> def = LoadTrackDef(track);
        std::string name = def ? def->name : "Track " + std::to_string(track);
        bool open = game::MainVariables::IsTrackUnlocked(track);
        // Tracks fill the rows from left to right: track 6 gives column 2, row 1, so its centre
        // lies at x = 390 and y = 40 - 112 = -72 from the middle of the canvas.
        int column = (track - 1) % 3, row = (track - 1) / 3;
        GameObject* b = Element(world, "Track" + std::to_string(track), *canvasObject, {0.5f, 0.5f}, {360, 92},
                                {(column - 1) * 390.0f, 40.0f - row * 112.0f});
        auto* image = b->AddComponent<ui::Image>();
        image->color = open ? Vec4(0.16f, 0.20f, 0.30f, 1) : Vec4(0.12f, 0.12f, 0.14f, 1);
        image->cornerRadius = 14;
        auto* button = b->AddComponent<ui::Button>();
        button->interactable = open;
        // Captures the number by value, since the loop variable is gone by the time of a click.
        // The selection is stored before the load, so the new scene can already read it.
        button->onClick.AddListener([track] {
            game::MainVariables::selectedTrack = track;
            engine::World::Current().LoadScene(TrackScene(track));
        });
        Label(*Element(world, "Name", *b, {0.5f, 0.5f}, {340, 40}, {0, 14}), std::to_string(track) + "  " + name,
              26, open ? Vec4(1, 1, 1, 1) : Vec4(0.5f, 0.5f, 0.55f, 1), true);
        // A locked track shows the points it needs next to the player's total. The unlock table
        // counts from 0, so track 1 reads entry 0.
        std::string info = open ? (def ? std::to_string(def->race.RaceLaps) + " laps, " + std::to_string(def->race.RacePlayers) +
                                             " cars" : "")
                                : "opens at " + std::to_string(game::MainVariables::unlockArray[track - 1]) +
                                      " points (you have " + std::to_string(total) + ")";
        Label(*Element(world, "Info", *b, {0.5f, 0.5f}, {340, 30}, {0, -22}), info, 18,
              open ? Vec4(0.75f, 0.82f, 0.95f, 1) : Vec4(0.45f, 0.45f, 0.5f, 1));
    }

    // With its centre 60 above the bottom edge and a height of 60, the button leaves 30 units free
    // beneath it.
    GameObject* quit = Element(world, "Quit", *canvasObject, {0.5f, 0.0f}, {220, 60}, {0, 60});
    auto* quitImage = quit->AddComponent<ui::Image>();
    quitImage->color = {0.30f, 0.30f, 0.34f, 1};
    quitImage->cornerRadius = 12;
    quit->AddComponent<ui::Button>()->onClick.AddListener([] { engine::Application::Quit(0); });
    Label(*Element(world, "Caption", *quit, {0.5f, 0.5f}, {200, 50}, {0, 0}), "Quit", 26, {1, 1, 1, 1}, true);
    (void)scene;
}

}  // namespace content
