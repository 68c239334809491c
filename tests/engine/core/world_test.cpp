// The frame loop: lifecycle order and counts, invokes, handles, deferred
// destroy and scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

using namespace engine;

namespace {

// Steps a World frame by frame and checks which callbacks its components get, how often and in
// what order. Recorder components append to this shared list, which the fixture clears before each
// test. A frame is 1/60 s at a time scale of 1.5, that is 0.025 s of game time against fixed steps
// of 0.02 s, and the expected counts follow from those numbers. Destroys and queued scene loads
// take effect at the end of a frame, so tests check once before stepping and again after.
std::vector<std::string> gEvents;

// Callbacks that repeat are logged the first time and counted after that, so the list shows their
// order without growing with each frame. The id is read when a callback runs, so it has to be set
// before the first event a test compares by name.
struct Recorder : Component {
    std::string id;
    int fixed = 0, updates = 0, lates = 0, guis = 0;
    void Awake() override { gEvents.push_back(id + ".Awake"); }
    void OnEnable() override { gEvents.push_back(id + ".OnEnable"); }
    void Start() override { gEvents.push_back(id + ".Start"); }
    void FixedUpdate() override {
        if (fixed++ == 0) gEvents.push_back(id + ".FixedUpdate");
    }
    void Update() override {
        if (updates++ == 0) gEvents.push_back(id + ".Update");
    }
    void LateUpdate() override {
        if (lates++ == 0) gEvents.push_back(id + ".LateUpdate");
    }
    void OnGUI() override { ++guis; }
    void OnDisable() override { gEvents.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gEvents.push_back(id + ".OnDestroy"); }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        gEvents.clear();
        Log::SetQuiet(true);
        world.time.timeScale = 1.5f;
    }
    void TearDown() override { Log::SetQuiet(false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
    }
    World world;
};

TEST_F(WorldTest, LifecycleOrderAndCountsAtTimeScaleOneAndAHalf) {
    Recorder* r;
    {
        BuildScope scope(world);  // as a scene builder does: fields first, then Awake
        r = world.CreateGameObject("car")->AddComponent<Recorder>();
        r->id = "r";
    }
    // Leaving the scope woke the component, but Start waits for the first frame.
    ASSERT_EQ(gEvents, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(60);  // one real second = 1.5 s of game time = 75 fixed steps of 0.02 s
    // The first frame brings 0.025 s, enough for one fixed step of 0.02 s, so FixedUpdate already
    // shows up there, ahead of Update.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate",
                                                 "r.Update", "r.LateUpdate"}));
    EXPECT_EQ(r->fixed, 75);
    EXPECT_EQ(r->updates, 60);
    EXPECT_EQ(r->lates, 60);
    EXPECT_EQ(r->guis, 60);
    EXPECT_NEAR(world.time.time, 1.5, 1e-9);  // frame times add up in double precision
    EXPECT_EQ(world.time.frameCount, 60);
}

TEST_F(WorldTest, FrameTimeIsCappedAndPausedTimeRunsNoFixedSteps) {
    auto* r = world.CreateGameObject("a")->AddComponent<Recorder>();
    world.Frame(2.0f);  // a long hitch: capped at a third of a second of game time
    // The cap applies to scaled time. Two seconds at 1.5 would be 3 s, and capping before scaling
    // would leave 0.5 s.
    EXPECT_FLOAT_EQ(world.time.deltaTime, 1.0f / 3.0f);
    int fixedAfterHitch = r->fixed;
    EXPECT_EQ(fixedAfterHitch, 16);  // floor((1/3) / 0.02)
    world.time.timeScale = 0.0f;
    Frames(10);
    // The hitch left 1/3 - 16 * 0.02 = 0.0133 s over, less than a step, and paused frames add
    // nothing to it.
    EXPECT_EQ(r->fixed, fixedAfterHitch);
    // Update keeps running while game time stands still: one hitch frame plus ten paused ones.
    EXPECT_EQ(r->updates, 11);
}

