/*
 * Preferences, game state and log settings are shared by the whole process, so each test starts by
 * clearing them and ends by clearing them again. Tests read the captured lines directly or search
 * them with Logged.
 */
#pragma once
// An empty in-memory preference store, a fresh game state and a capture of the
// log lines, for every progress test.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "game/progress/main_variables.hpp"

namespace game::test {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Prefs::Open("");
        engine::Prefs::DeleteAll();
        MainVariables::ResetForTests();
        MainVariables::SetAudioPauseHook({});
        MainVariables::SetSubmitScoresHook({});
        // Added last, so messages from the set-up itself are not captured.
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
            lines.emplace_back(level, line);
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and must go before the fixture does.
        engine::Log::RemoveSink(sink_);
        // Hooks may refer to locals of a test body that has already ended, so they are dropped
        // before the state is reset.
        MainVariables::SetAudioPauseHook({});
        MainVariables::SetSubmitScoresHook({});
        MainVariables::ResetForTests();
        engine::Prefs::DeleteAll();
        engine::Log::SetQuiet(false);
    }
    bool Logged(engine::LogLevel level, const std::string& line) const {
        // Level and full text must both match; part of a line is not enough.
        for (auto& [l, text] : lines)
            if (l == level && text == line) return true;
        return false;
    }

    std::vector<std::pair<engine::LogLevel, std::string>> lines;

private:
    int sink_ = 0;
};

}  // namespace game::test
