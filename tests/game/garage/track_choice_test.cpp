// The track choice: the carousel's swipe thresholds, snapping and clamping,
// its set-up from the stored track and its warnings; the race button that
// follows the unlock thresholds and the cups; the cards' texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/garage/choose_track.hpp"
#include "game/garage/scroll_snap_rect.hpp"
#include "game/garage/track_info.hpp"
#include "game/progress/main_variables.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// Builds a track carousel, its arrows and its race button in code, then drives them by direct
// handler calls, button clicks and injected touches. A page change runs from ScrollSnapRect to
// MainVariables::selectedTrack and on to ChooseTrack, which shows or hides the race button. Pages
// count from 0 and tracks from 1, so page 4 is track 5. The stored track must be set before the
// first frame after Build, because the carousel picks its opening page from it. Cup and card tests
// need no carousel and read the stored points and positions.
constexpr float kView = 1000;  // the carousel's window: one page wide

class TrackChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetHeadless(true);
        engine::Application::SetScreenSize(1280, 720);
        engine::Input::Reset();
        engine::Log::SetQuiet(true);
        engine::Prefs::Open("");
        engine::Prefs::DeleteAll();
        MainVariables::ResetForTests();
        // The sink captures this fixture, so its id is kept and TearDown removes it before the
        // fixture is gone. Only warnings are collected, which lets tests compare the whole list.
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Warning) warnings.push_back(text);
        });
        // The scene that ChooseTrack::race() leads to, registered here with a single object so
        // that the change can complete.
        world.RegisterScene(12, [](engine::World& w) { w.CreateGameObject("_Loading"); });
        canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<ui::Canvas>();  // one canvas unit per pixel
        canvas->AddComponent<ui::RectTransform>()->Stretch();
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        engine::Log::SetQuiet(false);
        engine::Input::Reset();
        MainVariables::ResetForTests();
    }

    GameObject* Element(const std::string& name, GameObject& parent, Vec2 size) {
        GameObject* o = world.CreateGameObject(name, &parent.transform());
        o->AddComponent<ui::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0});
        return o;
    }
    GameObject* ButtonObject(const std::string& name) {
        GameObject* o = Element(name, *canvas, {80, 80});
        o->AddComponent<ui::Image>();
        o->AddComponent<ui::Button>();
        return o;
    }

    /// The carousel of `pages` pages (and `icons` indicator icons, -1: no indicator).
    void Build(int pages = 9, bool horizontal = true, bool vertical = false, int icons = -1) {
        // The scope covers the whole wiring: the snap component is added first, while its scroll
        // rect, content, arrows and chooser are filled in after it. Tests then run a frame before
        // they read its state.
        engine::BuildScope scope(world);
        GameObject* view = Element("Carousel", *canvas, {kView, 400});
        view->AddComponent<ui::Image>();
        snap = view->AddComponent<ScrollSnapRect>();
        scroll = view->AddComponent<ui::ScrollRect>();
        scroll->horizontal = horizontal;
        scroll->vertical = vertical;
        // Without inertia the scroll rect does not carry the content on after release, so the
        // settling seen by the tests is the snap's own.
        scroll->inertia = false;
        GameObject* content = world.CreateGameObject("Pages", &view->transform());
        auto* rt = content->AddComponent<ui::RectTransform>();
        // Centred across and stretched over the full height, which is why a horizontal carousel's
        // content has a sizeDelta height of 0.
        rt->anchorMin = {0.5f, 0.0f};
        rt->anchorMax = {0.5f, 1.0f};
        scroll->content = rt;
        // Pages are 60 units narrower than the view, yet they stand 1000 apart: the spacing
        // follows the view's size, not the page's.
        for (int i = 0; i < pages; ++i) Element("Page" + std::to_string(i + 1), *content, {kView - 60, 380});
        prev = ButtonObject("Prev");
        next = ButtonObject("Next");
        snap->prevButton = prev;
        snap->nextButton = next;
        race = ButtonObject("Race");
        chooser = canvas->AddComponent<ChooseTrack>();
        chooser->pogaRace = race;
        snap->selectTrackScript = chooser;
        if (icons >= 0) {
            snap->unselectedPage = engine::render::Texture::White();
            snap->selectedPage = engine::render::Texture::White();
            GameObject* dots = Element("Dots", *canvas, {300, 20});
            for (int i = 0; i < icons; ++i) {
                GameObject* dot = Element("Dot" + std::to_string(i), *dots, {10, 10});
                // Icon 1 is left without an image on purpose, for the test of the missing-image
                // warning.
                if (i != 1) dot->AddComponent<ui::Image>();
            }
            snap->pageSelectionIcons = &dots->transform();
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Input opens its frame before the world runs, the same order that the touch test uses
            // around its injected touches.
            engine::Input::BeginFrame();
            world.Frame(1.0 / 60.0);
        }
    }
    Vec2 Content() const { return snap->_container->anchoredPosition; }
    /// A drag the carousel sees: it begins, the content follows the finger by
    /// `distance` units to the left (negative: right) over `seconds`, and it ends.
    void Swipe(float distance, double seconds) {
        ui::PointerEventData e;
        snap->OnBeginDrag(e);
        // This first OnDrag sees the content still in place and the clock not yet moved on; the
        // second one, below, sees both changed.
        snap->OnDrag(e);
        snap->_container->anchoredPosition.x -= distance;
        // The clock is moved by hand, so a swipe has an exact duration and no frame runs in the
        // middle of it.
        world.time.unscaledTime += seconds;
        snap->OnDrag(e);
        snap->OnEndDrag(e);
    }

    engine::World world;
    GameObject* canvas = nullptr;
    ScrollSnapRect* snap = nullptr;
    ui::ScrollRect* scroll = nullptr;
    ChooseTrack* chooser = nullptr;
    GameObject *prev = nullptr, *next = nullptr, *race = nullptr;
    std::vector<std::string> warnings;

