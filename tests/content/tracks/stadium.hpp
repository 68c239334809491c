#pragma once
// A small test circuit: a rounded rectangle of two straights joined by half
// circles, as control points.

#include <cmath>

#include "content/tracks/track_def.hpp"
#include "engine/core/math.hpp"

namespace content::test {

/// Two straights of `straight` m joined by half circles of `radius` m.
inline void AddStadiumCentreline(TrackDef& def, float straight, float radius) {
    for (int i = 0; i <= 6; ++i) def.centerline.push_back({0, straight * i / 6.0f, 0, 0});
    for (int i = 1; i < 8; ++i) {
        float a = engine::kPi * i / 8.0f;
        def.centerline.push_back({radius - radius * std::cos(a), straight + radius * std::sin(a), 0, 0});
    }
    for (int i = 0; i <= 6; ++i) def.centerline.push_back({2 * radius, straight - straight * i / 6.0f, 0, 0});
    for (int i = 1; i < 8; ++i) {
        float a = engine::kPi * i / 8.0f;
        def.centerline.push_back({radius + radius * std::cos(a), -radius * std::sin(a), 0, 0});
    }
}

}  // namespace content::test
