/*
 * Checks the Base64 codec and the packing of integer arrays into preference strings. The codec
 * tests stand alone, while the array tests write and read through the fixture's store and also
 * look at the raw text and the log. A packed array is one marker byte, 1, followed by four bytes
 * for each element.
 */
#include <climits>
#include <string>
#include <vector>

#include "game/progress/base64.hpp"
#include "game/progress/int_array_prefs.hpp"
#include "progress_fixture.hpp"

namespace game::test {
namespace {

using engine::LogLevel;
using engine::Prefs;

// Nine entries take 1 + 9 x 4 = 37 bytes. Twelve groups of three give 48 characters and the last
// byte gives two more plus "==", 52 in all.
const std::string kNineZeros = "AQ" + std::string(48, 'A') + "==";
const std::string kNineMinusOnes = "Af" + std::string(47, '/') + "w==";

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // The lengths 0 to 6 cover every padding case. The last entry contains a zero byte, so its
    // length is passed explicitly; otherwise the string would end there.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\0\x3e", 4), "//4APg=="},
    };
    for (auto& [plain, text] : cases) {
        std::vector<uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(Base64Encode(bytes), text) << plain;
        auto decoded = Base64Decode(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(*decoded, bytes) << text;
    }
}

TEST(Base64, RejectsTextThatIsNotBase64) {
    // Decoding is strict: misplaced padding, foreign characters and white space, even a final
    // newline, make the whole text fail.
    for (const char* text : {"Zg=", "Z===", "====", "Zg==Zg==", "Zm9v!A==", "Zm 9v", "=Zm9", "Zm9v\n", "Z=g="}) {
        EXPECT_FALSE(Base64Decode(text)) << text;
    }
}

TEST_F(ProgressTest, NineEntriesPackToTheirExactTexts) {
    ASSERT_EQ(kNineZeros.size(), 52u);
    ASSERT_EQ(kNineMinusOnes.size(), 52u);
    EXPECT_TRUE(IntArrayPrefs::SetIntArray("Points", std::vector<int>(9, 0)));
    EXPECT_EQ(Prefs::GetString("Points"), kNineZeros);
    EXPECT_TRUE(IntArrayPrefs::SetIntArray("Positions", std::vector<int>(9, -1)));
    EXPECT_EQ(Prefs::GetString("Positions"), kNineMinusOnes);
    EXPECT_EQ(IntArrayPrefs::GetIntArray("Points"), std::vector<int>(9, 0));
    EXPECT_EQ(IntArrayPrefs::GetIntArray("Positions"), std::vector<int>(9, -1));
}

TEST_F(ProgressTest, ElementsAreLittleEndianAfterTheMarker) {
    auto bytes = Base64Decode(IntArrayPrefs::Encode({0x01020304, -2}));
    ASSERT_TRUE(bytes);
    // 0x01020304 is stored as 4, 3, 2, 1, and -2 in two's complement as fe, ff, ff, ff, which
    // makes 1 + 2 x 4 = 9 bytes.
    EXPECT_EQ(*bytes, (std::vector<uint8_t>{1, 4, 3, 2, 1, 0xfe, 0xff, 0xff, 0xff}));
}

TEST_F(ProgressTest, ArraysReadBackAsWritten) {
    const std::vector<std::vector<int>> cases = {
        {}, {7}, {INT_MIN, INT_MAX, 0, -1, 256}, {10, 5, 2, 0, 0, 10, 10, 5, 2}};
    for (auto& values : cases) {
        IntArrayPrefs::SetIntArray("k", values);
        EXPECT_EQ(IntArrayPrefs::GetIntArray("k"), values);
        // The default value 3 and size 9 must not affect a key that exists, even when the stored
        // array is empty.
        EXPECT_EQ(IntArrayPrefs::GetIntArray("k", 3, 9), values);
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(ProgressTest, MissingKeyGivesTheDefaultAndWritesNothing) {
    // The arguments are the fill value and the length; without them a missing key gives an empty
    // array.
    EXPECT_EQ(IntArrayPrefs::GetIntArray("Positions", -1, 9), std::vector<int>(9, -1));
    EXPECT_FALSE(Prefs::HasKey("Positions"));
    EXPECT_TRUE(IntArrayPrefs::GetIntArray("Positions").empty());
    EXPECT_TRUE(lines.empty());
}

TEST_F(ProgressTest, BadStoredTextReadsEmptyWithTheRightLogLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Six bytes leave five after the marker, not a multiple of four. The float array has a valid
    // length, so the complaint is about its kind instead.
    const std::vector<Case> cases = {
        // 6 bytes: one byte too many for marker + one element
        {Base64Encode({1, 0, 0, 0, 0, 0}), "Corrupt preference file for Points"},
        {"", "Corrupt preference file for Points"},
        {"this is not base64", "Corrupt preference file for Points"},
        // a float array marker
        {Base64Encode({0, 0, 0, 0x80, 0x3f}), "Points is not a Int32 array"},
    };
    for (auto& c : cases) {
        // Several cases expect the same message, so a line left from the case before would hide a
        // missing one.
        lines.clear();
        Prefs::SetString("Points", c.text);
        // The default applies only to a missing key.
        EXPECT_TRUE(IntArrayPrefs::GetIntArray("Points", 0, 9).empty()) << c.text;
        EXPECT_TRUE(Logged(LogLevel::Error, c.error)) << c.text;
        // Reading must leave the damaged text in the store as it was.
        EXPECT_EQ(Prefs::GetString("Points"), c.text);
    }
}

}  // namespace
}  // namespace game::test
