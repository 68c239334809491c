#pragma once
// A headless world at 1280 x 720 with a save folder of its own, frames of
// 0.1 s, keys and clicks as a player gives them, and the warnings logged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"

namespace engine::services::test {

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        sink = Log::AddSink([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Message) problems.push_back(line);
            else messages.push_back(line);
            log.push_back((level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "  ") + line);
        });
        Input::Reset();
        Application::SetScreenSize(1280, 720);
        dir = std::filesystem::temp_directory_path() /
              ("korvanta-services-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        Log::SetQuiet(false);
        Input::Reset();
        std::filesystem::remove_all(dir);
    }
    void Frames(int n, double seconds = 0.1) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            world.Frame(seconds);
        }
    }
    /// Presses and releases a key over two frames.
    void Key(const std::string& name) {
        Input::BeginFrame();
        Input::OnKey(name, true);
        world.Frame(0.1);
        Input::BeginFrame();
        Input::OnKey(name, false);
        world.Frame(0.1);
    }
    ui::ClickResult Click(const std::string& name) {
        return world.GetSubsystem<ui::EventSystem>().Click(world.Find(name));
    }
    std::string TextOf(const std::string& path) {
        GameObject* o = world.Find(path);
        auto* t = o ? o->GetComponent<ui::Text>() : nullptr;
        return t ? t->text : "<none: " + path + ">";
    }
    std::string File(const char* name) const { return (dir / name).string(); }
    /// Lines logged that hold `part` ("E " starts an error, "W " a warning, two blanks a message).
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    World world;
    std::filesystem::path dir;
    int sink = 0;
    std::vector<std::string> problems, messages, log;
};

}  // namespace engine::services::test
