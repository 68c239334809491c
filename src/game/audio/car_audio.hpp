#pragma once
// A car's sounds, on the car's root object. Every car in earshot of the
// listener is heard, placed in 3D with distance fall-off and the Doppler
// effect of the audio layer:
//
//   engine   two loops of the car's voice (on load, off load), pitched by the
//            engine's rpm and crossfaded with the throttle; quieter while a
//            gear change has the clutch open, with a clunk as it starts
//   tyres    a squeal that follows how fast the tyres slide on the road
//   surface  a rumble while wheels run off the road (grass, gravel), with
//            the car's speed; on the road a lighter roar of the tyres rolling,
//            rising with the speed
//   wind     at speed, for the player's car only (the one the listener rides with)
//   impacts  a thump as loud as the blow (the speed into the contact), and a
//            grinding loop while the body scrapes along something
//
// All of it holds still while the game is paused (time scale 0) and is
// silenced with everything else by the sound option (the engine's global
// audio pause). Loops that are not heard are stopped, so a distant car
// holds no sound source.

#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {
class AudioSource;
struct Collision;
}  // namespace engine
namespace Carvex {
class CarDynamics;
class Drivetrain;
}  // namespace Carvex

namespace game {

class RoadSurface;

class CarAudio : public engine::Component {
public:
    // --- clips (set by the car's builder) ---
    engine::AudioClipPtr engineOnLoad, engineOffLoad;
    engine::AudioClipPtr tyreSqueal, surfaceRumble, wind, scrape;
    engine::AudioClipPtr gearShift, impact;

    // --- tuning ---
    /// Engine speed the engine loops were made at, rpm.
    float clipRpm = 2500.0f;
    /// Loudness of each part at full, 0..1.
    float engineVolume = 0.6f, tyreVolume = 0.55f, rumbleVolume = 0.5f, windVolume = 0.4f, scrapeVolume = 0.5f,
          impactVolume = 0.9f;
    /// Loudness of the tyres rolling on the road at speed (the surface loop, played lighter).
    float roadRoarVolume = 0.25f;
    /// Full volume within this distance of the listener, metres; falling as 1/distance beyond.
    float minDistance = 6.0f;
    /// Cars farther than this from the listener are not heard at all, metres.
    float earshot = 220.0f;
    /// The slide (m/s at the tyre's contact) at which the squeal starts, and where it is full.
    float squealStartSlip = 2.5f, squealFullSlip = 9.0f;
    /// Blows slower than this (m/s into the contact) make no thump.
    float impactMinSpeed = 1.5f;
    /// The car the listener rides with (wind noise, and no fall-off needed).
    bool playerCar = false;

    // --- what is played now (for the race's own checks) ---
    float EnginePitch() const { return enginePitch_; }
    /// Throttle as the engine sound follows it (smoothed), 0..1.
    float EngineLoad() const { return load_; }
    float TyreLevel() const { return tyreLevel_; }
    float RumbleLevel() const { return rumbleLevel_; }
    float WindLevel() const { return windLevel_; }
    float ScrapeLevel() const { return scrapeLevel_; }
    /// Volume of the last thump (0 before the first).
    float LastImpactVolume() const { return lastImpact_; }
    int ImpactCount() const { return impacts_; }
    engine::AudioSource* EngineOnLoadSource() const;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

private:
    enum Loop { kEngineOn, kEngineOff, kTyres, kRumble, kWind, kScrape, kLoops };
    engine::AudioSource* Source(Loop loop) const;
    /// Plays the loop at `volume` (stopped when it would not be heard).
    void Drive(Loop loop, float volume, float pitch);
    void HoldAll(bool hold);
    void StopAll();
    float Scrape(const engine::Collision& collision) const;

    std::vector<engine::Ref<engine::AudioSource>> loops_;
    engine::Ref<engine::AudioSource> impactSource_;
    engine::Ref<Carvex::CarDynamics> dynamics_;
    engine::Ref<Carvex::Drivetrain> drivetrain_;
    engine::Ref<RoadSurface> road_;
    float enginePitch_ = 1.0f, load_ = 0.0f;
    float tyreLevel_ = 0.0f, rumbleLevel_ = 0.0f, windLevel_ = 0.0f, scrapeLevel_ = 0.0f;
    float lastImpact_ = 0.0f;
    int impacts_ = 0;
    int lastGear_ = -1;
    float scrapeSpeed_ = 0.0f;      // along the last scraping contact, m/s
    double lastScrapeTime_ = -1.0;  // game time of that contact
    bool held_ = false;             // paused with the game
    std::vector<int> surfaceHints_;
};

}  // namespace game
