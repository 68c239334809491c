/*
 * Draws the phone HUD: the race windows while driving, then the placement window and a result
 * grid. Update finds the player's entry and lays out the rectangles, and OnGUI draws whichever
 * windows have their flags set. ShowResultsWindow swaps the race windows for the placement window,
 * which hands over to a time or speed grid through OpenResultGrid. The race type is asked of the
 * manager whenever that choice is made. Racer data comes from the manager's shared list, which the
 * speed grid also reorders.
 */
#include "velmora/gui/race_ui_mobile_sample.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/ui/race_time_text.hpp"

namespace Velmora {

using engine::GUI;
using engine::GuiRect;
using engine::GuiScaleMode;

namespace {

// The placement window and both grids share kResultsWindow, as they take turns in the same place
// on screen.
constexpr int kRightWindow = 0, kLeftWindow = 1, kCountdownWindow = 2, kGoWindow = 3, kResultsWindow = 4,
              kCheckPointWindow = 5, kWrongWayWindow = 6;
// Scene index loaded by the grid's Continue button; the placement window's Continue only moves on
// to the grid.
constexpr int kContinueScene = 0;

}  // namespace

// --- time text ---

std::string RaceUIMobileSample::FormatTime(float TimeValue, bool ShowFraction, float FractionDecimals) {
    // Times that cannot be shown get a fixed placeholder, so the splitting below only sees
    // showable values.
    if (!IsShowableRaceTime(TimeValue)) return ShowFraction ? "00:00:00" : "00:00";
    // The digit count steers both the split and the padding, so the two must agree: with two
    // digits a fraction of 5 is written "05". A time of 75.25 then reads "01:15.25", while 75
    // without a fraction reads "01.15".
    const int digits = ShowFraction ? FractionDigitsFor(FractionDecimals) : 0;
    const RaceTimeParts t = SplitRaceTime(TimeValue, digits);
    if (!ShowFraction) return ZeroPadded(t.minutes, 2) + "." + ZeroPadded(t.seconds, 2);
    return ZeroPadded(t.minutes, 2) + ":" + ZeroPadded(t.seconds, 2) + "." + ZeroPadded(t.fraction, digits);
}

// --- results ---

bool RaceUIMobileSample::SpeedTrapRace() const {
    const Race_Manager* m = manager();
    // False without a manager, so such a HUD falls back to the time results. A true result also
    // guarantees that manager() is not null, which the placement window relies on.
    return m && m->RaceType == RaceTypeEnum::Speedtrap;
}

// Raises one grid flag only; the caller lowers _ShowResultPlacement itself, so that the two
// windows do not compete for the same window number.
void RaceUIMobileSample::OpenResultGrid() {
    if (SpeedTrapRace()) _showSpeedResultsGrid = true;
    else _showResultsGrid = true;
}

void RaceUIMobileSample::ShowResultsWindow() {
    // Continue on the placement window sets this flag. From then on a repeated call changes
    // nothing, where it would otherwise close the grid and bring the placement window back.
    if (blnUITakeOver) return;
    _showLeftWindow = false;
    _showRightWindow = false;
    _ShowCheckPointTimer = false;
    _ShowResultPlacement = true;
    // Closes the grid for this race type, so the placement window comes first and opens it again
    // when done.
    if (SpeedTrapRace()) _showSpeedResultsGrid = false;
    else _showResultsGrid = false;
}

// --- frame ---

void RaceUIMobileSample::Start() {
    // The base step fetches the manager and the racer list that Update searches for the player.
    ImmediateRaceHud::Start();
    PlayerChecked = false;
}

void RaceUIMobileSample::Update() {
    // Repeated each frame until a racer marked as the player turns up, since the list may still be
    // empty at the start. The loop does not stop at a match, so the last marked entry wins. Until
    // then PlayerDetails stays as it was and the windows must cope with null.
    if (!PlayerChecked && RacerList)
        for (const RacerDetailPtr& r : *RacerList)
            if (r && r->IsPlayer) {
                PlayerDetails = r;
                PlayerChecked = true;
            }
    // Has to run first: it refreshes the screen size used for the rectangles below.
    LayoutCommonWindows();
    const float W = iScreenWidth, H = iScreenHeigt;
    // On a 1280 by 720 screen this window spans 930 to 1270, leaving a margin of 10. The results
    // windows are 600 high and end at 650, and the checkpoint window starts at 490, centred.
    windowRight = {W - 350, 50, 340, 215};
    windowLeft = {10, 50, 300, 215};
    windowResultsPlacement = windowResultsGrid = windowSpeedResultsGrid = {1, 50, W, H - H / 6};
    windowCheckPointTimer = {W / 2 - 150, 50, 300, 215};
    StepImageHideTimerForFrame();
}

void RaceUIMobileSample::OnGUI() {
    BeginHudPass();
    if (_showRightWindow) DrawRightWindow();
    if (_showLeftWindow) DrawLeftWindow();
    // The number and the lights are given the same window number, because the countdown style
    // selects between them.
    DrawCountdownWindows(kCountdownWindow, kCountdownWindow, kGoWindow);
    if (_ShowResultPlacement) DrawPlacementWindow();
    if (_showResultsGrid) DrawTimeGrid();
    if (_showSpeedResultsGrid) DrawSpeedGrid();
    if (_ShowCheckPointTimer) DrawCheckPointWindow();
    DrawWrongWayWindow(kWrongWayWindow);
}

// --- race windows ---

void RaceUIMobileSample::DrawLeftWindow() {
    GUI::Window(kLeftWindow, windowLeft, [this](int) {
        const Race_Manager* m = manager();
        const size_t racers = RacerList ? RacerList->size() : 0;
        // Reads "-/6" with six racers until the player's entry is found, then for example "2/6".
        const std::string place = PlayerDetails ? WholeText(PlayerDetails->RacerStanding) : "-";
        GUI::Box({65, 25, 180, 40}, "", "TransparentBox");
        GUI::DrawTexture({65, 25, 39, 39}, UI_Rival.get(), GuiScaleMode::ScaleToFit);
        GUI::Label({110, 33, 120, 30}, place + "/" + std::to_string(racers), "PL_LapLabelBig_White");
        GUI::Box({65, 75, 180, 40}, "", "TransparentBox");
        GUI::DrawTexture({65, 75, 39, 39}, UI_Lap.get(), GuiScaleMode::ScaleToFit);
        if (m)
            GUI::Label({110, 82, 120, 30}, std::to_string(m->RaceActiveLap) + "/" + std::to_string(m->RaceLaps),
                       "PL_LapLabelBig_White");
    }, "", "LapWindowStyle");
}

void RaceUIMobileSample::DrawRightWindow() {
    GUI::Window(kRightWindow, windowRight, [this](int) {
        const Race_Manager* m = manager();
        GUI::Box({65, 25, 200, 40}, "", "TransparentBox");
        GUI::DrawTexture({65, 25, 39, 39}, UI_Speed.get(), GuiScaleMode::ScaleToFit);
        GUI::Label({110, 35, 105, 20}, WholeText(PlayerSpeed), "Speed_Value");
        GUI::Label({220, 47, 40, 20}, "KMH", "Speed_Text");
        GUI::Box({65, 75, 200, 40}, "", "TransparentBox");
        GUI::DrawTexture({65, 75, 39, 39}, UI_Time.get(), GuiScaleMode::ScaleToFit);
        // Without a manager the time is formatted from 0, so the label is still drawn.
        GUI::Label({100, 87, 180, 20}, FormatTime(m ? m->TimeTotal : 0.0f, false, 0), "PL_LapLabelBig_White");
    }, "", "PlacementWindowStyle");
}

void RaceUIMobileSample::DrawCheckPointWindow() {
    GUI::Window(kCheckPointWindow, windowCheckPointTimer, [this](int) {
        const Race_Manager* m = manager();
        GUI::Box({0, 30, 300, 70}, "", "TransparentBox");
        GUI::Label({0, 30, 300, 30}, "Next Checkpoint", "CheckpointTimerText");
        GUI::Label({0, 65, 300, 30}, FormatTime(m ? m->TimeNextCheckPoint : 0.0f, true, 2), "CheckpointTimerValue");
    }, "", "LapWindowStyle");
}

void RaceUIMobileSample::Separator(GuiRect rect) const {
    // The separator picture is optional; without it the rows keep their places and only the line
    // is missing.
    if (_1pxSeperator) GUI::DrawTexture(rect, _1pxSeperator.get(), GuiScaleMode::StretchToFill);
}

// --- results windows ---

void RaceUIMobileSample::DrawPlacementWindow() {
    // Shows the player's place with a time or speed, but only for the first three. The check sits
    // inside the window, so any other result closes it from there and opens the grid.
    GUI::Window(kResultsWindow, windowResultsPlacement, [this](int) {
        const float Wp = windowResultsPlacement.width, Hp = windowResultsPlacement.height;
        const Racer_Detail* player = PlayerDetails.get();
        // The standing is compared as rounded text. A missing player gives an empty string, which
        // matches no place.
        const std::string place = player ? WholeText(player->RacerStanding) : "";
        const TexturePtr banner = place == "1" ? _1stPlaceImage : place == "2" ? _2ndPlaceImage
                                : place == "3" ? _3rdPlaceImage : nullptr;
        // Tests the place and not the banner, so a podium place whose picture is not set still
        // gets its window, just without the image.
        if (!player || (place != "1" && place != "2" && place != "3")) {
            // No place to celebrate: straight on to the result grid.
            _ShowResultPlacement = false;
            OpenResultGrid();
            return;
        }
        if (banner) GUI::DrawTexture({Wp / 2 - 168, 50, 336, 142}, banner.get(), GuiScaleMode::ScaleToFit);
        Separator({200, 275, Wp - 400, 2});
        if (SpeedTrapRace()) {
            // manager() needs no null check here, because SpeedTrapRace is true only when there is
            // one.
            const bool highest = manager()->SpeedTrapMode == eSpeedTrapMode::HighestSpeed;
            GUI::Label({200, 300, 200, 20}, highest ? "Top Speed" : "Total Speed", "PL_LapLabelBig_White");
            // The mode that picks the caption also picks the figure, so the two conditions must
            // stay the same.
            GUI::Label({Wp - 400, 300, 180, 20},
                       WholeText(highest ? player->RacerHighestSpeed() : player->RacerSumOfSpeeds()) + " KMH",
                       "PL_LapLabelBig_White");
        } else {
            GUI::Label({200, 300, 180, 20}, "Time", "PL_LapLabelBig_White");
            GUI::Label({Wp - 400, 300, 180, 20}, FormatTime(player->RacerTotalTime, true, 2), "PL_LapLabelBig_White");
        }
        Separator({200, 340, Wp - 400, 2});
        if (GUI::Button({100, Hp - 50, 200, 50}, "Retry", "BigButton")) ReloadScene();
        if (GUI::Button({Wp - 300, Hp - 50, 200, 50}, "Continue", "BigButton")) {
            // Set before the grid opens, so that a later ShowResultsWindow call cannot take the
            // player back to this window.
            blnUITakeOver = true;
            _ShowResultPlacement = false;
            OpenResultGrid();
        }
    }, "", "ResultsWindowStyle");
    GUI::BringWindowToFront(kResultsWindow);
}

// Column places are shared with the rows of both grids, so a change here must be made there too.
// The left columns are fixed and the right ones hang on the window's right edge: at a width of
// 1280 they start at 830 and 1030.
void RaceUIMobileSample::DrawGridHeaders(float Wp, const char* third, const char* fourth) const {
    GUI::Label({Wp - 410, 10, 400, 20}, TrackName, "RaceResultsTrackTitle");
    GUI::Label({30, 60, 100, 20}, "POS", "RaceResultsGridHeaders");
    GUI::Label({130, 60, 250, 20}, "Driver", "RaceResultsGridHeaders");
    GUI::Label({Wp - 450, 60, 200, 20}, third, "RaceResultsGridHeaders");
    GUI::Label({Wp - 250, 60, 200, 20}, fourth, "RaceResultsGridHeaders");
}

void RaceUIMobileSample::DrawGridButtons(float Wp, float Hp) {
    if (GUI::Button({100, Hp - 50, 200, 50}, "Retry", "BigButton")) ReloadScene();
    // Leaves the race for good by loading another scene, so no flags need resetting.
    if (GUI::Button({Wp - 300, Hp - 50, 200, 50}, "Continue", "BigButton")) LoadScene(kContinueScene);
}

void RaceUIMobileSample::DrawTimeGrid() {
    GUI::Window(kResultsWindow, windowResultsGrid, [this](int) {
        const float Wp = windowResultsGrid.width, Hp = windowResultsGrid.height;
        DrawGridHeaders(Wp, "Fastest ", "Total Time");
        float y = 100;
        // Rows follow the list in the order it already has, and the position is simply the index
        // plus one. With a step of 40 the rows start at 100, 140 and 180, each with its separator
        // 35 below.
        if (RacerList)
            for (size_t i = 0; i < RacerList->size(); ++i, y += 40) {
                const Racer_Detail& r = *(*RacerList)[i];
                GUI::Label({50, y, 100, 20}, std::to_string(i + 1), "RaceResultsGridItems");
                GUI::Label({130, y, 200, 20}, r.RacerName, "RaceResultsGridItems");
                GUI::Label({Wp - 450, y, 200, 20}, FormatTime(r.RacerBestTime, true, 2), "RaceResultsGridItems");
                // Finishing is tested first, so a racer that finished and was later destroyed
                // keeps its time. One that did neither shows the distance left, such as "120m".
                const std::string total = r.RacerFinished    ? FormatTime(r.RacerTotalTime, true, 2)
                                          : r.RacerDestroyed ? "DNF"
                                                             : DistanceText(r.RacerDistance);
                GUI::Label({Wp - 250, y, 200, 20}, total, "RaceResultsGridItems");
                Separator({30, y + 35, Wp - 100, 2});
            }
        DrawGridButtons(Wp, Hp);
    }, "Race Results", "ResultsWindowStyle");
    GUI::BringWindowToFront(kResultsWindow);
}

void RaceUIMobileSample::DrawSpeedGrid() {
    GUI::Window(kResultsWindow, windowSpeedResultsGrid, [this](int) {
        const float Wp = windowSpeedResultsGrid.width, Hp = windowSpeedResultsGrid.height;
        DrawGridHeaders(Wp, "Top Speed", "Total Speed");
        if (RacerList) {
            // The manager's own list, sorted slowest first; drawn from the end.
            Velmora::RacerList& list = *RacerList;
            // Without a manager the racers are ranked by the sum of their speeds.
            const bool highest = manager() && manager()->SpeedTrapMode == eSpeedTrapMode::HighestSpeed;
            // Sorts in place at every draw, so other users of the shared list see the new order
            // too. A stable sort keeps equal racers from changing places between passes. Speeds of
            // 180, 210 and 195 become 180, 195, 210.
            std::stable_sort(list.begin(), list.end(), [highest](const RacerDetailPtr& a, const RacerDetailPtr& b) {
                return (highest ? a->CompareToHighSpeed(*b) : a->CompareToSpeedSum(*b)) < 0;
            });
            float y = 100;
            int place = 1;
            // Walking backwards puts the fastest first, here 210 as place 1. Among equal racers
            // the one later in the list is drawn higher.
            for (auto it = list.rbegin(); it != list.rend(); ++it, ++place, y += 40) {
                const Racer_Detail& r = **it;
                GUI::Label({50, y, 100, 20}, std::to_string(place), "RaceResultsGridItems");
                GUI::Label({130, y, 200, 20}, r.RacerName, "RaceResultsGridItems");
                GUI::Label({Wp - 450, y, 200, 20}, WholeText(r.RacerHighestSpeed()) + " KMH", "RaceResultsGridItems");
                // "DNF" needs a racer that was destroyed without finishing. One still driving
                // shows the sum reached so far, and the top speed column is filled in either case.
                const std::string total = !r.RacerFinished && r.RacerDestroyed
                                              ? "DNF"
                                              : WholeText(r.RacerSumOfSpeeds()) + " KMH";
                GUI::Label({Wp - 250, y, 200, 20}, total, "RaceResultsGridItems");
                Separator({30, y + 35, Wp - 100, 2});
            }
        }
        DrawGridButtons(Wp, Hp);
    }, "Race Results", "ResultsWindowStyle");
    // Repeated on every pass, as in the other results windows, so that the grid stays above
    // windows drawn after it.
    GUI::BringWindowToFront(kResultsWindow);
}

}  // namespace Velmora