TEST_F(WorldTest, BuildScopeWakesComponentsAfterTheirFieldsAreSet) {
    struct Configured : Component {
        // Awake can store 0 or 7 here, so -1 means it has not run.
        int value = 0, seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Configured* c;
    {
        BuildScope scope(world);
        c = world.CreateGameObject("x")->AddComponent<Configured>();
        c->value = 7;
        EXPECT_EQ(c->seenInAwake, -1);
    }
    EXPECT_EQ(c->seenInAwake, 7);
}

TEST_F(WorldTest, InactiveObjectsWakeWhenFirstActivated) {
    GameObject* parent = world.CreateGameObject("parent");
    // Switched off before the child exists, so the child is never active until the parent is,
    // although nothing switches the child itself off.
    parent->SetActive(false);
    auto* r = world.CreateGameObject("child", &parent->transform())->AddComponent<Recorder>();
    r->id = "c";
    Frames(3);
    EXPECT_TRUE(gEvents.empty());
    EXPECT_EQ(r->updates, 0);
    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.FixedUpdate",
                                                 "c.Update", "c.LateUpdate"}));
    parent->SetActive(false);
    // OnDisable arrives during the SetActive call, with no frame in between.
    EXPECT_EQ(gEvents.back(), "c.OnDisable");
}

TEST_F(WorldTest, DisabledComponentStartsWhenEnabled) {
    auto* r = world.CreateGameObject("a")->AddComponent<Recorder>();
    r->id = "r";
    // Disabled before its first frame, while Start is still due. Start must be held back until the
    // component is enabled, not lost.
    r->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(r->updates, 1);
    EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "r.Start"), gEvents.end());
}

TEST_F(WorldTest, RefIsEmptyOnlyAfterTheDestroyTakesEffect) {
    GameObject* car = world.CreateGameObject("car");
    auto* r = car->AddComponent<Recorder>();
    r->id = "r";
    GameObject* wheel = world.CreateGameObject("wheel", &car->transform());
    // Destroying the car also takes its child and its components, so handles to all three kinds of
    // target are watched.
    Ref<GameObject> carRef(car), wheelRef(wheel);
    Ref<Recorder> recRef(r);
    Frames(1);
    world.Destroy(car);
    EXPECT_TRUE(carRef);  // still there until the end of the frame
    Frames(1);
    EXPECT_FALSE(carRef);
    EXPECT_FALSE(wheelRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(recRef.Get(), nullptr);
    EXPECT_EQ(world.Find("car"), nullptr);
    // Disable comes before destroy. The wheel carries no Recorder, so the last two events are both
    // the car's.
    EXPECT_EQ(gEvents[gEvents.size() - 2], "r.OnDisable");
    EXPECT_EQ(gEvents.back(), "r.OnDestroy");
    // A new object reusing the slot does not revive the old handle.
    GameObject* other = world.CreateGameObject("other");
    EXPECT_FALSE(carRef);
    EXPECT_TRUE(Ref<GameObject>(other));
}

TEST_F(WorldTest, DelayedDestroyUsesGameTime) {
    GameObject* o = world.CreateGameObject("temp");
    Ref<GameObject> ref(o);
    world.Destroy(o, 1.5f);  // 1.5 s of game time = 60 frames at 1.5x
    Frames(59);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, InvokeRunsAfterItsDelayInGameTimeAndCanBeCancelled) {
    struct Timer : Component {
        std::vector<int> calls;
        void Awake() override {
            // Operations are found by name, so they are registered in Awake, before an Invoke can
            // come due. One stores the frame number and the other its negative, which tells their
            // calls apart in one list.
            RegisterOperation("ring", [this] { calls.push_back(world().time.frameCount); });
            RegisterOperation("tick", [this] { calls.push_back(-world().time.frameCount); });
        }
    };
    auto* t = world.CreateGameObject("t")->AddComponent<Timer>();
    t->Invoke("ring", 0.3f);  // 0.3 s game time = 12 frames of 0.025 s
    EXPECT_TRUE(t->IsInvoking("ring"));
    Frames(11);
    EXPECT_TRUE(t->calls.empty());
    Frames(1);
    EXPECT_EQ(t->calls, std::vector<int>{12});
    EXPECT_FALSE(t->IsInvoking("ring"));

    t->calls.clear();
    // Due at 0.05, 0.10 and 0.15 s, which six frames of 0.025 s just reach.
    t->InvokeRepeating("tick", 0.05f, 0.05f);  // every second frame
    Frames(6);
    EXPECT_EQ(t->calls.size(), 3u);
    t->CancelInvoke("tick");
    // Without the cancel these six frames would bring three more calls.
    Frames(6);
    EXPECT_EQ(t->calls.size(), 3u);
}

TEST_F(WorldTest, InvokeOfAMissingOperationLogsAWarning) {
    std::vector<std::string> warnings;
    // Added before the Invoke, so the warning is caught whether it comes from that call or from
    // the frame after it.
    int sink = Log::AddSink([&](LogLevel l, const std::string& s) {
        if (l == LogLevel::Warning) warnings.push_back(s);
    });
    auto* r = world.CreateGameObject("a")->AddComponent<Recorder>();
    r->Invoke("nothing", 0.0f);
    Frames(1);
    Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("nothing"), std::string::npos);
}

