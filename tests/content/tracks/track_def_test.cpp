// Reading track files: defaults, clamping, and bad files reported with the
// file's name and what is wrong.

#include <gtest/gtest.h>

#include "content/tracks/track_def.hpp"
#include "engine/core/log.hpp"

namespace content {
namespace {

// Feeds track JSON to `ParseTrackDef` and checks the returned definition together with the log
// lines written meanwhile. Each test, or each case of the bad-file table, creates a `LogCapture`
// before parsing, because its sink records only what is logged during its lifetime. Accepted text
// is judged by field values, and refused text by an empty result plus an Error line. The last test
// goes through `LoadTrackDef` and `LoadTrackDefFile` instead, for tracks that cannot be opened.
struct LogCapture {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    int id;
    LogCapture() {
        engine::Log::SetQuiet(true);
        // The sink holds `this`, so the capture must stay at one address while registered; a copy
        // would also remove the same sink id twice.
        id = engine::Log::AddSink([this](engine::LogLevel l, const std::string& s) { lines.emplace_back(l, s); });
    }
    ~LogCapture() {
        // Removal has to come before `lines` is destroyed, or a later log call would write into a
        // dead vector.
        engine::Log::RemoveSink(id);
        // Quiet mode is switched off, not put back to its earlier state, so captures should follow
        // one another and not nest.
        engine::Log::SetQuiet(false);
    }
    // The level must match exactly and the words must lie within one line; an Error text logged as
    // a Warning does not count.
    bool Has(engine::LogLevel level, const std::string& words) const {
        for (const auto& [l, s] : lines)
            if (l == level && s.find(words) != std::string::npos) return true;
        return false;
    }
};

// A bare member without braces, so a test can add more members after it. It has four points, the
// fewest accepted, with valid indices 0 to 3.
const char* kSquare = R"("centerline": [[0,0],[0,300],[300,300],[300,0]])";

TEST(TrackDefReading, MinimalFileTakesTheDocumentedDefaults) {
    LogCapture log;
    auto def = ParseTrackDef(std::string("{") + kSquare + "}", "mini.json");
    ASSERT_TRUE(def.has_value());
    EXPECT_EQ(def->centerline.size(), 4u);
    EXPECT_EQ(def->theme, "countryside");
    EXPECT_EQ(def->race.RaceLaps, 3);
    EXPECT_EQ(def->race.RacePlayers, 6);
    EXPECT_EQ(def->race.RaceType, "Circuit");
    EXPECT_FLOAT_EQ(def->road.width, 12.0f);
    EXPECT_FLOAT_EQ(def->waypointSpacing, 15.0f);
    EXPECT_FALSE(def->environment.rain);
    // Falling back to a default is silent, unlike clamping, which warns.
    EXPECT_TRUE(log.lines.empty());
}

TEST(TrackDefReading, ReadsEveryField) {
    LogCapture log;
    auto def = ParseTrackDef(std::string("{") + kSquare + R"(, "name": "Test", "theme": "snow",
        "start": {"point": 2, "offset": 15}, "road": {"width": 9, "runoff": 3, "barrier": "wall"},
        "waypointSpacing": 12, "checkpoints": [{"at": 0.7, "bonus": 5}, {"at": 0.4, "time": 30}],
        "environment": {"rain": true}, "scenery": {"trees": 7, "stands": [1.25],
        "turning": [{"at": 0.5, "side": "right", "kind": "wheel"}]},
        "race": {"RaceLaps": 4, "RacePlayers": 5, "PlayerSpawnPosition": 2, "TimerCountdownFrom": 5,
                 "DistancePointDensity": 90, "AiNamingMode": "Order", "AiContinuesAfterFinish": true}})",
                             "full.json");
    ASSERT_TRUE(def.has_value());
    EXPECT_EQ(def->name, "Test");
    EXPECT_EQ(def->startPoint, 2);
    EXPECT_FLOAT_EQ(def->startOffset, 15.0f);
    EXPECT_FLOAT_EQ(def->road.runoff, 3.0f);
    ASSERT_EQ(def->checkpoints.size(), 2u);
    // The file lists 0.7 before 0.4. The time of 30 and the bonus of 5 must move with their own
    // checkpoints when sorted.
    EXPECT_FLOAT_EQ(def->checkpoints[0].at, 0.4f) << "checkpoints come back in lap order";
    EXPECT_FLOAT_EQ(def->checkpoints[0].time, 30.0f);
    EXPECT_FLOAT_EQ(def->checkpoints[1].bonus, 5.0f);
    EXPECT_TRUE(def->environment.rain);
    ASSERT_EQ(def->scenery.stands.size(), 1u);
    // A stand's position wraps round the lap, 1.25 becoming 0.25, whereas a checkpoint beyond 1 is
    // refused.
    EXPECT_FLOAT_EQ(def->scenery.stands[0], 0.25f);
    ASSERT_EQ(def->scenery.turning.size(), 1u);
    EXPECT_EQ(def->scenery.turning[0].side, 1);
    EXPECT_EQ(def->race.RaceLaps, 4);
    EXPECT_EQ(def->race.PlayerSpawnPosition, 2);
    EXPECT_EQ(def->race.DistancePointDensity, 90);
    EXPECT_EQ(def->race.AiNamingMode, "Order");
    EXPECT_TRUE(def->race.AiContinuesAfterFinish);
}

