#pragma once
// A track's picture drawn as a map seen from above: its land in the theme's
// colours, trees and buildings where the scenery stands, the road along the
// centre line with white edges and a shadow, and the chequered start/finish
// line. The carousel cards and the loading screen show it until a picture
// rendered from the track itself takes its place.

#include <vector>

#include "content/procedural/canvas.hpp"
#include "content/procedural/texture_data.hpp"

namespace content::textures {

struct TrackMapArt {
    /// The centre line as a closed loop, in metres seen from above (x right, y = the track's z).
    std::vector<V2> centre;
    /// The point of `centre` where the start/finish line is.
    int startIndex = 0;
    /// Where trees and buildings stand (metres, as `centre`).
    std::vector<V2> trees;
    std::vector<V2> buildings;
    Rgba ground = Hex(0x4E7A32);
    Rgba foliage = Hex(0x2F5A1E);
    Rgba road = Hex(0x3A3C42);
    Rgba edge = Hex(0xF2F2EE);
    Rgba building = Hex(0x8A8F98);
    /// Darker land and lit windows.
    bool night = false;
};

/// The map, `width` × `height` pixels, the loop fitted inside with a margin
/// (north up: larger track z is higher in the picture). An empty centre line
/// gives just the land.
TextureData TrackMap(const TrackMapArt& art, int width = 512, int height = 288);

}  // namespace content::textures
