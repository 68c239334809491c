#pragma once
// What every fuzz target shares: a quiet log, a scratch folder in memory
// (tmpfs) for targets whose input is a file, and a check that stops the run
// as a finding when a property of the code under test does not hold.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

/// The engine log stays silent (a finding is reported by the fuzzer, not by
/// our warnings about the bad inputs it makes by the million).
void QuietLog();

/// A folder of this process's own under /dev/shm (or $TMPDIR when there is no
/// tmpfs), made on first use and removed at exit.
const std::string& ScratchFolder();

/// Empties `folder` (files and sub-folders) without removing it.
void EmptyFolder(const std::string& folder);

/// Writes `data` to `path` whole (aborts when it cannot: the harness is broken).
void WriteFile(const std::string& path, std::string_view data);

/// Reads `path` whole; empty when missing.
std::string ReadFile(const std::string& path);

/// Stops with `what` (and the place) when `ok` is false: libFuzzer keeps the input.
[[noreturn]] void Failed(const char* what, const char* file, int line);

}  // namespace fuzz

#define FUZZ_CHECK(condition)                                                   \
    do {                                                                        \
        if (!(condition)) ::fuzz::Failed(#condition, __FILE__, __LINE__);       \
    } while (0)
