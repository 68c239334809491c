#pragma once
// The game's sound effects, synthesised at kRate Hz mono. Each call makes the
// same samples every time.

#include <vector>

namespace content::sounds {

/// Engine speed at which EngineLoop was made: play it at pitch rpm / kEngineLoopRpm.
constexpr float kEngineLoopRpm = 2500.0f;

/// A short soft tick for buttons (0.06 s).
std::vector<float> Click();
/// A bright beep for each countdown step (0.3 s).
std::vector<float> CountdownBeat();
/// A brassy two-tone horn for the start (0.9 s).
std::vector<float> StartHorn();
/// A two-note bell chime for a checkpoint (0.9 s).
std::vector<float> CheckpointChime();
/// A four-cylinder engine at kEngineLoopRpm, a seamless loop (1.2 s).
std::vector<float> EngineLoop();
/// Tyre squeal and scrub noise, a seamless loop (1.5 s).
std::vector<float> SkidLoop();
/// A heavy body thump with a metallic clank (0.8 s).
std::vector<float> CrashThump();

}  // namespace content::sounds
