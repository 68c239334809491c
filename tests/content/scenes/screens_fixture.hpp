#pragma once
// The game's screens, headless: the real scene builders registered in a
// fresh world with the shipped ads and services, an empty in-memory save, a fresh game state, the log caught,
// and helpers to step frames, press UI objects as a finger would (through the
// UI's click path) and read what the screen shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/scene_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"
#include "engine/services/services_config.hpp"
#include "game/progress/main_variables.hpp"
#include "game/services/platform_services.hpp"

namespace content::test {

class ScreensTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        engine::Application::SetHeadless(true);
        engine::Application::SetScreenSize(1280, 720);
        engine::Application::ResetQuit();
        engine::Input::Reset();
        engine::Log::SetQuiet(true);
        engine::Prefs::Open("");
        engine::Prefs::DeleteAll();
        game::MainVariables::ResetForTests();
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& text) {
            if (level != engine::LogLevel::Message) problems.push_back(text);
            logged.push_back(text);
        });
        // Ads, game services and links as the shipped configuration has them; nothing kept on disk.
        game::InstallPlatformServices(
            world, engine::services::ServicesConfig::Load(engine::services::ServicesConfig::DefaultPath()), {});
        content::RegisterGameScenes(world);
        world.time.timeScale = 1.5f;
    }
    void TearDown() override {
        game::RemovePlatformServices();
        engine::Log::RemoveSink(sink_);
        engine::Log::SetQuiet(false);
        engine::Application::ResetQuit();
        engine::Input::Reset();
        game::MainVariables::ResetForTests();
        engine::Prefs::DeleteAll();
    }

    /// Starts the game at `scene`, as the command line's --scene does.
    void Open(int scene) {
        content::StartGame(world, scene);
        Frames(2);  // starts run, the canvases lay out
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Input::BeginFrame();
            world.Frame(kFrame);
        }
    }
    /// Frames until `done` holds or `seconds` of real time passed; true when it held.
    template <class Done>
    bool Until(Done&& done, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    engine::GameObject* Find(const std::string& name) { return world.Find(name); }
    bool Shown(const std::string& name) { return Find(name) != nullptr; }
    std::string TextOf(const std::string& name) {
        engine::GameObject* o = Find(name);
        if (!o) return "<no " + name + ">";
        auto* t = o->GetComponentInChildren<engine::ui::Text>();
        return t ? t->text : "<no text on " + name + ">";
    }
    /// Presses the object as a tap would, then lets a frame pass.
    engine::ui::ClickResult Press(const std::string& name) {
        engine::ui::ClickResult r = engine::ui::EventSystem::current().Click(Find(name));
        Frames(1);
        return r;
    }
    /// A key pressed and released over two frames.
    void Key(const std::string& key) {
        engine::Input::BeginFrame();
        engine::Input::OnKey(key, true);
        world.Frame(kFrame);
        engine::Input::BeginFrame();
        engine::Input::OnKey(key, false);
        world.Frame(kFrame);
    }

    engine::World world;
    std::vector<std::string> problems;  ///< warnings and errors logged
    std::vector<std::string> logged;    ///< every line logged, in order
    /// Where `line` was first logged (logged.size() when it was not).
    size_t LoggedAt(const std::string& line) const {
        for (size_t i = 0; i < logged.size(); ++i)
            if (logged[i].find(line) != std::string::npos) return i;
        return logged.size();
    }

private:
    int sink_ = 0;
};

}  // namespace content::test
