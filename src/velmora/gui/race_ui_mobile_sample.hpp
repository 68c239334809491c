#pragma once
// The phone layout of the immediate-mode race HUD: a position and lap window
// top left, a speed and race-time window top right, the countdown and "GO!"
// in the middle, and at the finish a full-screen finishing-place window
// (banner for places 1-3, the race time, Retry / Continue) followed by the
// result grid of the race type (times, or speeds in a speed-trap race).
//
// Windows, numbers and named styles (x, y, width, height in GUI pixels; W, H
// the screen size):
//   right   W-350, 50, 340, 215        0  "PlacementWindowStyle"
//   left    10, 50, 300, 215           1  "LapWindowStyle"
//   number  W/2-300, H/2-100, 600, 200 2  "CountDownWindowStyle"
//   lights  W/2-150, H/2-100, 300, 150 2  "TransparentWindow"
//   go      W/2-300, H/2-100, 600, 200 3  "CountDownWindowStyle"
//   place, time grid, speed grid  1, 50, W, H-H/6  4 (in front)  "ResultsWindowStyle"
//   checkpoint  W/2-150, 50, 300, 215  5  "LapWindowStyle"
//   wrong way   W/2-50, 100, 100, 100  6  "TransparentWindow"

#include "velmora/gui/immediate_race_hud.hpp"

namespace Velmora {

class RaceUIMobileSample : public ImmediateRaceHud {
public:
    /// Title of the result grids.
    std::string TrackName;
    /// Icons of the position, lap, speed and time boxes (scene values).
    TexturePtr UI_Rival, UI_Lap, UI_Speed, UI_Time;
    /// Finishing-place banners (scene values).
    TexturePtr _1stPlaceImage, _2ndPlaceImage, _3rdPlaceImage;
    /// Separator line (scene value).
    TexturePtr _1pxSeperator;
    /// Speed and time window.
    engine::GuiRect windowRight;
    bool _showRightWindow = true;
    /// Position and lap window.
    engine::GuiRect windowLeft;
    bool _showLeftWindow = true;
    engine::GuiRect windowResultsPlacement;
    bool _ShowResultPlacement = false;
    engine::GuiRect windowResultsGrid;
    bool _showResultsGrid = false;
    engine::GuiRect windowSpeedResultsGrid;
    bool _showSpeedResultsGrid = false;
    /// The player's record (the last one flagged IsPlayer), once found.
    RacerDetailPtr PlayerDetails;
    bool PlayerChecked = false;
    /// Value of the speed box, km/h (fed by the scene).
    float PlayerSpeed = 0;
    /// The player has left the finishing-place window with "Continue".
    bool blnUITakeOver = false;

    bool ShowPlacementWIndow() const { return _showRightWindow; }
    void SetShowPlacementWIndow(bool v) { _showRightWindow = v; }
    bool ShowTimeWindow() const { return _showLeftWindow; }
    void SetShowTimeWindow(bool v) { _showLeftWindow = v; }

    /// Closes the race windows and opens the finishing-place window (nothing
    /// once the player has gone on with Continue).
    void ShowResultsWindow() override;

    /// "mm:ss.hh" with ShowFraction and FractionDecimals exactly 2, "mm:ss.t"
    /// with any other; "mm.ss" without; "00:00:00" / "00:00" for a time not above 0.
    static std::string FormatTime(float TimeValue, bool ShowFraction, float FractionDecimals);

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    bool SpeedTrapRace() const;
    /// Opens the result grid of the race type.
    void OpenResultGrid();
    void DrawLeftWindow();
    void DrawRightWindow();
    void DrawCheckPointWindow();
    void DrawPlacementWindow();
    void DrawTimeGrid();
    void DrawSpeedGrid();
    /// The grids' title and column heads; the last two columns are named by the grid.
    void DrawGridHeaders(float Wp, const char* third, const char* fourth) const;
    void DrawGridButtons(float Wp, float Hp);
    void Separator(engine::GuiRect rect) const;
};

}  // namespace Velmora
