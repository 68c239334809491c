// Curves, wrap modes and which events a step of the playhead passes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation_curve.hpp"
#include "engine/animation/clip_playback.hpp"

using namespace engine;
using engine::animation_detail::EventsPassed;
using engine::animation_detail::PassedEvent;
using engine::animation_detail::WrapTime;

// All three curves share the same keys, so a differing result can come only from the tangent mode.
// The falling segment is twice as long as the rising one, which catches code that ignores segment
// length.
TEST(AnimationCurveTest, SamplesByTangentShape) {
    const AnimationCurve linear = AnimationCurve::FromPoints({{0, 0}, {1, 10}, {3, 0}}, TangentMode::Linear);
    const AnimationCurve smooth = AnimationCurve::FromPoints({{0, 0}, {1, 10}, {3, 0}}, TangentMode::Smooth);
    const AnimationCurve steps = AnimationCurve::FromPoints({{0, 0}, {1, 10}, {3, 0}}, TangentMode::Constant);
    struct Case {
        const char* what;
        // A reference is enough here because the curves above outlive the table.
        const AnimationCurve& curve;
        float time, value;
    };
    // Linear at time 2 is halfway from key 1 to key 3, so 10 falls to 5. The smooth quarter
    // follows 3s^2 - 2s^3, which at s = 0.25 is 6/32 - 1/32.
    const Case cases[] = {
        {"linear on a key", linear, 1, 10},
        {"linear midway up", linear, 0.5f, 5},
        {"linear midway down", linear, 2, 5},
        {"linear holds before the first key", linear, -4, 0},
        {"linear holds after the last key", linear, 9, 0},
        // Flat at both ends of a two-key segment: the Hermite midpoint is the mean...
        {"smooth midway", smooth, 0.5f, 5},
        // ...and a quarter of the way it has covered only 5/32 of the rise.
        {"smooth eases in", smooth, 0.25f, 10 * 5.0f / 32},
        {"step holds the earlier key", steps, 0.99f, 0},
        {"step jumps on the key", steps, 1, 10},
        {"step holds to the next key", steps, 2.9f, 10},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-4f) << c.what;
}

TEST(AnimationCurveTest, SmoothNeverOvershootsAPeakAndFollowsAMonotoneRun) {
    // No tangent mode is passed, so both curves in this test use the default of FromPoints.
    const AnimationCurve peak = AnimationCurve::FromPoints({{0, 0}, {1, 1}, {2, 0}});
    for (float t = 0; t <= 2; t += 0.01f) EXPECT_LE(peak.Evaluate(t), 1.0f + 1e-6f) << t;
    // An interior key of a steady rise keeps the rise's slope: no flat step.
    const AnimationCurve rise = AnimationCurve::FromPoints({{0, 0}, {1, 1}, {2, 2}});
    // The neighbours give (2 - 0) / (2 - 0) = 1.
    EXPECT_FLOAT_EQ(rise.keys()[1].inTangent, 1.0f);
    // At slope 1 the value gains about 0.1 over this window. Flat tangents at the key would gain
    // only about 0.015, so a margin of 0.05 tells the two apart.
    EXPECT_GT(rise.Evaluate(1.05f), rise.Evaluate(0.95f) + 0.05f);
}

