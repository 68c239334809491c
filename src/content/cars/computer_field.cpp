/*
 * Reads the computer cars' line-ups and driver tuning from JSON and answers lookups on them. The
 * text is parsed into a ComputerFields that starts at its defaults, and each valid part overwrites
 * its own slot, so a bad entry costs only that part. LoadedComputerFields keeps the one parsed
 * copy that ComputerFieldFor and TuningFor read. ComputerCarSpecFor does not use the file: it
 * joins an entrant's class with a livery from the car tables.
 */
#include "content/cars/computer_field.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace content {
namespace {

using nlohmann::json;

// The index stands for the level: LevelFrom casts it to the enum and ParseComputerFields uses it
// as the slot in fields.levels, so the order must match eAIProLevel.
constexpr const char* kLevelNames[3] = {"Novice", "Intermediate", "Pro"};

void Bad(const std::string& source, const std::string& what) {
    engine::Log::Warning("Fields: " + source + ": " + what);
}

/// A scale in (0, 2], or the default with a warning.
float Scale(const json& object, const std::string& where, const std::string& source) {
    auto it = object.find("brakeSpeedScale");
    if (it == object.end()) return 1.0f;
    // The type test comes first because get<double>() throws on a value that is not a number.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() <= 0 || it->get<double>() > 2) {
        Bad(source, where + ".brakeSpeedScale is not a number in (0, 2]; 1 is used");
        return 1.0f;
    }
    return it->get<float>();
}

bool LevelFrom(const json& v, Velmora::eAIProLevel& out) {
    if (!v.is_string()) return false;
    for (int i = 0; i < 3; ++i)
        if (v.get<std::string>() == kLevelNames[i]) {
            out = static_cast<Velmora::eAIProLevel>(i);
            return true;
        }
    return false;
}

// The match is exact and case-sensitive. On failure out is left untouched, which is how the caller
// keeps Normal.
bool BehaviorFrom(const json& v, Velmora::eAIBehavior& out) {
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    if (s == "Normal") out = Velmora::eAIBehavior::Normal;
    else if (s == "UnConfident") out = Velmora::eAIBehavior::UnConfident;
    else if (s == "Aggresive") out = Velmora::eAIBehavior::Aggresive;
    else return false;
    return true;
}

}  // namespace

