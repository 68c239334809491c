// The game's command line: what it accepts and what it refuses.
#include <gtest/gtest.h>

#include "apps/korvanta/command_line.hpp"

using korvanta::ParseGameCommandLine;

namespace {

// Puts flags, numbers, paths and a size on one command line and checks that each lands in its own
// field.
TEST(GameCommandLineTest, AcceptsEveryOption) {
    auto r = ParseGameCommandLine({"--headless", "--frames", "600", "--seconds", "2.5", "--scene", "3",
                                   "--prefs-dir", "/tmp/p", "--seed", "42", "--script", "s.txt",
                                   "--screenshot", "a.png", "--size", "800x600", "--fullscreen",
                                   "--log-file", "l.txt"});
    // Checked first and fatally, so a refused line reports the parser's message instead of a
    // string of wrong fields.
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.scene, 3);
    EXPECT_EQ(o.prefsDir, "/tmp/p");
    // The seed is optional: a missing one would read as 0 and fail here.
    EXPECT_EQ(o.seed.value_or(0), 42u);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.screenshotFile, "a.png");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.logFile, "l.txt");
}

TEST(GameCommandLineTest, RefusesUnknownOptionsAndBadValues) {
    // Each entry is a whole command line with one thing wrong: an unknown or undashed word, a
    // missing value, text after the digits, or a number out of range or of the wrong form.
    const std::vector<std::vector<std::string>> bad = {
        {"--fast"}, {"--frames"}, {"--frames", "ten"}, {"--frames", "-1"}, {"--frames", "5x"},
        {"--scene", "13"}, {"--scene", "-1"}, {"--size", "800"}, {"--size", "0x0"},
        {"--seconds", "soon"}, {"--seed", "1.5"}, {"headless"},
    };
    for (const auto& args : bad) {
        auto r = ParseGameCommandLine(args);
        EXPECT_FALSE(r.error.empty()) << args[0];
    }
    // Values from the command line are echoed bounded and printable.
    const auto r = ParseGameCommandLine({"--frames", std::string(100000, '7') + "\x1b[2J"});
    EXPECT_LT(r.error.size(), 160u) << r.error;
    EXPECT_EQ(r.error.find('\x1b'), std::string::npos);
    EXPECT_TRUE(ParseGameCommandLine({}).error.empty());
    // Scene -1 stands for none given; it cannot be asked for, as the list above has it refused.
    EXPECT_EQ(ParseGameCommandLine({}).options.scene, -1);
}

}  // namespace
