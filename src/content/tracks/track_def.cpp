/*
 * Turns the JSON text of a track file into a checked TrackDef, or into std::nullopt with one error
 * in the log. LoadTrackDef and LoadTrackDefFile fetch the text and pass it to ParseTrackDef, which
 * parses it and has ReadTrack fill the definition section by section through the small Read
 * helpers. A key that is left out keeps the value already in TrackDef, so a file states just what
 * differs. Bad values meet one of two ends: Fail throws and rejects the whole file, while some
 * settings are pulled into range, several of them with a warning. Order matters in places, since
 * some limits come from values read earlier.
 */
#include "content/tracks/track_def.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace content {

using nlohmann::json;

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. ReadTrack accepts a "theme" only if it equals an entry letter for letter.
const std::vector<std::string>& TrackThemes() {
    static const std::vector<std::string> themes = {"countryside", "desert",     "forest",   "snow",    "coast",
                                                    "night_city",  "mountain",   "vineyard", "highland"};
    return themes;
}

// Order matters here: ReadTrack takes the first entry as the kind of a landmark that names none,
// so putting another kind in front of "barn" changes such tracks.
const std::vector<std::string>& LandmarkKinds() {
    static const std::vector<std::string> kinds = {"barn",    "lighthouse", "mesa",    "chalet",     "skijump",
                                                   "tvtower", "firetower",  "villa",   "observatory"};
    return kinds;
}

namespace {

// What a track file may describe: a course that fits in a few kilometres of
// land, so building it stays within memory and a second or so of work.
constexpr float kMaxCoordinate = 5000.0f;   // metres from the origin, x and z
constexpr float kMaxElevation = 500.0f;     // metres up or down
constexpr float kMaxRoadWidth = 40.0f;      // metres
// Applied to the closed loop of straight lines between control points, seen from above, and also
// as the limit of "start.offset" in either direction.
constexpr float kMaxCourseLength = 20000.0f;  // metres round the control points
constexpr size_t kMaxControlPoints = 2000;

/// Thrown inside the parser only; turned into one log line by ParseTrackDef.
struct TrackFileError {
    std::string what;
};

// Being noreturn, it lets the readers use a value straight after their check without an else
// branch. It may be called only below ParseTrackDef's second try block, which is where
// TrackFileError is caught.
[[noreturn]] void Fail(const std::string& what) { throw TrackFileError{what}; }

// For values that are corrected while the file is still accepted. A warning may already be in the
// log when a later Fail rejects the same file.
void Warn(const std::string& source, const std::string& what) {
    engine::Log::Warning("Tracks: " + source + ": " + what);
}

// A missing key gives the fallback, but a key that is present with the wrong type, null included,
// rejects the file. The other typed readers below follow the same rule.
float ReadFloat(const json& obj, const char* key, float fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) Fail(std::string("\"") + key + "\" must be a number");
    float v = it->get<float>();
    // Checked after narrowing to float: 1e39 is a valid double in the JSON but becomes infinite as
    // a float.
    if (!std::isfinite(v)) Fail(std::string("\"") + key + "\" is not finite");
    return v;
}

// Accepts integers as written in JSON, so 3 passes and 3.0 does not.
int ReadInt(const json& obj, const char* key, int fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number_integer()) Fail(std::string("\"") + key + "\" must be a whole number");
    // The library stores non-negative integers as unsigned, and those are compared as uint64_t.
    // Read as int64_t, 18446744073709551615 would come out as -1 and pass the range test.
    const bool fits = it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                               : it->get<int64_t>() >= INT_MIN && it->get<int64_t>() <= INT_MAX;
    if (!fits) Fail(std::string("\"") + key + "\" is out of range");
    return it->get<int>();
}

/// A number that must lie in [lo, hi] (units in the message's caller).
float ReadFloatIn(const json& obj, const char* key, float fallback, float lo, float hi) {
    const float v = ReadFloat(obj, key, fallback);
    if (v < lo || v > hi)
        Fail(std::string("\"") + key + "\" is " + std::to_string(v) + ", expected " + std::to_string(lo) + " to " +
             std::to_string(hi));
    return v;
}

