// The race screen of a track scene: the canvas HUD and the results screen by
// default, filled in from the race as it starts; the preference "raceHud"
// picking an immediate-mode HUD instead; and the canvas pieces staying on
// screen, clear of the edges and of each other, from 800 × 480 to 1920 × 1080.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/race_hud_screen.hpp"
#include "content/scenes/scene_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/main_variables.hpp"
#include "game/results/race_results.hpp"
#include "velmora/gui/race_ui_mobile_sample.hpp"
#include "velmora/gui/race_ui_sample.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/ui/race_ui.hpp"

namespace {

using engine::GameObject;

// The engine's screen size, preferences and log belong to the whole process, so SetUp and TearDown
// put them in a known state around each test, while the world is a member and starts fresh with
// every fixture.
class RaceHudScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetHeadless(true);
        engine::Application::SetScreenSize(1280, 720);
        engine::Log::SetQuiet(true);
        // The sink keeps the text of every level except Message, so errors land in warnings as
        // well. It captures this, which is why TearDown has to remove it before the fixture is
        // destroyed.
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& text) {
            if (level != engine::LogLevel::Message) warnings.push_back(text);
        });
        engine::Prefs::Open("");
        // A raceHud value left in the preferences would change which HUD the scene builds, and the
        // tests that expect the canvas HUD would fail.
        engine::Prefs::DeleteAll();
        game::MainVariables::ResetForTests();
    }
    // Tests leave global state behind: the preference test ends with raceHud set to "tiny", and
    // the size test ends at 1920 × 1080.
    void TearDown() override {
        engine::Prefs::DeleteAll();
        engine::Log::RemoveSink(sink_);
        engine::Log::SetQuiet(false);
        engine::Application::SetScreenSize(1280, 720);
    }
    // Has to return void, because a failing ASSERT_NE leaves the function with a plain return. The
    // scenes are registered before the game is started on one of them.
    void Load(int track = 1) {
        content::RegisterGameScenes(world);
        content::StartGame(world, content::TrackScene(track));
        managerObject = world.Find("_RaceManager");
        ASSERT_NE(managerObject, nullptr);
    }
    // Steps the world by a fixed 1/60 s, so the game time that passes does not depend on the speed
    // of the machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
    }
    // A missing object, or one without a Text, gives a marker holding the path, so the comparison
    // fails with a readable message instead of a null dereference.
    std::string TextOf(const std::string& path) {
        GameObject* o = world.Find(path);
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }

    engine::World world;
    // Points into the loaded scene, so it must be looked up again after each load, as the
    // preference test does in its loop.
    GameObject* managerObject = nullptr;
    std::vector<std::string> warnings;

private:
    int sink_ = 0;
};

