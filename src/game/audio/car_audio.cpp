/*
 * Turns the car's driving state into sound. Start builds a child object with one silent source per
 * loop and one more for one-shots. Each Update derives a volume and pitch for every loop from rpm,
 * throttle, wheel slip, ground and speed, and hands them to Drive, which alone starts loops. The
 * collision callbacks play the thump themselves but only record the speed and time of a scrape,
 * which Update turns into the scrape loop. Before Start has run there are no sources, and the
 * methods then do nothing audible.
 */
#include "game/audio/car_audio.hpp"

#include <algorithm>
#include <cmath>

#include "carvex/car_controller.hpp"
#include "carvex/car_dynamics.hpp"
#include "carvex/drivetrain.hpp"
#include "carvex/wheel.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/presentation/road_surface.hpp"

namespace game {
namespace {

/// Below this volume a loop is stopped rather than played unheard.
constexpr float kAudible = 0.004f;
/// A scrape is heard this long after its last contact, seconds of game time.
constexpr double kScrapeHold = 0.12;
/// How fast the engine sound follows the throttle, per second.
constexpr float kLoadRate = 7.0f;

// In the order of the Loop enum. Start pairs these names with its clips array by index, so all
// three must change together.
const char* kLoopNames[] = {"EngineOnLoad", "EngineOffLoad", "Tyres", "Rumble", "Wind", "Scrape"};

float Smooth01(float x) {
    const float t = engine::Clamp01(x);
    // Smoothstep: flat at both ends, so a level eases in and out. An x of 0.25 gives 0.0625 * 2.5
    // = 0.156.
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

engine::AudioSource* CarAudio::Source(Loop loop) const {
    // The list is empty until Start fills it, so callers must expect null.
    return loop < static_cast<int>(loops_.size()) ? loops_[loop].Get() : nullptr;
}

engine::AudioSource* CarAudio::EngineOnLoadSource() const { return Source(kEngineOn); }

void CarAudio::Start() {
    dynamics_ = GetComponent<Carvex::CarDynamics>();
    drivetrain_ = GetComponent<Carvex::Drivetrain>();
    road_ = RoadSurface::Of(world());
    // Parented to the car's transform, so the sources travel with the car.
    engine::GameObject* holder = world().CreateGameObject("_Sounds", &transform());
    holder->layer = gameObject().layer;
    const engine::AudioClipPtr clips[kLoops] = {engineOnLoad, engineOffLoad, tyreSqueal, surfaceRumble, wind, scrape};
    auto make = [&](const char* name, const engine::AudioClipPtr& clip, bool loop) {
        engine::GameObject* o = world().CreateGameObject(name, &holder->transform());
        auto* s = o->AddComponent<engine::AudioSource>();
        s->clip = clip;
        s->loop = loop;
        s->playOnAwake = false;
        s->volume = 0.0f;
        s->spatialBlend = 1.0f;
        s->minDistance = minDistance;
        s->maxDistance = earshot;
        return s;
    };
    for (int i = 0; i < kLoops; ++i) loops_.emplace_back(make(kLoopNames[i], clips[i], true));
    impactSource_ = make("Impact", impact, false);
}

void CarAudio::Drive(Loop loop, float volume, float pitch) {
    engine::AudioSource* s = Source(loop);
    // A loop without a clip is skipped, which makes each clip optional.
    if (!s || !s->clip) return;
    s->pitch = pitch;
    s->volume = engine::Clamp01(volume);
    if (volume < kAudible) {
        if (s->isPlaying()) s->Stop();
        return;
    }
    if (!s->isPlaying()) s->Play();
}

void CarAudio::StopAll() {
    for (auto& ref : loops_)
        if (engine::AudioSource* s = ref.Get(); s && s->isPlaying()) s->Stop();
}

void CarAudio::HoldAll(bool hold) {
    // Update calls this every frame; only a change of state touches the sources.
    if (hold == held_) return;
    held_ = hold;
    for (auto& ref : loops_) {
        engine::AudioSource* s = ref.Get();
        if (!s) continue;
        // Only playing sources are paused and only paused ones resumed, so a loop that Drive had
        // stopped stays stopped after the pause.
        if (hold && s->isPlaying()) s->Pause();
        else if (!hold && s->isPaused()) s->UnPause();
    }
    if (engine::AudioSource* s = impactSource_.Get()) {
        if (hold && s->isPlaying()) s->Pause();
        else if (!hold && s->isPaused()) s->UnPause();
    }
}

void CarAudio::Update() {
    // The pause screen stops the game's time: the car falls silent where it is.
    if (world().time.timeScale == 0.0f) {
        HoldAll(true);
        return;
    }
    HoldAll(false);
    const float dt = world().time.deltaTime;

    // Without an active listener the distance is measured from the world origin.
    engine::Vec3 ears(0.0f);
    if (engine::AudioListener* listener = engine::AudioListener::active()) ears = listener->transform().position();
    if (engine::Distance(ears, transform().position()) > earshot) {
        // Only the loops are stopped; a one-shot already playing runs out. The levels, load_ and
        // lastGear_ keep their last values until the car is in earshot again.
        StopAll();
        return;
    }

    // --- engine ---
    Carvex::Drivetrain* drivetrain = drivetrain_.Get();
    Carvex::CarDynamics* dynamics = dynamics_.Get();
    const float rpm = drivetrain ? std::max(drivetrain->rpm(), 0.0f) : 0.0f;
    // The floor of 1 keeps the division below from dividing by zero.
    const float redline = drivetrain ? std::max(drivetrain->redlineRpm(), 1.0f) : 7000.0f;
    const float rev = engine::Clamp01(rpm / redline);
    Carvex::CarController* controller = dynamics ? dynamics->activeController() : nullptr;
    const float throttle = controller ? engine::Clamp01(controller->throttle) : 0.0f;
    // At 7 per second the full swing from 0 to 1 takes about 0.14 s.
    load_ = engine::MoveTowards(load_, throttle, kLoadRate * dt);
    // Pitch is 1 at clipRpm. With 2500, an engine at 5000 rpm plays at 2.0, and one at 600 rpm
    // would give 0.24 and is lifted to 0.3.
    enginePitch_ = engine::Clamp(rpm / std::max(clipRpm, 1.0f), 0.3f, 3.6f);
    const bool shifting = drivetrain && drivetrain->shifting();
    const float dip = shifting ? 0.55f : 1.0f;
    // At full load and redline this gives 0.6 * 1 * 1 = 0.6, or 0.33 during a shift. With no load
    // at zero rpm it is 0.6 * 0.3 * 0.65 = 0.117, so this loop never fades out entirely at the
    // default volume.
    Drive(kEngineOn, engineVolume * dip * (0.3f + 0.7f * load_) * (0.65f + 0.35f * rev), enginePitch_);
    // The other half of the crossfade: silent at full load, and 0.6 * 0.75 = 0.45 off the throttle
    // at redline. It shares the pitch, so the two loops stay in tune.
    Drive(kEngineOff, engineVolume * 0.75f * (1.0f - load_) * (0.6f + 0.4f * rev), enginePitch_);
    const int gear = drivetrain ? drivetrain->gear() : -1;
    // Both the old and the new gear must be at or above kFirstGear, so a change into or out of a
    // lower value makes no clunk.
    if (gear != lastGear_ && lastGear_ >= Carvex::kFirstGear && gear >= Carvex::kFirstGear && gearShift)
        if (engine::AudioSource* s = impactSource_.Get()) s->PlayOneShot(gearShift, 0.5f * engineVolume);
    lastGear_ = gear;

    // --- tyres and surface ---
    float slide = 0.0f;
    int grounded = 0, offRoad = 0;
    if (dynamics) {
        const RoadSurface* road = road_.Get();
        const auto& wheels = dynamics->wheels();
        // One hint per wheel, kept between frames for IsRoad. Only newly added entries start at
        // -1; the others keep their values.
        surfaceHints_.resize(wheels.size(), -1);
        for (size_t i = 0; i < wheels.size(); ++i) {
            const Carvex::Wheel* w = wheels[i];
            if (!w || !w->isGrounded()) continue;
            ++grounded;
            // Without a RoadSurface every grounded wheel counts as on the road, so there is squeal
            // but no rumble.
            const bool onRoad = !road || road->IsRoad(w->contactPoint(), surfaceHints_[i]);
            // The fastest-sliding wheel sets the squeal; one locked wheel is enough.
            if (onRoad) slide = std::max(slide, w->slipSpeed());
            else ++offRoad;
        }
    }
    const engine::Rigidbody* body = dynamics ? dynamics->rigidbody() : nullptr;
    const float speed = body ? engine::Magnitude(body->velocity()) : 0.0f;
    // With the defaults a slide of 5.75 m/s gives 3.25 / 6.5 = 0.5, which Smooth01 leaves at 0.5.
    // The 0.1 floor guards against equal thresholds.
    tyreLevel_ = Smooth01((slide - squealStartSlip) / std::max(squealFullSlip - squealStartSlip, 0.1f));
    Drive(kTyres, tyreVolume * tyreLevel_, 0.9f + 0.25f * engine::Clamp01(speed / 45.0f));
    // With no wheel on the ground both shares are 0, so rumble and roar fall silent in a jump. Two
    // of four wheels off the road give 0.5 each.
    const float offShare = grounded > 0 ? static_cast<float>(offRoad) / grounded : 0.0f;
    const float onShare = grounded > 0 ? 1.0f - offShare : 0.0f;
    rumbleLevel_ = offShare * Smooth01(speed / 22.0f);
    // On the road the same loop, lighter and higher: the tyres' roar rising with the speed.
    const float roar = roadRoarVolume * onShare * Smooth01(speed / 45.0f);
    const float rumble = rumbleVolume * rumbleLevel_;
    // One source plays both sounds, so the louder sets the pitch. At 20 m/s that is 1.0 for the
    // rumble or 1.33 for the roar.
    const float pitch = rumble >= roar ? 0.7f + 0.6f * engine::Clamp01(speed / 40.0f)
                                       : 1.2f + 0.4f * engine::Clamp01(speed / 60.0f);
    Drive(kRumble, rumble + roar, pitch);

    // --- wind, for the car the listener rides with ---
    const float kmh = speed * 3.6f;
    // Silent up to 50 km/h, full from 220; 135 km/h gives 0.5 to the power 1.3, about 0.41. The
    // clamp must come before pow, since a negative base with a fractional exponent yields NaN.
    windLevel_ = playerCar ? std::pow(engine::Clamp01((kmh - 50.0f) / 170.0f), 1.3f) : 0.0f;
    Drive(kWind, windVolume * windLevel_, 0.8f + 0.5f * engine::Clamp01(kmh / 250.0f));

    // --- scraping along a barrier ---
    const bool scraping = lastScrapeTime_ >= 0 && world().time.time - lastScrapeTime_ < kScrapeHold;
    // Starts from 0 at 1.5 m/s, the same limit below which OnCollisionStay ignores a contact, and
    // is full at 16.5.
    scrapeLevel_ = scraping ? engine::Clamp01((scrapeSpeed_ - 1.5f) / 15.0f) : 0.0f;
    Drive(kScrape, scrapeVolume * scrapeLevel_, 0.85f + 0.3f * engine::Clamp01(scrapeSpeed_ / 30.0f));
}

float CarAudio::Scrape(const engine::Collision& collision) const {
    // The speed along the contact: the car's velocity with the part into the contact taken out.
    const Carvex::CarDynamics* dynamics = dynamics_.Get();
    const engine::Rigidbody* body = dynamics ? dynamics->rigidbody() : nullptr;
    if (!body || collision.contacts.empty()) return 0.0f;
    // Against another rigidbody the relative velocity counts, so two cars touching at equal speed
    // do not scrape.
    engine::Vec3 v = collision.rigidbody ? collision.relativeVelocity : body->velocity();
    const engine::Vec3 n = engine::Normalized(collision.contacts.front().normal);
    return engine::Magnitude(v - n * glm::dot(v, n));
}

void CarAudio::OnCollisionEnter(const engine::Collision& collision) {
    // The blow: the speed into the contact.
    float into = engine::Magnitude(collision.relativeVelocity);
    // Only the part along the first contact's normal counts, so a glancing hit is quiet. The
    // absolute value makes the normal's direction irrelevant. Without contacts the whole relative
    // speed is used.
    if (!collision.contacts.empty())
        into = std::abs(glm::dot(collision.relativeVelocity, engine::Normalized(collision.contacts.front().normal)));
    if (into >= impactMinSpeed && impact) {
        if (engine::AudioSource* s = impactSource_.Get()) {
            // With the defaults a blow of 7.5 m/s gives 0.9 * (0.5 + 0.12) = 0.558. The weakest
            // thump is 0.108, and the full 0.9 is reached at about 12 m/s.
            lastImpact_ = impactVolume * engine::Clamp((into - impactMinSpeed) / 12.0f + 0.12f, 0.12f, 1.0f);
            // Harder blows sound heavier (lower).
            s->pitch = 1.1f - 0.3f * engine::Clamp01(into / 20.0f);
            s->PlayOneShot(impact, lastImpact_);
            ++impacts_;
        }
    }
    // The first contact can already start the scrape, without waiting for the next stay callback.
    OnCollisionStay(collision);
}

void CarAudio::OnCollisionStay(const engine::Collision& collision) {
    const float along = Scrape(collision);
    // Slow contacts leave the earlier scrape untouched, so it runs out by its hold time instead of
    // being cut off.
    if (along < 1.5f) return;
    scrapeSpeed_ = along;
    lastScrapeTime_ = world().time.time;
}

}  // namespace game
