#pragma once
// The cars' sounds, synthesised at synth::kRate Hz mono; each call makes the
// same samples every time.
//
// Engines: each of the three cars has a voice of its own, as a pair of
// seamless loops recorded at kCarEngineRpm — on load (throttle open: the
// full firing pulses and the intake's roar) and off load (throttle shut: the
// pulses muffled, with a crackle now and then). A car plays both, pitched by
// rpm / kCarEngineRpm, and crossfades them with the throttle.
//   voice 1  a raspy four-cylinder (two firing pulses a turn)
//   voice 2  a smooth straight six (three a turn)
//   voice 3  a deep eight with an uneven beat (four a turn)

#include <vector>

namespace content::sounds {

/// Engine speed at which the engine loops are made.
constexpr float kCarEngineRpm = 2500.0f;
/// Voices 1..3 (other numbers give voice 1).
constexpr int kEngineVoices = 3;

/// An engine voice on load or off load, a seamless loop (1.2 s).
std::vector<float> CarEngine(int voice, bool onLoad);
/// Tyres rumbling over gravel and grass, a seamless loop (1.6 s).
std::vector<float> SurfaceRumble();
/// Air rushing past the car, a seamless loop (2.0 s).
std::vector<float> WindRush();
/// Bodywork grinding along a barrier, a seamless loop (1.0 s).
std::vector<float> BarrierScrape();
/// The clunk of a gear change (0.16 s).
std::vector<float> GearShift();

}  // namespace content::sounds
