#pragma once
// Pictures of the race screen drawn in code: the progress bar and its icons,
// the dashboard's rev counter, and the puffs and sparks of the car effects.
// Anti-aliased, straight alpha on a transparent background.

#include "content/procedural/texture_data.hpp"

namespace content::textures {

/// The progress bar's track: a dark rounded strip with a light rim (512 × 14).
TextureData ProgressBar(int width = 512, int height = 14);
/// The player's part of the bar: warm orange to yellow (512 × 14).
TextureData ProgressFill(int width = 512, int height = 14);
/// The start marker: a green post (10 × 26).
TextureData ProgressStart(int width = 10, int height = 26);
/// The finish marker: a chequered flag (28 × 28).
TextureData ProgressFinish(int size = 28);
/// A lap separator: a white tick (6 × 22).
TextureData ProgressLap(int width = 6, int height = 22);
/// The player's icon: a yellow disc with a dark rim and a white arrow (30 × 30).
TextureData RacerIcon(int size = 30);
/// A rival's icon: a red disc with a white rim (20 × 20).
TextureData RivalIcon(int size = 20);
/// A destroyed car's icon: a grey disc with a cross (20 × 20).
TextureData DestroyedIcon(int size = 20);
/// The rev counter's dial: 0 to 8 (× 1000 rpm) over 240 degrees, the red zone from 7 (256 × 256).
TextureData RevDial(int size = 256);
/// The rev counter's needle, pointing up, its pivot at the bottom centre (16 × 128).
TextureData RevNeedle(int width = 16, int height = 128);
/// A soft round puff for smoke and dust (64 × 64, white, alpha falling off to the rim).
TextureData SoftPuff(int size = 64);

/// Angle of the dial's 0 mark from straight up, degrees (counter-clockwise), and degrees per 1000 rpm.
constexpr float kRevDialZeroDegrees = 120.0f;
constexpr float kRevDialDegreesPer1000 = 30.0f;

}  // namespace content::textures