TEST_F(WorldTest, SceneLoadHappensAtFrameEndAndKeepsPersistentObjects) {
    int built1 = 0, built2 = 0;
    // Registering just stores the builder. It runs when the scene is loaded, which the two
    // counters confirm at the end.
    world.RegisterScene(1, [&](World& w) {
        ++built1;
        w.CreateGameObject("menu");
    });
    world.RegisterScene(2, [&](World& w) {
        ++built2;
        w.CreateGameObject("track");
    });
    // Loads at once, so the menu can be looked up below without stepping a frame.
    world.LoadSceneNow(1);
    GameObject* music = world.CreateGameObject("music");
    world.DontDestroyOnLoad(music);
    Ref<GameObject> menu(world.Find("menu"));
    // This only queues the load: the old scene and its objects stay usable for the rest of the
    // frame.
    world.LoadScene(2);
    EXPECT_EQ(world.ActiveScene(), 1);
    EXPECT_TRUE(menu);
    Frames(1);
    EXPECT_EQ(world.ActiveScene(), 2);
    EXPECT_FALSE(menu);
    EXPECT_NE(world.Find("music"), nullptr);
    EXPECT_NE(world.Find("track"), nullptr);
    EXPECT_EQ(built1, 1);
    EXPECT_EQ(built2, 1);

    Log::SetQuiet(true);
    world.LoadScene(99);  // unknown: logged, nothing happens
    Frames(1);
    EXPECT_EQ(world.ActiveScene(), 2);
}

TEST_F(WorldTest, FindByNamePathTagAndType) {
    struct Marker : Component {};
    GameObject* root = world.CreateGameObject("_RaceManager");
    GameObject* child = world.CreateGameObject("Container", &root->transform());
    GameObject* leaf = world.CreateGameObject("3", &child->transform());
    leaf->tag = "CheckPoint";
    leaf->AddComponent<Marker>();
    EXPECT_EQ(world.Find("_RaceManager"), root);
    EXPECT_EQ(world.Find("_RaceManager/Container/3"), leaf);
    EXPECT_EQ(world.Find("/Container"), nullptr);  // anchored at a root
    EXPECT_EQ(world.FindWithTag("CheckPoint"), leaf);
    EXPECT_NE(world.FindObjectOfType<Marker>(), nullptr);
    // Path and type lookups pass over inactive objects unless the type lookup is given true.
    leaf->SetActive(false);
    EXPECT_EQ(world.Find("_RaceManager/Container/3"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Marker>(true), nullptr);
}

TEST_F(WorldTest, InstantiateBuildsAPrefabAndWakesItAfterwards) {
    struct Car : Component {
        float topSpeed = 0, speedSeenInAwake = -1;
        void Awake() override { speedSeenInAwake = topSpeed; }
    };
    PrefabRef prefab = MakePrefab("Car1", [](World& w) {
        GameObject* o = w.CreateGameObject("Car1");
        // The field is set after AddComponent, yet Awake sees 180, because Instantiate holds the
        // waking back until the builder has returned its root object.
        o->AddComponent<Car>()->topSpeed = 180;
        w.CreateGameObject("_DistancePoint", &o->transform())->transform().SetLocalPosition({0, 0, 2});
        return o;
    });
    GameObject* car = world.Instantiate(*prefab, {10, 0, 5}, Euler(0, 90, 0));
    EXPECT_EQ(car->name, "Car1(Clone)");
    EXPECT_FLOAT_EQ(car->GetComponent<Car>()->speedSeenInAwake, 180);
    // The child sits at local (0, 0, 2). The yaw turns that into (2, 0, 0), so x is 10 + 2 and z
    // stays 5.
    Vec3 nose = car->transform().Find("_DistancePoint")->position();
    EXPECT_NEAR(nose.x, 12, 1e-5);  // facing +x after a 90 degree yaw
    EXPECT_NEAR(nose.z, 5, 1e-5);
}

TEST_F(WorldTest, AThrowingComponentIsLoggedAndTheFrameGoesOn) {
    struct Bad : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel l, const std::string& s) {
        if (l == LogLevel::Error) errors.push_back(s);
    });
    // Created first, so its Update throws before the good component's turn in the same pass.
    world.CreateGameObject("bad")->AddComponent<Bad>();
    auto* r = world.CreateGameObject("good")->AddComponent<Recorder>();
    Frames(2);
    Log::RemoveSink(sink);
    EXPECT_EQ(r->updates, 2);
    // One error for each frame: a component that throws is not switched off and is called again in
    // the next frame.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(WorldTest, ApplicationPauseReachesActiveComponents) {
    struct Pausable : Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto* p = world.CreateGameObject("p")->AddComponent<Pausable>();
    Frames(1);
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    // Both changes arrive during the calls themselves, in order, without a frame in between.
    EXPECT_EQ(p->seen, (std::vector<bool>{true, false}));
}

}  // namespace