ComputerFields ParseComputerFields(const std::string& text, const std::string& source) {
    ComputerFields fields;
    // The arguments mean no callback, no exceptions and comments ignored: broken text comes back
    // as a discarded value, tested next, instead of throwing.
    const json root = json::parse(text, nullptr, false, true);
    if (root.is_discarded() || !root.is_object()) {
        Bad(source, "is not a JSON object; no computer fields");
        return fields;
    }
    if (auto levels = root.find("levels"); levels != root.end() && levels->is_object()) {
        for (int i = 0; i < 3; ++i) {
            auto it = levels->find(kLevelNames[i]);
            if (it == levels->end() || !it->is_object()) continue;
            const std::string where = std::string("levels.") + kLevelNames[i];
            fields.levels[i].brakeSpeedScale = Scale(*it, where, source);
            if (auto b = it->find("behavior"); b != it->end() && !BehaviorFrom(*b, fields.levels[i].behavior))
                Bad(source, where + ".behavior is not Normal, UnConfident or Aggresive; Normal is used");
        }
    }
    if (auto cars = root.find("cars"); cars != root.end() && cars->is_object())
        for (int c = 1; c <= 3; ++c)
            if (auto it = cars->find(std::to_string(c)); it != cars->end() && it->is_object())
                fields.classBrakeSpeedScale[c - 1] = Scale(*it, "cars." + std::to_string(c), source);
    auto tracks = root.find("tracks");
    if (tracks == root.end() || !tracks->is_object()) {
        Bad(source, "has no \"tracks\" object; no computer fields");
        return fields;
    }
    for (auto it = tracks->begin(); it != tracks->end(); ++it) {
        // Stays 0 when stoi throws on a key that is no number or is too large, and 0 fails the
        // range test below.
        int track = 0;
        try {
            track = std::stoi(it.key());
        } catch (...) {
        }
        // Turning the number back into text rejects keys that stoi reads loosely: "3x" and "03"
        // both give 3, but neither equals "3".
        if (track < 1 || track > 9 || std::to_string(track) != it.key()) {
            Bad(source, "tracks." + it.key() + " is not a track 1 to 9; skipped");
            continue;
        }
        const std::string where = "tracks." + it.key();
        if (!it->is_array()) {
            Bad(source, where + " is not a list of cars; that track has no field");
            continue;
        }
        // Filled aside and moved in only when every entry has passed, so a track gets its whole
        // field or none.
        std::vector<FieldEntrant> field;
        bool ok = true;
        for (size_t k = 0; k < it->size() && ok; ++k) {
            const json& e = (*it)[k];
            FieldEntrant entrant;
            // Only objects are searched; for anything else the chain below stops at its first
            // test, before either iterator is used.
            auto car = e.is_object() ? e.find("car") : e.end();
            auto level = e.is_object() ? e.find("level") : e.end();
            ok = e.is_object() && car != e.end() && car->is_number_integer() && car->get<int>() >= 1 &&
                 car->get<int>() <= 3 && level != e.end() && LevelFrom(*level, entrant.level);
            if (!ok) {
                Bad(source, where + "[" + std::to_string(k) +
                                "] is not {\"car\": 1..3, \"level\": Novice|Intermediate|Pro}; that track has no field");
                break;
            }
            entrant.carClass = car->get<int>();
            field.push_back(entrant);
        }
        if (ok) fields.tracks[track - 1] = std::move(field);
    }
    return fields;
}

const ComputerFields& LoadedComputerFields() {
    // The lambda runs once, on the first call. A missing file is remembered as the defaults too,
    // with no second try.
    static const ComputerFields fields = [] {
        const std::string file = "computer_fields.json";
        auto text = engine::Resources::ReadFile(file);
        if (!text) {
            Bad(file, "not found; the tracks race the default computer cars");
            return ComputerFields{};
        }
        return ParseComputerFields(*text, file);
    }();
    return fields;
}

const std::vector<FieldEntrant>& ComputerFieldFor(int track) {
    static const std::vector<FieldEntrant> none;
    if (track < 1 || track > 9) return none;
    return LoadedComputerFields().tracks[track - 1];
}

DriverTuning TuningFor(Velmora::eAIProLevel level, int carClass) {
    const ComputerFields& f = LoadedComputerFields();
    int l = static_cast<int>(level);
    if (l < 0 || l > 2) l = static_cast<int>(Velmora::eAIProLevel::Intermediate);
    DriverTuning t = f.levels[l];
    // The scales multiply: a level at 0.9 and a class at 0.8 give 0.72. A class outside 1..3
    // leaves the level's scale alone.
    if (carClass >= 1 && carClass <= 3) t.brakeSpeedScale *= f.classBrakeSpeedScale[carClass - 1];
    return t;
}

CarPrefabSpec ComputerCarSpecFor(const FieldEntrant& entrant, int index) {
    const auto& liveries = ComputerCarSpecs();
    const auto& players = PlayerCarSpecs();
    const int c = entrant.carClass >= 1 && entrant.carClass <= 3 ? entrant.carClass : 2;
    const CarPrefabSpec& player = players[static_cast<size_t>(c - 1)];
    // The copy keeps the livery's colours. The index wraps: with six liveries, index 7 takes
    // livery 1, and in class 3 that car is named "Rival White 3".
    CarPrefabSpec spec = liveries[static_cast<size_t>(index) % liveries.size()];
    spec.name += " " + std::to_string(c);
    spec.setup = player.setup;
    spec.look.style = player.look.style;
    spec.player = false;
    return spec;
}

}  // namespace content