TEST(TrackDefReading, OutOfRangeValuesAreClampedWithAWarning) {
    LogCapture log;
    auto def = ParseTrackDef(std::string("{") + kSquare +
                                 R"(, "waypointSpacing": 40, "race": {"RacePlayers": 12, "PlayerSpawnPosition": 9, "RaceLaps": 0}})",
                             "clamp.json");
    ASSERT_TRUE(def.has_value());
    EXPECT_FLOAT_EQ(def->waypointSpacing, 20.0f);
    EXPECT_EQ(def->race.RacePlayers, 8);
    EXPECT_EQ(def->race.PlayerSpawnPosition, 8);
    // Clamping works upwards too: 0 laps becomes 1.
    EXPECT_EQ(def->race.RaceLaps, 1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Tracks: clamp.json: RacePlayers 12 clamped to 8"));
}

TEST(TrackDefReading, BadFilesAreRefusedWithTheFileNameAndTheReason) {
    struct Case {
        // Points count from 0, so the `"a"` in the third point is reported as point 2, and start
        // point 4 is one past the last. A point's optional third and fourth numbers are height and
        // road width.
        std::string text;
        std::string reason;
    };
    // The huge numbers fail at different stages: 1e400 overflows a double, 1e39 fits a double but
    // not a float, and 99999999999 exceeds a 32-bit int. The six-point loop keeps each coordinate
    // under 5000, yet its straight legs add up to about 46130, so the 20000 limit refuses it.
    const Case cases[] = {
        {"{ not json", "not valid JSON"},
        {"[1, 2]", "must hold one JSON object"},
        {R"({"name": "x"})", "\"centerline\" is missing"},
        {R"({"centerline": [[0,0],[0,100],[100,100]]})", "needs at least 4 points, has 3"},
        {R"({"centerline": [[0,0],[0,100],[100,"a"],[100,0]]})", "centerline point 2"},
        {R"({"centerline": [[0,0],[0,100],[100,100,0,2],[100,0]]})", "road width below 4 m"},
        {std::string("{") + kSquare + R"(, "theme": "moon"})", "\"theme\" is \"moon\", expected one of"},
        {std::string("{") + kSquare + R"(, "start": {"point": 4}})", "\"start.point\" 4 is not a centerline point"},
        {std::string("{") + kSquare + R"(, "race": {"RaceLaps": "three"}})", "\"RaceLaps\" must be a whole number"},
        {std::string("{") + kSquare + R"(, "checkpoints": [{"at": 1.5}]})", "between 0 and 1"},
        {std::string("{") + kSquare + R"(, "road": {"width": 2}})", "\"road.width\" must be at least 4 m"},
        // Numbers beyond what a track can hold: a clear refusal, never a crash or a
        // build that takes the machine's memory.
        {std::string("{") + kSquare + R"(, "road": {"width": 1e400}})", "not valid JSON"},
        {R"({"centerline": [[0,0],[0,100],[100,100],[3e9,0]]})", "more than 5000 m from the origin"},
        {R"({"centerline": [[0,0],[0,100],[100,100,1e6],[100,0]]})", "m up or down"},
        {R"({"centerline": [[0,0],[0,4900],[4900,4900],[4900,-4900],[-4900,-4900],[-4900,4900]]})", "at most 20000"},
        {std::string("{") + kSquare + R"(, "road": {"width": 1e39}})", "not finite"},
        {std::string("{") + kSquare + R"(, "road": {"barrierHeight": 1e6}})", "\"barrierHeight\" is"},
        {std::string("{") + kSquare + R"(, "race": {"RaceLaps": 99999999999}})", "\"RaceLaps\" is out of range"},
        {std::string("{") + kSquare + R"(, "scenery": {"stands": [1e39]}})", "finite numbers"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps an earlier case's error from satisfying this one.
        LogCapture log;
        EXPECT_FALSE(ParseTrackDef(c.text, "bad.json").has_value()) << c.text;
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Tracks: bad.json: ")) << c.text;
        // The guard avoids indexing `lines[0]` when nothing was logged.
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.reason)) << c.text << " -> "
                                                                 << (log.lines.empty() ? "" : log.lines[0].second);
    }
}

TEST(TrackDefReading, MissingTrackFilesAreReported) {
    LogCapture log;
    EXPECT_FALSE(LoadTrackDef(10).has_value());
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "there is no track 10"));
    EXPECT_FALSE(LoadTrackDefFile("/nonexistent/track.json").has_value());
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "/nonexistent/track.json: cannot open"));
}

}  // namespace
}  // namespace content
