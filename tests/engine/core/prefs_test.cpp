// The save file: round trip, atomic replace, corrupt files kept aside.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs the Prefs store against a real folder and checks both what ends up on disk and what reads
// back. The folder sits under the system's temporary directory and is named from the process id
// and the test name, so parallel runs do not share a save. The store is reached through static
// calls and keeps its state between them; calling Open again on the same folder drops back to what
// the file holds, which is how a restart is played. Tests that provoke warnings or errors quiet
// the log and count the messages through a sink.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("korvanta-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a run that died before TearDown may have left a folder of
        // this name; it goes before the store looks inside.
        fs::remove_all(dir);
        // Several tests write straight into dir without creating it, so they rely on Open having
        // made the folder.
        Prefs::Open(dir.string());
    }
    void TearDown() override {
        Prefs::Open("");
        fs::remove_all(dir);
        // Some tests leave the log quiet; the switch is static and would carry over into later
        // tests.
        Log::SetQuiet(false);
    }
    std::string File() const { return (dir / "prefs.json").string(); }
    fs::path dir;
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    Prefs::SetInt("money", 1000);
    Prefs::SetFloat("volume", 0.5f);
    Prefs::SetString("Points", "AQoAAAAA");
    EXPECT_TRUE(Prefs::IsDirty());
    ASSERT_TRUE(Prefs::FlushIfDirty());
    EXPECT_FALSE(Prefs::IsDirty());

    Prefs::Open(dir.string());  // as a new process would
    EXPECT_EQ(Prefs::GetInt("money"), 1000);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Prefs::GetString("Points"), "AQoAAAAA");
    // An absent key gives the caller's default, and asking for it does not create it.
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_FALSE(Prefs::HasKey("missing"));

    // The mask strips the file type bits, so a regular file with mode 0100600 compares as 0600:
    // the owner reads and writes, nobody else does.
    struct stat st {};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PrefsTest, AKeyHoldsOneKindAndDeleteRemovesIt) {
    Prefs::SetInt("k", 1);
    Prefs::SetString("k", "text");
    // The string took the key over from the int. Had the old int stayed beside it, this would give
    // 1 instead of the default -1.
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "text");
    Prefs::DeleteKey("k");
    EXPECT_FALSE(Prefs::HasKey("k"));
}

TEST_F(PrefsTest, SaveReplacesTheFileWholeAndLeavesNoTemporary) {
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("a", 2);
    ASSERT_TRUE(Prefs::Save());
    int files = 0;
    // Counts every entry instead of looking for a known temporary name, so a leftover under any
    // name raises the count above 1.
    for (auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::GetInt("a"), 2);
}

// The cases cover broken syntax, a root that is not an object, a value of the wrong type, an
// unaccepted version and numbers out of range. 1e39 is beyond a float's maximum of about 3.4e38,
// 1e400 beyond a double's, and -2147483649 is one below the smallest 32-bit int.
TEST_F(PrefsTest, ACorruptFileIsKeptAsideAndTheGameStartsFromDefaults) {
    // Anything the store could not write back the same way counts as corrupt:
    // values beyond the kinds' ranges would come back changed (or as null).
    const char* bad[] = {"{not json",
                         "[1,2]",
                         R"({"version": 1, "int": {"money": "lots"}})",
                         R"({"version": 9})",
                         R"({"float":{"x":1e39},"version":1})",
                         R"({"float":{"x":1e400},"version":1})",
                         R"({"int":{"money":99999999999},"version":1})",
                         R"({"int":{"money":-2147483649},"version":1})",
                         R"({"int":{"money":18446744073709551615},"version":1})"};
    for (const char* text : bad) {
        // The file set aside by the previous case must go, because the search below keeps the
        // result of the last matching file it meets.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Open reads it.
        std::ofstream(File()) << text;
        std::vector<std::string> warnings;
        Log::SetQuiet(true);
        // Sinks still receive lines while the log is quiet. This one writes to a vector local to
        // the loop body, so it is removed before that vector goes away.
        int sink = Log::AddSink([&](LogLevel l, const std::string& s) {
            if (l == LogLevel::Warning) warnings.push_back(s);
        });
        Prefs::Open(dir.string());
        Log::RemoveSink(sink);
        EXPECT_EQ(Prefs::GetInt("money", 0), 0) << text;
        EXPECT_EQ(warnings.size(), 1u) << text;
        bool keptAside = false;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
                std::ifstream in(e.path());
                std::string content((std::istreambuf_iterator<char>(in)), {});
                keptAside = content == text;
            }
        EXPECT_TRUE(keptAside) << text;
        // Set aside by moving, not copying: nothing is left under the live name.
        EXPECT_FALSE(fs::exists(File())) << text;
    }
}

TEST_F(PrefsTest, ValuesAtTheEdgesOfTheirRangesReadBack) {
    // Both int limits, and a float just under the maximum, must still be accepted. A range check
    // that was off by one would set this file aside, and the reads would give defaults.
    std::ofstream(File()) << R"({"version":1,"int":{"lo":-2147483648,"hi":2147483647},"float":{"big":3.4e38}})";
    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::GetInt("lo"), std::numeric_limits<int>::min());
    EXPECT_EQ(Prefs::GetInt("hi"), std::numeric_limits<int>::max());
    EXPECT_FLOAT_EQ(Prefs::GetFloat("big"), 3.4e38f);
}