TEST(AnimationCurveTest, ExplicitTangentsEmptyAndSingleKeyCurves) {
    // Both values 0, leaving with slope 2 and arriving with slope 2: an S through
    // the middle, 2 (2s^3 - 3s^2 + s) — 0 at the half, 0.1875 at a quarter.
    const AnimationCurve bump({{0, 0, 0, 2}, {1, 0, 2, 0}});
    // A key lists time, value, incoming tangent and outgoing tangent. At a quarter the formula
    // gives 2 (0.03125 - 0.1875 + 0.25) = 0.1875.
    EXPECT_NEAR(bump.Evaluate(0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR(bump.Evaluate(0.25f), 0.1875f, 1e-6f);
    // A curve without keys evaluates to zero, and a constant one holds its value before time zero
    // too.
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(7).Evaluate(-1), 7.0f);
    AnimationCurve added;
    // The keys arrive out of time order on purpose, so AddKey has to sort them.
    added.AddKey(1, 5);
    added.AddKey(0, 1);
    added.AddKey(1, 3);  // same time: replaced
    ASSERT_EQ(added.keys().size(), 2u);
    // Time 2 lies past the last key. The answer is 3 only if the key at 1 was sorted last and its
    // second value replaced the 5.
    EXPECT_EQ(added.Evaluate(2), 3.0f);
}

TEST(WrapTimeTest, MapsLocalTimeIntoTheClip) {
    struct Case {
        AnimationWrapMode mode;
        double local, clip;
    };
    // The clip is 2 long. Loop at -0.5 must give 1.5, where a plain fmod would leave -0.5, and an
    // exact multiple such as 4 lands on the start. PingPong repeats every 4: 2.5 is on the way
    // back, 4 - 2.5 = 1.5, and -0.5 mirrors to 0.5.
    const Case cases[] = {
        {AnimationWrapMode::Once, 2.5, 2},        {AnimationWrapMode::Once, -1, 0},
        {AnimationWrapMode::ClampForever, 9, 2},  {AnimationWrapMode::Loop, 2.5, 0.5},
        {AnimationWrapMode::Loop, -0.5, 1.5},     {AnimationWrapMode::Loop, 4, 0},
        {AnimationWrapMode::PingPong, 2.5, 1.5},  {AnimationWrapMode::PingPong, 4.5, 0.5},
        {AnimationWrapMode::PingPong, -0.5, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WrapTime(c.local, 2.0, c.mode), c.clip, 1e-9) << static_cast<int>(c.mode) << " at " << c.local;
    // A clip of zero length has no period to divide by, so the result must be plain zero and not
    // NaN.
    EXPECT_EQ(WrapTime(5, 0, AnimationWrapMode::Loop), 0.0);
}

namespace {

// Keeps the order of delivery, so comparing names also checks the firing order.
std::vector<std::string> Names(const std::vector<PassedEvent>& passed) {
    std::vector<std::string> out;
    for (const auto& p : passed) out.push_back(p.event->functionName);
    return out;
}

// Events on both ends and in the middle let a test tell open interval ends from closed ones.
AnimationClip ClipWithEvents() {
    AnimationClip clip("c");
    clip.SetLength(1);
    clip.AddEvent(0, "start");
    clip.AddEvent(0.5f, "mid");
    clip.AddEvent(1, "end");
    return clip;
}

}  // namespace

TEST(EventsPassedTest, EachEventOncePerPassingInEitherDirection) {
    const AnimationClip clip = ClipWithEvents();
    // The list is never cleared between calls: each call has to replace its contents, or "mid"
    // from the first would show up in the second.
    std::vector<PassedEvent> out;
    using V = std::vector<std::string>;
    EventsPassed(clip, AnimationWrapMode::Once, 0, 0.5, false, out);
    EXPECT_EQ(Names(out), (V{"mid"})) << "an event at the start is not passed again";
    EventsPassed(clip, AnimationWrapMode::Once, 0, 0.5, true, out);
    EXPECT_EQ(Names(out), (V{"start", "mid"})) << "playback starting on an event fires it";
    EventsPassed(clip, AnimationWrapMode::Once, 0.5, 1, false, out);
    EXPECT_EQ(Names(out), (V{"end"})) << "the step that lands on an event fires it, the next does not";
    EventsPassed(clip, AnimationWrapMode::Once, 1, 0.2, false, out);
    EXPECT_EQ(Names(out), (V{"mid"})) << "backwards: from excluded, landing included";
    EventsPassed(clip, AnimationWrapMode::Once, 1, 0, true, out);
    EXPECT_EQ(Names(out), (V{"end", "mid", "start"})) << "backwards order";
    // Local times 1 to 7 all clamp to clip time 1, where "end" sits, yet it must not fire again.
    EventsPassed(clip, AnimationWrapMode::ClampForever, 1, 7, false, out);
    EXPECT_TRUE(out.empty()) << "held past the end: nothing more";
}

TEST(EventsPassedTest, OneBigStepThroughSeveralLoopsAndPingPongs) {
    AnimationClip clip("loop");
    clip.SetLength(1);
    clip.AddEvent(0.25f, "a");
    std::vector<PassedEvent> out;
    // Captures the list by reference, so each call reads the result of the latest step.
    auto times = [&] {
        std::vector<double> t;
        for (const auto& p : out) t.push_back(p.localTime);
        return t;
    };
    using T = std::vector<double>;
    // Reported times are unwrapped: 0.25 plus whole loops, stopping before 3.25. Quarters are
    // exact in binary, so comparing doubles for equality works.
    EventsPassed(clip, AnimationWrapMode::Loop, 0.1, 3.2, false, out);
    EXPECT_EQ(times(), (T{0.25, 1.25, 2.25}));
    EventsPassed(clip, AnimationWrapMode::Loop, 3.2, -0.8, false, out);
    EXPECT_EQ(times(), (T{2.25, 1.25, 0.25, -0.75})) << "backwards through loops, below zero";
    // A round trip takes 2, so the event at 0.25 is met again at 2 - 0.25 = 1.75, then both repeat
    // 2 later.
    EventsPassed(clip, AnimationWrapMode::PingPong, 0, 4, false, out);
    EXPECT_EQ(times(), (T{0.25, 1.75, 2.25, 3.75})) << "out and back: passed on both legs";
    // Uncapped, this step would pass the event a million times.
    EventsPassed(clip, AnimationWrapMode::Loop, 0, 1e6, false, out, 50);
    EXPECT_EQ(out.size(), 50u) << "a runaway step is capped";
}