private:
    int sink_ = 0;
};

TEST_F(TrackChoiceTest, AFlickTurnsOnePageAnythingElseSettlesOnTheNearest) {
    struct Case {
        float distance;  // units the content moved to the left
        double seconds;
        int page;        // from page 4 (track 5)
    };
    // A flick needs more than 100 units, less than the page width of 1000, and a short time: 0.2 s
    // passes and 0.35 s does not. Otherwise the nearest page wins: 1600 units from page 4 is
    // position 5.6, so page 6, and 600 units is 4.6, so page 5.
    const Case cases[] = {
        {101, 0.2, 5},    // a flick to the left
        {-101, 0.2, 3},   // and to the right
        {100, 0.2, 4},    // exactly the flick distance is no flick
        {999, 0.2, 5},    // just under one page width still is
        {1600, 0.2, 6},   // more than a page is no flick: the nearest page
        {-1600, 0.2, 2},
        {300, 0.35, 4},   // too slow for a flick: back to the nearest
        {600, 0.5, 5},    // slow, but past half a page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " units in " + std::to_string(c.seconds) + " s");
        MainVariables::selectedTrack = 5;
        Build();
        Frames(1);
        ASSERT_EQ(snap->_currentPage, 4);
        Swipe(c.distance, c.seconds);
        EXPECT_EQ(snap->_currentPage, c.page);
        EXPECT_EQ(MainVariables::selectedTrack, c.page + 1);
        // One second of frames, enough for the glide to finish; the exact comparison below fails
        // if it stops merely close to the page.
        Frames(60);
        EXPECT_EQ(Content(), snap->_pagePositions[c.page]) << "snapped exactly onto the page";
        EXPECT_FALSE(snap->_lerp);
        // The canvas lives on through the loop, so the carousel and its three buttons are removed
        // before the next case builds new ones.
        world.DestroyImmediate(&snap->gameObject());
        for (GameObject* o : {prev, next, race}) world.DestroyImmediate(o);
    }
}

