// Track files (assets/tracks/trackN.json). Any text parses without a crash,
// to a clear error or to a definition within the documented bounds; a
// definition that parses builds its layout in bounded time and memory, and a
// layout that builds holds finite geometry and a closed centre line.

#include <cmath>
#include <cstdint>
#include <string>

#include "content/tracks/track_def.hpp"
#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_validation.hpp"
#include "fuzz_support.hpp"

namespace {

bool Finite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void CheckDefinition(const content::TrackDef& def) {
    FUZZ_CHECK(def.centerline.size() >= 4 && def.centerline.size() <= 2000);
    for (const auto& p : def.centerline) {
        FUZZ_CHECK(std::fabs(p.x) <= 5000 && std::fabs(p.z) <= 5000 && std::fabs(p.y) <= 500);
        FUZZ_CHECK(p.width == 0 || (p.width >= 4 && p.width <= 40));
    }
    FUZZ_CHECK(def.startPoint >= 0 && def.startPoint < static_cast<int>(def.centerline.size()));
    FUZZ_CHECK(def.race.RaceLaps >= 1 && def.race.RaceLaps <= 99);
    FUZZ_CHECK(def.race.RacePlayers >= 1 && def.race.RacePlayers <= 8);
    FUZZ_CHECK(def.race.PlayerSpawnPosition >= 1 && def.race.PlayerSpawnPosition <= def.race.RacePlayers);
    FUZZ_CHECK(def.waypointSpacing >= 10 && def.waypointSpacing <= 20);
    for (const auto& c : def.checkpoints) FUZZ_CHECK(c.at > 0 && c.at < 1);
}

void CheckLayout(const content::TrackLayout& layout) {
    if (!layout.ok) {
        FUZZ_CHECK(!layout.problems.empty());
        return;
    }
    FUZZ_CHECK(!layout.samples.empty());
    FUZZ_CHECK(std::isfinite(layout.length) && layout.length > 0);
    for (const auto& s : layout.samples) FUZZ_CHECK(Finite(s.position) && Finite(s.forward) && Finite(s.right));
    for (const auto& w : layout.waypoints) FUZZ_CHECK(Finite(w.pose.position));
    for (const auto& p : layout.spawnPoints) FUZZ_CHECK(Finite(p.position));
    FUZZ_CHECK(layout.startSample >= 0 && layout.startSample < layout.SampleCount());
    (void)content::ValidateLayout(layout);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::QuietLog(), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto def = content::ParseTrackDef(text, "fuzz.json");
    if (!def) return 0;
    CheckDefinition(*def);
    CheckLayout(content::TrackLayout::Build(*def));
    return 0;
}
