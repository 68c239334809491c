// Scripted input (--script FILE). Any text is parsed without a crash, to a
// list of problems or to commands; commands that load are run, as the main
// loop runs them, on a small headless screen (a canvas with a button and a
// text) until they end, for at most a few seconds of frames. A failed
// expectation is a normal end (exit code 3), never a crash. The screenshot
// hook writes nothing here.

#include <cstdint>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/script/script_runner.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "fuzz_support.hpp"

namespace {

using namespace engine;

/// Frames a script may run: a few seconds of the main loop at 60 frames a second.
constexpr int kFrames = 240;

void BuildScreen(World& world) {
    auto* canvas = world.CreateGameObject("Canvas")->AddComponent<ui::Canvas>();
    GameObject* play = world.CreateGameObject("Play", &canvas->transform());
    play->AddComponent<ui::RectTransform>()->Set({0, 0}, {0.5f, 0.5f}, {200, 100}, {400, 300});
    play->AddComponent<ui::Image>();
    auto* button = play->AddComponent<ui::Button>();
    GameObject* label = world.CreateGameObject("Label", &play->transform());
    label->AddComponent<ui::RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* text = label->AddComponent<ui::Text>();
    text->text = "Play";
    button->onClick.AddListener([text] { text->text = "Clicked"; });
    GameObject* hidden = world.CreateGameObject("Hidden", &canvas->transform());
    hidden->AddComponent<ui::RectTransform>();
    hidden->SetActive(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::QuietLog();
        Application::SetHeadless(true);
        Application::SetScreenSize(800, 600);
        return true;
    }();
    (void)ready;
    Prefs::Open("");  // in memory only
    Prefs::DeleteAll();
    Prefs::SetInt("money", 1000);
    Input::Reset();
    Application::ResetQuit();

    ScriptRunner script;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!script.LoadFromString(text, "fuzz.script", &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    int handovers = 0;
    script.SetAutopilotHandler([&handovers] { return ++handovers % 2 == 1; });
    script.SetScreenshotHandler([](const std::string&) { return false; });

    World world;
    BuildScreen(world);
    // Until the script quits or ends (and two frames more, for what its last
    // command set off), at most kFrames.
    int after = 0;
    for (int frame = 0; frame < kFrames && !Application::QuitRequested() && after < 2; ++frame) {
        if (script.finished()) ++after;
        Input::BeginFrame();
        script.BeforeFrame(world);
        world.Frame(1.0 / 60.0);
    }
    if (script.failed()) {
        FUZZ_CHECK(Application::ExitCode() == ScriptRunner::kExitExpectationFailed);
        FUZZ_CHECK(!script.failure().empty());
    }
    Application::ResetQuit();
    Input::Reset();
    return 0;
}