TEST_F(TrackChoiceTest, TheLastPageKeepsAFlickPastItAndStillStoresAndRefreshes) {
    MainVariables::selectedTrack = 9;
    Build();
    Frames(1);
    EXPECT_EQ(snap->_currentPage, 8);
    EXPECT_EQ(Content(), snap->_pagePositions[8]);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_TRUE(prev->activeSelf());
    EXPECT_FALSE(race->activeSelf()) << "track 9 needs 80 points";

    race->SetActive(true);  // stale: the next page change must refresh it
    // The stored track is put out of step with the page, so finding 9 again proves that the flick
    // stored it even though the page did not change.
    MainVariables::selectedTrack = 1;
    // 300 units in 0.1 s is a flick towards page 9, which does not exist, so the target is held at
    // page 8.
    Swipe(300, 0.1);
    EXPECT_EQ(snap->_currentPage, 8);
    EXPECT_EQ(MainVariables::selectedTrack, 9);
    EXPECT_FALSE(race->activeSelf());
}

TEST_F(TrackChoiceTest, JumpsLeaveTheStoredTrackSnapsStoreItAndBothClamp) {
    MainVariables::selectedTrack = 1;
    Build();
    Frames(1);
    EXPECT_FALSE(prev->activeSelf());
    EXPECT_TRUE(next->activeSelf());

    // SetPage puts the content in place at once, so no frames are run before the position is
    // checked.
    snap->SetPage(3);
    EXPECT_EQ(snap->_currentPage, 3);
    EXPECT_EQ(Content(), snap->_pagePositions[3]);
    EXPECT_EQ(MainVariables::selectedTrack, 1) << "a jump does not choose the track";

    // Page and stored track change in the call itself, before the content has travelled. With nine
    // pages, 20 is clamped to 8 and -2 to 0.
    snap->LerpToPage(20);
    EXPECT_EQ(snap->_currentPage, 8);
    EXPECT_EQ(MainVariables::selectedTrack, 9);
    snap->LerpToPage(-2);
    EXPECT_EQ(snap->_currentPage, 0);
    EXPECT_EQ(MainVariables::selectedTrack, 1);

    // The arrows are wired when the carousel starts.
    ASSERT_EQ(engine::ui::EventSystem::current().Click(next), engine::ui::ClickResult::Clicked);
    EXPECT_EQ(snap->_currentPage, 1);
    EXPECT_EQ(MainVariables::selectedTrack, 2);
    Frames(60);
    EXPECT_EQ(Content(), snap->_pagePositions[1]);
    EXPECT_EQ(scroll->velocity, Vec2(0, 0));
}

