// Scripted input: parse errors with line numbers, expectations that quit with
// code 3, waits and timeouts on the real clock, clicks and taps on canvas and
// GUI buttons by name.
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"
#include "engine/gui/gui_system.hpp"
#include "engine/input/input.hpp"
#include "engine/script/script_runner.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

using namespace engine;

namespace {

// Runs scripts headlessly against one World and one ScriptRunner: a test loads script text, steps
// frames, then reads the runner's position or failure text, the exit code and the captured error
// lines. Input, Application, Prefs and Log are process-wide, so SetUp puts them into a known state
// before each test and TearDown undoes what would leak into the next one. Buttons made by the
// helper share one canvas, created with the first of them.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Application::ResetQuit();
        Application::SetScreenSize(800, 600);
        Prefs::Open("");
        // Stored values would otherwise carry over between tests, and "expect-pref missing 1"
        // counts on finding nothing.
        Prefs::DeleteAll();
        Log::SetQuiet(true);
        // The lambda holds this fixture's pointer, so TearDown must remove the sink by the id kept
        // here; left in place, a later log line would write into a destroyed fixture. Lines below
        // or above Error level are ignored.
        sink = Log::AddSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        Log::SetQuiet(false);
        Application::ResetQuit();
        Input::Reset();
    }
    void Load(const std::string& text) {
        std::string error;
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with a
        // script that did not load. The name "test.script" is the one the expected failure
        // messages begin with.
        ASSERT_TRUE(script.LoadFromString(text, "test.script", &error)) << error;
    }
    /// Runs frames as the main loop does until the script quits or `frames` pass.
    int Run(int frames) {
        // The count returned includes the frame in which the script quits, since the quit flag is
        // looked at only before the next frame starts. If a quit is already pending, no frame runs
        // and the result is 0.
        int n = 0;
        for (; n < frames && !Application::QuitRequested(); ++n) {
            // The script feeds its input after the input frame has begun and before the world's
            // frame, so components see it in that same frame.
            Input::BeginFrame();
            script.BeforeFrame(world);
            world.Frame(1.0 / 60.0);
        }
        return n;
    }
    /// A 200 × 100 button centred at (x, y) from the lower-left (pixels, canvas scale 1).
    ui::Button* MakeButton(const std::string& name, Vec2 centre, std::function<void()> onClick) {
        // The first button makes the canvas and later ones hang under the same object, whose name
        // "Canvas" also serves in paths such as Canvas/Quit.
        if (!canvas) canvas = world.CreateGameObject("Canvas")->AddComponent<ui::Canvas>();
        GameObject* go = world.CreateGameObject(name, &canvas->transform());
        go->AddComponent<ui::RectTransform>()->Set({0, 0}, {0.5f, 0.5f}, {200, 100}, centre);
        go->AddComponent<ui::Image>();
        auto* b = go->AddComponent<ui::Button>();
        b->onClick.AddListener(std::move(onClick));
        return b;
    }

    World world;
    ScriptRunner script;
    // Points into the world, which owns the component; null until MakeButton has been called once,
    // so a test using it directly must make a button first.
    ui::Canvas* canvas = nullptr;
    std::vector<std::string> errors;
    int sink = 0;
};

