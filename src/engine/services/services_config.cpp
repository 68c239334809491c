/*
 * Turns the JSON configuration text into a ServicesConfig and holds the one the process uses. Load
 * reads the file and hands its text to Parse, which checks the version and then runs one parser
 * per section, catching JSON type errors around each. A parser gathers its complaints in a list;
 * if there are any, it logs them in one line and returns a default result, so the section is
 * dropped whole. SetCurrent stores a configuration in a static slot that Current reads.
 */
#include "engine/services/services_config.hpp"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace engine::services {
namespace {

using nlohmann::json;

// Accepts a lower-case http or https scheme and refuses spaces, control characters below them,
// quotes, backslashes, backticks and angle brackets anywhere in the link. An empty text fails the
// scheme check.
bool PlainHttpLink(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative
    // and be caught by the <= 0x20 test.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' ||
            c == '>')
            return false;
    return true;
}

// Keeps letters, digits and - _ . ~ and writes any other byte as % and two hex digits, high half
// first: a space (0x20) becomes %20. UTF-8 goes byte by byte, so 0xC3 0xA9 becomes %C3%A9.
std::string PercentEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Reading the bytes as unsigned char keeps isalnum within its allowed range and the kHex index
    // within 0 to 15.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

/// A string member, or `fallback` (with a note in `problems`) when it is missing or not text.
std::string Text(const json& object, const char* key, std::vector<std::string>& problems, bool required = true,
                 const std::string& fallback = {}) {
    // An optional member of the wrong kind takes the fallback without a note. Required text may
    // still be empty, so a caller that needs content has to test for it, as ParseAds does.
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        if (required) problems.push_back(std::string("\"") + key + "\" must be text");
        return fallback;
    }
    return it->get<std::string>();
}

void Report(const std::string& source, const char* section, const std::vector<std::string>& problems) {
    std::string line = "Services: " + source + ": the " + section + " section is off: ";
    for (size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
    Log::Error(line);
}

// `enabled` is copied in only at the very end, so the early return and the problem path both leave
// ads off. A section without the flag counts as enabled.
AdsConfig ParseAds(const json& j, const std::string& source) {
    AdsConfig ads;
    std::vector<std::string> problems;
    if (!j.is_object()) {
        Report(source, "ads", {"it is not an object"});
        return ads;
    }
    const bool enabled = j.value("enabled", true);
    const json units = j.value("units", json::object());
    // Both identifiers are required because AdUnit::Pick chooses between them later. If "units" is
    // not an object, find gives end() and each unit is reported as missing.
    auto unit = [&](const char* name, AdUnit& out) {
        auto it = units.find(name);
        if (it == units.end() || !it->is_object()) {
            problems.push_back(std::string("units.") + name + " is missing");
            return;
        }
        out.production = Text(*it, "production", problems);
        out.test = Text(*it, "test", problems);
        if (out.production.empty() || out.test.empty())
            problems.push_back(std::string("units.") + name + " needs a production and a test identifier");
    };
    unit("app_open", ads.appOpen);
    unit("banner", ads.banner);
    unit("interstitial", ads.interstitial);
    const json house = j.value("house_ads", json::object());
    // These settings are optional: a member of the wrong kind keeps its default instead of adding
    // a problem, and a negative fill time such as -1 becomes 0.
    if (house.is_object()) {
        if (auto it = house.find("fill_seconds"); it != house.end() && it->is_number())
            ads.fillSeconds = std::max(0.0f, it->get<float>());
        if (auto it = house.find("fail_loads"); it != house.end() && it->is_boolean()) ads.failLoads = it->get<bool>();
    }
    if (!problems.empty()) {
        Report(source, "ads", problems);
        return AdsConfig{};
    }
    ads.enabled = enabled;
    return ads;
}

GameServicesConfig ParseGameServices(const json& j, const std::string& source) {
    GameServicesConfig gs;
    std::vector<std::string> problems;
    if (!j.is_object()) {
        Report(source, "game_services", {"it is not an object"});
        return gs;
    }
    const bool enabled = j.value("enabled", true);
    gs.localPlayerName = Text(j, "local_player_name", problems, false, gs.localPlayerName);
    if (auto it = j.find("fail_sign_in"); it != j.end() && it->is_boolean()) gs.failSignIn = it->get<bool>();
    const json leaderboards = j.value("leaderboards", json::array());
    const json achievements = j.value("achievements", json::array());
    if (!leaderboards.is_array() || !achievements.is_array()) {
        Report(source, "game_services", {"\"leaderboards\" and \"achievements\" must be lists"});
        return gs;
    }
    for (const json& entry : leaderboards) {
        if (!entry.is_object()) {
            problems.push_back("a leaderboard is not an object");
            continue;
        }
        LeaderboardConfig l{Text(entry, "constant", problems), Text(entry, "id", problems),
                            Text(entry, "title", problems, false)};
        gs.leaderboards.push_back(l);
    }
    for (const json& entry : achievements) {
        if (!entry.is_object()) {
            problems.push_back("an achievement is not an object");
            continue;
        }
        AchievementConfig a;
        a.constant = Text(entry, "constant", problems);
        a.id = Text(entry, "id", problems);
        // The constant has to be read before this: it stands in for a missing title and names the
        // entry in the steps message below.
        a.title = Text(entry, "title", problems, false, a.constant);
        a.description = Text(entry, "description", problems, false);
        // Steps left out mean 0. A value such as 2.5 or 2.0 is a JSON float and is refused, as is
        // -1.
        const json steps = entry.value("steps", json(0));
        if (!steps.is_number_integer() || steps.get<int>() < 0) problems.push_back("\"steps\" of " + a.constant + " must be a whole number 0 or more");
        else a.steps = steps.get<int>();
        gs.achievements.push_back(a);
    }
    // Compares each pair once. The Find lookups return the first match, so a shared id or constant
    // would hide the later entry.
    auto duplicates = [&](auto& list, const char* what) {
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t k = i + 1; k < list.size(); ++k)
                if (list[i].id == list[k].id || list[i].constant == list[k].constant)
                    problems.push_back(std::string("two ") + what + " share \"" + list[i].constant + "\" or its id");
    };
    duplicates(gs.achievements, "achievements");
    duplicates(gs.leaderboards, "leaderboards");
    if (!problems.empty()) {
        Report(source, "game_services", problems);
        return GameServicesConfig{};
    }
    gs.enabled = enabled;
    return gs;
}

