// The Animation component: playback by wrap mode, events, speed and time set
// from code (as the garage camera is driven), cross-fades, layers, the
// animated properties, and where it runs in the frame.
#include <gtest/gtest.h>

#include "animation_fixture.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace engine;
using namespace engine::test;
using V = std::vector<std::string>;

namespace {

/// The garage camera: x = 0, 10, 20 at cars 1, 2, 3 (times 0, 1, 2), with a
/// stop event at each car that acts only for the car being moved to.
struct GarageCamera : Component {
    int showCar = 1;
    bool moving = false;
    Animation* anim = nullptr;
    std::vector<std::string> calls;
    void Awake() override {
        for (int car = 1; car <= 3; ++car)
            RegisterOperation("stopAnimation" + std::to_string(car), [this, car] {
                calls.push_back("stop" + std::to_string(car));
                if (showCar != car) return;
                moving = false;
                anim->Stop();
            });
    }
    void Move(int direction) {
        AnimationState* s = anim->GetState("garageCamera");
        s->SetTime(static_cast<float>(showCar - 1));
        s->speed = static_cast<float>(direction);
        anim->Play("garageCamera");
        showCar += direction;
        moving = true;
    }
};

}  // namespace

TEST_F(AnimationFixture, GarageCameraStopsExactlyAtTheNextCarEitherWay) {
    auto clip = MoveX("garageCamera", {{0, 0}, {1, 10}, {2, 20}});
    clip->AddEvent(0, "stopAnimation1");
    clip->AddEvent(1, "stopAnimation2");
    clip->AddEvent(2, "stopAnimation3");
    GameObject* go = world.CreateGameObject("garageCamera");
    auto* cam = go->AddComponent<GarageCamera>();
    cam->anim = go->AddComponent<Animation>();
    cam->anim->clip = clip;
    cam->anim->playAutomatically = false;
    Frames(1);
    EXPECT_FALSE(cam->anim->isPlaying());

    // Frames of 0.3 s do not land on the car's time: the camera still stops on it.
    cam->Move(+1);
    Frames(5, 0.3);
    EXPECT_FALSE(cam->moving);
    EXPECT_FALSE(cam->anim->isPlaying());
    EXPECT_FLOAT_EQ(X(cam), 10);
    EXPECT_EQ(cam->calls, (V{"stop1", "stop2"})) << "the start event fires but does nothing for car 2";

    cam->calls.clear();
    cam->Move(+1);
    Frames(5, 0.3);
    EXPECT_FLOAT_EQ(X(cam), 20);
    EXPECT_EQ(cam->showCar, 3);

    // Back from car 3 to car 1 in two moves, the time running down.
    cam->calls.clear();
    cam->Move(-1);
    Frames(5, 0.3);
    EXPECT_FLOAT_EQ(X(cam), 10);
    cam->Move(-1);
    Frames(5, 0.3);
    EXPECT_FLOAT_EQ(X(cam), 0);
    EXPECT_FALSE(cam->moving);
    EXPECT_EQ(cam->calls, (V{"stop3", "stop2", "stop2", "stop1"}));
}

TEST_F(AnimationFixture, WrapModesDecideTheEndOfPlayback) {
    struct Case {
        AnimationWrapMode mode;
        int frames;         // of 1/8 s, on a clip of 1 s moving x 0 -> 8
        float x;            // where the object stands
        bool playing;
        size_t endEvents;   // times the event at the end fired
    };
    const Case cases[] = {
        {AnimationWrapMode::Once, 12, 8, false, 1},
        {AnimationWrapMode::ClampForever, 20, 8, true, 1},
        {AnimationWrapMode::Loop, 12, 4, true, 1},
        {AnimationWrapMode::Loop, 20, 4, true, 2},      // an end event is not a start event
        {AnimationWrapMode::PingPong, 12, 4, true, 1},  // 1.5 s: half way back
        {AnimationWrapMode::PingPong, 28, 4, true, 2},  // 3.5 s: out, back, out, half way back
    };
    for (const Case& c : cases) {
        Animation* a = Animated("case");
        auto clip = MoveX("move", {{0, 0}, {1, 8}});
        clip->AddEvent(1, "atEnd");
        events->Listen("atEnd");
        a->AddClip(clip)->wrapMode = c.mode;
        a->Play("move");
        Frames(c.frames);
        EXPECT_FLOAT_EQ(X(a), c.x) << static_cast<int>(c.mode) << " after " << c.frames;
        EXPECT_EQ(a->IsPlaying("move"), c.playing) << static_cast<int>(c.mode);
        EXPECT_EQ(events->calls.size(), c.endEvents) << static_cast<int>(c.mode);
        world.DestroyImmediate(&a->gameObject());
    }
}