bool ReadBool(const json& obj, const char* key, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) Fail(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

std::string ReadString(const json& obj, const char* key, const std::string& fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) Fail(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

// The fallback is checked against the list as well, so a default must itself be an allowed choice.
// Matching is exact, including case, and the error message lists the choices, for example "left,
// right".
std::string ReadChoice(const json& obj, const char* key, const std::string& fallback,
                       const std::vector<std::string>& allowed) {
    std::string v = ReadString(obj, key, fallback);
    if (std::find(allowed.begin(), allowed.end(), v) == allowed.end()) {
        std::string list;
        for (const auto& a : allowed) list += (list.empty() ? "" : ", ") + a;
        Fail(std::string("\"") + key + "\" is \"" + v + "\", expected one of: " + list);
    }
    return v;
}

// Returns a reference into root, or to a shared empty object when the section is missing, so the
// callers' readers find no keys and keep their defaults. The static object is what keeps that
// reference valid after the return. root must outlive the result.
const json& Section(const json& root, const char* key) {
    static const json empty = json::object();
    auto it = root.find(key);
    if (it == root.end()) return empty;
    if (!it->is_object()) Fail(std::string("\"") + key + "\" must be an object");
    return *it;
}

// Values come in the order x, z, y, width, with the height third because it is optional. Index
// counts from 0 in the messages.
ControlPoint ReadControlPoint(const json& p, size_t index) {
    const std::string where = "centerline point " + std::to_string(index);
    // The upper limit of 4 also keeps the loop below inside v.
    if (!p.is_array() || p.size() < 2 || p.size() > 4) Fail(where + " must be [x, z], [x, z, y] or [x, z, y, width]");
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < p.size(); ++i) {
        if (!p[i].is_number()) Fail(where + " holds a value that is not a number");
        v[i] = p[i].get<float>();
        if (!std::isfinite(v[i])) Fail(where + " holds a value that is not finite");
    }
    // Tested only when a width is given. Otherwise it stays 0, which no written width can be, so 0
    // in the result marks a point without its own width.
    if (p.size() == 4 && v[3] < 4.0f) Fail(where + " has a road width below 4 m");
    if (p.size() == 4 && v[3] > kMaxRoadWidth) Fail(where + " has a road width above " + std::to_string(static_cast<int>(kMaxRoadWidth)) + " m");
    if (std::fabs(v[0]) > kMaxCoordinate || std::fabs(v[1]) > kMaxCoordinate)
        Fail(where + " lies more than " + std::to_string(static_cast<int>(kMaxCoordinate)) + " m from the origin");
    if (std::fabs(v[2]) > kMaxElevation) Fail(where + " lies more than " + std::to_string(static_cast<int>(kMaxElevation)) + " m up or down");
    return ControlPoint{v[0], v[1], v[2], v[3]};
}

// Numbers out of range are corrected with a warning, while wrong types and unknown choices still
// reject the file. The defaults already in s serve as fallbacks and go through the same range
// checks.
void ReadRace(const json& r, RaceSettings& s, const std::string& source) {
    s.RaceType = ReadChoice(r, "RaceType", s.RaceType,
                            {"Sprint", "Circuit", "TimeAttack", "LapKnockout", "Speedtrap"});
    s.RaceLaps = ReadInt(r, "RaceLaps", s.RaceLaps);
    if (s.RaceLaps < 1 || s.RaceLaps > 99) {
        const int clamped = std::clamp(s.RaceLaps, 1, 99);
        Warn(source, "RaceLaps " + std::to_string(s.RaceLaps) + " clamped to " + std::to_string(clamped));
        s.RaceLaps = clamped;
    }
    s.RacePlayers = ReadInt(r, "RacePlayers", s.RacePlayers);
    if (s.RacePlayers < 1 || s.RacePlayers > 8) {
        int clamped = std::clamp(s.RacePlayers, 1, 8);
        Warn(source, "RacePlayers " + std::to_string(s.RacePlayers) + " clamped to " + std::to_string(clamped) +
                         " (the grid has 8 places)");
        s.RacePlayers = clamped;
    }
    // Read after RacePlayers has been clamped, because that is its upper limit. With RacePlayers
    // 12 and PlayerSpawnPosition 10, the players become 8 and then the position becomes 8.
    // RacePlayers is at least 1 by now, which std::clamp needs for a valid range.
    s.PlayerSpawnPosition = ReadInt(r, "PlayerSpawnPosition", s.PlayerSpawnPosition);
    if (s.PlayerSpawnPosition < 1 || s.PlayerSpawnPosition > s.RacePlayers) {
        int clamped = std::clamp(s.PlayerSpawnPosition, 1, s.RacePlayers);
        Warn(source, "PlayerSpawnPosition " + std::to_string(s.PlayerSpawnPosition) + " clamped to " +
                         std::to_string(clamped));
        s.PlayerSpawnPosition = clamped;
    }
    s.TimerCountdownFrom = ReadInt(r, "TimerCountdownFrom", s.TimerCountdownFrom);
    if (s.TimerCountdownFrom < 0 || s.TimerCountdownFrom > 10) {
        const int clamped = std::clamp(s.TimerCountdownFrom, 0, 10);
        Warn(source, "TimerCountdownFrom " + std::to_string(s.TimerCountdownFrom) + " clamped to " + std::to_string(clamped));
        s.TimerCountdownFrom = clamped;
    }
    s.DistancePointDensity = ReadInt(r, "DistancePointDensity", s.DistancePointDensity);
    // Falls back to 0 instead of the nearest limit: 1200 becomes 0, not 999. A written 0 is
    // accepted without a warning and means the same spacing.
    if (s.DistancePointDensity < 0 || s.DistancePointDensity >= 1000) {
        Warn(source, "DistancePointDensity " + std::to_string(s.DistancePointDensity) +
                         " out of 0..999, using one point per 8 m");
        s.DistancePointDensity = 0;
    }
    s.AiSpawnOrder = ReadChoice(r, "AiSpawnOrder", s.AiSpawnOrder, {"Random", "Order"});
    s.AiSpawnMode = ReadChoice(r, "AiSpawnMode", s.AiSpawnMode, {"Random", "OneTimeEach"});
    s.AiNamingMode = ReadChoice(r, "AiNamingMode", s.AiNamingMode, {"Random", "Order", "FromRacerRegister"});
    s.SpeedTrapMode = ReadChoice(r, "SpeedTrapMode", s.SpeedTrapMode, {"HighestTotalSpeed", "HighestSpeed"});
    s.AiContinuesAfterFinish = ReadBool(r, "AiContinuesAfterFinish", s.AiContinuesAfterFinish);
    s.PlayerContinuesAfterFinish = ReadBool(r, "PlayerContinuesAfterFinish", s.PlayerContinuesAfterFinish);
    s.MoveRespawnToIgnoreLayer = ReadBool(r, "MoveRespawnToIgnoreLayer", s.MoveRespawnToIgnoreLayer);
    s.RaceStartsOnStartup = ReadBool(r, "RaceStartsOnStartup", s.RaceStartsOnStartup);
    s.EnableStartupCamera = ReadBool(r, "EnableStartupCamera", s.EnableStartupCamera);
    s.StartMusicAfterCountdown = ReadBool(r, "StartMusicAfterCountdown", s.StartMusicAfterCountdown);
    s.EnableCheckpointArrow = ReadBool(r, "EnableCheckpointArrow", s.EnableCheckpointArrow);
    s.WorkingFPS = ReadFloat(r, "WorkingFPS", s.WorkingFPS);
}

TrackDef ReadTrack(const json& root, const std::string& source) {
    // Without this check a file holding, say, an array would be reported as lacking a centerline,
    // since find on a non-object simply finds nothing.
    if (!root.is_object()) Fail("the file must hold one JSON object");
    TrackDef def;
    def.name = ReadString(root, "name", def.name);
    def.theme = ReadChoice(root, "theme", def.theme, TrackThemes());
    // Negative seeds become 0 without a warning, and ReadInt limits the top to INT_MAX although
    // the field is unsigned.
    def.seed = static_cast<unsigned>(std::max(0, ReadInt(root, "seed", static_cast<int>(def.seed))));

    auto cl = root.find("centerline");
    if (cl == root.end()) Fail("\"centerline\" is missing");
    if (!cl->is_array()) Fail("\"centerline\" must be an array of points");
    // Comes before the loop so that an oversized list is turned away before any point is read or
    // stored.
    if (cl->size() > kMaxControlPoints)
        Fail("\"centerline\" has " + std::to_string(cl->size()) + " points, at most " + std::to_string(kMaxControlPoints));
    for (size_t i = 0; i < cl->size(); ++i) def.centerline.push_back(ReadControlPoint((*cl)[i], i));
    if (def.centerline.size() < 4) Fail("\"centerline\" needs at least 4 points, has " + std::to_string(def.centerline.size()));
    float course = 0;
    for (size_t i = 0; i < def.centerline.size(); ++i) {
        const ControlPoint& a = def.centerline[i];
        // The modulo joins the last point back to the first, so the closing stretch counts too:
        // four corners of a 100 m square give 400 m, not 300 m. Heights are left out.
        const ControlPoint& b = def.centerline[(i + 1) % def.centerline.size()];
        course += std::hypot(b.x - a.x, b.z - a.z);
    }
    if (course > kMaxCourseLength)
        Fail("the centerline runs " + std::to_string(static_cast<int>(course)) + " m, at most " +
             std::to_string(static_cast<int>(kMaxCourseLength)));

    const json& start = Section(root, "start");
    def.startPoint = ReadInt(start, "point", def.startPoint);
    // Needs the centerline to be read already. Indices count from 0, so with 4 points 0 to 3 are
    // accepted.
    if (def.startPoint < 0 || def.startPoint >= static_cast<int>(def.centerline.size()))
        Fail("\"start.point\" " + std::to_string(def.startPoint) + " is not a centerline point");
    def.startOffset = ReadFloatIn(start, "offset", def.startOffset, -kMaxCourseLength, kMaxCourseLength);

    const json& road = Section(root, "road");
    def.road.width = ReadFloat(road, "width", def.road.width);
    if (def.road.width < 4) Fail("\"road.width\" must be at least 4 m");
    if (def.road.width > kMaxRoadWidth) Fail("\"road.width\" must be at most " + std::to_string(static_cast<int>(kMaxRoadWidth)) + " m");
    def.road.runoff = ReadFloatIn(road, "runoff", def.road.runoff, 0.5f, 100.0f);
    def.road.kerbWidth = ReadFloat(road, "kerbWidth", def.road.kerbWidth);
    // The kerb may not be wider than the run-off, so runoff has to be read first: with a runoff of
    // 2 m, a kerbWidth of 3 becomes 2, without a warning.
    def.road.kerbWidth = std::clamp(def.road.kerbWidth, 0.0f, def.road.runoff);
    def.road.barrierHeight = ReadFloatIn(road, "barrierHeight", def.road.barrierHeight, 0.0f, 10.0f);
    def.road.barrier = ReadChoice(road, "barrier", def.road.barrier, {"tyres", "wall", "guardrail"});

    def.waypointSpacing = ReadFloat(root, "waypointSpacing", def.waypointSpacing);
    if (def.waypointSpacing < 10 || def.waypointSpacing > 20) {
        float clamped = std::clamp(def.waypointSpacing, 10.0f, 20.0f);
        Warn(source, "waypointSpacing " + std::to_string(def.waypointSpacing) + " clamped to " + std::to_string(clamped));
        def.waypointSpacing = clamped;
    }

    if (auto it = root.find("checkpoints"); it != root.end()) {
        if (!it->is_array()) Fail("\"checkpoints\" must be an array");
        for (const auto& c : *it) {
            // A bare number here would otherwise pass as a checkpoint made of defaults, because
            // the readers find no keys in a non-object.
            if (!c.is_object()) Fail("each checkpoint must be an object");
            CheckpointDef cp;
            cp.at = ReadFloat(c, "at", cp.at);
            // Both ends are excluded, and values outside are rejected, not wrapped round the lap
            // as the scenery positions below are.
            if (cp.at <= 0 || cp.at >= 1) Fail("checkpoint \"at\" must lie between 0 and 1 (a fraction of the lap)");
            cp.time = ReadFloat(c, "time", cp.time);
            cp.bonus = ReadFloat(c, "bonus", cp.bonus);
            def.checkpoints.push_back(cp);
        }
        // Puts the checkpoints in lap order whatever their order in the file. Two with the same
        // "at" may end up either way round.
        std::sort(def.checkpoints.begin(), def.checkpoints.end(),
                  [](const CheckpointDef& a, const CheckpointDef& b) { return a.at < b.at; });
    }

    const json& env = Section(root, "environment");
    def.environment.rain = ReadBool(env, "rain", def.environment.rain);
    def.environment.night = ReadBool(env, "night", def.environment.night);
    def.environment.fogDensity = std::max(0.0f, ReadFloat(env, "fogDensity", def.environment.fogDensity));

    const json& scen = Section(root, "scenery");
    def.scenery.trees = std::clamp(ReadInt(scen, "trees", def.scenery.trees), 0, 2000);
    def.scenery.arrowPanels = ReadBool(scen, "arrowPanels", def.scenery.arrowPanels);
    if (auto it = scen.find("stands"); it != scen.end()) {
        if (!it->is_array()) Fail("\"scenery.stands\" must be an array of lap fractions");
        for (const auto& s : *it) {
            if (!s.is_number() || !std::isfinite(s.get<float>())) Fail("\"scenery.stands\" must hold finite numbers");
            // Keeps the fractional part, so positions wrap round the lap: 1.25 becomes 0.25 and
            // -0.25 becomes 0.75. The finite check above has to come first, as infinity minus its
            // floor is not a number.
            def.scenery.stands.push_back(s.get<float>() - std::floor(s.get<float>()));
        }
    }
    if (auto it = scen.find("turning"); it != scen.end()) {
        if (!it->is_array()) Fail("\"scenery.turning\" must be an array");
        for (const auto& t : *it) {
            if (!t.is_object()) Fail("each turning object must be an object");
            TurningObjectDef td;
            td.at = ReadFloat(t, "at", td.at);
            td.at -= std::floor(td.at);
            std::string side = ReadChoice(t, "side", "left", {"left", "right"});
            // Left is -1 and right is 1, as for the landmark below. The defaults differ, though: a
            // turning object without a side goes left, a landmark goes right.
            td.side = side == "left" ? -1 : 1;
            td.kind = ReadChoice(t, "kind", td.kind, {"windmill", "sign", "wheel", "turbine"});
            def.scenery.turning.push_back(td);
        }
    }
    if (auto it = scen.find("landmark"); it != scen.end()) {
        if (!it->is_object()) Fail("\"scenery.landmark\" must be an object");
        LandmarkDef& l = def.scenery.landmark;
        // An empty "landmark" object still asks for one, of the first kind in the list. Without
        // the key, the landmark in def stays at its defaults.
        l.kind = ReadChoice(*it, "kind", LandmarkKinds().front(), LandmarkKinds());
        l.at = ReadFloat(*it, "at", l.at);
        l.at -= std::floor(l.at);
        l.side = ReadChoice(*it, "side", "right", {"left", "right"}) == "left" ? -1 : 1;
    }

    def.showRacingLine = ReadBool(root, "showRacingLine", def.showRacingLine);
    ReadRace(Section(root, "race"), def.race, source);
    return def;
}

}  // namespace

