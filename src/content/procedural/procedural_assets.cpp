/*
 * Maps texture and sound names to generator functions and runs a generator when its name is first
 * requested. A single registry, built on first use, stores the callables, and Texture and Clip
 * look names up there, generate on a miss and keep the result in the entry. Make reads the same
 * entries but never writes to them, so it leaves the cache as it was. GenerateAll simply walks the
 * name lists through Texture and Clip.
 */
#include "content/procedural/procedural_assets.hpp"

#include <chrono>
#include <functional>
#include <map>

#include "content/procedural/car_sounds.hpp"
#include "content/procedural/control_icons.hpp"
#include "content/procedural/ground_textures.hpp"
#include "content/procedural/hud_textures.hpp"
#include "content/procedural/menu_textures.hpp"
#include "content/procedural/music.hpp"
#include "content/procedural/race_textures.hpp"
#include "content/procedural/synth.hpp"
#include "content/procedural/track_art.hpp"
#include "content/procedural/ui_textures.hpp"
#include "engine/core/log.hpp"

namespace content {
namespace {

using textures::Tier;

// An entry is filled in two stages: make is set at registration, while data stays
// default-constructed until Texture runs the maker and sets made. Only Texture sets the flag.
struct TextureEntry {
    std::function<TextureData()> make;
    bool made = false;
    TextureData data;
};

// There is no flag as in TextureEntry, because a null clip already means that the sound has not
// been generated. loops is fixed at registration and can be read without generating anything.
struct ClipEntry {
    std::function<std::vector<float>()> make;
    bool loops = false;
    engine::AudioClipPtr clip;
};

struct Registry {
    std::map<std::string, TextureEntry> textures;
    std::map<std::string, ClipEntry> clips;

