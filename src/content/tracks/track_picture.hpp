#pragma once
// A picture of a track for the garage's carousel, rendered from the track
// itself: its terrain, road, supports, scenery and landmark, in its theme's
// light, sky, fog and backdrop, seen from above one side of the circuit so
// its shape shows. Drawn in software (a small flat-shaded rasteriser with a
// depth buffer, four samples a pixel), so it works headless and needs no GL
// context; the texture it gives is uploaded when the UI first draws it.

#include <memory>

#include "content/procedural/texture_data.hpp"
#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_theme.hpp"

namespace engine::render {
class Texture;
}

namespace content {

/// Width and height of the carousel picture, pixels.
constexpr int kTrackPictureWidth = 512;
constexpr int kTrackPictureHeight = 320;

/// Renders `layout` in `theme`'s look into a `width` × `height` RGBA picture (opaque).
TextureData RenderTrackPicture(const TrackLayout& layout, const TrackTheme& theme, int width = kTrackPictureWidth,
                               int height = kTrackPictureHeight);

/// Track N's picture (1..9) as a texture the canvas UI can show (ui::Image::sprite),
/// made on first use and kept; null (logged) when the track cannot be built.
std::shared_ptr<engine::render::Texture> TrackPicture(int trackNumber);

}  // namespace content
