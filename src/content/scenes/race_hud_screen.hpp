#pragma once
// The race screen's HUD in a track scene, and the setting that picks it.
//
// The preference "raceHud" (a text) chooses the HUD when a track scene is
// built: "canvas" (the default) is the canvas HUD Race_UI with the results
// screen and its rewards; "mobile" and "desktop" are the immediate-mode HUDs
// RaceUIMobileSample and RaceUISample, which show their own result grids and
// award nothing. Any other value logs a warning and gives the canvas HUD.
//
// The canvas HUD, "_RaceHUD" (sortingOrder 20), in reference pixels of 1280 × 720:
//   Position  top left      panel: podium icon, "POSITION", the place "3/8"
//   Lap       below it      flag icon, "LAP", "2/3"
//   Time      below that    stopwatch icon, "TIME", the race clock "01:23:46"
//   Countdown centre        glowing ring with "3", "2", "1", "GO" (off until the count)
//   WrongWay  centre        the U-turn sign over "WRONG WAY" (off until driving backwards)
// Race_UI sits on "_RaceManager" beside the manager; the results screen
// (results_screen.hpp) and the fade come with it.

#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

enum class RaceHudKind { Canvas, Mobile, Desktop };

/// The preference key of the HUD choice.
constexpr const char* kRaceHudPreference = "raceHud";

/// The HUD the preference asks for (Canvas when unset or unknown).
RaceHudKind ChosenRaceHud();

/// Gives the race on `managerObject` (which carries the Race_Manager) the
/// chosen HUD, and with the canvas HUD the results screen and the fade.
/// `trackName` titles the results.
void AddRaceScreen(engine::World& world, engine::GameObject& managerObject, const std::string& trackName);

/// The canvas HUD with its results screen (whatever the preference says).
void AddCanvasRaceScreen(engine::World& world, engine::GameObject& managerObject, const std::string& trackName);

/// An immediate-mode HUD (Mobile or Desktop) with its skin and pictures.
void AddImmediateRaceHud(engine::World& world, engine::GameObject& managerObject, RaceHudKind kind,
                         const std::string& trackName);

}  // namespace content