TEST_F(ScriptTest, ParseErrorsNameEveryBadLine) {
    struct Case {
        const char* line;
        // Only a part of the error text, looked for anywhere in it.
        const char* message;
    };
    const Case cases[] = {
        {"clik Play", "unknown command \"clik\""},
        {"wait", "wait takes 1 argument, got 0"},
        {"wait soon", "wait needs seconds"},
        {"wait -1", "wait needs seconds"},
        {"wait-scene two", "needs a scene number"},
        {"wait-visible Title 1 2", "takes 1 or 2 arguments, got 3"},
        {"wait-visible Title never", "needs a timeout in seconds"},
        {"tap 10", "tap takes 2 arguments"},
        {"tap 10 abc", "tap needs X Y"},
        {"touch press 1 10 10", "touch needs down, move or up"},
        {"touch down -1 10 10", "finger id"},
        // Whole numbers beyond int range are refused, not converted.
        {"expect-scene 55555555555555555555", "needs a scene number"},
        {"wait-scene 4294967299", "needs a scene number"},
        {"touch down 99999999999 10 10", "finger id"},
        {"key W hold", "key needs down, up or press"},
        {"tilt 0 0", "tilt takes 3 arguments"},
        {"tilt 1e39 0 0", "tilt needs X Y Z in g"},
        {"tilt 0 -17 0", "tilt needs X Y Z in g"},
        {"tilt 0 0 nan", "tilt needs X Y Z in g"},
        {"autopilot off", "autopilot only knows \"on\""},
        {"expect-text Title \"Main menu", "quoted text is not closed"},
        {"quit now", "quit takes 0 arguments"},
    };
    for (const Case& c : cases) {
        ScriptRunner runner;
        std::string error;
        EXPECT_FALSE(runner.LoadFromString(std::string("# header\n\n") + c.line + "\n", "menu.script", &error)) << c.line;
        EXPECT_NE(error.find("menu.script:3: "), std::string::npos) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " -> " << error;
        EXPECT_FALSE(runner.loaded());
    }
    // All problems at once, each with its own line.
    ScriptRunner runner;
    std::string error;
    EXPECT_FALSE(runner.LoadFromString("wait 1\nbogus\nwait 2\nkey\n", "s", &error));
    EXPECT_NE(error.find("s:2: unknown command"), std::string::npos) << error;
    EXPECT_NE(error.find("s:4: key takes 2 arguments"), std::string::npos) << error;

    EXPECT_FALSE(runner.Load("/nonexistent/dir/x.script", &error));
    EXPECT_NE(error.find("/nonexistent/dir/x.script"), std::string::npos);
    // A folder is not an empty script.
    EXPECT_FALSE(runner.Load(::testing::TempDir(), &error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
    // A word from the script is shown bounded in the message.
    EXPECT_FALSE(runner.LoadFromString("wait " + std::string(5000, '9') + "x\n", "long", &error));
    EXPECT_LT(error.size(), 200u) << error;

    // Comments, blank lines, quotes with spaces and escapes are fine.
    ScriptRunner good;
    EXPECT_TRUE(good.LoadFromString("  # menu walk\n\nwait 0.5   # settle\nexpect-text \"Main Menu/Title\" \"Say \\\"hi\\\" # not a comment\"\ntap 50% 25%\nquit\n", "ok", &error)) << error;
    // The four are wait, expect-text, tap and quit. The # inside the quotes does not start a
    // comment, and the escaped quotes do not end the text.
    EXPECT_EQ(good.commandCount(), 4u);
}

TEST_F(ScriptTest, FailedExpectationsSayWhatWasExpectedAndQuitWithCode3) {
    world.RegisterScene(1, [](World&) {});
    world.LoadSceneNow(1);
    GameObject* title = world.CreateGameObject("Title");
    title->AddComponent<ui::RectTransform>();
    title->AddComponent<ui::Text>()->text = "Main Menu";
    GameObject* hiddenPanel = world.CreateGameObject("Options");
    hiddenPanel->SetActive(false);
    // One value of each stored type, as the script has only text to compare with: 1000, Player and
    // 0.5 must match an int, a string and a float.
    Prefs::SetInt("money", 1000);
    Prefs::SetString("name", "Player");
    Prefs::SetFloat("volume", 0.5f);

    struct Case {
        const char* line;
        const char* message;  // empty: the expectation holds
    };
    // The cases share the world and preferences set up above, so none of them may change either.
    // The last one fails because a fresh runner has no autopilot handler.
    const Case cases[] = {
        {"expect-text Title \"Main Menu\"", ""},
        {"expect-text Title \"Garage\"", "test.script:2: expected text \"Garage\" on Title, found \"Main Menu\""},
        {"expect-text Nowhere \"x\"", "found no such object"},
        {"expect-visible Title", ""},
        {"expect-visible Options", "expected Options to be visible, found no visible object or GUI text by that name"},
        {"expect-hidden Options", ""},
        {"expect-hidden Title", "expected Title to be hidden, found it visible"},
        {"expect-scene 1", ""},
        {"expect-scene 2", "expected scene 2, found scene 1"},
        {"expect-pref money 1000", ""},
        {"expect-pref money 999", "expected preference money = 999, found 1000"},
        {"expect-pref name Player", ""},
        {"expect-pref volume 0.5", ""},
        {"expect-pref volume 0.25", "expected preference volume = 0.25"},
        {"expect-pref missing 1", "found no stored value"},
        {"autopilot on", "found none"},
    };
    for (const Case& c : cases) {
        // A failed case leaves the quit flag set, and Run would then step no frame at all for the
        // next one. The runner is replaced for the same reason: its failure must not outlast its
        // case.
        Application::ResetQuit();
        errors.clear();
        script = ScriptRunner();
        Load(std::string("wait 0\n") + c.line + "\n");
        Run(3);
        if (c.message[0] == 0) {
            EXPECT_FALSE(Application::QuitRequested()) << c.line << ": " << script.failure();
            EXPECT_TRUE(script.finished()) << c.line;
        } else {
            EXPECT_TRUE(script.failed()) << c.line;
            EXPECT_EQ(Application::ExitCode(), 3) << c.line;
            EXPECT_NE(script.failure().find(c.message), std::string::npos) << c.line << " -> " << script.failure();
            // A failure is logged exactly once, even though Run had frames left to go.
            ASSERT_EQ(errors.size(), 1u) << c.line;
            EXPECT_NE(errors[0].find(script.failure()), std::string::npos);
        }
    }
}

TEST_F(ScriptTest, WaitsCountRealSecondsAndTimeoutsFail) {
    world.time.timeScale = 0;  // a paused game still runs its script
    GameObject* banner = world.CreateGameObject("Banner");
    banner->SetActive(false);
    Load("wait 1\nwait-visible Banner 2\nquit\n");
    Run(60);
    EXPECT_EQ(script.position(), 0u);  // the 60th frame starts 59/60 s after the first
    Run(1);
    // The 61st frame starts 60/60 s after the first, which completes the wait and moves on to
    // command 1, the wait for the banner.
    EXPECT_EQ(script.position(), 1u);
    Run(30);
    banner->SetActive(true);  // shows half a second later
    EXPECT_EQ(Run(10), 1);    // seen, and the quit follows in the same frame
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::ExitCode(), 0);

    Application::ResetQuit();
    script = ScriptRunner();
    banner->SetActive(false);
    Load("wait-visible Banner 2\n");
    // Frame n starts (n - 1) / 60 s after the first: frame 121 is at 2 s and still waits, frame
    // 122 at 121/60 s is past the limit and fails. The failing frame is counted too.
    EXPECT_EQ(Run(1000), 122);  // just past two seconds of frames
    EXPECT_EQ(Application::ExitCode(), 3);
    EXPECT_NE(script.failure().find("test.script:1: expected Banner to become visible within 2 s, found no visible object"),
              std::string::npos)
        << script.failure();

    Application::ResetQuit();
    script = ScriptRunner();
    world.RegisterScene(4, [](World&) {});
    Load("wait-scene 4 1\n");
    Run(30);
    // Asked for after 30 frames, half of the one second allowed, so the wait is met well before
    // its timeout.
    world.LoadScene(4);
    Run(5);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(ScriptTest, ClickAndTapPressCanvasButtonsByNameAndPosition) {
    std::vector<int> clicked;
    // The callback also stores a preference, so the script's next line can check that the click
    // had its effect before the script went on.
    MakeButton("Play", {400, 300}, [&] { clicked.push_back(1); Prefs::SetInt("selectedTrack", 3); });
    MakeButton("Quit", {400, 100}, [&] { clicked.push_back(6); });
    world.CreateGameObject("Hidden", &canvas->transform())->SetActive(false);
    // Tap at 50% / 50%: the centre of the 800 x 600 screen (y from the top), on Play.
    Load("click Play\nexpect-pref selectedTrack 3\ntap 400 500\ntap 50% 50%\nkey Space press\nquit\n");
    Run(20);
    // Click Play gives 1. Tap 400 500 counts y from the top, so it lands at 600 - 500 = 100 from
    // the bottom, the centre of Quit, and gives 6. The tap at the middle of the screen gives 1
    // again.
    EXPECT_EQ(clicked, (std::vector<int>{1, 6, 1}));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(Application::ExitCode(), 0);

    Application::ResetQuit();
    script = ScriptRunner();
    // The first click finds its button by path and must still go through; only the second one
    // fails the script.
    Load("click Canvas/Quit\nclick Nothing\n");
    Run(5);
    EXPECT_EQ(clicked.back(), 6);
    EXPECT_EQ(Application::ExitCode(), 3);
    EXPECT_NE(script.failure().find("expected a UI object or GUI button named Nothing, found none"), std::string::npos);

    Application::ResetQuit();
    script = ScriptRunner();
    // The button is still found by name, so the failure must give another reason than "found
    // none".
    world.Find("Play")->GetComponent<ui::Button>()->interactable = false;
    Load("click Play\n");
    Run(2);
    EXPECT_NE(script.failure().find("expected Play to be clickable, found it not interactable"), std::string::npos);
}

TEST_F(ScriptTest, KeysTouchesAndTiltReachTheInput) {
    std::vector<std::string> seen;
    class Probe : public Component {
    public:
        // Has to be set before the first frame, because Update writes through it unchecked.
        std::vector<std::string>* seen = nullptr;
        void Update() override {
            if (Input::GetKeyDown("R")) seen->push_back("R down");
            if (Input::GetKeyUp("R")) seen->push_back("R up");
            if (Input::touchCount() > 0) {
                const Touch t = Input::GetTouch(0);
                seen->push_back("touch " + std::to_string(t.fingerId) + " " + std::to_string(static_cast<int>(t.position.x)) +
                                "," + std::to_string(static_cast<int>(t.position.y)));
            }
        }
    };
    auto* probe = world.CreateGameObject("Probe")->AddComponent<Probe>();
    probe->seen = &seen;
    Load("key R press\ntouch down 2 100 50\ntouch up 2 100 50\ntilt 0.5 0 -0.5\n");
    Run(8);
    // The script's y of 50 from the top is read back as 600 - 50 = 550 from the bottom. The touch
    // shows up twice because it is still reported in the frame in which it is lifted.
    EXPECT_EQ(seen, (std::vector<std::string>{"R down", "R up", "touch 2 100,550", "touch 2 100,550"}));
    EXPECT_EQ(Input::acceleration(), Vec3(0.5f, 0, -0.5f));
    // Numbers too small for a float are a reading of 0, not a failure.
    Load("tilt 1e-46 -1e-300 -1\n");
    Run(2);
    EXPECT_EQ(Input::acceleration(), Vec3(0, 0, -1));
}

TEST_F(ScriptTest, GuiButtonsAreClickedByTheirTextAndAutopilotCallsTheGamesHook) {
    class Results : public Component {
    public:
        int retries = 0;
        void OnGUI() override {
            GUI::Label({10, 10, 200, 30}, "Race Results");
            if (GUI::Button({100, 500, 200, 50}, "Retry")) ++retries;
        }
    };
    // The returned system is not used; the call is made for its effect on the world, ahead of the
    // frames that draw the GUI.
    world.GetSubsystem<GuiSystem>();
    auto* results = world.CreateGameObject("Results")->AddComponent<Results>();
    int autopilots = 0;
    // Accepts the first call and refuses later ones; the count is shared with the second runner
    // below, whose call makes it 2.
    script.SetAutopilotHandler([&] { return ++autopilots == 1; });
    std::vector<std::string> shots;
    // Notes the path and reports success without writing an image.
    script.SetScreenshotHandler([&](const std::string& f) { shots.push_back(f); return true; });
    Load("wait-visible \"Race Results\" 1\nclick Retry\nautopilot on\nscreenshot out/results.png\n");
    Run(10);
    EXPECT_TRUE(script.finished()) << script.failure();
    EXPECT_EQ(results->retries, 1);
    EXPECT_EQ(autopilots, 1);
    EXPECT_EQ(shots, std::vector<std::string>{"out/results.png"});
    EXPECT_FALSE(Application::QuitRequested());  // no quit: the game keeps running

    script = ScriptRunner();
    // Handlers belong to the runner, so the new one needs its own. This time the handler returns
    // false, which must fail the script with code 3 and not pass as a missing hook.
    script.SetAutopilotHandler([&] { return ++autopilots == 1; });
    Load("autopilot on\n");
    Run(2);
    EXPECT_EQ(Application::ExitCode(), 3);
    EXPECT_NE(script.failure().find("refused"), std::string::npos);
}

}  // namespace
