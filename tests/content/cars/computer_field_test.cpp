// The computer fields: reading the file (good and bad entries), the tuning of
// a driver per level and car class, the cars an entrant races in, and the
// shipped file's fields growing from track 1 to track 9.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/cars/computer_field.hpp"
#include "engine/core/log.hpp"

using namespace content;
using Velmora::eAIBehavior;
using Velmora::eAIProLevel;

namespace {

// Collects log lines for as long as it lives. The sink captures this, so the object must stay
// where it was built, and the destructor removes the sink before the list it writes to is gone.
class LogCapture {
public:
    LogCapture() {
        // Quiet mode does not keep lines from the sink: the bad-file test below relies on
        // receiving them.
        engine::Log::SetQuiet(true);
        id_ = engine::Log::AddSink([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::Log::RemoveSink(id_); }
    // Matches any part of a line, so a test can name just the telling fragment of a message.
    bool Has(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int id_;
};

TEST(ComputerFields, AGoodFileGivesLevelsClassesAndGridsInOrder) {
    LogCapture log;
    // The text opens with a // line, which strict JSON does not allow, so this also covers the
    // parser's tolerance of comments. Intermediate and cars 1 and 2 are left out on purpose, to
    // show the defaults.
    const ComputerFields f = ParseComputerFields(R"(// a comment
        {"levels": {"Novice": {"brakeSpeedScale": 0.9, "behavior": "UnConfident"},
                    "Pro": {"brakeSpeedScale": 1.1, "behavior": "Aggresive"}},
         "cars": {"3": {"brakeSpeedScale": 1.2}},
         "tracks": {"1": [{"car": 1, "level": "Novice"}, {"car": 3, "level": "Pro"}],
                    "9": [{"car": 2, "level": "Intermediate"}]}})",
                                                 "test.json");
    // The text after << is evaluated only when the check fails, and then the list has at least one
    // line, so front() is never called on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_FLOAT_EQ(f.levels[0].brakeSpeedScale, 0.9f);
    EXPECT_EQ(f.levels[0].behavior, eAIBehavior::UnConfident);
    // Levels are stored as Novice 0, Intermediate 1, Pro 2. The file skips Intermediate, so entry
    // 1 must hold the neutral scale of 1 and Normal behaviour, not a neighbour's values.
    EXPECT_FLOAT_EQ(f.levels[1].brakeSpeedScale, 1.0f) << "not given: as the track sets it";
    EXPECT_EQ(f.levels[1].behavior, eAIBehavior::Normal);
    EXPECT_EQ(f.levels[2].behavior, eAIBehavior::Aggresive);
    EXPECT_FLOAT_EQ(f.classBrakeSpeedScale[0], 1.0f);
    // Classes count from 1 and the array from 0, so the file's car "3" lands at index 2. Tracks
    // shift the same way: track 9 is tracks[8].
    EXPECT_FLOAT_EQ(f.classBrakeSpeedScale[2], 1.2f);
    ASSERT_EQ(f.tracks[0].size(), 2u);
    EXPECT_EQ(f.tracks[0][0].carClass, 1);
    EXPECT_EQ(f.tracks[0][0].level, eAIProLevel::Novice);
    EXPECT_EQ(f.tracks[0][1].carClass, 3);
    EXPECT_EQ(f.tracks[0][1].level, eAIProLevel::Pro);
    EXPECT_TRUE(f.tracks[1].empty());
    ASSERT_EQ(f.tracks[8].size(), 1u);
    EXPECT_EQ(f.tracks[8][0].level, eAIProLevel::Intermediate);
}

// Each text breaks one thing. The first three spoil the whole file, so even track 1 is empty; the
// others carry a good track 1 that has to survive the fault beside it.
TEST(ComputerFields, BadPartsAreLoggedAndLeftAtTheirDefaults) {
    struct Case {
        const char* text;
        const char* logged;
        bool track1Kept;  // the good track 1 still has its field
    } cases[] = {
        {R"([1, 2])", "is not a JSON object", false},
        {R"({"tracks": )", "is not a JSON object", false},
        {R"({"levels": {}})", "has no \"tracks\" object", false},
        {R"({"levels": {"Pro": {"brakeSpeedScale": 0}}, "tracks": {"1": [{"car": 1, "level": "Pro"}]}})",
         "levels.Pro.brakeSpeedScale is not a number in (0, 2]", true},
        {R"({"levels": {"Pro": {"brakeSpeedScale": 2.5}}, "tracks": {"1": [{"car": 1, "level": "Pro"}]}})",
         "levels.Pro.brakeSpeedScale", true},
        {R"({"cars": {"2": {"brakeSpeedScale": "fast"}}, "tracks": {"1": [{"car": 1, "level": "Pro"}]}})",
         "cars.2.brakeSpeedScale", true},
        {R"({"levels": {"Pro": {"behavior": "Wild"}}, "tracks": {"1": [{"car": 1, "level": "Pro"}]}})",
         "levels.Pro.behavior is not Normal, UnConfident or Aggresive", true},
        {R"({"tracks": {"1": [{"car": 1, "level": "Pro"}], "10": []}})", "tracks.10 is not a track 1 to 9", true},
        {R"({"tracks": {"1": [{"car": 1, "level": "Pro"}], "01": []}})", "tracks.01 is not a track 1 to 9", true},
        {R"({"tracks": {"1": [{"car": 1, "level": "Pro"}], "2": 5}})", "tracks.2 is not a list of cars", true},
        {R"({"tracks": {"1": [{"car": 1, "level": "Pro"}], "2": [{"car": 4, "level": "Pro"}]}})", "tracks.2[0]", true},
        {R"({"tracks": {"1": [{"car": 1, "level": "Pro"}], "2": [{"car": 1, "level": "Expert"}]}})", "tracks.2[0]",
         true},
        {R"({"tracks": {"1": [{"car": 1, "level": "Pro"}], "2": [{"car": 1, "level": "Pro"}, {"level": "Pro"}]}})",
         "tracks.2[1]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each text, so a message from an earlier case cannot satisfy this one.
        LogCapture log;
        const ComputerFields f = ParseComputerFields(c.text, "test.json");
        ASSERT_FALSE(log.lines.empty());
        EXPECT_TRUE(log.Has(c.logged)) << log.lines.front();
        EXPECT_TRUE(log.Has("Fields: test.json: "));
        EXPECT_EQ(f.tracks[0].size(), c.track1Kept ? 1u : 0u);
        // In the last case the first entrant of track 2 is valid and the second has no car. The
        // whole track is dropped, so a race never gets a shortened grid.
        EXPECT_TRUE(f.tracks[1].empty()) << "a bad track has no field at all, not part of one";
        // Holds for every case, since no text contains a valid level or class setting: a rejected
        // value such as 0, 2.5 or "Wild" must leave the default, not be clamped to the nearest
        // allowed one.
        for (const DriverTuning& t : f.levels) {
            EXPECT_FLOAT_EQ(t.brakeSpeedScale, 1.0f);
            EXPECT_EQ(t.behavior, eAIBehavior::Normal);
        }
        for (float s : f.classBrakeSpeedScale) EXPECT_FLOAT_EQ(s, 1.0f);
    }
}

TEST(ComputerFields, AnEntrantRacesItsClassesCarInAComputerLivery) {
    const auto& players = PlayerCarSpecs();
    const auto& liveries = ComputerCarSpecs();
    ASSERT_EQ(players.size(), 3u);
    for (int carClass : {1, 2, 3})
        for (int index : {0, 1, static_cast<int>(liveries.size())}) {
            SCOPED_TRACE("class " + std::to_string(carClass) + ", entrant " + std::to_string(index));
            const CarPrefabSpec spec = ComputerCarSpecFor({carClass, eAIProLevel::Pro}, index);
            const CarPrefabSpec& player = players[static_cast<size_t>(carClass - 1)];
            const CarPrefabSpec& livery = liveries[static_cast<size_t>(index) % liveries.size()];
            // The result mixes two specs: setup and body style come from the player car of that
            // class, the name from the livery with the class number added. The player flag must be
            // off even though part of the spec comes from a player's car.
            EXPECT_EQ(spec.setup, player.setup) << "drives exactly as the player's car";
            EXPECT_EQ(spec.look.style, player.look.style);
            EXPECT_EQ(spec.name, livery.name + " " + std::to_string(carClass));
            EXPECT_FALSE(spec.player);
        }
    EXPECT_EQ(ComputerCarSpecFor({7, eAIProLevel::Pro}, 0).setup, players[1].setup) << "an unknown class races car 2";
}

TEST(ComputerFields, TheShippedFieldsGrowFromTheFirstTrackToTheLast) {
    // Created before the fields are fetched, so that anything logged during that call is caught.
    LogCapture log;
    const ComputerFields& f = LoadedComputerFields();
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // A driver's tuning multiplies its level's and its car's; the levels and
    // the cars are ordered, so a faster car or a better driver takes the corners faster.
    EXPECT_LT(TuningFor(eAIProLevel::Novice, 2).brakeSpeedScale, TuningFor(eAIProLevel::Intermediate, 2).brakeSpeedScale);
    EXPECT_LT(TuningFor(eAIProLevel::Intermediate, 2).brakeSpeedScale, TuningFor(eAIProLevel::Pro, 2).brakeSpeedScale);
    EXPECT_LT(TuningFor(eAIProLevel::Pro, 1).brakeSpeedScale, TuningFor(eAIProLevel::Pro, 3).brakeSpeedScale);
    // Custom has no entry of its own among the three levels and is tuned as Intermediate.
    EXPECT_FLOAT_EQ(TuningFor(eAIProLevel::Custom, 2).brakeSpeedScale,
                    TuningFor(eAIProLevel::Intermediate, 2).brakeSpeedScale);
    // Pro is level index 2 and class 2 is index 1. With a level scale of 1.1 and a class scale of
    // 1.2 the driver would get 1.32.
    EXPECT_FLOAT_EQ(TuningFor(eAIProLevel::Pro, 2).brakeSpeedScale,
                    f.levels[2].brakeSpeedScale * f.classBrakeSpeedScale[1]);
    float before = 0;
    for (int track = 1; track <= 9; ++track) {
        SCOPED_TRACE(track);
        const std::vector<FieldEntrant>& field = ComputerFieldFor(track);
        ASSERT_EQ(field.size(), 7u) << "seven computer cars beside the player";
        float strength = 0;
        // A field's strength is the mean brake scale of its seven drivers: three at 0.9 and four
        // at 1.0 give about 0.957. Two neighbouring tracks may be equal, but a later one must not
        // be lower.
        for (const FieldEntrant& e : field) strength += TuningFor(e.level, e.carClass).brakeSpeedScale;
        strength /= static_cast<float>(field.size());
        EXPECT_GE(strength, before) << "no weaker than the track before";
        before = strength;
    }
    for (const FieldEntrant& e : ComputerFieldFor(1)) EXPECT_EQ(e.carClass, 1) << "track 1 races cars like car 1";
    // Track numbers just outside 1 to 9 give an empty field, so a caller gets no computer cars
    // instead of a read past the table.
    EXPECT_TRUE(ComputerFieldFor(0).empty());
    EXPECT_TRUE(ComputerFieldFor(10).empty());
}

}  // namespace