// Components that keep a callback's empty default leave that pass; the rest
// keep their creation order, and one added or destroyed mid-pass is handled.
namespace {
// Overrides Update alone. The log pointer must be set before the first frame, since Update writes
// through it; onUpdate lets a test change the world in the middle of a pass.
struct UpdateOnly : Component {
    std::string id;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onUpdate;
    void Update() override {
        log->push_back(id);
        if (onUpdate) onUpdate();
    }
};
// Has no callbacks of its own, so the passes can leave it out. One stands after each updating
// component to show that skipping it does not disturb their order.
struct Silent : Component {};
}  // namespace

TEST_F(WorldTest, PassesSkipEmptyCallbacksAndKeepOrderThroughAddsAndDestroys) {
    std::vector<std::string> log;
    auto make = [&](const std::string& id) {
        auto* u = world.CreateGameObject(id)->AddComponent<UpdateOnly>();
        u->id = id;
        u->log = &log;
        world.CreateGameObject(id + "-static")->AddComponent<Silent>();
        return u;
    };
    UpdateOnly* a = make("a");
    UpdateOnly* b = make("b");
    UpdateOnly* c = make("c");
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));

    // During a pass: a adds d (runs from the next frame), b destroys c at once
    // through its object being destroyed at frame end (c still runs this frame).
    log.clear();
    bool added = false;
    a->onUpdate = [&] {
        // The hook on a stays set for later frames, so the flag keeps it from adding another d
        // each time.
        if (!added) make("d"), added = true;
    };
    b->onUpdate = [&] { world.Destroy(&c->gameObject()); };
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    log.clear();
    // c is gone once that frame ends, and the hook still points to it, so the hook is cleared
    // before b updates again.
    b->onUpdate = nullptr;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"}));

    // A disabled component is passed over while disabled, not dropped.
    log.clear();
    a->SetEnabled(false);
    Frames(1);
    a->SetEnabled(true);
    Frames(1);
    // Once enabled again, a is back in its old place at the front, not behind d.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d", "a", "b", "d"}));
}

namespace {

/// Subsystems made while others are being called back: the list they live in
/// grows under the callbacks (the sanitizer build caught a read of freed memory).
struct Late : engine::Subsystem {
    // GetSubsystem builds a subsystem from the world on first use, so this constructor is needed
    // although it ignores its argument.
    explicit Late(engine::World&) {}
    int loaded = 0;
    void SceneLoaded(engine::World&, int) override { ++loaded; }
};
// N serves to make distinct types, so each Early counts as a subsystem of its own.
template <int N>
struct Early : engine::Subsystem {
    explicit Early(engine::World&) {}
    // The first Early to be called creates Late in the middle of the pass; the others get the one
    // that already exists.
    void SceneLoaded(engine::World& w, int) override { w.GetSubsystem<Late>(); }
};

TEST(WorldSubsystems, OneMadeDuringASceneLoadIsCalledToo) {
    engine::World world;
    // Enough subsystems that the new one's arrival moves the list in memory.
    world.GetSubsystem<Early<0>>();
    world.GetSubsystem<Early<1>>();
    world.GetSubsystem<Early<2>>();
    world.GetSubsystem<Early<3>>();
    // The builder has nothing to make: the load itself is what calls SceneLoaded.
    world.RegisterScene(1, [](engine::World&) {});
    world.LoadSceneNow(1);
    // Late joins the pass that created it and is called once, not once for each of the four that
    // asked for it. Had the pass stopped at the subsystems present when it began, this would be 0.
    EXPECT_EQ(world.GetSubsystem<Late>().loaded, 1);
}

}  // namespace