// A malformed address costs only its own link, while a recorded problem, such as an object without
// a text "url", empties the whole section at the end.
std::map<std::string, std::string> ParseLinks(const json& j, const std::string& source) {
    std::map<std::string, std::string> links;
    if (!j.is_object()) {
        Report(source, "links", {"it is not an object"});
        return links;
    }
    std::vector<std::string> problems;
    const json campaign = j.value("campaign", json::object());
    const std::string utmSource = campaign.is_object() ? Text(campaign, "utm_source", problems, false) : "";
    const std::string utmMedium = campaign.is_object() ? Text(campaign, "utm_medium", problems, false) : "";
    const json named = j.value("named", json::object());
    if (!named.is_object()) {
        Report(source, "links", {"\"named\" must be an object of name: link"});
        return links;
    }
    for (const auto& [name, value] : named.items()) {
        std::string url, utmCampaign;
        if (value.is_string()) {
            url = value.get<std::string>();
        } else if (value.is_object()) {
            url = Text(value, "url", problems);
            utmCampaign = Text(value, "utm_campaign", problems, false);
        }
        // A value that is neither text nor an object has left url empty and is turned away here
        // too.
        if (!PlainHttpLink(url)) {
            // One bad link is left out; the others stay.
            Log::Warning("Services: " + source + ": link \"" + Shown(name) + "\" is not a plain http(s) address; left out");
            continue;
        }
        // Only a link with its own utm_campaign gets the query; the section's utm_source and
        // utm_medium alone add nothing.
        links[name] = utmCampaign.empty() ? url : WithCampaign(url, utmSource, utmMedium, utmCampaign);
    }
    if (!problems.empty()) {
        Report(source, "links", problems);
        return {};
    }
    return links;
}

}  // namespace

