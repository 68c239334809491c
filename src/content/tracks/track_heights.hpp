#pragma once
// Heights and widths beside the road that the road builder, the terrain and
// the scenery agree on.

namespace content {

/// Height below the road surface at which the terrain runs under the playable area, metres.
constexpr float kTerrainBelowRoad = 0.7f;
/// Run-off continuing past the barrier before the skirt down to the terrain, metres.
constexpr float kVergeWidth = 2.5f;
/// The skirt from the verge's edge down to just under the terrain: its width out, metres.
constexpr float kSkirtWidth = 1.5f;
/// How far the skirt drops below the road: it ends just under the terrain, metres.
constexpr float kSkirtDrop = kTerrainBelowRoad + 0.1f;

}  // namespace content
