#pragma once
// A world with one canvas scaled from 960 × 540 to a 1920 × 1080 screen
// (two pixels per canvas unit), and helpers to make elements and to press
// fingers (positions in screen pixels, y from the bottom).
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui::test {

class UiFixture : public ::testing::Test {
protected:
    static constexpr int kW = 1920, kH = 1080;
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        Input::Reset();
        Application::SetScreenSize(kW, kH);
        canvasObject = world.CreateGameObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        canvas->referenceResolution = {960, 540};
    }
    void TearDown() override { Input::Reset(); }

    /// A child element with the given layout (anchors collapsed to `anchor`).
    RectTransform* Element(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 pos) {
        GameObject* go = world.CreateGameObject(name, parent ? parent : &canvasObject->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->Set(anchor, pivot, size, pos);
        return rt;
    }
    /// An image element (a raycast target) centred at `pos` from the parent's centre.
    RectTransform* Panel(const std::string& name, Vec2 size, Vec2 pos, Transform* parent = nullptr) {
        RectTransform* rt = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
        rt->gameObject().AddComponent<Image>();
        return rt;
    }
    Button* MakeButton(const std::string& name, Vec2 size, Vec2 pos, int id, std::vector<int>& clicks,
                       Transform* parent = nullptr) {
        RectTransform* rt = Panel(name, size, pos, parent);
        auto* b = rt->gameObject().AddComponent<Button>();
        b->onClick.AddListener([&clicks, id] { clicks.push_back(id); });
        return b;
    }

    template <class Events>
    void Step(Events&& events) {
        Input::BeginFrame();
        events();
        world.Frame(kFrame);
    }
    void Step() {
        Step([] {});
    }
    /// Finger events with y measured from the bottom, as the game reads them.
    static void Finger(int id, TouchPhase phase, Vec2 p) { Input::OnTouch(id, phase, p.x, kH - p.y); }
    void Tap(int id, Vec2 p) {
        Step([&] { Finger(id, TouchPhase::Began, p); });
        Step([&] { Finger(id, TouchPhase::Ended, p); });
    }
    /// Presses at `from`, moves in `steps` frames to `to`, releases there.
    void Drag(int id, Vec2 from, Vec2 to, int steps) {
        Step([&] { Finger(id, TouchPhase::Began, from); });
        for (int i = 1; i <= steps; ++i) {
            const Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
            Step([&] { Finger(id, TouchPhase::Moved, p); });
        }
        Step([&] { Finger(id, TouchPhase::Ended, to); });
    }

    World world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::ui::test
