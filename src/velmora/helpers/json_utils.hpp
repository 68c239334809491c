#pragma once
// Reading the computer racers' names from the text resource "ai_names"
// (assets/ai_names.txt):
//
//   // lines starting with "//" (at least three characters) are comments
//   {"ainames": [{"ainame": "Mara Vell"}, {"ainame": "Ilja Brant"}]}
//
// The remaining lines are joined with nothing between them before parsing,
// so a name may not be split across lines.

#include <string>
#include <vector>

namespace Velmora::Helpers {

class JsonUtils {
public:
    /// The first part of every log line about a names file that cannot be used.
    static constexpr const char* kInvalidNamesMessage =
        "ai_names.txt document have invalid JSON data. Using stock AI Names! Please consult documentation.\r\n";

    /// The eight names used when the resource is missing or not valid: "AI Player 1" .. "AI Player 8".
    static std::vector<std::string> StockNames();

    /// The text resource `FileName` with its comment lines dropped and its lines
    /// joined. Throws std::runtime_error when the resource does not exist.
    static std::string ReadJsonFile(const std::string& FileName);

    /// The names listed in "ai_names", in file order. An empty resource gives the
    /// stock names; a valid object without "ainames" gives no names; a missing
    /// resource or invalid JSON logs one warning and gives the stock names.
    static std::vector<std::string> GetRacerNames();

    /// The same, from a text instead of the resource (the resource's reader and tests).
    static std::vector<std::string> ParseRacerNames(const std::string& jsonText);
};

}  // namespace Velmora::Helpers
