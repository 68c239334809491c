/*
 * Hands out one shared, unchangeable layout per track number. A request is answered from a
 * process-wide map; otherwise the definition is loaded, built, checked and stored. A track that
 * fails to load or build is stored as null, so the attempt is not repeated until the map is
 * cleared.
 */
#include "content/tracks/track_layouts.hpp"

#include <map>
#include <optional>
#include <string>

#include "content/tracks/track_def.hpp"
#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_validation.hpp"
#include "engine/core/log.hpp"

namespace content {

namespace {
std::map<int, std::shared_ptr<const TrackLayout>>& LayoutCache() {
    static std::map<int, std::shared_ptr<const TrackLayout>> cache;
    return cache;
}
}  // namespace

// Layouts already handed out live on through their holders' pointers.
void ForgetTrackLayouts() { LayoutCache().clear(); }

std::shared_ptr<const TrackLayout> TrackLayoutFor(int trackNumber) {
    auto& cache = LayoutCache();
    auto it = cache.find(trackNumber);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const TrackLayout> result;
    if (std::optional<TrackDef> def = LoadTrackDef(trackNumber)) {
        auto layout = std::make_shared<TrackLayout>(TrackLayout::Build(*def));
        if (layout->ok) {
            // These findings do not reject the layout.
            for (const std::string& problem : ValidateLayout(*layout))
                engine::Log::Warning("Tracks: track " + std::to_string(trackNumber) + ": " + problem);
            result = layout;
        } else {
            for (const std::string& problem : layout->problems)
                engine::Log::Error("Tracks: track " + std::to_string(trackNumber) + ": " + problem);
        }
    }
    cache[trackNumber] = result;
    return result;
}

}  // namespace content