TEST_F(RaceHudScreenTest, TheCanvasHudIsTheDefaultAndFollowsTheRace) {
    Load(1);
    auto* hud = managerObject->GetComponent<Velmora::Race_UI>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(managerObject->GetComponent<Velmora::RaceUIMobileSample>(), nullptr);
    ASSERT_NE(world.Find("_RaceHUD"), nullptr);
    ASSERT_TRUE(hud->resultsScreen);
    EXPECT_FALSE(hud->resultsScreen->activeSelf()) << "the results screen waits, switched off";
    auto* controller = hud->resultsScreen->GetComponent<game::RaceResults>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->mainObject);
    // Despite its name, screenText refers to the root object of the HUD canvas, not to a text.
    EXPECT_EQ(controller->screenText.Get(), world.Find("_RaceHUD"));

    Frames(5);  // the cars are on the grid and the count has begun
    const auto* manager = managerObject->GetComponent<Velmora::Race_Manager>();
    // The field size and the lap count are read from the manager, so the test holds for any grid:
    // with six cars the position must read "6/6".
    const std::string cars = std::to_string(manager->ListRacers->size());
    EXPECT_EQ(TextOf("_RaceHUD/Lap/Value"), "1/" + std::to_string(manager->RaceLaps));
    // The player starts last on the grid.
    EXPECT_EQ(TextOf("_RaceHUD/Position/Value"), cars + "/" + cars);
    // Five frames are 5/60, about 0.08 s, so the count still shows its first number and the race
    // clock stands at zero.
    EXPECT_EQ(TextOf("_RaceHUD/Countdown/Text"), "3");
    EXPECT_EQ(TextOf("_RaceHUD/Time/Value"), "00:00:00");
    EXPECT_EQ(world.Find("_RaceHUD/WrongWay"), nullptr) << "no wrong-way sign on the grid";
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(RaceHudScreenTest, ThePreferencePicksAnImmediateModeHud) {
    content::RegisterGameScenes(world);
    // One preference value with the HUD component expected on the manager object, and whether
    // loading the scene should log anything above a plain message.
    struct Row {
        const char* value;
        bool mobile, desktop, canvas, warned;
    };
    // "tiny" stands for an unknown value: it must fall back to the canvas HUD and say so in the
    // log, while the three known values must load quietly.
    for (const Row& r : {Row{"mobile", true, false, false, false}, Row{"desktop", false, true, false, false},
                         Row{"canvas", false, false, true, false}, Row{"tiny", false, false, true, true}}) {
        SCOPED_TRACE(r.value);
        engine::Prefs::SetString(content::kRaceHudPreference, r.value);
        // Cleared for each row so that warned judges this load alone. The preference is set before
        // the load because the HUD is already in place when LoadSceneNow returns.
        warnings.clear();
        world.LoadSceneNow(content::TrackScene(2));
        managerObject = world.Find("_RaceManager");
        ASSERT_NE(managerObject, nullptr);
        auto* mobile = managerObject->GetComponent<Velmora::RaceUIMobileSample>();
        EXPECT_EQ(mobile != nullptr, r.mobile);
        EXPECT_EQ(managerObject->GetComponent<Velmora::RaceUISample>() != nullptr, r.desktop);
        EXPECT_EQ(managerObject->GetComponent<Velmora::Race_UI>() != nullptr, r.canvas);
        EXPECT_EQ(world.Find("_RaceHUD") != nullptr, r.canvas);
        // This HUD has no _RaceHUD objects to inspect, so the test checks that its skin, pictures
        // and track name were filled in.
        if (mobile) {
            EXPECT_TRUE(mobile->UISkin && mobile->UISkin->FindStyle("CountDownText"));
            EXPECT_TRUE(mobile->_1stPlaceImage && mobile->StartGreenTexture && mobile->WrongWayTexture);
            EXPECT_FALSE(mobile->TrackName.empty());
        }
        EXPECT_EQ(!warnings.empty(), r.warned);
    }
}

/// Screen rectangle of a canvas element, pixels.
engine::ui::Rect ScreenRect(engine::World& world, const std::string& path) {
    GameObject* o = world.Find(path);
    auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
    return rt ? rt->screenRect() : engine::ui::Rect{};
}

