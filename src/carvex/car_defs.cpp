/*
 * Builds a CarDef from JSON text by starting with the defaults and overwriting just those fields
 * that pass their checks. LoadCarDef fetches the text and ParseCarDef walks it, handing each
 * nested section to its own function, which wraps that JSON object in a Reader. The Reader checks
 * one field at a time and logs what it rejects. Rules that span several fields run after the reads
 * they compare, because values that are fine alone can still clash with each other or with a
 * default.
 */
#include "carvex/car_defs.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace Carvex {
namespace {

using nlohmann::json;

/// Reads fields of one JSON object into a definition, logging what it cannot use.
class Reader {
public:
    // Keeps references to the object and the source name, so both must outlive the Reader. The
    // path is a prefix such as "engine." that is put before the key in log messages.
    Reader(const json& object, std::string path, const std::string& source)
        : object_(object), path_(std::move(path)), source_(source) {}

    void Number(const char* key, float& out, float lo, float hi) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_number()) return Bad(key, "is not a number");
        // Compared as a double before narrowing, so a huge value such as 1e39 is rejected by the
        // range check instead of becoming an infinite float.
        const double d = v->get<double>();
        if (!std::isfinite(d) || d < lo || d > hi)
            return Bad(key, "is out of range [" + Text(lo) + ", " + Text(hi) + "]");
        out = static_cast<float>(d);
    }
    void Flag(const char* key, bool& out) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Bad(key, "is not true or false");
        out = v->get<bool>();
    }
    void String(const char* key, std::string& out) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_string()) return Bad(key, "is not a string");
        out = v->get<std::string>();
    }
    // Fills a local vector first, so one bad element leaves the whole default in place rather than
    // a mix of old and new components.
    void Vector(const char* key, engine::Vec3& out, float lo, float hi) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_array() || v->size() != 3) return Bad(key, "is not a list of three numbers");
        engine::Vec3 r;
        for (int i = 0; i < 3; ++i) {
            const json& e = (*v)[static_cast<size_t>(i)];
            if (!e.is_number() || !std::isfinite(e.get<double>()) || e.get<double>() < lo || e.get<double>() > hi)
                return Bad(key, "has an element that is not a number in [" + Text(lo) + ", " + Text(hi) + "]");
            r[i] = e.get<float>();
        }
        out = r;
    }
    /// A nested object, or nullptr (logged when present but not an object).
    const json* Object(const char* key) {
        const json* v = Find(key);
        if (!v) return nullptr;
        if (!v->is_object()) {
            Bad(key, "is not an object");
            return nullptr;
        }
        return v;
    }
    // Returns a pointer into the parsed tree, valid while that tree lives. A key set to JSON null
    // counts as present, so the typed readers log it as the wrong type.
    const json* Find(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    void Bad(const std::string& key, const std::string& what) const {
        engine::Log::Warning("Carvex: car file " + source_ + ": " + path_ + key + " " + what +
                             "; the default is kept");
    }
    const std::string& path() const { return path_; }

private:
    static std::string Text(float v) {
        std::string s = std::to_string(v);
        // to_string writes six decimals, so 0.05 arrives as "0.050000" and leaves as "0.05". For
        // 20000 the stripping halts at the point, which keeps the whole number's own zeros; the
        // point is then dropped.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    const json& object_;
    std::string path_;
    const std::string& source_;
};

void ReadEngine(const json& j, EngineDef& e, const std::string& source) {
    Reader r(j, "engine.", source);
    r.Number("idleRpm", e.idleRpm, 300, 3000);
    r.Number("redlineRpm", e.redlineRpm, 2000, 20000);
    r.Number("engageRpm", e.engageRpm, 300, 10000);
    r.Number("maxTorque", e.maxTorque, 1, 5000);
    r.Number("inertia", e.inertia, 0.01f, 5);
    r.Number("brakingTorque", e.brakingTorque, 0, 1000);
    if (const json* curve = r.Find("torqueCurve")) {
        // Points are gathered aside and replace the default curve only if the entire list is
        // valid.
        std::vector<std::pair<float, float>> points;
        bool ok = curve->is_array() && curve->size() >= 2;
        for (size_t i = 0; ok && i < curve->size(); ++i) {
            const json& p = (*curve)[i];
            ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
            if (!ok) break;
            const float rpm = p[0].get<float>(), share = p[1].get<float>();
            // Each rpm must be strictly above the one before, so no two points share an engine
            // speed.
            ok = std::isfinite(rpm) && std::isfinite(share) && share >= 0 && share <= 2 &&
                 (points.empty() || rpm > points.back().first);
            points.emplace_back(rpm, share);
        }
        if (ok) e.torqueCurve = std::move(points);
        else r.Bad("torqueCurve", "is not a list of at least two [rpm, share] pairs with rising rpm");
    }
    // Catches clashes with defaults too: a file giving only idleRpm 2000 passes its range but lies
    // above the default engageRpm of 1800. All three are reset together, since mixing them could
    // still be out of order. Equal idle and engage speeds are accepted.
    if (e.engageRpm < e.idleRpm || e.redlineRpm <= e.engageRpm) {
        r.Bad("idleRpm/engageRpm/redlineRpm", "are not in rising order");
        const EngineDef d;
        e.idleRpm = d.idleRpm;
        e.engageRpm = d.engageRpm;
        e.redlineRpm = d.redlineRpm;
    }
}

void ReadGearbox(const json& j, GearboxDef& g, const std::string& source) {
    Reader r(j, "gearbox.", source);
    if (const json* ratios = r.Find("ratios")) {
        std::vector<float> list;
        // Three to eight entries: reverse, neutral and one to six forward gears.
        bool ok = ratios->is_array() && ratios->size() >= 3 && ratios->size() <= 8;
        for (size_t i = 0; ok && i < ratios->size(); ++i) {
            const json& v = (*ratios)[i];
            // Finite as a float too: 1e39 is a double but an infinite ratio.
            ok = v.is_number() && std::isfinite(v.get<float>());
            if (!ok) break;
            const float x = v.get<float>();
            // Reverse below zero, neutral zero, forward gears above zero and falling.
            if (i == 0) ok = x < 0;
            else if (i == 1) ok = x == 0;
            else ok = x > 0 && (i == 2 || x < list.back());
            list.push_back(x);
        }
        if (ok) g.ratios = std::move(list);
        else r.Bad("ratios", "is not [reverse < 0, neutral 0, first > second > ...] with 1 to 6 forward gears");
    }
    r.Number("finalDrive", g.finalDrive, 0.5f, 20);
    r.Number("efficiency", g.efficiency, 0.1f, 1);
    r.Number("shiftTime", g.shiftTime, 0, 2);
    r.Number("shiftUpRpm", g.shiftUpRpm, 500, 20000);
    r.Number("shiftDownRpm", g.shiftDownRpm, 300, 20000);
    r.Flag("automatic", g.automatic);
    // Both limits are reset as a pair: shiftDownRpm 7000 alone is in range, yet it is above the
    // default shiftUpRpm of 6300.
    if (g.shiftDownRpm >= g.shiftUpRpm) {
        r.Bad("shiftDownRpm", "is not below shiftUpRpm");
        const GearboxDef d;
        g.shiftUpRpm = d.shiftUpRpm;
        g.shiftDownRpm = d.shiftDownRpm;
    }
}

void ReadTyre(const json& j, TyreDef& t, const std::string& source) {
    Reader r(j, "tyre.", source);
    r.Number("longitudinalGrip", t.longitudinalGrip, 0.05f, 3);
    r.Number("lateralGrip", t.lateralGrip, 0.05f, 3);
    // The lower bounds of both peak slips must stay above zero, because the car's dynamics divide
    // by them.
    r.Number("peakSlipRatio", t.peakSlipRatio, 0.01f, 1);
    r.Number("peakSlipAngle", t.peakSlipAngle, 0.5f, 45);
    r.Number("slideGrip", t.slideGrip, 0.05f, 1);
    r.Number("rollingResistance", t.rollingResistance, 0, 0.2f);
}

// Serves both axles. The definition passed in already holds that axle's own defaults, so an
// omitted field keeps the front or the rear value as it applies. The wheel inertia's minimum must
// stay positive, since torque is divided by it.
void ReadAxle(const json& j, AxleDef& a, const std::string& prefix, const std::string& source) {
    Reader r(j, prefix, source);
    r.Number("height", a.height, -2, 2);
    r.Number("offset", a.offset, -5, 5);
    r.Number("track", a.track, 0.3f, 4);
    r.Number("wheelRadius", a.wheelRadius, 0.1f, 1.5f);
    r.Number("wheelInertia", a.wheelInertia, 0.05f, 20);
    r.Number("suspensionTravel", a.suspensionTravel, 0.02f, 1);
    r.Number("springRate", a.springRate, 1000, 500000);
    r.Number("damperRate", a.damperRate, 0, 100000);
    r.Number("antiRoll", a.antiRoll, 0, 200000);
    r.Number("brakeTorque", a.brakeTorque, 0, 20000);
    r.Number("handbrakeTorque", a.handbrakeTorque, 0, 20000);
    r.Flag("steered", a.steered);
    r.Flag("driven", a.driven);
}

}  // namespace