// Lets neither JSON errors nor TrackFileError out, so callers need to test only for an empty
// result. The source text is used just to label log lines.
std::optional<TrackDef> ParseTrackDef(const std::string& text, const std::string& source) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        // Syntax errors and numbers beyond double range (1e400) alike.
        engine::Log::Error("Tracks: " + source + ": not valid JSON (" + e.what() + ")");
        return std::nullopt;
    }
    // Separate from the parse above so that a well-formed file with bad content is not reported as
    // invalid JSON. The json::exception handler covers errors the library itself raises while
    // values are read.
    try {
        return ReadTrack(root, source);
    } catch (const TrackFileError& e) {
        engine::Log::Error("Tracks: " + source + ": " + e.what);
    } catch (const json::exception& e) {
        engine::Log::Error("Tracks: " + source + ": " + e.what());
    }
    return std::nullopt;
}

// Takes tracks 1 to 9, read through Resources; the relative name also labels the messages, for
// example "tracks/track3.json".
std::optional<TrackDef> LoadTrackDef(int trackNumber) {
    const std::string relative = "tracks/track" + std::to_string(trackNumber) + ".json";
    if (trackNumber < 1 || trackNumber > 9) {
        engine::Log::Error("Tracks: there is no track " + std::to_string(trackNumber) + " (tracks are 1 to 9)");
        return std::nullopt;
    }
    auto text = engine::Resources::ReadFile(relative);
    if (!text) {
        engine::Log::Error("Tracks: " + relative + ": file not found in the assets folder");
        return std::nullopt;
    }
    return ParseTrackDef(*text, relative);
}

// Opens the path as given, without going through Resources or the 1 to 9 limit.
std::optional<TrackDef> LoadTrackDefFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("Tracks: " + path + ": cannot open the file");
        return std::nullopt;
    }
    std::ostringstream ss;
    // An empty file leaves ss empty, which ParseTrackDef then reports as not valid JSON.
    ss << in.rdbuf();
    return ParseTrackDef(ss.str(), path);
}

}  // namespace content
