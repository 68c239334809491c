// Canvas scaling and RectTransform layout: anchors, pivots, size deltas and
// anchored positions land where they should in screen pixels.
#include "engine/ui/ui_fixture.hpp"

#include "engine/core/transform.hpp"

namespace engine::ui::test {
namespace {

using LayoutTest = UiFixture;

// Lays out elements on the fixture's canvas and compares the result in pixels. Each layout test
// builds with Element, which collapses both anchors to one point, changes fields or the transform,
// and calls canvas->UpdateLayout() before reading screenRect(), with 2 pixels per canvas unit on
// the full screen. The screen size is set through a static call, so a test that changes it puts kW
// by kH back at its end.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

TEST_F(LayoutTest, CanvasScaleFollowsTheScreenByWidthHeightOrABlend) {
    struct Case {
        int w, h;
        ScaleMode mode;
        float match;
        float expected;
    };
    const Case cases[] = {
        {1920, 1080, ScaleMode::ScaleWithScreenSize, 0, 2.0f},
        {800, 600, ScaleMode::ScaleWithScreenSize, 0, 800.0f / 960},
        {800, 600, ScaleMode::ScaleWithScreenSize, 1, 600.0f / 540},
        {800, 600, ScaleMode::ScaleWithScreenSize, 0.5f, std::sqrt(800.0f / 960 * 600.0f / 540)},
        {800, 600, ScaleMode::ConstantPixelSize, 0, 1.5f},
    };
    // Only the ConstantPixelSize case expects this factor; the screen-size cases must ignore it.
    canvas->scaleFactor = 1.5f;
    for (const Case& c : cases) {
        Application::SetScreenSize(c.w, c.h);
        canvas->uiScaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scale(), c.expected, 1e-4) << c.w << "x" << c.h << " match " << c.match;
        EXPECT_NEAR(canvas->size().x * canvas->scale(), c.w, 1e-2);
    }
    Application::SetScreenSize(kW, kH);
}

TEST_F(LayoutTest, AnchorsPivotsAndOffsetsPlaceElementsInScreenPixels) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect expected;  // pixels, y up
    };
    // Stretched with margins: the anchors span 960 × 540 units, sizeDelta makes that 940 × 500, so
    // 1880 × 1000 pixels with 20 and 40 left over on each side. Pivot off centre: 960 - 0.25 × 200
    // = 910 and 540 - 0.75 × 80 = 480.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {860, 490, 200, 100}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {20, 40, 200, 100}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {1700, 940, 200, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {20, 40, 1880, 1000}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}, {0, 960, 1920, 120}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {100, 40}, {0, 0}, {910, 480, 200, 80}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Element(c.what, nullptr, {0, 0}, c.pivot, c.sizeDelta, c.position);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        canvas->UpdateLayout();
        ExpectRect(rt->screenRect(), c.expected, c.what);
        // The transform carries the pivot in screen pixels.
        const Vec3 p = rt->transform().position();
        EXPECT_NEAR(p.x, c.expected.x + c.pivot.x * c.expected.width, 1e-3) << c.what;
        EXPECT_NEAR(p.y, c.expected.y + c.pivot.y * c.expected.height, 1e-3) << c.what;
    }
}

TEST_F(LayoutTest, ChildrenFollowTheirParentsRectangleRotationAndOutsideMoves) {
    RectTransform* parent = Element("Parent", nullptr, {1, 1}, {1, 1}, {100, 50}, {-10, -20});
    // The parent's rectangle starts at (1700, 940), and 5 units are 10 pixels, hence (1710, 950).
    RectTransform* child = Element("Child", &parent->transform(), {0, 0}, {0, 0}, {10, 10}, {5, 5});
    canvas->UpdateLayout();
    ExpectRect(child->screenRect(), {1710, 950, 20, 20}, "nested");

    // A quarter turn anticlockwise about the pivot swaps width and height on screen.
    RectTransform* turned = Element("Turned", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0});
    turned->transform().SetLocalEulerAngles({0, 0, 90});
    canvas->UpdateLayout();
    ExpectRect(turned->screenRect(), {910, 440, 100, 200}, "rotated");
    Vec3 corners[4];
    turned->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 1010, 1e-3);  // the lower-left corner turned to the lower right
    EXPECT_NEAR(corners[0].y, 440, 1e-3);
    // Each point tells the turned shape from the unturned one: 80 pixels above the centre is
    // inside only after the turn, 80 to the right only before it.
    EXPECT_TRUE(turned->ContainsScreenPoint({960, 620}));
    EXPECT_FALSE(turned->ContainsScreenPoint({1040, 540}));

    // Code that moves the transform directly moves the element (in canvas units).
    const Vec3 lp = child->transform().localPosition();
    // The layout must take the shift into anchoredPosition, (5, 5) to (12, 8), rather than
    // overwrite it; on screen that is 14 and 6 pixels.
    child->transform().SetLocalPosition(lp + Vec3(7, 3, 0));
    canvas->UpdateLayout();
    EXPECT_EQ(child->anchoredPosition, Vec2(12, 8));
    ExpectRect(child->screenRect(), {1724, 956, 20, 20}, "moved");

    // The canvas follows a resized screen.
    Application::SetScreenSize(960, 540);
    canvas->UpdateLayout();
    // At one pixel per unit the parent starts at (960 - 10 - 100, 540 - 20 - 50) = (850, 470), and
    // the child's kept (12, 8) is added.
    ExpectRect(child->screenRect(), {862, 478, 10, 10}, "half-size screen");
    Application::SetScreenSize(kW, kH);
}

TEST_F(LayoutTest, OffsetsEditTheEdgesWithoutMovingTheOtherCorner) {
    RectTransform* rt = Element("Bar", nullptr, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->anchorMax = {1, 0};
    // Anchored along the whole bottom edge, the bar runs from 10 to 960 - 30 = 930 units, which is
    // 1840 pixels. Setting the second offset must leave the first as it was.
    rt->SetOffsetMin({10, 5});
    rt->SetOffsetMax({-30, 25});
    EXPECT_EQ(rt->offsetMin(), Vec2(10, 5));
    EXPECT_EQ(rt->offsetMax(), Vec2(-30, 25));
    canvas->UpdateLayout();
    ExpectRect(rt->screenRect(), {20, 10, 1920 - 80, 40}, "bar");
}

}  // namespace
}  // namespace engine::ui::test
