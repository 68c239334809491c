// The Animator: plays while enabled, holds a finished clip's last frame,
// fires its end event once, starts over when enabled again, loops, chains.
#include <gtest/gtest.h>

#include "animation_fixture.hpp"

using namespace engine;
using namespace engine::test;
using V = std::vector<std::string>;

TEST_F(AnimationFixture, DriveOffPlaysOnlyWhileEnabledAndReportsItsEndOnce) {
    GameObject* car = world.CreateGameObject("car2");
    events = car->AddComponent<EventLog>();
    events->Listen("disableAnim");
    auto drive = MoveX("driveOff", {{0, 0}, {1, 40}});
    drive->AddEvent(1, "disableAnim");
    auto* anim = car->AddComponent<Animator>();
    anim->AddState("driveOff", drive);
    anim->SetEnabled(false);  // the car stands still
    Frames(8);
    EXPECT_FLOAT_EQ(X(anim), 0);

    anim->SetEnabled(true);
    Frames(4);
    EXPECT_FLOAT_EQ(X(anim), 20);
    EXPECT_TRUE(events->calls.empty());
    Frames(12);
    EXPECT_FLOAT_EQ(X(anim), 40) << "holds the last frame";
    EXPECT_TRUE(anim->holding());
    EXPECT_EQ(events->calls, (V{"disableAnim"}));

    // Enabled again, it drives off from the start once more.
    anim->SetEnabled(false);
    anim->SetEnabled(true);
    Frames(2);
    EXPECT_FLOAT_EQ(X(anim), 10);
    Frames(8);
    EXPECT_EQ(events->calls, (V{"disableAnim", "disableAnim"}));
}

TEST_F(AnimationFixture, AnimatorLoopsChainsAndKeepsItsPlaceWhenAsked) {
    GameObject* go = world.CreateGameObject("flag");
    auto* anim = go->AddComponent<Animator>();
    anim->SetEnabled(false);
    anim->AddState("intro", MoveX("intro", {{0, 0}, {0.5f, 5}}), false, "wave");
    anim->AddState("wave", MoveX("wave", {{0, 5}, {1, 13}}), true);
    anim->keepStateOnDisable = true;
    anim->SetEnabled(true);
    Frames(4);  // 0.5 s: the intro ends and hands over
    EXPECT_EQ(anim->currentStateName(), "wave");
    EXPECT_FLOAT_EQ(X(anim), 5);
    Frames(10);  // 1.25 s into the loop: 0.25 s
    EXPECT_FLOAT_EQ(X(anim), 7);
    anim->SetEnabled(false);
    anim->SetEnabled(true);
    EXPECT_EQ(anim->currentStateName(), "wave");
    anim->speed = 2;
    Frames(1);
    EXPECT_FLOAT_EQ(X(anim), 9);
    EXPECT_FALSE(anim->Play("missing"));
}
