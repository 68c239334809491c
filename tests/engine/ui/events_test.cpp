// Pointer routing: the topmost element takes the pointer, buttons click with
// their ids, drags go to scroll views and event triggers with the pointer's
// data, canvas groups block and lock, and clicks from code.
#include "engine/ui/ui_fixture.hpp"

#include "engine/core/transform.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"

namespace engine::ui::test {
namespace {

using EventsTest = UiFixture;

/// The centre of the screen is (960, 540); canvas units are two pixels.
constexpr Vec2 kCentre{960, 540};

TEST_F(EventsTest, TheTopmostElementTakesThePointer) {
    EventSystem& es = world.GetSubsystem<EventSystem>();
    RectTransform* back = Panel("Back", {200, 200}, {0, 0});
    RectTransform* front = Panel("Front", {100, 100}, {0, 0});  // later sibling: on top
    RectTransform* label = Panel("Label", {50, 50}, {0, 0}, &front->transform());
    label->GetComponent<Image>()->raycastTarget = false;  // pointers pass through it
    es.UpdateLayout();
    EXPECT_EQ(es.RaycastTop(kCentre), &front->gameObject());
    EXPECT_EQ(es.RaycastTop(kCentre + Vec2(150, 0)), &back->gameObject());
    EXPECT_EQ(es.RaycastTop(kCentre + Vec2(250, 0)), nullptr);

    front->transform().SetAsFirstSibling();
    EXPECT_EQ(es.RaycastTop(kCentre), &back->gameObject());

    // A canvas with a higher sorting order is above, whatever its creation order.
    GameObject* overlayGo = world.CreateGameObject("Overlay");
    auto* overlay = overlayGo->AddComponent<Canvas>();
    RectTransform* popup = Panel("Popup", {20, 20}, {0, 0}, &overlayGo->transform());
    overlay->sortingOrder = -1;
    es.UpdateLayout();
    EXPECT_EQ(es.RaycastTop(kCentre), &back->gameObject());
    overlay->sortingOrder = 1;
    EXPECT_EQ(es.RaycastTop(kCentre), &popup->gameObject());
    overlayGo->SetActive(false);
    EXPECT_EQ(es.RaycastTop(kCentre), &back->gameObject());

    // A mask clips its children's hits to its own rectangle.
    RectTransform* window = Element("Window", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {300, 0});
    window->gameObject().AddComponent<RectMask2D>();
    RectTransform* wide = Panel("Wide", {200, 20}, {0, 0}, &window->transform());
    es.UpdateLayout();
    EXPECT_EQ(es.RaycastTop(kCentre + Vec2(600, 0)), &wide->gameObject());
    EXPECT_EQ(es.RaycastTop(kCentre + Vec2(600 + 100, 0)), nullptr);  // outside the window
}

/// A screen with the usual one handler for all its buttons.
struct Menu {
    std::vector<int> clicked;
    void clickButton(int id) { clicked.push_back(id); }
};

TEST_F(EventsTest, AButtonClicksWithItsIdOnlyWhenPressedAndReleasedOnIt) {
    Menu menu;
    auto bind = [&](const std::string& name, Vec2 pos, int id) {
        RectTransform* rt = Panel(name, {100, 40}, pos);
        auto* b = rt->gameObject().AddComponent<Button>();
        b->onClick.AddListener([&menu, id] { menu.clickButton(id); });
        // A caption on the button: hits it, and the click reaches the button.
        GameObject* caption = world.CreateGameObject("Text", &rt->transform());
        caption->AddComponent<RectTransform>()->Stretch();
        caption->AddComponent<Text>()->text = name;
        return b;
    };
    Button* play = bind("Play", {0, 100}, 1);
    bind("Quit", {0, -100}, 4);
    Step();

    Tap(1, kCentre + Vec2(0, 200));
    EXPECT_EQ(menu.clicked, std::vector<int>{1});
    Tap(2, kCentre - Vec2(0, 200));
    EXPECT_EQ(menu.clicked, (std::vector<int>{1, 4}));
    Tap(3, kCentre);  // between the buttons
    EXPECT_EQ(menu.clicked.size(), 2u);

    // Pressed on Play, released on Quit: no click anywhere.
    Step([] { Finger(1, TouchPhase::Began, kCentre + Vec2(0, 200)); });
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Pressed);
    EXPECT_LT(play->GetComponent<Image>()->tint.r, 0.9f);
    Step([] { Finger(1, TouchPhase::Moved, kCentre - Vec2(0, 200)); });
    Step([] { Finger(1, TouchPhase::Ended, kCentre - Vec2(0, 200)); });
    EXPECT_EQ(menu.clicked.size(), 2u);
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Normal);