// The four lookups search in list order and return a pointer into the vector, or null when nothing
// matches. The pointer is good only until that vector is changed or replaced.
const AchievementConfig* GameServicesConfig::FindAchievementById(const std::string& id) const {
    for (const auto& a : achievements)
        if (a.id == id) return &a;
    return nullptr;
}
const AchievementConfig* GameServicesConfig::FindAchievement(const std::string& constant) const {
    for (const auto& a : achievements)
        if (a.constant == constant) return &a;
    return nullptr;
}
const LeaderboardConfig* GameServicesConfig::FindLeaderboard(const std::string& constant) const {
    for (const auto& l : leaderboards)
        if (l.constant == constant) return &l;
    return nullptr;
}
const LeaderboardConfig* GameServicesConfig::FindLeaderboardById(const std::string& id) const {
    for (const auto& l : leaderboards)
        if (l.id == id) return &l;
    return nullptr;
}

std::optional<std::string> ServicesConfig::Link(const std::string& name) const {
    auto it = links.find(name);
    if (it == links.end()) return std::nullopt;
    return it->second;
}

// Starts a query with ?, or continues an existing one with &: a link ending in ?a=1 goes on with
// &utm_source=. An empty source or medium still appears, with nothing after its equals sign.
std::string WithCampaign(const std::string& url, const std::string& source, const std::string& medium,
                         const std::string& campaign) {
    std::string out = url;
    out += url.find('?') == std::string::npos ? '?' : '&';
    out += "utm_source=" + PercentEncode(source) + "&utm_medium=" + PercentEncode(medium) +
           "&utm_campaign=" + PercentEncode(campaign);
    return out;
}

ServicesConfig ServicesConfig::Parse(const std::string& jsonText, const std::string& source) {
    ServicesConfig config;
    // With exceptions switched off, broken text comes back as a discarded value, which the next
    // test catches along with valid JSON that is not an object.
    json j = json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Services: " + source + " is not a JSON object: ads, game services and links are off");
        return config;
    }
    const auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer() || version->get<int>() != 1) {
        Log::Error("Services: " + source + " has no \"version\": 1: ads, game services and links are off");
        return config;
    }
    // A value of the wrong kind (a number where a flag belongs) turns its section off.
    auto section = [&](const char* name, auto&& parse) {
        auto it = j.find(name);
        if (it == j.end()) {
            Log::Warning("Services: " + source + " has no " + name + " section: it is off");
            return;
        }
        // A parser throws here when value() meets a flag of the wrong type. The assignment in the
        // lambda has not run by then, so the section keeps its defaults.
        try {
            parse(*it);
        } catch (const json::exception& e) {
            Report(source, name, {e.what()});
        }
    };
    section("ads", [&](const json& v) { config.ads = ParseAds(v, source); });
    section("game_services", [&](const json& v) { config.gameServices = ParseGameServices(v, source); });
    section("links", [&](const json& v) { config.links = ParseLinks(v, source); });
    return config;
}

ServicesConfig ServicesConfig::Load(const std::string& path) {
    std::string text, error;
    switch (ReadSmallFile(path, text, &error, 1u << 20)) {
    case ReadResult::Ok: {
        ServicesConfig config = Parse(text, path);
        Log::Message("Services: " + path + ": ads " + (config.ads.enabled ? "on" : "off") + ", game services " +
                     (config.gameServices.enabled ? "on" : "off") + ", " + std::to_string(config.links.size()) +
                     " links");
        return config;
    }
    case ReadResult::Missing:
        Log::Error("Services: no configuration at " + path + ": ads, game services and links are off");
        break;
    case ReadResult::Unreadable:
        Log::Error("Services: cannot read " + path + " (" + error + "): ads, game services and links are off");
        break;
    }
    return ServicesConfig{};
}

std::string ServicesConfig::DefaultPath() { return Resources::Path("config/platform.json"); }

namespace {
ServicesConfig& CurrentSlot() {
    static ServicesConfig config;
    return config;
}
}  // namespace

const ServicesConfig& ServicesConfig::Current() { return CurrentSlot(); }
// Overwrites the slot in place: references from Current see the new contents, while pointers that
// the Find lookups gave into the old lists become invalid.
void ServicesConfig::SetCurrent(ServicesConfig config) { CurrentSlot() = std::move(config); }

}  // namespace engine::services