TEST_F(AnimationFixture, EventsFireOncePerCrossingForwardBackwardAndInOneBigFrame) {
    Animation* a = Animated();
    auto clip = MoveX("walk", {{0, 0}, {1, 1}});
    clip->AddEvent(0.25f, "left");
    clip->AddEvent(0.75f, "right");
    events->Listen("left");
    events->Listen("right");
    AnimationState* s = a->AddClip(clip);
    s->wrapMode = AnimationWrapMode::Loop;
    a->Play("walk");
    Frames(4);  // 0.5 s
    EXPECT_EQ(events->calls, (V{"left"}));
    s->speed = -1;
    Frames(4);  // back to 0: passes 0.25 again
    EXPECT_EQ(events->calls, (V{"left", "left"}));
    events->calls.clear();
    // One capped frame (1/3 s of game time) at speed 9 covers 3 s of the loop.
    s->speed = 9;
    world.Frame(1.0);
    EXPECT_EQ(events->calls, (V{"left", "right", "left", "right", "left", "right"}));

    events->calls.clear();
    world.time.timeScale = 0;  // the paused game
    const float x = X(a);
    Frames(8);
    EXPECT_TRUE(events->calls.empty());
    EXPECT_FLOAT_EQ(X(a), x);
}

TEST_F(AnimationFixture, EventWithoutReceiverWarnsOnceAndAThrowingOneIsLogged) {
    Animation* a = Animated();
    auto clip = MoveX("spin", {{0, 0}, {1, 1}});
    clip->AddEvent(0.5f, "nobodyHome");
    clip->AddEvent(0.5f, "explode");
    clip->AddEvent(0.6f, "after");
    events->RegisterOperation("explode", [] { throw std::runtime_error("boom"); });
    events->Listen("after");
    a->AddClip(clip)->wrapMode = AnimationWrapMode::Loop;
    a->Play("spin");
    Frames(24);  // three loops
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("nobodyHome"), std::string::npos);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(events->calls.size(), 3u) << "playback goes on past a failing event";
}