    // Not interactable: no click, the disabled tint.
    play->interactable = false;
    Tap(1, kCentre + Vec2(0, 200));
    EXPECT_EQ(menu.clicked.size(), 2u);
    EXPECT_EQ(play->GetComponent<Image>()->tint.a, 0.5f);

    // Down and up within one frame still clicks (a fast tap).
    play->interactable = true;
    Step([] {
        Finger(6, TouchPhase::Began, kCentre + Vec2(0, 200));
        Finger(6, TouchPhase::Ended, kCentre + Vec2(0, 200));
    });
    EXPECT_EQ(menu.clicked, (std::vector<int>{1, 4, 1}));
}

TEST_F(EventsTest, TheMouseHoversClicksAndLeavesLikeAFinger) {
    std::vector<int> clicks;
    Button* b = MakeButton("B", {100, 100}, {0, 0}, 7, clicks);
    std::vector<std::string> seen;
    auto* trigger = b->gameObject().AddComponent<EventTrigger>();
    trigger->Add(EventTriggerType::PointerEnter, [&](PointerEventData&) { seen.push_back("enter"); });
    trigger->Add(EventTriggerType::PointerExit, [&](PointerEventData&) { seen.push_back("exit"); });
    Step([] { Input::OnMouseMove(960, 540); });  // window pixels, y from the top
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Highlighted);
    Step([] { Input::OnMouseButton(1, true, 960, 540); });
    Step([] { Input::OnMouseButton(1, false, 960, 540); });
    EXPECT_EQ(clicks, std::vector<int>{7});
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Highlighted);  // still under the mouse
    Step([] { Input::OnMouseMove(10, 10); });
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Normal);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(EventsTest, EventTriggersGetPressDragAndReleaseWithThePointersData) {
    RectTransform* wheel = Panel("Wheel", {100, 100}, {0, 0});
    auto* trigger = wheel->gameObject().AddComponent<EventTrigger>();
    std::vector<std::string> order;
    PointerEventData down, lastDrag, up;
    trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData& e) { order.push_back("down"); down = e; });
    trigger->Add(EventTriggerType::Drag, [&](PointerEventData& e) { order.push_back("drag"); lastDrag = e; });
    trigger->Add(EventTriggerType::PointerUp, [&](PointerEventData& e) { order.push_back("up"); up = e; });
    Step();

    Step([] { Finger(2, TouchPhase::Began, kCentre + Vec2(0, 40)); });
    Step([] { Finger(2, TouchPhase::Moved, kCentre + Vec2(4, 40)); });  // under the drag threshold
    Step([] { Finger(2, TouchPhase::Moved, kCentre + Vec2(40, 30)); });
    Step([] { Finger(2, TouchPhase::Moved, kCentre + Vec2(300, 0)); });  // far outside: the drag stays
    Step([] { Finger(2, TouchPhase::Ended, kCentre + Vec2(300, 0)); });
    EXPECT_EQ(order, (std::vector<std::string>{"down", "drag", "drag", "up"}));
    EXPECT_EQ(down.pointerId, 2);
    EXPECT_EQ(down.position, kCentre + Vec2(0, 40));
    EXPECT_EQ(down.pressEventCamera, nullptr);
    EXPECT_EQ(lastDrag.position, kCentre + Vec2(300, 0));
    EXPECT_EQ(lastDrag.delta, Vec2(260, -30));
    EXPECT_EQ(lastDrag.pressPosition, kCentre + Vec2(0, 40));
    EXPECT_EQ(up.position, kCentre + Vec2(300, 0));
    // The wheel's centre as the press camera sees it: the overlay's screen point.
    EXPECT_EQ(WorldToScreenPoint(down.pressEventCamera, wheel->transform().position()), kCentre);
}

class ScrollTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A 400 × 100 window onto a 1200 × 100 row of ten buttons.
        view = Panel("View", {400, 100}, {0, 0});
        view->gameObject().AddComponent<RectMask2D>();
        scroll = view->gameObject().AddComponent<ScrollRect>();
        content = Element("Content", &view->transform(), {0, 0.5f}, {0, 0.5f}, {1200, 100}, {0, 0});
        scroll->content = content;
        scroll->vertical = false;
        for (int i = 0; i < 10; ++i)
            MakeButton("Item" + std::to_string(i), {100, 80}, {-550 + 120.0f * i, 0}, i, clicks, &content->transform());
        Step();
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<int> clicks;
};