TEST_F(TrackChoiceTest, PagesStandOneViewApartAroundTheContentsCentre) {
    Build(9, true, false);
    Frames(1);
    ASSERT_EQ(snap->_pageCount, 9);
    EXPECT_EQ(snap->_fastSwipeThresholdMaxLimit, 1000);
    // Nine pages of 1000 units, with no extra height because the content is stretched vertically.
    EXPECT_EQ(snap->_container->sizeDelta, Vec2(9000, 0));
    // Page i's centre sits at i × 1000 + 500 - 4500 in the content.
    EXPECT_EQ(snap->_pagePositions[0], Vec2(4000, 0));
    // Page 8's centre is at 8 × 1000 + 500 - 4500 = 4000, and the content must move the opposite
    // way, to -4000, to bring it into view.
    EXPECT_EQ(snap->_pagePositions[8], Vec2(-4000, 0));

    // Vertical: pages down from the top, one view height (400) apart.
    world.DestroyImmediate(&snap->gameObject());
    Build(3, false, true);
    Frames(1);
    EXPECT_FALSE(snap->_horizontal);
    // Three pages of 400 make 1200, so the top page's centre is 600 - 200 = 400 above the middle
    // and the content moves down by 400 to show it.
    EXPECT_EQ(snap->_pagePositions[0], Vec2(0, -400));
    EXPECT_EQ(snap->_pagePositions[2], Vec2(0, 400));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(TrackChoiceTest, ConfusingSettingsAreWarnedAbout) {
    Build(9, true, true, 8);  // both directions, and one icon too few
    Frames(1);
    EXPECT_TRUE(snap->_horizontal);
    EXPECT_FALSE(snap->_showPageSelection);
    // Comparing the complete list fixes the order of the two warnings and also shows that there
    // are no others.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Confusing setting of horizontal/vertical direction. Default set to horizontal.",
                            "Different count of pages and selection icons - will not show page selection"}));

    warnings.clear();
    world.DestroyImmediate(&snap->gameObject());
    // The dots hang from the canvas, not from the carousel, so destroying the carousel leaves them
    // behind.
    world.DestroyImmediate(world.Find("Dots"));
    Build(9, true, false, 9);  // icon 1 has no image
    Frames(1);
    // A missing image is only warned about; the indicator stays on, unlike with a wrong number of
    // icons.
    EXPECT_TRUE(snap->_showPageSelection);
    EXPECT_EQ(warnings, std::vector<std::string>{"Page selection icon at position 1 is missing Image component"});
}

TEST_F(TrackChoiceTest, ARealFingerFlickTurnsThePage) {
    MainVariables::selectedTrack = 2;
    Build();
    Frames(2);
    // The carousel is centred on the 1280 x 720 screen and covers x from 140 to 1140, so a finger
    // at height 360 between 900 and 600 stays on it.
    auto finger = [](engine::TouchPhase phase, float x) { engine::Input::OnTouch(3, phase, x, 360); };
    auto step = [&](engine::TouchPhase phase, float x) {
        engine::Input::BeginFrame();
        finger(phase, x);
        world.Frame(1.0 / 60.0);
    };
    step(engine::TouchPhase::Began, 900);
    // Four moves and the release take five frames, 5/60 s, for 300 pixels: far and quick enough
    // for a flick from page 1 to page 2.
    for (float x : {840.0f, 760.0f, 680.0f, 600.0f}) step(engine::TouchPhase::Moved, x);
    step(engine::TouchPhase::Ended, 600);
    EXPECT_EQ(snap->_currentPage, 2) << "300 px left in a twelfth of a second";
    Frames(60);
    EXPECT_EQ(Content(), snap->_pagePositions[2]);

    // The same way slowly: back to the page it left.
    step(engine::TouchPhase::Began, 900);
    // Again 300 pixels (40 × 7.5), but over 40 frames, about 0.67 s. That is too slow for a flick,
    // and position 2.3 is nearest to page 2.
    for (int i = 1; i <= 40; ++i) step(engine::TouchPhase::Moved, 900 - i * 7.5f);
    step(engine::TouchPhase::Ended, 600);
    EXPECT_EQ(snap->_currentPage, 2);
}

TEST_F(TrackChoiceTest, TheRaceButtonFollowsTheThresholdsAndSavesOnRace) {
    Build();
    Frames(1);
    MainVariables::pointArray = {2, 0, 0, 0, 0, 0, 0, 0, 0};  // one third place
    struct Case {
        int track;
        bool open;
    };
    // Two points meet track 2's threshold of 2 but not track 3's of 4. Tracks 0 and 10 lie outside
    // the nine tracks and must leave the button hidden.
    for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{9, false}, Case{0, false}, Case{10, false}}) {
        MainVariables::selectedTrack = c.track;
        chooser->changeTrack();
        EXPECT_EQ(race->activeSelf(), c.open) << "track " << c.track;
    }

    MainVariables::selectedTrack = 2;
    chooser->race();
    EXPECT_EQ(engine::Prefs::GetInt("selectedTrack", 0), 2);
    // The scene change is not complete when race() returns; a frame has to run before scene 12 is
    // active.
    Frames(1);
    EXPECT_EQ(world.ActiveScene(), 12);
}