CarDef ParseCarDef(const std::string& jsonText, const std::string& source) {
    CarDef car;
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches together with valid JSON that is not an object.
    json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Warning("Carvex: car file " + source + " is not a JSON object; default car used");
        return car;
    }
    Reader r(root, "", source);
    r.String("name", car.name);
    r.Number("mass", car.mass, 50, 20000);
    r.Vector("centerOfMass", car.centerOfMass, -5, 5);
    r.Vector("bodySize", car.bodySize, 0.1f, 20);
    r.Vector("bodyCenter", car.bodyCenter, -5, 5);
    r.Number("hullHeight", car.hullHeight, 0, 5);
    r.Number("cabinInsetSide", car.cabinInsetSide, 0, 2);
    r.Number("cabinInsetEnds", car.cabinInsetEnds, 0, 5);
    // The cabin needs some height above the hull and some width and length inside the insets. With
    // a body 1.75 wide, a side inset of 1 takes 2 and leaves nothing.
    if (car.hullHeight >= car.bodySize.y || 2 * car.cabinInsetSide >= car.bodySize.x ||
        2 * car.cabinInsetEnds >= car.bodySize.z) {
        // A hullHeight of 0 already means a single box, so there is nothing to report in that
        // case.
        if (car.hullHeight > 0) r.Bad("hullHeight/cabinInsetSide/cabinInsetEnds", "leave no cabin inside bodySize");
        car.hullHeight = 0;
    }
    r.Number("dragArea", car.dragArea, 0, 10);
    r.Number("maxSteerAngle", car.maxSteerAngle, 1, 70);
    // Used as a divisor when the steering lock is worked out, hence a minimum above zero.
    r.Number("steerHalvingSpeed", car.steerHalvingSpeed, 1, 500);
    r.Flag("antiLock", car.antiLock);
    r.Flag("tractionControl", car.tractionControl);
    r.Flag("stabilityControl", car.stabilityControl);
    if (const json* j = r.Object("engine")) ReadEngine(*j, car.engine, source);
    if (const json* j = r.Object("gearbox")) ReadGearbox(*j, car.gearbox, source);
    if (const json* j = r.Object("tyre")) ReadTyre(*j, car.tyre, source);
    if (const json* j = r.Object("front")) ReadAxle(*j, car.front, "front.", source);
    if (const json* j = r.Object("rear")) ReadAxle(*j, car.rear, "rear.", source);
    // Must follow both axle reads. The rear is driven by default, so this happens only when the
    // file turns it off without driving the front; with no driven wheel the engine's torque would
    // reach none of them.
    if (!car.front.driven && !car.rear.driven) {
        r.Bad("front.driven/rear.driven", "are both false");
        car.rear.driven = true;
    }
    return car;
}

CarDef LoadCarDef(const std::string& name) {
    const std::string file = "cars/" + name + ".json";
    auto text = engine::Resources::ReadFile(file);
    if (!text) {
        engine::Log::Warning("Carvex: car file " + file + " not found; default car used");
        CarDef car;
        // A missing file still yields a car under the requested name, whereas text that fails to
        // parse, or that has no name field, keeps the default name "car".
        car.name = name;
        return car;
    }
    return ParseCarDef(*text, file);
}

}  // namespace Carvex
