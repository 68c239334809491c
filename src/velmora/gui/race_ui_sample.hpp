#pragma once
// The desktop layout of the immediate-mode race HUD: the field's order with
// each car's distance left on the right, the lap and the current, last, best
// and total times on the left, the countdown and "GO!" in the middle, and at
// the finish a results window with every racer's time and lap times.
//
// Windows (x, y, width, height in GUI pixels; W, H the screen size), recomputed
// each frame:
//   placement   W-310, 20, 300, 300        0  "PlacementWindowStyle"
//   time        10, 20, 300, 215           1  "LapWindowStyle"
//   number, lights, go  as RaceUIMobileSample, all window 3
//   results     W/2-200, H/2-125, 400, 250 4  "RACE RESULTS", "ResultsWindowStyle"
//   checkpoint  W/2-150, 20, 300, 215      5  "LapWindowStyle"
//   wrong way   W/2-50, 100, 100, 100      6  "TransparentWindow"
// (The placement window keeps a 10-pixel margin on the right, as the time
// window has on the left, so the racers' names stay on screen.)

#include "velmora/gui/immediate_race_hud.hpp"

namespace Velmora {

class RaceUISample : public ImmediateRaceHud {
public:
    engine::GuiRect windowPlacement;
    bool _ShowPlacementWindow = true;
    engine::GuiRect windowTime;
    bool _ShowTimeWindow = true;
    engine::GuiRect windowResults;
    bool _ShowResults = false;

    bool ShowPlacementWIndow() const { return _ShowPlacementWindow; }
    void SetShowPlacementWIndow(bool v) { _ShowPlacementWindow = v; }
    bool ShowTimeWindow() const { return _ShowTimeWindow; }
    void SetShowTimeWindow(bool v) { _ShowTimeWindow = v; }

    /// Opens the results window and closes the time, placement and checkpoint windows.
    void ShowResultsWindow() override;

    /// The canvas HUD's time text (Race_UI::FormatTime).
    static std::string FormatTime(float TimeValue, bool ShowFraction, float FractionDecimals);

    void Update() override;
    void OnGUI() override;

private:
    void DrawTimeWindow();
    void DrawPlacementWindow();
    void DrawResultsWindow();
    void DrawCheckPointWindow();
    /// The field in list order from `top`, one racer every `step` pixels:
    /// distance left (or the finish time and the lap times in the results).
    void DrawField(float top, float step, bool results) const;
};

}  // namespace Velmora