// The comparisons are strict, so rectangles that merely touch do not overlap: one ending at x =
// 100 and one starting there give 100 < 100, which is false.
bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// No frame is run once the pieces are switched on, so the race logic cannot hide them again before
// they are measured.
TEST_F(RaceHudScreenTest, ThePiecesStayOnScreenAndApartAtEverySize) {
    Load(1);
    // Everything switched on, as each piece can be seen at some moment of a race.
    auto* hud = managerObject->GetComponent<Velmora::Race_UI>();
    ASSERT_NE(hud, nullptr);
    hud->countdownObj->SetActive(true);
    hud->wrongSign->SetActive(true);
    hud->resultsScreen->SetActive(true);
    auto* results = hud->resultsScreen->GetComponent<game::RaceResults>();
    results->trackUnlockedText->SetActive(true);
    results->Ramitis->SetActive(true);
    // The smallest size is 5:3 and the other two are 16:9, so the layout is tried at two shapes as
    // well as three scales.
    for (auto [w, h] : {std::pair{800, 480}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Application::SetScreenSize(w, h);
        // Lays the canvases out for the new size at once. Without it the rectangles and the scale
        // read below could still be those of the previous size.
        engine::ui::ForceUpdateCanvases();
        const float scale = world.Find("_RaceHUD")->GetComponent<engine::ui::Canvas>()->scale();
        // The margin is 16 canvas units turned into pixels, less half a pixel for rounding: a
        // scale of 1 gives 15.5 and a scale of 0.5 gives 7.5.
        const float margin = 16 * scale - 0.5f;
        const std::vector<std::string> hudPieces = {"_RaceHUD/Position", "_RaceHUD/Lap", "_RaceHUD/Time",
                                                    "_RaceHUD/Countdown", "_RaceHUD/WrongWay"};
        std::vector<std::string> all = hudPieces;
        all.push_back("_ResultsScreen/Panel");
        for (const std::string& path : all) {
            const engine::ui::Rect r = ScreenRect(world, path);
            // Catches a missing piece, for which ScreenRect returns a default rectangle.
            EXPECT_GT(r.width, 0) << path;
            EXPECT_GE(r.x, margin) << path;
            EXPECT_GE(r.y, margin) << path;
            EXPECT_LE(r.xMax(), w - margin) << path;
            EXPECT_LE(r.yMax(), h - margin) << path;
        }
        // The top-left column never reaches the centre pieces; the column's panels keep apart.
        for (const char* a : {"_RaceHUD/Position", "_RaceHUD/Lap", "_RaceHUD/Time"}) {
            for (const char* b : {"_RaceHUD/Countdown", "_RaceHUD/WrongWay"})
                EXPECT_FALSE(Overlap(ScreenRect(world, a), ScreenRect(world, b))) << a << " / " << b;
        }
        EXPECT_FALSE(Overlap(ScreenRect(world, "_RaceHUD/Position"), ScreenRect(world, "_RaceHUD/Lap")));
        EXPECT_FALSE(Overlap(ScreenRect(world, "_RaceHUD/Lap"), ScreenRect(world, "_RaceHUD/Time")));
        // The results: the notice between the stats and the buttons.
        const engine::ui::Rect stats = ScreenRect(world, "_ResultsScreen/Panel/Stats");
        const engine::ui::Rect notice = ScreenRect(world, "_ResultsScreen/Panel/TrackUnlocked");
        const engine::ui::Rect again = ScreenRect(world, "_ResultsScreen/Panel/Ramitis/RaceAgain");
        const engine::ui::Rect go = ScreenRect(world, "_ResultsScreen/Panel/Ramitis/Continue");
        // An empty rectangle could pass the overlap checks below without proving anything, so
        // these widths are required first.
        ASSERT_GT(notice.width, 0);
        ASSERT_GT(go.width, 0);
        EXPECT_FALSE(Overlap(stats, notice));
        EXPECT_FALSE(Overlap(notice, again));
        EXPECT_FALSE(Overlap(notice, go));
        EXPECT_FALSE(Overlap(again, go));
        // Nothing of ours lies over the race buttons or the driving controls (which the
        // results screen hides, so it may cover them).
        for (const char* canvas : {"_RaceButtons", "_TouchControls"}) {
            GameObject* root = world.Find(canvas);
            // A scene without this canvas has nothing to collide with, so it is skipped rather
            // than failed.
            if (!root) continue;
            const bool hiddenByResults = std::string(canvas) == "_TouchControls";
            for (engine::Transform* child : root->transform().children()) {
                // Only direct children that are showing count; each one's own rectangle stands for
                // everything beneath it.
                if (!child->gameObject().activeInHierarchy()) continue;
                const std::string theirs = std::string(canvas) + "/" + child->gameObject().name;
                // The touch controls are compared with the five HUD pieces, the race buttons with
                // those and the results panel too.
                for (const std::string& ours : hiddenByResults ? hudPieces : all)
                    EXPECT_FALSE(Overlap(ScreenRect(world, theirs), ScreenRect(world, ours))) << ours << " / " << theirs;
            }
        }
    }
}

}  // namespace
