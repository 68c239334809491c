// The save file: round trip, atomic replace, corrupt files kept aside.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("korvanta-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Prefs::Open(dir.string());
    }
    void TearDown() override {
        Prefs::Open("");
        fs::remove_all(dir);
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
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_FALSE(Prefs::HasKey("missing"));

    struct stat st {};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PrefsTest, AKeyHoldsOneKindAndDeleteRemovesIt) {
    Prefs::SetInt("k", 1);
    Prefs::SetString("k", "text");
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
    for (auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::GetInt("a"), 2);
}

TEST_F(PrefsTest, ACorruptFileIsKeptAsideAndTheGameStartsFromDefaults) {
    const char* bad[] = {"{not json", "[1,2]", R"({"version": 1, "int": {"money": "lots"}})",
                         R"({"version": 9})"};
    for (const char* text : bad) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(File()) << text;
        std::vector<std::string> warnings;
        Log::SetQuiet(true);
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
        EXPECT_FALSE(fs::exists(File())) << text;
    }
}

TEST_F(PrefsTest, AnUnwritableDirectoryReportsFailureAndKeepsValues) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    Log::SetQuiet(true);
    Prefs::SetInt("money", 5);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(Prefs::IsDirty());
    EXPECT_EQ(Prefs::GetInt("money"), 5);
    fs::permissions(dir, fs::perms::owner_all);
}

}  // namespace
