/*
 * Fills the race HUD's texts, switches its objects and passes the player's result on. The
 * countdown and wrong-way setters only store flags and the count; Update acts on them when it next
 * runs, reading laps from the manager that Start looked up on the same object and places from that
 * manager's racer list. Without the manager Update does nothing. ShowResultsWindow does its work
 * at once, outside Update.
 */
#include "velmora/ui/race_ui.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/ui/race_time_text.hpp"

namespace Velmora {

namespace {

/// The name the player's tracker registers with.
constexpr const char* kPlayerName = "Player";

// A null text is accepted, so a scene may leave a counter out; an equal value is not written
// again.
void SetTextIfChanged(engine::ui::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

// Rounds to the nearest whole number, with halves going away from zero: 2.5 reads 3.
std::string WholeNumber(float value) {
    return std::to_string(static_cast<long long>(std::lround(value)));
}

}  // namespace

// --- IVelmoraUI ---

void Race_UI::SetShowCountdownWindow(bool v) {
    SetCountdownShown(CountdownWindowStyle, v, _ShowCharacterCountdown, _ShowImageCountdown,
                      StartHideTimerForImageCoutdown);
}

void Race_UI::ShowResultsWindow() {
    _ShowTimeWindow = false;
    _ShowPlacementWindow = false;
    _ShowCheckPointTimer = false;
    if (!RacerList) return;
    const Velmora::RacerList& racers = *RacerList;
    for (size_t i = 0; i < racers.size(); ++i) {
        const Racer_Detail* r = racers[i].get();
        if (!r || !r->RacerFinished || !r->IsPlayer) continue;
        // Place and time are set before the screen is switched on. The place is the list index
        // plus one, so the list has to be in race order by now: index 2 is third.
        if (Interfaces::IRaceResults* results = resultsScript.Get()) {
            results->SetPosition(static_cast<int>(i) + 1);
            results->SetTimer(FormatTime(r->RacerTotalTime, true, 2));
        }
        if (engine::GameObject* screen = resultsScreen.Get(); screen && !screen->activeSelf()) screen->SetActive(true);
    }
}

void Race_UI::RaceFinished(const std::string& /*RaceType*/) { ShowResultsWindow(); }

void Race_UI::PlayerCheckPointPassed(CheckPointItem* /*PassedCheckpoint*/) {}

// --- time text ---

std::string Race_UI::FormatTime(float TimeValue, bool ShowFraction, float FractionDecimals) {
    if (!IsShowableRaceTime(TimeValue)) return "00:00:00";
    const int digits = ShowFraction ? FractionDigitsFor(FractionDecimals) : 0;
    // With two digits 83.456 s is rounded to 8346 hundredths, which split into 1, 23 and 46 and
    // read 01:23:46.
    const RaceTimeParts t = SplitRaceTime(TimeValue, digits);
    std::string out = ZeroPadded(t.minutes, 2) + ":" + ZeroPadded(t.seconds, 2);
    if (ShowFraction) out += ":" + ZeroPadded(t.fraction, digits);
    return out;
}

// --- frame ---

void Race_UI::Start() {
    iScreenWidth = static_cast<float>(engine::Application::screenWidth());
    iScreenHeigt = static_cast<float>(engine::Application::screenHeight());
    _RaceManager = GetComponent<Race_Manager>();
    if (Race_Manager* manager = _RaceManager.Get()) RacerList = manager->ListRacers;
    if (engine::GameObject* countdown = countdownObj.Get())
        countdownText_ = countdown->GetComponentInChildren<engine::ui::Text>(true);
}

void Race_UI::Update() {
    Race_Manager* manager = _RaceManager.Get();
    if (!manager) return;

    SetTextIfChanged(lapText.Get(), std::to_string(manager->RaceActiveLap) + "/" + std::to_string(manager->RaceLaps));

    myPosition = 0;
    const size_t racers = RacerList ? RacerList->size() : 0;
    // With no record of that name the place stays 0, shown as 0/8 in a field of eight.
    for (size_t i = 0; i < racers; ++i)
        if ((*RacerList)[i] && (*RacerList)[i]->RacerName == kPlayerName) myPosition = static_cast<float>(i + 1);
    SetTextIfChanged(posText.Get(), WholeNumber(myPosition) + "/" + std::to_string(racers));

    const float dt = world().time.deltaTime;
    if (StartHideTimerForImageCoutdown)
        StepImageHideTimer(dt, countdown_internal_timer, ImageCountdownDelay, StartHideTimerForImageCoutdown,
                           _ShowImageCountdown);

    engine::GameObject* countdown = countdownObj.Get();
    engine::ui::Text* countdownText = countdownText_.Get();
    if (_ShowCharacterCountdown) {
        if (countdown && !countdown->activeSelf()) countdown->SetActive(true);
        UpdateCountdownText(countdownText);
    }
    // Has to follow the countdown number, which may have just started the go phase: at a count of
    // 0.3 the text becomes 0 and isGoShowing is set, this step raises _ShowGoWindow, and the line
    // below writes GO over the 0. The countdown object is tested last in the condition so that the
    // timer advances even when none is set.
    if (isGoShowing &&
        StepGoTimer(dt, countdown_internal_timer, GoHideWindowDelay, _ShowGoWindow, isGoShowing) && countdown)
        countdown->SetActive(false);
    if (_ShowGoWindow) SetTextIfChanged(countdownText, "GO");

    if (engine::GameObject* sign = wrongSign.Get(); sign && sign->activeSelf() != _ShowWrongWay)
        sign->SetActive(_ShowWrongWay);
}

void Race_UI::UpdateCountdownText(engine::ui::Text* text) {
    const std::string s = WholeNumber(currentCount);
    // The comparison is on the rounded text, so a count of 0.4 already ends the number and starts
    // the go phase.
    if (s == "0") {
        // "GO" replaces it in this same frame, before anything is drawn.
        _ShowCharacterCountdown = false;
        isGoShowing = true;
    }
    SetTextIfChanged(text, s);
}

}  // namespace Velmora
