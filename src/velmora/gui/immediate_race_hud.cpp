/*
 * Holds the countdown, go and wrong-way drawing that a concrete HUD calls from its own frame and
 * GUI steps. The layout must run before drawing, since the windows use the stored rectangles, and
 * BeginHudPass must open each pass so that the skin is in place. The race manager writes the count
 * and the visibility flags through the setters, and the draw methods read them. The character
 * countdown ends itself: drawing a zero closes its window and starts the go phase, which
 * BeginHudPass then times.
 */
#include "velmora/gui/immediate_race_hud.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "velmora/race/race_manager.hpp"

namespace Velmora {

using engine::GUI;
using engine::GuiRect;

// Infinity and NaN become "0" because rounding them to an integer has no defined result. 2.5 gives
// "3", and -0.4 gives "0" without a minus sign.
std::string WholeText(float value) {
    if (!std::isfinite(value)) return "0";
    return std::to_string(static_cast<long long>(std::lround(value)));
}

// The comparison is false for NaN as well as for negative values, so both read "0m"; 12.5 reads
// "13m".
std::string DistanceText(float metres) { return WholeText(metres > 0 ? metres : 0.0f) + "m"; }

// --- IVelmoraUI ---

void ImmediateRaceHud::SetShowCountdownWindow(bool v) {
    SetCountdownShown(CountdownWindowStyle, v, _ShowCharacterCountdown, _ShowImageCountdown,
                      StartHideTimerForImageCoutdown);
}

// The race type argument is not used; the mobile HUD's ShowResultsWindow asks the manager for it.
void ImmediateRaceHud::RaceFinished(const std::string& /*RaceType*/) { ShowResultsWindow(); }

void ImmediateRaceHud::PlayerCheckPointPassed(CheckPointItem* /*PassedCheckpoint*/) {}

// --- frame ---

void ImmediateRaceHud::Start() {
    iScreenWidth = static_cast<float>(engine::Application::screenWidth());
    iScreenHeigt = static_cast<float>(engine::Application::screenHeight());
    _RaceManager = GetComponent<Race_Manager>();
    // Without a manager the list stays null, so users of RacerList test it first.
    if (Race_Manager* m = _RaceManager.Get()) RacerList = m->ListRacers;
}

Race_Manager* ImmediateRaceHud::manager() const { return _RaceManager.Get(); }

void ImmediateRaceHud::LayoutCommonWindows() {
    const float W = iScreenWidth = static_cast<float>(engine::Application::screenWidth());
    const float H = iScreenHeigt = static_cast<float>(engine::Application::screenHeight());
    // Centred boxes: on an 800 by 600 screen the 600 by 200 number window starts at 100, 200. The
    // lights share that top edge but are only 150 high, so their middle lies 25 above the
    // screen's.
    windowCountdownCharacter = {W / 2 - 300, H / 2 - 100, 600, 200};
    windowCountdownImage = {W / 2 - 150, H / 2 - 100, 300, 150};
    windowGo = {W / 2 - 300, H / 2 - 100, 600, 200};
    windowWrong = {W / 2 - 50, 100, 100, 100};
}

void ImmediateRaceHud::StepImageHideTimerForFrame() {
    if (StartHideTimerForImageCoutdown)
        StepImageHideTimer(world().time.deltaTime, countdown_internal_timer, ImageCountdownDelay,
                           StartHideTimerForImageCoutdown, _ShowImageCountdown);
}

void ImmediateRaceHud::BeginHudPass() {
    // Uses the same countdown_internal_timer as the image hide timer, so the two phases are not
    // independent if they ever overlap.
    if (isGoShowing)
        StepGoTimer(world().time.deltaTime, countdown_internal_timer, GoHideWindowDelay, _ShowGoWindow, isGoShowing);
    // Must precede the windows, whose style names are looked up in the current skin.
    if (UISkin) GUI::skin = UISkin;
}

std::string ImmediateRaceHud::CountdownLabel() const {
    const Race_Manager* m = manager();
    // Exact comparison with the starting count: from 3, the value 3 reads "Ready!", 2 reads "2",
    // and 0.4 already reads "0", which ends the countdown.
    if (m && currentCount == static_cast<float>(m->TimerCountdownFrom)) return "Ready!";
    return WholeText(currentCount);
}

void ImmediateRaceHud::DrawCountdownWindows(int numberWindow, int lightsWindow, int goWindow) {
    static const GuiRect kLabel{280, 70, 35, 20};
    if (_ShowCharacterCountdown)
        GUI::Window(numberWindow, windowCountdownCharacter, [this](int) {
            const std::string s = CountdownLabel();
            // Tests the rounded text rather than the number, so a count just under 0.5 already
            // ends the countdown.
            if (s == "0") {
                // The go phase takes over from the next pass; 0 itself is never shown.
                _ShowCharacterCountdown = false;
                isGoShowing = true;
                return;
            }
            GUI::Label(kLabel, s, "CountDownText");
        }, "", "CountDownWindowStyle");
    if (_ShowImageCountdown)
        GUI::Window(lightsWindow, windowCountdownImage, [this](int) {
            // One missing picture replaces the whole row with the message, so the draws below can
            // rely on all four.
            if (!StartRedTexture || !StartYellowTexture || !StartGreenTexture || !StartBlankTexture) {
                GUI::Label(kLabel, "MISSING TEXTURE!", "CountDownText");
                return;
            }
            GUI::DrawTexture({0, 0, 100, 100}, StartRedTexture.get());
            // The lights add up as the count falls: at 2 only red is lit, at 1 red and yellow, at
            // 0 all three. Green needs exactly 0, while yellow also stays lit for any lower value.
            GUI::DrawTexture({100, 0, 100, 100}, currentCount <= 1 ? StartYellowTexture.get() : StartBlankTexture.get());
            GUI::DrawTexture({200, 0, 100, 100}, currentCount == 0 ? StartGreenTexture.get() : StartBlankTexture.get());
        }, "", "TransparentWindow");
    if (_ShowGoWindow)
        GUI::Window(goWindow, windowGo, [](int) { GUI::Label(kLabel, "GO!", "CountDownText"); }, "",
                    "CountDownWindowStyle");
}

void ImmediateRaceHud::DrawWrongWayWindow(int windowNumber) {
    if (!_ShowWrongWay) return;
    GUI::Window(windowNumber, windowWrong, [this](int) {
        // In the 100 wide window this puts the 75 wide picture at 12.5, which centres it.
        if (WrongWayTexture) GUI::DrawTexture({windowWrong.width / 2 - 37.5f, 0, 75, 75}, WrongWayTexture.get());
        else GUI::Label({0, 0, 75, 75}, "Wrong Way!", "PL_Label_White");
    }, "", "TransparentWindow");
}

void ImmediateRaceHud::ReloadScene() { LoadScene(world().ActiveScene()); }

void ImmediateRaceHud::LoadScene(int scene) { world().LoadScene(scene); }

}  // namespace Velmora
