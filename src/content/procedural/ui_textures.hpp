#pragma once
// Pictures for the on-screen controls and the menus, drawn in code with
// anti-aliased edges on a transparent background (straight alpha).

#include "content/procedural/texture_data.hpp"

namespace content::textures {

enum class Tier { Gold, Silver, Bronze };

/// A three-spoke racing wheel with a red top marker (256 × 256).
TextureData SteeringWheel(int size = 256);
/// The throttle pedal: narrow ridged plate with a green rim (128 × 192).
TextureData PedalThrottle(int width = 128, int height = 192);
/// The brake pedal: wide ridged plate with a red rim (128 × 192).
TextureData PedalBrake(int width = 128, int height = 192);
/// A white arrow on a dark translucent disc, pointing left or right (128 × 128).
TextureData ArrowLeft(int size = 128);
TextureData ArrowRight(int size = 128);
/// A medal on a ribbon (128 × 128).
TextureData Medal(Tier tier, int size = 128);
/// A trophy cup (128 × 128).
TextureData Cup(Tier tier, int size = 128);
/// A closed padlock (locked track or car) (128 × 128).
TextureData Lock(int size = 128);
/// Cage bars for a car not yet bought (128 × 128, transparent between the bars).
TextureData Cage(int size = 128);
/// A light rounded button to tint (256 × 96; corners suit nine-slice scaling).
TextureData Button(int width = 256, int height = 96);

}  // namespace content::textures