TEST_F(ScrollTest, DraggingMovesTheContentCancelsTheClickAndCoastsAfterRelease) {
    const float start = content->anchoredPosition.x;
    // Press on an item, drag 200 px left over 5 frames. The drag begins with the
    // first move (40 px, past the threshold) and follows the finger from there.
    Drag(1, kCentre, kCentre - Vec2(200, 0), 5);
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(content->anchoredPosition.x, start - (200 - 40) / 2, 1e-3);
    EXPECT_EQ(content->anchoredPosition.y, 0);
    EXPECT_LT(scroll->velocity.x, -100);  // units a second, leftwards
    EXPECT_FALSE(scroll->isDragging());

    // Inertia: it keeps moving left, slower each frame, and comes to rest.
    float last = content->anchoredPosition.x;
    float lastSpeed = std::abs(scroll->velocity.x);
    Step();
    EXPECT_LT(content->anchoredPosition.x, last);
    EXPECT_LT(std::abs(scroll->velocity.x), lastSpeed);
    for (int i = 0; i < 600 && scroll->velocity != Vec2(0, 0); ++i) Step();
    EXPECT_EQ(scroll->velocity, Vec2(0, 0));
    last = content->anchoredPosition.x;
    Step();
    EXPECT_EQ(content->anchoredPosition.x, last);

    // A plain tap still clicks the item under it, wherever the content came to rest.
    canvas->UpdateLayout();
    GameObject* item = world.Find("View/Content/Item5");
    ASSERT_NE(item, nullptr);
    const Vec2 at = item->GetComponent<RectTransform>()->screenRect().center();
    ASSERT_GT(at.x, 760);  // inside the 800 px window
    ASSERT_LT(at.x, 1160);
    Tap(2, at);
    EXPECT_EQ(clicks, std::vector<int>{5});
}

TEST_F(ScrollTest, ElasticContentStretchesPastItsEdgeAndSpringsBack) {
    // The content starts at its left edge: dragging right pulls it past the edge.
    Drag(1, kCentre, kCentre + Vec2(400, 0), 4);
    const float pulled = content->anchoredPosition.x;
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 200);  // less than the pointer moved
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_NEAR(content->anchoredPosition.x, 0, 0.5f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-3);

    scroll->SetNormalizedPosition({1, 0});
    EXPECT_NEAR(content->anchoredPosition.x, -800, 1e-3);  // the right edge in view

    // Clamped content stops at the edge.
    scroll->movementType = MovementType::Clamped;
    scroll->SetNormalizedPosition({0, 0});
    Drag(1, kCentre, kCentre + Vec2(400, 0), 4);
    EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-3);
}

TEST_F(EventsTest, CanvasGroupsLetPointersThroughAndLockButtons) {
    std::vector<int> clicks;
    MakeButton("Under", {200, 200}, {0, 0}, 1, clicks);
    RectTransform* panel = Panel("Panel", {300, 300}, {0, 0});
    Button* over = MakeButton("Over", {100, 100}, {0, 0}, 2, clicks, &panel->transform());
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    Step();

    Tap(1, kCentre);
    EXPECT_EQ(clicks, std::vector<int>{2});

    group->interactable = false;  // the panel still catches the tap, nothing clicks
    Tap(1, kCentre);
    EXPECT_EQ(clicks, std::vector<int>{2});
    EXPECT_FALSE(over->IsInteractable());

    group->blocksRaycasts = false;  // now the tap reaches the button below
    Tap(1, kCentre);
    EXPECT_EQ(clicks, (std::vector<int>{2, 1}));

    group->alpha = 0.5f;
    auto* inner = over->gameObject().AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    EXPECT_FLOAT_EQ(GroupAlpha(over->gameObject()), 0.25f);
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(GroupAlpha(over->gameObject()), 0.5f);
}

TEST_F(EventsTest, ClicksFromCodeGoThroughTheHandlersAndRefuseWhatAPlayerCouldNotPress) {
    std::vector<int> clicks;
    Button* b = MakeButton("Race", {100, 40}, {0, 0}, 9, clicks);
    GameObject* caption = world.CreateGameObject("Caption", &b->transform());
    caption->AddComponent<RectTransform>();
    caption->AddComponent<Text>();
    EventSystem& es = world.GetSubsystem<EventSystem>();

    EXPECT_EQ(es.Click(caption), ClickResult::Clicked);  // bubbles to the button
    EXPECT_EQ(clicks, std::vector<int>{9});
    b->interactable = false;
    EXPECT_EQ(es.Click(&b->gameObject()), ClickResult::NotInteractable);
    b->interactable = true;
    b->gameObject().SetActive(false);
    EXPECT_EQ(es.Click(&b->gameObject()), ClickResult::NotVisible);
    b->gameObject().SetActive(true);
    EXPECT_EQ(es.Click(canvasObject), ClickResult::NoHandler);
    EXPECT_EQ(es.Click(nullptr), ClickResult::NotFound);
    EXPECT_EQ(clicks, std::vector<int>{9});
}

}  // namespace
}  // namespace engine::ui::test