TEST_F(TrackChoiceTest, TheCupShowsTheBestFinish) {
    GameObject* gold = world.CreateGameObject("Gold");
    GameObject* silver = world.CreateGameObject("Silver");
    GameObject* bronze = world.CreateGameObject("Bronze");
    auto* c = canvas->AddComponent<ChooseTrack>();
    c->goldCup = gold;
    c->silverCup = silver;
    c->bronzCup = bronze;
    // Entry i belongs to track i + 1, and -1 means no finish yet. Fourth place on track 4 is a
    // finish too, but earns no cup.
    MainVariables::positionArray = {1, 2, 3, 4, -1, 8, -1, -1, -1};
    struct Case {
        int track;
        GameObject* cup;
    };
    for (const Case k : {Case{1, gold}, Case{2, silver}, Case{3, bronze}, Case{4, nullptr}, Case{5, nullptr}}) {
        // All cups are switched off before each call, so a cup found on was lit by this call and
        // not by the case before.
        for (GameObject* o : {gold, silver, bronze}) o->SetActive(false);
        c->showResults(k.track);
        for (GameObject* o : {gold, silver, bronze}) EXPECT_EQ(o->activeSelf(), o == k.cup) << "track " << k.track << " " << o->name;
    }
}

TEST_F(TrackChoiceTest, CardsShowTheBestFinishOrWhatOpensTheTrack) {
    MainVariables::pointArray = {2, 0, 0, 0, 0, 0, 0, 0, 0};
    MainVariables::positionArray = {3, -1, -1, 1, 2, -1, 5, -1, -1};
    struct Case {
        int track;
        const char* position;
        const char* points;
        bool locked;
        const char* required;
    };
    // Points shown are the track's own, while unlocking uses the points held overall: 2 here,
    // enough for track 2 but not for track 3. Tracks 4 and 5 have a stored finish, so they show it
    // with 0pts and no lock.
    const Case cases[] = {
        {1, "BEST RACE: 3rd", "2pts", false, ""},
        {2, "BEST RACE: ---", "---", false, ""},  // the threshold 2 is met
        {3, "BEST RACE: ---", "---", true, "4 POINTS REQUIRED TO UNLOCK THE TRACK!"},
        {4, "BEST RACE: 1st", "0pts", false, ""},
        {5, "BEST RACE: 2nd", "0pts", false, ""},
        {7, "BEST RACE: 5th", "0pts", false, ""},  // finished there: never shown locked
        {9, "BEST RACE: ---", "---", true, "80 POINTS REQUIRED TO UNLOCK THE TRACK!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("track " + std::to_string(c.track));
        trackInfo* info = nullptr;
        GameObject* lock = nullptr;
        {
            // The inner block closes the scope before the frame runs, so the card has its track,
            // texts and lock in place by then.
            engine::BuildScope scope(world);
            GameObject* card = world.CreateGameObject("Card");
            auto text = [&](const char* name) {
                return world.CreateGameObject(name, &card->transform())->AddComponent<ui::Text>();
            };
            info = card->AddComponent<trackInfo>();
            info->track = c.track;
            info->numberText = text("Number");
            info->positionText = text("Position");
            info->pointsText = text("Points");
            info->requiredText = text("Required");
            lock = world.CreateGameObject("Lock", &card->transform());
            // The lock starts hidden, so a locked card proves that the script switched it on.
            lock->SetActive(false);
            info->lockScreen = lock;
        }
        Frames(1);
        EXPECT_EQ(info->numberText->text, std::to_string(c.track));
        EXPECT_EQ(info->positionText->text, c.position);
        EXPECT_EQ(info->pointsText->text, c.points);
        EXPECT_EQ(lock->activeSelf(), c.locked);
        EXPECT_EQ(info->requiredText->text, c.required);
    }
}

}  // namespace
}  // namespace game
