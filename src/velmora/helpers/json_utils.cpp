#include "velmora/helpers/json_utils.hpp"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace Velmora::Helpers {

namespace {

/// Drops comment lines and joins the rest. Lines end at "\r\n", "\n" or "\r".
std::string StripCommentsAndJoin(const std::string& text) {
    std::string joined;
    joined.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + pos, end - pos);
        // A line of exactly "//" is no comment: it stays in the text.
        if (!(line.size() >= 3 && line.substr(0, 2) == "//")) joined.append(line);
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        pos = end + 1;
    }
    // Lines are already split above; this keeps the text free of any CR LF left over.
    for (size_t at; (at = joined.find("\r\n")) != std::string::npos;) joined.erase(at, 2);
    return joined;
}

std::string RemoveQuotes(std::string text) {
    std::erase(text, '"');
    return text;
}

/// The message of a nested failure, if the failure carries one.
std::string InnerMessage(const std::exception& e) {
    try {
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        return inner.what();
    } catch (...) {
        return "unknown failure";
    }
    return "";
}

}  // namespace

std::vector<std::string> JsonUtils::StockNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= 8; ++i) names.push_back("AI Player " + std::to_string(i));
    return names;
}

std::string JsonUtils::ReadJsonFile(const std::string& FileName) {
    std::optional<std::string> text = engine::Resources::LoadText(FileName);
    if (!text) throw std::runtime_error("Text resource \"" + FileName + "\" not found.");
    return StripCommentsAndJoin(*text);
}

std::vector<std::string> JsonUtils::ParseRacerNames(const std::string& jsonText) {
    if (jsonText.empty()) return StockNames();
    try {
        const nlohmann::json root = nlohmann::json::parse(jsonText);
        if (!root.is_object()) throw std::runtime_error("The names document is not a JSON object.");
        std::vector<std::string> names;
        auto it = root.find("ainames");
        if (it == root.end()) return names;
        if (!it->is_array()) throw std::runtime_error("\"ainames\" is not an array.");
        for (const nlohmann::json& element : *it) {
            // Each element is read as an object; its "ainame" is taken as JSON text
            // without its double quotes (so a number reads as its digits).
            if (!element.is_object()) throw std::runtime_error("An \"ainames\" element is not an object.");
            names.push_back(RemoveQuotes(element.at("ainame").dump()));
        }
        return names;
    } catch (const std::exception& e) {
        // No stack trace is available here, so the line ends after the inner failure's text.
        engine::Log::Warning(std::string(kInvalidNamesMessage) + e.what() + "\r\n" + InnerMessage(e) + "\r\n");
        return StockNames();
    }
}

std::vector<std::string> JsonUtils::GetRacerNames() {
    std::string text;
    try {
        text = ReadJsonFile("ai_names");
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string(kInvalidNamesMessage) + e.what() + "\r\n" + InnerMessage(e) + "\r\n");
        return StockNames();
    }
    return ParseRacerNames(text);
}

}  // namespace Velmora::Helpers