// A set-aside name built from the clock second alone could be the same for both files, and the
// second move would then replace the first.
TEST_F(PrefsTest, TwoCorruptSavesInOneSecondAreBothKept) {
    Log::SetQuiet(true);
    for (const char* text : {"{first", "{second"}) {
        std::ofstream(File()) << text;
        Prefs::Open(dir.string());
    }
    std::vector<std::string> kept;
    for (auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path());
        kept.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Directory order is unspecified, so the contents are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"{first", "{second"}));
}

TEST_F(PrefsTest, AFloatJsonCannotHoldIsRefusedSoTheSaveStaysReadable) {
    Log::SetQuiet(true);
    Prefs::SetFloat("x", 2.5f);
    Prefs::SetFloat("x", std::numeric_limits<float>::infinity());
    Prefs::SetFloat("y", std::numeric_limits<float>::quiet_NaN());
    // A refused set leaves the earlier value in place and does not create a key that was absent.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("x"), 2.5f);
    EXPECT_FALSE(Prefs::HasKey("y"));
    ASSERT_TRUE(Prefs::Save());
    Prefs::Open(dir.string());
    EXPECT_FLOAT_EQ(Prefs::GetFloat("x"), 2.5f);
    int files = 0;
    // The save counts 1 and anything else 100, so one file set aside would give 101.
    for (auto& e : fs::directory_iterator(dir)) files += e.path().filename() == "prefs.json" ? 1 : 100;
    EXPECT_EQ(files, 1) << "nothing was moved aside";
}

/// Something at prefs.json the store cannot read: reported, played from
/// defaults, and never written over (it may hold the player's progress).
TEST_F(PrefsTest, ASaveThatCannotBeReadIsReportedAndNeverOverwritten) {
    // make puts something unreadable at the path it is given; what labels failures and is also
    // searched by the root check below.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    // Opening a FIFO for reading normally blocks until a writer appears, so a store that simply
    // opened the path would hang on the second case.
    const std::vector<Case> cases = {
        {"a folder", [](const std::string& p) { fs::create_directories(fs::path(p) / "inside"); }},
        {"a FIFO (must not hang)", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a file without read permission",
         [](const std::string& p) {
             std::ofstream(p) << R"({"version":1,"int":{"money":7000}})";
             fs::permissions(p, fs::perms::none);
         }},
    };
    for (const Case& c : cases) {
        if (std::string(c.what).find("permission") != std::string::npos && ::geteuid() == 0) continue;  // root reads anyway
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(File());
        // Asks for the type without opening the path, so the FIFO cannot block the test itself.
        const auto before = fs::symlink_status(File()).type();
        std::vector<std::string> errors;
        Log::SetQuiet(true);
        int sink = Log::AddSink([&](LogLevel l, const std::string& s) {
            if (l == LogLevel::Error) errors.push_back(s);
        });
        Prefs::Open(dir.string());
        // Gives both save calls something to write, so their refusal is not just a case of nothing
        // to do.
        Prefs::SetInt("money", 0);
        EXPECT_FALSE(Prefs::Save()) << c.what;
        EXPECT_FALSE(Prefs::FlushIfDirty()) << c.what;
        Log::RemoveSink(sink);
        // One error covers the Open and both refused writes together.
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find("cannot be read"), std::string::npos) << errors[0];
        EXPECT_EQ(fs::symlink_status(File()).type(), before) << c.what << ": left as it was";
        EXPECT_TRUE(Prefs::LastError().has_value()) << c.what;
        fs::permissions(File(), fs::perms::owner_all);
    }
}

TEST_F(PrefsTest, TheWriteNeverFollowsALinkPlantedBesideTheSave) {
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    for (const char* name : {"prefs.json.tmp", "prefs.json.tmp-XXXXXX", "prefs.json.tmp-aaaaaa"})
        fs::create_symlink(victim, dir / name);
    Prefs::SetInt("money", 5);
    ASSERT_TRUE(Prefs::Save());
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::GetInt("money"), 5);
    EXPECT_TRUE(fs::exists(victim)) << "cleaning stale temporaries removes files, not what links point at";
}

TEST_F(PrefsTest, TemporariesLeftByAKilledWriteAreRemovedAtStart) {
    // The suffixes differ in length, six characters against fourteen; the cleanup has to tell them
    // apart and take just the first.
    std::ofstream(dir / "prefs.json.tmp-Ab3xYz") << "half a save";
    std::ofstream(dir / "prefs.json.tmp-notmine-longer") << "someone else's";
    Prefs::Open(dir.string());
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp-Ab3xYz"));
    EXPECT_TRUE(fs::exists(dir / "prefs.json.tmp-notmine-longer"));
}

TEST_F(PrefsTest, AnUnwritableDirectoryReportsFailureAndKeepsValues) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
    // Without the write bit the folder can be listed and entered, but no file can be created in
    // it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    Log::SetQuiet(true);
    int errors = 0;
    int sink = Log::AddSink([&](LogLevel l, const std::string&) { errors += l == LogLevel::Error; });
    Prefs::Open(dir.string());  // says so once at start-up
    Prefs::SetInt("money", 5);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::FlushIfDirty());
    Log::RemoveSink(sink);
    EXPECT_EQ(errors, 1);
    // A failed save must keep the dirty mark, or a later FlushIfDirty would see nothing to write.
    EXPECT_TRUE(Prefs::IsDirty());
    EXPECT_EQ(Prefs::GetInt("money"), 5);
    // TearDown needs write permission to empty the folder. The checks above are EXPECTs, which do
    // not end the test, so a failed one still reaches this line.
    fs::permissions(dir, fs::perms::owner_all);
}

}  // namespace
