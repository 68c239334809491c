#pragma once
// A world at time scale 1 stepped in frames of 1/8 s (exact in binary, so
// clip times land on keys), an operation recorder for animation events, and
// a few clip builders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine::test {

/// Records the operations animation events call on its object.
struct EventLog : Component {
    std::vector<std::string> calls;
    void Listen(const std::string& op) {
        RegisterOperation(op, [this, op] { calls.push_back(op); });
    }
};

class AnimationFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;

    void SetUp() override {
        Log::SetQuiet(true);
        sink = Log::AddSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Warning) warnings.push_back(line);
            if (level == LogLevel::Error) errors.push_back(line);
        });
        world.time.timeScale = 1.0f;
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        Log::SetQuiet(false);
    }
    void Frames(int n, double seconds = kFrame) {
        for (int i = 0; i < n; ++i) world.Frame(seconds);
    }

    /// A clip moving local x along the given (time, x) keys, linearly.
    static std::shared_ptr<AnimationClip> MoveX(const std::string& name,
                                                const std::vector<std::pair<float, float>>& keys,
                                                const std::string& path = {}) {
        auto clip = AnimationClip::Create(name);
        clip->SetCurve(path, AnimatedProperty::LocalPosition, 0, AnimationCurve::FromPoints(keys, TangentMode::Linear));
        return clip;
    }
    /// An object with an Animation (not playing on its own) and an event log.
    Animation* Animated(const std::string& name = "animated") {
        GameObject* go = world.CreateGameObject(name);
        events = go->AddComponent<EventLog>();
        auto* a = go->AddComponent<Animation>();
        a->playAutomatically = false;
        return a;
    }
    float X(const Component* c) const { return c->transform().localPosition().x; }

    World world;
    EventLog* events = nullptr;
    int sink = 0;
    std::vector<std::string> warnings, errors;
};

}  // namespace engine::test