TEST_F(AnimationFixture, CrossFadeMovesWeightsOverTheFadeAndStopsTheOldClip) {
    Animation* a = Animated();
    a->wrapMode = AnimationWrapMode::Loop;
    a->AddClip(MoveX("idle", {{0, 0}, {1, 0}}));
    a->AddClip(MoveX("cheer", {{0, 10}, {1, 10}}));
    a->Play("idle");
    Frames(1);
    EXPECT_FLOAT_EQ(X(a), 0);
    a->CrossFade("cheer", 0.5f);
    Frames(2);  // 0.25 s of 0.5
    EXPECT_FLOAT_EQ(a->GetState("idle")->weight, 0.5f);
    EXPECT_FLOAT_EQ(a->GetState("cheer")->weight, 0.5f);
    EXPECT_FLOAT_EQ(X(a), 5);
    Frames(2);
    EXPECT_FALSE(a->IsPlaying("idle"));
    EXPECT_TRUE(a->IsPlaying("cheer"));
    EXPECT_FLOAT_EQ(X(a), 10);
    // Cross-fading to the clip already playing keeps it going where it is.
    const float t = a->GetState("cheer")->time();
    a->CrossFade("cheer", 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(a->GetState("cheer")->time(), t + 0.125f);
    EXPECT_FLOAT_EQ(a->GetState("cheer")->weight, 1);
    EXPECT_EQ(a->ClipNames(), (V{"idle", "cheer"}));
}

TEST_F(AnimationFixture, AHigherLayerCoversWhatItAnimatesAndHoldsItsLastFrame) {
    // A cage: the idle clip bobs x and breathes the scale on layer 0; the hide
    // clip drops x on layer 1, holds its last frame and reports its end once.
    Animation* a = Animated("cage");
    auto idle = MoveX("kutene", {{0, 1}, {1, 1}});
    idle->SetVectorKeys("", AnimatedProperty::LocalScale, {{0, Vec4(2)}, {1, Vec4(2)}}, TangentMode::Linear);
    auto hide = MoveX("kutenehide", {{0, 1}, {0.5f, -5}});
    hide->AddEvent(0.5f, "animationComplete");
    events->Listen("animationComplete");
    a->AddClip(idle)->wrapMode = AnimationWrapMode::Loop;
    a->AddClip(hide);
    a->Play("kutene");
    Frames(2);
    AnimationState* h = a->GetState("kutenehide");
    h->layer = 1;
    h->wrapMode = AnimationWrapMode::ClampForever;
    a->Play("kutenehide");
    EXPECT_TRUE(a->IsPlaying("kutene")) << "another layer's clip plays on";
    Frames(4);
    EXPECT_FLOAT_EQ(X(a), -5);
    EXPECT_FLOAT_EQ(a->transform().localScale().y, 2);
    Frames(10);
    EXPECT_FLOAT_EQ(X(a), -5);
    EXPECT_EQ(events->calls, (V{"animationComplete"}));
    // Half the weight on the upper layer leaves half to the one below.
    h->weight = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(X(a), -2);
}

TEST_F(AnimationFixture, AnimatesTransformsUiAndMaterialsOfChildrenByPath) {
    Animation* a = Animated("panel");
    Transform* root = &a->transform();
    GameObject* body = world.CreateGameObject("Body", root);
    GameObject* wheel = world.CreateGameObject("Wheel", &body->transform());
    GameObject* label = world.CreateGameObject("Label", root);
    auto* rect = label->AddComponent<ui::RectTransform>();
    auto* image = label->AddComponent<ui::Image>();
    auto* group = a->gameObject().AddComponent<ui::CanvasGroup>();
    GameObject* lamp = world.CreateGameObject("Lamp", root);
    auto* renderer = lamp->AddComponent<MeshRenderer>();
    auto shared = Material::Create();
    renderer->SetMaterial(shared);
    GameObject* flag = world.CreateGameObject("Flag", root);

    auto clip = AnimationClip::Create("all");
    clip->SetVectorKeys("Body/Wheel", AnimatedProperty::LocalEuler, {{0, Vec4(0)}, {1, Vec4(0, 720, 0, 0)}},
                        TangentMode::Linear);
    clip->SetVectorKeys("Label", AnimatedProperty::AnchoredPosition, {{0, Vec4(0)}, {1, Vec4(100, -50, 0, 0)}},
                        TangentMode::Linear);
    clip->SetVectorKeys("Label", AnimatedProperty::SizeDelta, {{0, Vec4(10)}, {1, Vec4(30)}}, TangentMode::Linear);
    clip->SetCurve("Label", AnimatedProperty::Color, 3, AnimationCurve::Linear(0, 1, 1, 0));
    clip->SetCurve("", AnimatedProperty::GroupAlpha, 0, AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Lamp", AnimatedProperty::MaterialFloat, 0, AnimationCurve::Linear(0, 0, 1, 4), "_Intensity");
    clip->SetVectorKeys("Lamp", AnimatedProperty::MaterialColor, {{0, Vec4(0)}, {1, Vec4(1, 0.5f, 0, 1)}},
                        TangentMode::Linear, "_EmissionColor");
    clip->SetCurve("Flag", AnimatedProperty::Active, 0,
                   AnimationCurve::FromPoints({{0, 1}, {0.5f, 0}}, TangentMode::Constant));
    a->AddClip(clip);
    a->Play("all");
    Frames(3);  // 0.375 s

    // 0.375 of 720 degrees about y is 270: the wheel faces -x.
    const Vec3 facing = wheel->transform().localRotation() * vec3::forward;
    EXPECT_NEAR(facing.x, -1, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition.x, 37.5f, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition.y, -18.75f, 1e-4f);
    EXPECT_NEAR(rect->sizeDelta.x, 17.5f, 1e-4f);
    EXPECT_NEAR(image->color.a, 0.625f, 1e-5f);
    EXPECT_FLOAT_EQ(image->color.r, 1) << "the unkeyed channels stay";
    EXPECT_NEAR(group->alpha, 0.375f, 1e-5f);
    EXPECT_NEAR(renderer->material()->GetFloat("_Intensity"), 1.5f, 1e-5f);
    EXPECT_NEAR(renderer->material()->GetColor("_EmissionColor").g, 0.1875f, 1e-5f);
    EXPECT_EQ(shared->GetFloat("_Intensity", -1), -1) << "the shared material is left alone";
    EXPECT_TRUE(flag->activeSelf());
    Frames(1);
    EXPECT_FALSE(flag->activeSelf());
}

TEST_F(AnimationFixture, QuaternionKeysTakeTheShortWayAndAMissingChildIsWarnedOnce) {
    Animation* a = Animated("door");
    auto clip = AnimationClip::Create("swing");
    clip->SetRotationKeys("", {{0, AngleAxis(0, vec3::up)}, {1, AngleAxis(-90, vec3::up)}}, TangentMode::Linear);
    clip->SetCurve("Ghost", AnimatedProperty::LocalPosition, 1, AnimationCurve::Linear(0, 0, 1, 1));
    a->AddClip(clip);
    a->Play("swing");
    Frames(4);
    EXPECT_NEAR(Angle(a->transform().localRotation(), AngleAxis(-45, vec3::up)), 0, 0.01f);
    Frames(2);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Ghost"), std::string::npos);
}

namespace {

/// Starts a clip in Update and reads the animated x in LateUpdate.
struct FrameProbe : Component {
    Animation* anim = nullptr;
    float seenInLate = -1;
    bool started = false;
    void Update() override {
        if (!started) anim->Play("move");
        started = true;
    }
    void LateUpdate() override { seenInLate = transform().localPosition().x; }
};

}  // namespace

TEST_F(AnimationFixture, RunsAfterUpdateAndBeforeLateUpdateOnGameTime) {
    Animation* a = Animated();
    a->AddClip(MoveX("move", {{0, 0}, {1, 8}}));
    auto* probe = a->gameObject().AddComponent<FrameProbe>();
    probe->anim = a;
    world.time.timeScale = 1.5f;
    Frames(1);  // Play in Update, then the first 0.1875 s of game time before LateUpdate
    EXPECT_FLOAT_EQ(probe->seenInLate, 1.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(probe->seenInLate, 3.0f);
    a->unscaledTime = true;
    Frames(1);
    EXPECT_FLOAT_EQ(probe->seenInLate, 4.0f);
}

TEST_F(AnimationFixture, PlayAutomaticallyStartsTheDefaultClipAndDisablingFreezesIt) {
    GameObject* go = world.CreateGameObject("crowd");
    auto* a = go->AddComponent<Animation>();
    a->clip = MoveX("idle", {{0, 0}, {1, 8}});
    Frames(2);
    EXPECT_TRUE(a->IsPlaying("idle"));
    EXPECT_EQ(a->GetClipCount(), 1);
    EXPECT_FLOAT_EQ(X(a), 2);
    a->SetEnabled(false);
    Frames(2);
    EXPECT_FLOAT_EQ(X(a), 2);
    a->SetEnabled(true);
    Frames(1);
    EXPECT_FLOAT_EQ(X(a), 3);
    EXPECT_FALSE(a->Play("nothing"));
}