    Registry() {
        namespace t = textures;
        // operator[] creates the entry on first mention, so registering a name twice keeps one
        // entry and the later maker wins.
        auto tex = [&](const char* name, std::function<TextureData()> make) { textures[name].make = std::move(make); };
        t::RegisterHudTextures(tex);
        tex("asphalt", [] { return t::Asphalt(); });
        tex("grass", [] { return t::Grass(); });
        tex("sand", [] { return t::Sand(); });
        tex("snow", [] { return t::Snow(); });
        tex("gravel", [] { return t::Gravel(); });
        tex("dirt", [] { return t::Dirt(); });
        tex("kerb", [] { return t::Kerb(); });
        tex("kerb_blue", [] { return t::Kerb(256, 64, 0x1F4FB4, 0xF2F0EA); });
        tex("kerb_yellow", [] { return t::Kerb(256, 64, 0xE8B81C, 0x1E1E20); });
        tex("kerb_green", [] { return t::Kerb(256, 64, 0x1E8A3A, 0xF2F0EA); });
        tex("masonry", [] { return t::Masonry(); });
        tex("banner", [] { return t::Banner(); });
        tex("checker", [] { return t::Checker(); });
        // The call to Make sits inside the lambda and so runs when the grid is generated, not
        // during this constructor. Calling it here directly would re-enter registry() while its
        // static is still being initialised, which is undefined behaviour. Make also avoids
        // caching the asphalt as a side effect.
        tex("start_grid", [] { return t::StartGrid(ProceduralAssets::Make("asphalt")); });
        tex("arrow_panel", [] { return t::ArrowPanel(); });
        tex("racing_line", [] { return t::RacingLine(); });
        tex("ui_steering_wheel", [] { return t::SteeringWheel(); });
        tex("ui_pedal_throttle", [] { return t::PedalThrottle(); });
        tex("ui_pedal_brake", [] { return t::PedalBrake(); });
        tex("ui_arrow_left", [] { return t::ArrowLeft(); });
        tex("ui_arrow_right", [] { return t::ArrowRight(); });
        tex("ui_medal_gold", [] { return t::Medal(Tier::Gold); });
        tex("ui_medal_silver", [] { return t::Medal(Tier::Silver); });
        tex("ui_medal_bronze", [] { return t::Medal(Tier::Bronze); });
        tex("ui_cup_gold", [] { return t::Cup(Tier::Gold); });
        tex("ui_cup_silver", [] { return t::Cup(Tier::Silver); });
        tex("ui_cup_bronze", [] { return t::Cup(Tier::Bronze); });
        tex("ui_lock", [] { return t::Lock(); });
        tex("ui_cage", [] { return t::Cage(); });
        tex("ui_button", [] { return t::Button(); });
        tex("ui_progress_bar", [] { return t::ProgressBar(); });
        tex("ui_progress_fill", [] { return t::ProgressFill(); });
        tex("ui_progress_start", [] { return t::ProgressStart(); });
        tex("ui_progress_finish", [] { return t::ProgressFinish(); });
        tex("ui_progress_lap", [] { return t::ProgressLap(); });
        tex("ui_racer_icon", [] { return t::RacerIcon(); });
        tex("ui_rival_icon", [] { return t::RivalIcon(); });
        tex("ui_destroyed_icon", [] { return t::DestroyedIcon(); });
        tex("ui_rev_dial", [] { return t::RevDial(); });
        tex("ui_rev_needle", [] { return t::RevNeedle(); });
        tex("fx_soft_puff", [] { return t::SoftPuff(); });
        for (auto& [name, make] : t::MenuTextureMakers()) textures[name].make = make;
        ForEachControlIcon(tex);

        auto clip = [&](const char* name, bool loops, std::function<std::vector<float>()> make) {
            ClipEntry& e = clips[name];
            e.make = std::move(make);
            e.loops = loops;
        };
        clip("click", false, sounds::Click);
        clip("countdown", false, sounds::CountdownBeat);
        clip("start_horn", false, sounds::StartHorn);
        clip("checkpoint", false, sounds::CheckpointChime);
        clip("engine_loop", true, sounds::EngineLoop);
        clip("skid_loop", true, sounds::SkidLoop);
        clip("crash", false, sounds::CrashThump);
        // Voices count from 1, so v = 1 registers "car_engine1_on" and "car_engine1_off". The
        // makers capture v by value because they run long after the loop variable has gone.
        for (int v = 1; v <= sounds::kEngineVoices; ++v) {
            const std::string n = "car_engine" + std::to_string(v);
            clip((n + "_on").c_str(), true, [v] { return sounds::CarEngine(v, true); });
            clip((n + "_off").c_str(), true, [v] { return sounds::CarEngine(v, false); });
        }
        clip("surface_rumble", true, sounds::SurfaceRumble);
        clip("wind_rush", true, sounds::WindRush);
        clip("barrier_scrape", true, sounds::BarrierScrape);
        clip("gear_shift", false, sounds::GearShift);
        clip("music_menu", true, music::MenuLoop);
        clip("music_race", true, music::RaceLoop);
    }
};

Registry& registry() {
    // The language initialises a function-local static once, on the first call, so the registry
    // does not depend on the start-up order of other globals.
    static Registry r;
    return r;
}

}  // namespace

const TextureData& ProceduralAssets::Texture(const std::string& name) {
    // It is static because the function returns a reference, which must outlive the call. For
    // known names the reference points into a map node, which stays put for as long as the entry
    // exists.
    static const TextureData kEmpty;
    auto& textures = registry().textures;
    auto it = textures.find(name);
    if (it == textures.end()) {
        engine::Log::Warning("Content: no procedural texture named \"" + name + "\"");
        return kEmpty;
    }
    if (!it->second.made) {
        // The data is stored before the flag is set, so a maker that throws leaves the entry
        // unmade and the next call tries again. The "start_grid" maker looks up the registry again
        // in the middle of this call; that only reads the map, so the iterator remains valid.
        it->second.data = it->second.make();
        it->second.made = true;
    }
    return it->second.data;
}

TextureData ProceduralAssets::Make(const std::string& name) {
    auto& textures = registry().textures;
    auto it = textures.find(name);
    if (it == textures.end()) return Texture(name);  // logs the unknown name
    // With no cached copy the maker runs on each call, so two calls in a row for an unmade name do
    // the drawing twice.
    return it->second.made ? it->second.data : it->second.make();
}

engine::AudioClipPtr ProceduralAssets::Clip(const std::string& name) {
    auto& clips = registry().clips;
    auto it = clips.find(name);
    if (it == clips.end()) {
        engine::Log::Warning("Content: no procedural sound named \"" + name + "\"");
        return nullptr;
    }
    // Samples are generated at synth::kRate, so that rate must go along with them for the pitch to
    // be right. Later calls return the same shared clip.
    if (!it->second.clip) it->second.clip = engine::AudioClip::Create(name, it->second.make(), synth::kRate);
    return it->second.clip;
}

std::vector<std::string> ProceduralAssets::TextureNames() {
    std::vector<std::string> names;
    // std::map iterates in key order, so the names come out sorted and not in order of
    // registration.
    for (const auto& [name, e] : registry().textures) names.push_back(name);
    return names;
}

std::vector<std::string> ProceduralAssets::ClipNames() {
    std::vector<std::string> names;
    for (const auto& [name, e] : registry().clips) names.push_back(name);
    return names;
}

bool ProceduralAssets::ClipLoops(const std::string& name) {
    auto& clips = registry().clips;
    auto it = clips.find(name);
    // An unknown name gives false without a warning, unlike in Clip.
    return it != clips.end() && it->second.loops;
}

double ProceduralAssets::GenerateAll() {
    auto start = std::chrono::steady_clock::now();
    // Sorted order puts "asphalt" before "start_grid", so by the time the grid is drawn its Make
    // call copies the cached asphalt and does not draw it again. Entries already made cost only a
    // lookup.
    for (const std::string& n : TextureNames()) Texture(n);
    for (const std::string& n : ClipNames()) Clip(n);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace content
