/*
 * Lays out and draws the desktop race HUD on top of the state its base class holds. Update sets
 * the window rectangles from the screen size, and OnGUI draws the windows whose flags are set,
 * leaving the countdown and wrong-way windows to inherited methods. ShowResultsWindow only flips
 * flags, so the switch shows on the next OnGUI pass. The running order and the results share
 * DrawField, which takes RacerList in its present order and sorts nothing itself.
 */
#include "velmora/gui/race_ui_sample.hpp"

#include "velmora/race/race_manager.hpp"
#include "velmora/ui/race_ui.hpp"

namespace Velmora {

using engine::GUI;

namespace {
constexpr int kPlacementWindow = 0, kTimeWindow = 1, kCountdownWindow = 3, kResultsWindow = 4,
              kCheckPointWindow = 5, kWrongWayWindow = 6;

/// A racer's line of the field: its time when finished (results only), "DNF" when out, else the distance left.
std::string StateText(const Racer_Detail& r, bool withFinishTime) {
    // The finish test comes first, so a racer with both flags set shows its time in the results
    // but "DNF" in the running order, which does not ask for finish times.
    if (withFinishTime && r.RacerFinished) return RaceUISample::FormatTime(r.RacerTotalTime, true, 2);
    if (r.RacerDestroyed) return "DNF";
    return DistanceText(r.RacerDistance);
}
}  // namespace

std::string RaceUISample::FormatTime(float TimeValue, bool ShowFraction, float FractionDecimals) {
    return Race_UI::FormatTime(TimeValue, ShowFraction, FractionDecimals);
}

void RaceUISample::ShowResultsWindow() {
    _ShowResults = true;
    _ShowTimeWindow = false;
    _ShowPlacementWindow = false;
    _ShowCheckPointTimer = false;
}

void RaceUISample::Update() {
    LayoutCommonWindows();
    const float W = iScreenWidth, H = iScreenHeigt;
    // At 1280 by 720 the placement window spans x from 970 to 1270, and the results window starts
    // at 440, 235, which centres it.
    windowPlacement = {W - 310, 20, 300, 300};
    windowTime = {10, 20, 300, 215};
    windowResults = {W / 2 - 200, H / 2 - 125, 400, 250};
    windowCheckPointTimer = {W / 2 - 150, 20, 300, 215};
    StepImageHideTimerForFrame();
}

void RaceUISample::OnGUI() {
    BeginHudPass();
    if (_ShowPlacementWindow) DrawPlacementWindow();
    if (_ShowTimeWindow) DrawTimeWindow();
    DrawCountdownWindows(kCountdownWindow, kCountdownWindow, kCountdownWindow);
    if (_ShowResults) DrawResultsWindow();
    if (_ShowCheckPointTimer) DrawCheckPointWindow();
    DrawWrongWayWindow(kWrongWayWindow);
}

void RaceUISample::DrawTimeWindow() {
    GUI::Window(kTimeWindow, windowTime, [this](int) {
        const Race_Manager* m = manager();
        // Without a race manager the window keeps its frame but gets no rows.
        if (!m) return;
        const std::string rows[5][2] = {
            {"LAP", std::to_string(m->RaceActiveLap) + "/" + std::to_string(m->RaceLaps)},
            {"CURRENT", FormatTime(m->TimeCurrent, true, 2)},
            {"LAST", FormatTime(m->TimePlayerLast, true, 2)},
            {"BEST", FormatTime(m->TimePlayerBest, true, 2)},
            {"TOTAL", FormatTime(m->TimeTotal, true, 2)},
        };
        for (int k = 0; k < 5; ++k) {
            // Each value starts 5 pixels above its caption; in the last row (k = 4) they sit at
            // 170 and 175.
            GUI::Label({5, 15.0f + 40 * k, 90, 20}, rows[k][0], "PL_LapLabel_Gray");
            GUI::Label({100, 10.0f + 40 * k, 70, 20}, rows[k][1], "PL_LapLabelBig_White");
        }
    }, "", "LapWindowStyle");
}

void RaceUISample::DrawField(float top, float step, bool results) const {
    if (!RacerList) return;
    float y = top;
    for (size_t i = 0; i < RacerList->size(); ++i, y += step) {
        const Racer_Detail& r = *(*RacerList)[i];
        GUI::Label({10, y, 55, 20}, StateText(r, results), "PL_Time_White");
        GUI::Label({65, y, 20, 20}, std::to_string(i + 1) + ".", "PL_Time_White");
        GUI::Label({90, y, 150, 20}, r.RacerName, "PL_Label_White");
        // The running order needs one line per racer. A result adds its laps 20 pixels below the
        // name, so its step has to be 40: from top 60 the racers start at 60, 100, 140.
        if (!results) continue;
        std::string laps = "[";
        for (float lap : r.RacerLapTimes) laps += FormatTime(lap, true, 1) + " - ";
        GUI::Label({90, y + 20, 450, 20}, laps + "]", "PL_Label_White");
    }
}

void RaceUISample::DrawPlacementWindow() {
    GUI::Window(kPlacementWindow, windowPlacement, [this](int) { DrawField(20, 20, false); }, "",
                "PlacementWindowStyle");
}

void RaceUISample::DrawResultsWindow() {
    GUI::Window(kResultsWindow, windowResults, [this](int) { DrawField(60, 40, true); }, "RACE RESULTS",
                "ResultsWindowStyle");
}

void RaceUISample::DrawCheckPointWindow() {
    GUI::Window(kCheckPointWindow, windowCheckPointTimer, [this](int) {
        const Race_Manager* m = manager();
        GUI::Label({85, 30, 335, 20}, "Next Checkpoint", "PL_Label_White");
        GUI::Label({0, 60, 335, 20}, FormatTime(m ? m->TimeNextCheckPoint : 0.0f, true, 1), "CountDownText");
    }, "", "LapWindowStyle");
}

}  // namespace Velmora
