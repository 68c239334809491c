#pragma once
// Every texture and sound the game makes in code, by name. Each is generated
// the first time it is asked for (or all at once with GenerateAll) and kept
// for the life of the process; the same name always gives the same data.
//
// Textures: "asphalt", "grass", "sand", "snow", "gravel", "dirt", "kerb",
// "kerb_blue", "kerb_yellow", "kerb_green", "masonry", "banner",
// "checker", "start_grid", "arrow_panel", "racing_line", "ui_steering_wheel",
// "ui_pedal_throttle", "ui_pedal_brake", "ui_arrow_left", "ui_arrow_right",
// "ui_medal_gold", "ui_medal_silver", "ui_medal_bronze", "ui_cup_gold",
// "ui_cup_silver", "ui_cup_bronze", "ui_lock", "ui_cage", "ui_button", the
// race screen's button icons "ui_icon_*" (control_icons.hpp), its
// "ui_progress_bar", "ui_progress_fill", "ui_progress_start",
// "ui_progress_finish", "ui_progress_lap", "ui_racer_icon", "ui_rival_icon",
// "ui_destroyed_icon", "ui_rev_dial", "ui_rev_needle", and "fx_soft_puff", and
// the race HUD's pictures (see RegisterHudTextures in hud_textures.hpp).
// Clips: "click", "countdown", "start_horn", "checkpoint", "engine_loop"
// (play at pitch rpm / sounds::kEngineLoopRpm), "skid_loop", "crash",
// "music_menu", "music_race"; the cars' "car_engine1_on", "car_engine1_off"
// (and 2, 3: play at pitch rpm / sounds::kCarEngineRpm), "surface_rumble",
// "wind_rush", "barrier_scrape", "gear_shift".

#include <string>
#include <vector>

#include "content/procedural/sound_effects.hpp"
#include "content/procedural/texture_data.hpp"
#include "engine/audio/audio_clip.hpp"

namespace content {

class ProceduralAssets {
public:
    /// The texture called `name`; an empty texture (and a logged warning) for an unknown name.
    static const TextureData& Texture(const std::string& name);
    /// The same pixels as Texture(name), made afresh and not kept (a copy when
    /// Texture(name) already keeps them): for a texture handed to the GPU, whose
    /// CPU copy can go and be made again when it is needed.
    static TextureData Make(const std::string& name);
    /// The clip called `name`, shared; nullptr (and a logged warning) for an unknown name.
    static engine::AudioClipPtr Clip(const std::string& name);

    static std::vector<std::string> TextureNames();
    static std::vector<std::string> ClipNames();
    /// Whether the clip is made to loop (engine, skid and music).
    static bool ClipLoops(const std::string& name);

    /// Generates everything not generated yet. Returns the wall-clock milliseconds it took.
    static double GenerateAll();
};

}  // namespace content
