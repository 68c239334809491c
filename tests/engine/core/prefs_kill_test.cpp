// Saves that survive a kill at any moment: a child process saves state after
// state as fast as it can and is killed with SIGKILL at a random moment, five
// hundred times; after each kill the file must hold one whole state, the one
// being replaced or the one being written, and no temporary may pile up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

constexpr int kKeys = 24;

/// Every key of state `k` holds k (and a text whose length depends on k, so
/// states differ in size and a torn write cannot pass for a whole one).
void WriteState(int k) {
    for (int i = 0; i < kKeys; ++i) Prefs::SetInt("key" + std::to_string(i), k);
    Prefs::SetString("text", std::string(static_cast<size_t>(k % 97) * 13, 'a' + k % 26));
}

/// The state the store holds, or -1 when it is not one whole state.
int StateOnFile() {
    if (!Prefs::HasKey("key0")) return 0;  // nothing saved yet
    const int k = Prefs::GetInt("key0", -1);
    for (int i = 1; i < kKeys; ++i)
        if (Prefs::GetInt("key" + std::to_string(i), -2) != k) return -1;
    if (Prefs::GetString("text") != std::string(static_cast<size_t>(k % 97) * 13, 'a' + k % 26)) return -1;
    return k;
}

/// Saves state after state; writes one byte to `ready` once the first is on
/// disk, so every kill lands while saves are under way however slow the machine.
[[noreturn]] void SaveForever(const std::string& dir, int from, int ready) {
    engine::Log::SetQuiet(true);
    Prefs::Open(dir);
    for (int k = from;; ++k) {
        WriteState(k);
        if (!Prefs::Save()) _exit(3);
        if (k == from && ::write(ready, "s", 1) != 1) _exit(4);
    }
}

TEST(PrefsKillTest, EveryKillLeavesTheStateBeforeOrAfterTheSaveInProgress) {
    const fs::path dir = fs::temp_directory_path() / ("korvanta-prefs-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    engine::Log::SetQuiet(true);

    int last = 0;
    for (int kill = 0; kill < 500; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(dir.string(), last + 1, ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the saving child never saved";
        ::close(ready[0]);
        ::close(ready[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped on its own, exit " << WEXITSTATUS(status);

        int temporaries = 0;
        for (auto& e : fs::directory_iterator(dir)) temporaries += e.path().filename() != "prefs.json";
        ASSERT_LE(temporaries, 1) << "kill " << kill << ": temporaries pile up";

        Prefs::Open(dir.string());  // as the next start would; clears the temporary
        const int k = StateOnFile();
        ASSERT_GT(k, last) << "kill " << kill << ": the file holds a torn or older state";
        last = k;
        for (auto& e : fs::directory_iterator(dir))
            ASSERT_EQ(e.path().filename(), "prefs.json") << "kill " << kill << ": left behind at start";
    }
    Prefs::Open("");
    fs::remove_all(dir);
    EXPECT_GE(last, 500) << "every child saved at least once before its kill";
}

}  // namespace

namespace {

/// A disk that fills while saving (a file-size limit makes the write fail
/// half way): the previous save stays whole, the error is logged, and the
/// half-written temporary is gone.
TEST(PrefsKillTest, AWriteThatRunsOutOfSpaceKeepsThePreviousSave) {
    const fs::path dir = fs::temp_directory_path() / ("korvanta-prefs-full-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::Log::SetQuiet(true);
    Prefs::Open(dir.string());
    WriteState(5);
    ASSERT_TRUE(Prefs::Save());
    const auto sizeBefore = fs::file_size(dir / "prefs.json");

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG, as on a full disk
        rlimit limit{static_cast<rlim_t>(sizeBefore / 2), static_cast<rlim_t>(sizeBefore / 2)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int errors = 0;
        engine::Log::AddSink([&](engine::LogLevel l, const std::string&) { errors += l == engine::LogLevel::Error; });
        WriteState(6);
        const bool saved = Prefs::Save() || Prefs::FlushIfDirty();
        _exit(saved ? 10 : errors == 1 ? 0 : 20 + errors);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: the save claimed success; 2x: not one error line";
    for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename(), "prefs.json");
    Prefs::Open(dir.string());
    EXPECT_EQ(StateOnFile(), 5);
    Prefs::Open("");
    fs::remove_all(dir);
}

}  // namespace
