// The computer racers' names resource: comments, missing fields, invalid JSON.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "engine/core/resources.hpp"
#include "velmora/helpers/json_utils.hpp"
#include "race_test_support.hpp"

namespace {

using race_test::LogCapture;
using Velmora::Helpers::JsonUtils;
namespace fs = std::filesystem;

/// An assets folder of its own holding one ai_names.txt (or none), for one test.
class NamesFile : public ::testing::Test {
protected:
    // The asset directory is a setting outside the fixture, so the old value is kept for TearDown
    // to put back. The process id and the test's own name keep folders of parallel runs apart.
    void SetUp() override {
        saved_ = engine::Resources::AssetDirectory();
        // One folder, removed whole: a case's name ("Test/Param") holds a slash.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() / ("korvanta_names_" + std::to_string(::getpid()) + "_" + name);
        fs::create_directories(dir_);
        engine::Resources::SetAssetDirectory(dir_.string());
    }
    void TearDown() override {
        // The setting is restored before the folder goes, so it never points at a deleted
        // directory.
        engine::Resources::SetAssetDirectory(saved_);
        fs::remove_all(dir_);
    }
    // Binary mode keeps the CR LF and LF endings exactly as a test spells them. The temporary
    // stream closes at the end of the statement, so the text is on disk before anything reads it.
    void Write(const std::string& text) { std::ofstream(dir_ / "ai_names.txt", std::ios::binary) << text; }


    std::string saved_;
    fs::path dir_;
};

// The fallback list, compared whole: both the count of eight and the order matter.
const std::vector<std::string> kStock = {"AI Player 1", "AI Player 2", "AI Player 3", "AI Player 4",
                                         "AI Player 5", "AI Player 6", "AI Player 7", "AI Player 8"};

TEST_F(NamesFile, CommentLinesAreSkippedAndLinesJoined) {
    Write("// the field\r\n//x\r\n{\"ainames\": [\r\n  {\"ainame\": \"Ada Quell\"},\n  {\"ainame\": \"Bo\"}\n]}\r\n");
    LogCapture log;
    EXPECT_EQ(JsonUtils::GetRacerNames(), (std::vector<std::string>{"Ada Quell", "Bo"}));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(NamesFile, NamesAreTakenAsJsonTextWithoutQuotes) {
    // Each value is taken as JSON text and loses its quote characters: the number 42 becomes "42",
    // while the escaped quotes around Hi leave their backslashes behind.
    Write(R"({"ainames": [{"ainame": 42}, {"ainame": "Say \"Hi\""}]})");
    EXPECT_EQ(JsonUtils::GetRacerNames(), (std::vector<std::string>{"42", "Say \\Hi\\"}));
}

TEST_F(NamesFile, ObjectWithoutTheListGivesNoNames) {
    // Valid JSON without "ainames" is not a failure: the result is an empty list, neither the
    // stock names nor a log line.
    Write(R"({"names": [{"ainame": "A"}]})");
    LogCapture log;
    EXPECT_TRUE(JsonUtils::GetRacerNames().empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(NamesFile, EmptyResourceGivesTheStockNamesQuietly) {
    Write("// only a comment\n");
    LogCapture log;
    EXPECT_EQ(JsonUtils::GetRacerNames(), kStock);
    EXPECT_TRUE(log.lines.empty());
}

// The name becomes the suffix of the generated test's name, so it must be unique and hold only
// letters, digits or underscores.
struct BadCase {
    const char* name;
    const char* text;  // nullptr: no file at all
};

class BadNamesFile : public NamesFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadNamesFile, GivesTheStockNamesAndOneLogLine) {
    if (GetParam().text) Write(GetParam().text);
    LogCapture log;
    EXPECT_EQ(JsonUtils::GetRacerNames(), kStock);
    // Asserted rather than expected, because the next line indexes the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    const std::string& line = log.lines[0].text;
    const std::string prefix =
        "ai_names.txt document have invalid JSON data. Using stock AI Names! Please consult documentation.\r\n";
    EXPECT_EQ(line.substr(0, prefix.size()), prefix);
    // The failure's message follows, then the (empty) inner failure, each ended by CR LF.
    ASSERT_GT(line.size(), prefix.size() + 4);
    EXPECT_NE(line[prefix.size()], '\r') << "a message follows";
    EXPECT_EQ(line.substr(line.size() - 4), "\r\n\r\n");
}

// One bad element costs the whole list: in ElementWithoutName the good "A" is dropped too and the
// stock names are returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadNamesFile,
    ::testing::Values(BadCase{"InvalidJson", "{\"ainames\": [{\"ainame\": \"A\"}"},
                      BadCase{"ElementWithoutName", R"({"ainames": [{"ainame": "A"}, {"nick": "B"}]})"},
                      BadCase{"ElementNotAnObject", R"({"ainames": ["A"]})"},
                      BadCase{"TopLevelArray", R"([{"ainame": "A"}])"},
                      // Exactly "//" is no comment; it stays in the text and breaks it.
                      BadCase{"TwoSlashLineStays", "//\n{\"ainames\": [{\"ainame\": \"A\"}]}"},
                      BadCase{"MissingResource", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST without the fixture, so it reads the asset directory the test program normally
// uses.
TEST(RacerNamesResource, TheShippedFileHasSixteenOrMoreDistinctNames) {
    LogCapture log;
    const std::vector<std::string> names = JsonUtils::GetRacerNames();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_GE(names.size(), 16u);
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_NE(names, kStock);
    for (const auto& n : names) EXPECT_FALSE(n.empty());
}

TEST_F(NamesFile, TheManagerLoadsTheNamesWhenItWakes) {
    // The file must exist before the track is built, since the manager reads it while waking.
    Write(R"({"ainames": [{"ainame": "Uno"}, {"ainame": "Dos"}]})");
    race_test::TestTrack track(race_test::TrackOptions().Spawns(3), [](Velmora::Race_Manager& m) {
        m.AiNamingMode = Velmora::eAINamingMode::Order;
        m.AiSpawnOrder = Velmora::eAISpawnOrder::Order;
    });
    // Checked before the first Step, which shows that loading does not wait for a frame.
    EXPECT_EQ(track.manager->AIRacerNames, (std::vector<std::string>{"Uno", "Dos"}));
    track.Step();
    const auto cars = track.Cars();
    ASSERT_EQ(cars.size(), 3u);
    EXPECT_EQ(cars[1]->RacerName, "Uno");
    EXPECT_EQ(cars[2]->RacerName, "Dos");
    // Three spawns hold the player and two computer cars, so the two names are both used up.
    EXPECT_TRUE(track.manager->ListRacerNames.empty());
}

}  // namespace
