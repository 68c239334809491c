// The brain's tuning: level files, configuration errors, random level and
// temperament, and the escape offset chosen once per waypoint.

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <unistd.h>

#include "ai_fixture.hpp"
#include "engine/core/resources.hpp"
#include "velmora/ai/ai_brain.hpp"

namespace ai_test {
namespace {

using Velmora::AI_Brain;
using Velmora::eAIBehavior;
using Velmora::eAIProLevel;
using Velmora::eAIRivalPosition;
using Velmora::eAIRoadPosition;

/// A scratch assets folder for configuration files; the real one is restored after.
class ConfigTest : public AiFixture {
protected:
    // The asset directory is a process-wide setting, so the old value is saved before a test can
    // change it. The process id in the folder name keeps test processes that run side by side out
    // of each other's files.
    void SetUp() override {
        AiFixture::SetUp();
        original_ = engine::Resources::AssetDirectory();
        dir_ = std::filesystem::temp_directory_path() / ("korvanta_ai_config_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    // The setting goes back first, so it never points at a folder that has just been deleted.
    void TearDown() override {
        engine::Resources::SetAssetDirectory(original_);
        std::filesystem::remove_all(dir_);
        AiFixture::TearDown();
    }
    // Binary mode keeps the \r\n line ends exactly as the test wrote them. The stream is a
    // temporary that closes at the end of its statement, so the file is complete before a brain
    // can read it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / (name + ".txt"), std::ios::binary) << text;
        engine::Resources::SetAssetDirectory(dir_.string());
    }
    // Returns the brain uninitialized: each test first sets the fields it needs, then calls
    // Initialize_AI or the single method under test.
    AI_Brain* NewBrain() {
        GameObject* car = Car("Car", {0, 0, 0});
        return car->AddComponent<AI_Brain>();
    }

    std::string original_;
    std::filesystem::path dir_;
};

// Mixes what the parser has to accept: comment lines between the pairs, \r\n line ends, numbers
// held as quoted strings, negative values and a thousands separator. The values checked against a
// known default differ from it (0.11 against 0.06, 25 against 15), so a key that was skipped shows
// up.
const char* kFullConfig =
    "// a comment line\r\n"
    "{\"seperation_factor\": \"1\",\r\n"
    "\"collision_avoid_factor\": \"0.11\", \"speed_factor\": \"0.9\", \"steer_factor\": \"1.2\",\r\n"
    "// another comment\r\n"
    "\"escape_factor\": \"1,000.5\", \"softbrake_factor\": \"-0.25\", \"hardbrake_factor\": \"-0.5\",\r\n"
    "\"dedection_radius\": \"6\", \"dedection_frequency\": \"0.3\", \"collision_avoid_angle\": \"20\",\r\n"
    "\"collision_avoid_time\": \"2\", \"forward_sensor_distance\": \"25\", \"forward_sensor_angle\": \"5\",\r\n"
    "\"side_sensor_distance\": \"12\", \"side_sensor_angle\": \"45\", \"wall_sensor_distance\": \"2\",\r\n"
    "\"obstacle_dedection_distance\": \"18\", \"obstacle_avoid_factor\": \"0.3\"}\r\n";

TEST_F(ConfigTest, ACustomFileSetsEveryValueAndTheDerivedSpreads) {
    Write("my_setup", kFullConfig);
    LogCapture log;
    AI_Brain* b = NewBrain();
    // Custom keeps the file name set below; the named levels put their own name in its place.
    b->AILevelBehavior = eAIProLevel::Custom;
    b->AiConfigFile = "my_setup";
    b->Initialize_AI();
    EXPECT_FALSE(log.Has("INVALID AI CONFIG FILE!"));
    EXPECT_FLOAT_EQ(b->CollisionAvoidFactor, 0.11f);
    EXPECT_FLOAT_EQ(b->AISpeedFactor, 0.9f);
    EXPECT_FLOAT_EQ(b->AISteerFactor, 1.2f);
    EXPECT_FLOAT_EQ(b->AIEscapeFactor, 1000.5f) << "en-US thousands separator";
    EXPECT_FLOAT_EQ(b->AISoftBrakeFactor, -0.25f);
    EXPECT_FLOAT_EQ(b->AIHardBrakeFactor, -0.5f);
    EXPECT_FLOAT_EQ(b->DedectionRadius, 6);
    EXPECT_FLOAT_EQ(b->DedectionFrequency, 0.3f);
    EXPECT_FLOAT_EQ(b->CollisionAvoidAngle, 20);
    EXPECT_FLOAT_EQ(b->CollisionAvoidTime, 2);
    EXPECT_FLOAT_EQ(b->ForwardSensorDistance, 25);
    EXPECT_FLOAT_EQ(b->ForwardSensorAngle, 5);
    EXPECT_FLOAT_EQ(b->SideSensorDistance, 12);
    EXPECT_FLOAT_EQ(b->SideSensorAngle, 45);
    EXPECT_FLOAT_EQ(b->WallSensorDistance, 2);
    EXPECT_FLOAT_EQ(b->ObstacleDetectionDistance, 18);
    EXPECT_FLOAT_EQ(b->ObstacleAvoidFactor, 0.3f);
    // Captured before loading.
    EXPECT_FLOAT_EQ(b->ForwardSensorDistanceOriginal, 15);
    // The originals still hold the defaults 15 and 0.4 while the live fields already hold 25 and
    // 0.3 from the file.
    EXPECT_FLOAT_EQ(b->DedectionFrequencyOriginal, 0.4f);
    // Derived after loading; the forward spread uses the side sensor's reach.
    EXPECT_NEAR(b->CollisionAvoidAngleCos, std::cos(20 * kDeg2Rad), 1e-6f);
    // The spread is distance times the tangent of the angle: 12 * tan(45°) = 12.
    EXPECT_NEAR(b->SideSensorWide, 12.0f, 1e-4f);
    // 12 * tan(5°) is about 1.05. With the forward sensor's own distance of 25 it would be about
    // 2.19, so the tolerance clearly tells the two apart.
    EXPECT_NEAR(b->ForwardSensorWide, 12 * std::tan(5 * kDeg2Rad), 1e-5f);
    EXPECT_GE(b->NextDedectionCycle, 0);
    EXPECT_LE(b->NextDedectionCycle, 1);
}

// Keys are applied one at a time and the first bad one ends the load, so earlier fields keep their
// new values and later ones their defaults. In "bare number" the avoid factor becomes 0.5, then
// the unquoted 2 raises the error and the speed factor stays 1. A file without the separation key
// is passed over silently, even though its avoid factor is valid.
TEST_F(ConfigTest, BrokenFilesLogTheErrorAndKeepWhatWasReadBefore) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no such file
        bool error;
        // 0.06 is the default, so it means that the key was never applied.
        float expectedAvoidFactor;  // the first key's field afterwards
        float expectedSpeedFactor;  // the second key's field afterwards
    } cases[] = {
        {"missing file", nullptr, true, 0.06f, 1},
        {"not JSON", "{\"seperation_factor\": ", true, 0.06f, 1},
        {"bare number", "{\"seperation_factor\": \"1\", \"collision_avoid_factor\": \"0.5\", \"speed_factor\": 2}",
         true, 0.5f, 1},
        {"not a number", "{\"seperation_factor\": \"1\", \"collision_avoid_factor\": \"fast\"}", true, 0.06f, 1},
        {"missing key", "{\"seperation_factor\": \"1\", \"collision_avoid_factor\": \"0.5\"}", true, 0.5f, 1},
        {"nan", "{\"seperation_factor\": \"1\", \"collision_avoid_factor\": \"nan\"}", true, 0.06f, 1},
        {"infinity", "{\"seperation_factor\": \"1\", \"collision_avoid_factor\": \"-inf\"}", true, 0.06f, 1},
        {"no separation key", "{\"collision_avoid_factor\": \"0.5\"}", false, 0.06f, 1},
        {"empty", "\r\n", false, 0.06f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index comes from pointer arithmetic, which works only because c is a reference into
        // the array; a copy would break it. Each case gets its own file name, and case_0 is never
        // written, which makes it the missing file.
        const std::string file = std::string("case_") + std::to_string(&c - cases);
        if (c.text) Write(file, c.text);
        else engine::Resources::SetAssetDirectory(dir_.string());
        // Created anew for each case, so an error logged by an earlier one cannot satisfy the
        // checks below.
        LogCapture log;
        AI_Brain* b = NewBrain();
        // Called directly rather than through Initialize_AI, so no level can replace the file
        // name.
        b->LoadAiConfiguration(file);
        EXPECT_EQ(log.Has("INVALID AI CONFIG FILE!"), c.error);
        if (c.error) {
            EXPECT_EQ(log.lines.front().level, LogLevel::Error);
            // The details name the file (and, when one is at fault, the key).
            EXPECT_TRUE(log.Has("AI: " + file + ": ")) << c.name;
            if (std::string(c.name) == "nan" || std::string(c.name) == "infinity")
                EXPECT_TRUE(log.Has("collision_avoid_factor is not a number")) << c.name;
        }
        EXPECT_FLOAT_EQ(b->CollisionAvoidFactor, c.expectedAvoidFactor);
        EXPECT_FLOAT_EQ(b->AISpeedFactor, c.expectedSpeedFactor);
    }
}

TEST_F(ConfigTest, TheLevelsLoadTheirOwnFilesAndRaceDifferently) {
    // The level files are in the real assets folder, not in the scratch one.
    engine::Resources::SetAssetDirectory(original_);
    LogCapture log;
    std::map<eAIProLevel, AI_Brain*> brains;
    for (eAIProLevel level : {eAIProLevel::Novice, eAIProLevel::Intermediate, eAIProLevel::Pro}) {
        AI_Brain* b = NewBrain();
        b->AILevelBehavior = level;
        // Must be overwritten: a named level ignores the file name it finds here.
        b->AiConfigFile = "something_else";
        b->Initialize_AI();
        brains[level] = b;
    }
    EXPECT_FALSE(log.Has("INVALID AI CONFIG FILE!"));
    EXPECT_EQ(brains[eAIProLevel::Novice]->AiConfigFile, "ai_setup_novice");
    EXPECT_EQ(brains[eAIProLevel::Intermediate]->AiConfigFile, "ai_setup_intermediate");
    EXPECT_EQ(brains[eAIProLevel::Pro]->AiConfigFile, "ai_setup_pro");
    // Pro lifts less in corners, brakes more lightly, reacts sooner and keeps
    // closer to the racing line than Novice; every level's brake factors
    // brake (a factor of zero or more would turn braking into throttle).
    const AI_Brain& novice = *brains[eAIProLevel::Novice];
    const AI_Brain& mid = *brains[eAIProLevel::Intermediate];
    const AI_Brain& pro = *brains[eAIProLevel::Pro];
    EXPECT_LT(pro.AISpeedFactor, mid.AISpeedFactor);
    EXPECT_LT(mid.AISpeedFactor, novice.AISpeedFactor);
    // Brake factors are negative, so the greater one is nearer to zero and brakes more lightly:
    // -0.25 is greater than -0.5.
    EXPECT_GT(pro.AIHardBrakeFactor, mid.AIHardBrakeFactor);
    EXPECT_GT(mid.AIHardBrakeFactor, novice.AIHardBrakeFactor);
    EXPECT_GT(pro.AISoftBrakeFactor, novice.AISoftBrakeFactor);
    EXPECT_LT(pro.DedectionFrequency, novice.DedectionFrequency);
    EXPECT_LT(pro.AIEscapeFactor, novice.AIEscapeFactor);
    for (const AI_Brain* b : {&novice, &mid, &pro}) {
        EXPECT_LT(b->AISoftBrakeFactor, 0) << b->AiConfigFile;
        EXPECT_LT(b->AIHardBrakeFactor, 0) << b->AiConfigFile;
    }
}

TEST_F(ConfigTest, ACustomLevelWithoutAFileLoadsNothing) {
    // The scratch folder holds no files in this test, so an attempt to load one would log the
    // error checked below.
    engine::Resources::SetAssetDirectory(dir_.string());
    LogCapture log;
    AI_Brain* b = NewBrain();
    b->AILevelBehavior = eAIProLevel::Custom;
    b->AiConfigFile = "";
    b->Initialize_AI();
    EXPECT_FALSE(log.Has("INVALID AI CONFIG FILE!"));
    EXPECT_FLOAT_EQ(b->CollisionAvoidFactor, 0.06f);
}

TEST_F(ConfigTest, ARandomLevelIsNoviceOrIntermediateAndARandomTemperamentNormalOrUnconfident) {
    engine::Resources::SetAssetDirectory(original_);
    Log::SetQuiet(true);
    std::set<eAIProLevel> levels;
    std::set<eAIBehavior> temperaments;
    // The outcome is random, so it takes many draws to see both values of each pair. If the two
    // are equally likely, 60 draws miss one of them with a chance of about 2 in 2^60.
    for (int i = 0; i < 60; ++i) {
        AI_Brain* b = NewBrain();
        b->RandomizeBehaviors = true;
        // Pro and Aggresive are outside the expected sets, so a brain whose values were left alone
        // would fail the test.
        b->AILevelBehavior = eAIProLevel::Pro;
        b->AIStateBehavior = eAIBehavior::Aggresive;
        b->Initialize_AI();
        levels.insert(b->AILevelBehavior);
        temperaments.insert(b->AIStateBehavior);
    }
    // Comparing whole sets checks both directions: each expected value turned up, and no other one
    // did.
    EXPECT_EQ(levels, (std::set<eAIProLevel>{eAIProLevel::Novice, eAIProLevel::Intermediate}));
    EXPECT_EQ(temperaments, (std::set<eAIBehavior>{eAIBehavior::Normal, eAIBehavior::UnConfident}));
}

TEST_F(ConfigTest, DebugMessagesReachTheLogOnlyWhenEnabled) {
    for (bool enabled : {false, true}) {
        // A fresh capture per pass; the call is the same in both, so only the flag can account for
        // the difference.
        LogCapture log;
        AI_Brain* b = NewBrain();
        b->EnableDebugMessages = enabled;
        b->ThinkNewEscapePoint(2, 2, 3, 1, 0, eAIRoadPosition::UnKnown);
        EXPECT_EQ(log.Has("NO ESCAPE - "), enabled);
    }
}

// --- escape offset ---

class EscapeTest : public AiFixture {
protected:
    AI_Brain* brain = nullptr;
    // Initialize_AI is not called, so no configuration is loaded and the tests start from the
    // field defaults.
    void SetUp() override {
        AiFixture::SetUp();
        brain = Car("Car", {0, 0, 0})->AddComponent<AI_Brain>();
    }
};

TEST_F(EscapeTest, AtTheFirstWaypointTheOffsetIsTheCalculatedDistanceWithinTheRoad) {
    struct Case {
        float c;
        // Equal bounds demand an exact result; different ones allow a random draw.
        float lo, hi;  // expected range of the result
        eAIRoadPosition side;
    } cases[] = {
        {1.5f, 1.5f, 1.5f, eAIRoadPosition::Left},     // inside the width: itself
        {-1.5f, -1.5f, -1.5f, eAIRoadPosition::Right},  // negative stays negative on the right
        {5.0f, 0.2f, 2.0f, eAIRoadPosition::Left},     // wider than the road: random in [0.2, w]
        {-5.0f, -3.0f, -0.2f, eAIRoadPosition::Right}, // right width 3, flipped to the right side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        for (int draw = 0; draw < 20; ++draw) {
            // The arguments start with the left width 2, the right width 3 and waypoint index 0.
            // The remembered side is not reset between cases: the third starts with Right left
            // over from the second and must still give Left, so at the first waypoint the sign of
            // c decides.
            float e = brain->ThinkNewEscapePoint(2, 3, 0, c.c, 10, eAIRoadPosition::UnKnown);
            EXPECT_GE(e, c.lo);
            EXPECT_LE(e, c.hi);
            EXPECT_EQ(brain->AICurrentRoadPosition, c.side);
            EXPECT_EQ(brain->AIOldRoadPosition, c.side);
        }
    }
}

TEST_F(EscapeTest, WithoutARivalTheOffsetStaysOnTheRoadSideAndWithinTheEscapeFactor) {
    // Lies between the two widths used below: for width 1 the road is the upper limit, for width 4
    // the escape factor is.
    brain->AIEscapeFactor = 1.5f;
    for (int draw = 0; draw < 30; ++draw) {
        brain->AIOldRoadPosition = eAIRoadPosition::UnKnown;
        float narrow = brain->ThinkNewEscapePoint(1, 1, 4, 0.8f, 50, eAIRoadPosition::UnKnown);
        EXPECT_GE(narrow, 0.2f);  // width 1 is within the escape factor: [0.2, w]
        EXPECT_LE(narrow, 1.0f);
        // Cleared before each call, so that neither starts from the side the call before it may
        // have stored.
        brain->AIOldRoadPosition = eAIRoadPosition::UnKnown;
        float wide = brain->ThinkNewEscapePoint(4, 4, 4, -0.8f, 50, eAIRoadPosition::UnKnown);
        EXPECT_LE(wide, -0.5f);  // [0.5, escape factor], negated on the right
        EXPECT_GE(wide, -1.5f);
        EXPECT_TRUE(brain->UseSideCorrection);
    }
}

TEST_F(EscapeTest, TheRoadSideMemoryKeepsTheCarOnItsSide) {
    LogCapture log;
    brain->EnableDebugMessages = true;
    // The remembered side outweighs the sign of c: c = 1 alone would mean left and a positive
    // offset, yet the result must be negative.
    brain->AIOldRoadPosition = eAIRoadPosition::Right;
    // The waypoint lies to the left (c > 0) but the car was on the right.
    float e = brain->ThinkNewEscapePoint(2, 2, 5, 1.0f, 10, eAIRoadPosition::Right);
    EXPECT_EQ(brain->AICurrentRoadPosition, eAIRoadPosition::Right);
    EXPECT_EQ(brain->AIOldRoadPosition, eAIRoadPosition::Right);
    EXPECT_LT(e, 0) << "side correction follows the remembered side";
    EXPECT_TRUE(log.Has("STAYING RIGHT"));

    // The mirrored case. The first half leaves Right in the memory, so Left has to be set by hand.
    brain->AIOldRoadPosition = eAIRoadPosition::Left;
    e = brain->ThinkNewEscapePoint(2, 2, 5, -1.0f, 10, eAIRoadPosition::Left);
    EXPECT_EQ(brain->AICurrentRoadPosition, eAIRoadPosition::Left);
    EXPECT_GT(e, 0);
    EXPECT_TRUE(log.Has("STAYING LEFT"));
}

TEST_F(EscapeTest, AnEscapeRequestPicksTheFreeSideAndIsUsedUp) {
    brain->AIWillAvoid = true;
    brain->AIWillEscape = true;
    // Only the left is open, so the offset must come from the left width of 3, giving 2 to 3, and
    // not from c = 1.
    brain->RightSensorOK = false;
    brain->LeftSensorOK = true;
    float e = brain->ThinkNewEscapePoint(3, 2, 5, 1.0f, 50, eAIRoadPosition::Left);
    EXPECT_GE(e, 2.0f);  // "LEFT - ESCAPING LEFT": [WideLeft - 1, WideLeft]
    EXPECT_LE(e, 3.0f);
    // The request holds for one waypoint; if the flags stayed set, the next call would escape
    // again.
    EXPECT_FALSE(brain->AIWillEscape);
    EXPECT_FALSE(brain->AIWillAvoid);
    // An escape turns the side correction off, while the choice without a rival leaves it on.
    EXPECT_FALSE(brain->UseSideCorrection);
}

TEST_F(EscapeTest, AvoidingARivalCloseByStaysWithinTheRoad) {
    // A rival at distance 0, or closer than 1, must not stretch the escape
    // past the road's width (w / 0.05 would put the target 40 m off the track).
    for (float distance : {0.0f, 0.05f, 0.5f, 1.0f})
        for (auto rivalSide : {eAIRivalPosition::Right, eAIRivalPosition::Left}) {
            SCOPED_TRACE(distance);
            brain->AIWillAvoid = true;
            brain->AIWillEscape = false;
            // The distance acts as a divisor: width 2 over 0.5 would already give 4, twice the
            // road's width, and over 0 no finite number at all. At 1 the quotient is exactly 2,
            // the edge of the allowed range.
            brain->EnemyDistance = distance;
            brain->AIAvoidingRivalAvoidPosition = rivalSide;
            for (int draw = 0; draw < 20; ++draw) {
                float e = brain->ThinkNewEscapePoint(2, 2, 5, 1.0f, 50, eAIRoadPosition::UnKnown);
                EXPECT_TRUE(std::isfinite(e));
                // Both widths are 2, so one bound on the absolute value covers an escape to either
                // side.
                EXPECT_LE(std::fabs(e), 2.0f);
            }
        }
}

}  // namespace
}  // namespace ai_test
