#pragma once
// The race HUD of the canvas: lap counter, the player's place in the field,
// the start countdown with "GO", and the wrong-way sign. It sits on
// "_RaceManager" beside the Race_Manager, which drives it through IVelmoraUI;
// every visible piece is a canvas object of the scene that it fills with text
// or switches on and off. When the race is over it hands the player's place
// and time to the results screen and switches that screen on.
//
// The player's record is recognised twice over: by the name "Player" for the
// position counter and by IsPlayer for the results hand-over.
//
// Each frame (Update): lap text, position text, the image-countdown hide
// timer, the countdown number, the "GO" timer, "GO", the wrong-way sign.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "velmora/interfaces/ivelmora_ui.hpp"
#include "velmora/racer_detail.hpp"
#include "velmora/ui/hud_timers.hpp"
#include "velmora/ui/irace_results.hpp"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace Velmora {

class Race_Manager;

class Race_UI : public engine::Component, public Interfaces::IVelmoraUI {
public:
    // --- fields, in declaration order ---
    /// How the countdown is shown; only Character has a visible form here.
    enumCoundownStyle CountdownWindowStyle = enumCoundownStyle::Character;
    /// Screen size in pixels, taken when the component starts.
    float iScreenWidth = 0, iScreenHeigt = 0;
    bool _ShowPlacementWindow = true;
    bool _ShowPlacementSpeedWindow = false;
    bool _ShowTimeWindow = true;
    /// The countdown number is shown.
    bool _ShowCharacterCountdown = false;
    /// Image countdown state (Images style).
    bool _ShowImageCountdown = false;
    /// Seconds the image countdown stays after it is told to hide.
    int ImageCountdownDelay = 1;
    bool StartHideTimerForImageCoutdown = false;
    bool _ShowCheckPointTimer = false;
    /// The wrong-way sign is shown.
    bool _ShowWrongWay = false;
    /// "GO" is shown.
    bool _ShowGoWindow = false;
    /// Whole seconds "GO" stays.
    int GoHideWindowDelay = 1;
    /// The manager on the same object (found when the component starts).
    engine::Ref<Race_Manager> _RaceManager;
    /// The manager's ListRacers: the same list object, so every re-ordering is seen.
    RacerListPtr RacerList;
    /// The countdown value last set by the manager.
    float currentCount = 0;
    /// The results screen's root object (scene value), switched on at the hand-over.
    engine::Ref<engine::GameObject> resultsScreen;
    /// The results screen's controller (scene value).
    engine::Ref<Interfaces::IRaceResults> resultsScript;
    /// Lap counter "2/3" (scene value).
    engine::Ref<engine::ui::Text> lapText;
    /// Position counter "3/8" (scene value).
    engine::Ref<engine::ui::Text> posText;
    /// Countdown and "GO": an object with a text below it (scene value), off until the count.
    engine::Ref<engine::GameObject> countdownObj;
    /// Wrong-way sign (scene value).
    engine::Ref<engine::GameObject> wrongSign;
    /// The player's position, 1-based; 0 while no record is the player's.
    float myPosition = 0;
    /// Shared timer of the "GO" and image-countdown hide logic, seconds.
    float countdown_internal_timer = 1;
    /// The "GO" phase runs.
    bool isGoShowing = false;

    // --- IVelmoraUI ---
    bool ShowCountdownWindow() const override { return _ShowCharacterCountdown; }
    void SetShowCountdownWindow(bool v) override;
    bool ShowWrongWayWindow() const override { return _ShowWrongWay; }
    void SetShowWrongWayWindow(bool v) override { _ShowWrongWay = v; }
    float CurrentCount() const override { return currentCount; }
    void SetCurrentCount(float v) override { currentCount = v; }
    /// Ends the lap, placement and checkpoint windows and hands the result over.
    void ShowResultsWindow() override;
    /// The same as ShowResultsWindow; the race type is not used.
    void RaceFinished(const std::string& RaceType) override;
    void PlayerCheckPointPassed(CheckPointItem* PassedCheckpoint) override;

    // --- flags with no visible effect in this HUD ---
    bool ShowPlacementWIndow() const { return _ShowPlacementWindow; }
    void SetShowPlacementWIndow(bool v) { _ShowPlacementWindow = v; }
    bool ShowPlacementSpeedWIndow() const { return _ShowPlacementSpeedWindow; }
    void SetShowPlacementSpeedWIndow(bool v) { _ShowPlacementSpeedWindow = v; }
    bool ShowTimeWindow() const { return _ShowTimeWindow; }
    void SetShowTimeWindow(bool v) { _ShowTimeWindow = v; }
    bool ShowCheckPointWindow() const { return _ShowCheckPointTimer; }
    void SetShowCheckPointWindow(bool v) { _ShowCheckPointTimer = v; }

    /// A race time as this HUD writes it: "mm:ss:hh" with ShowFraction and
    /// FractionDecimals exactly 2, "mm:ss:t" (tenths) with any other
    /// FractionDecimals, "mm:ss" without; "00:00:00" for a time not above 0
    /// (or not a number) whatever the other arguments. Hours are dropped.
    static std::string FormatTime(float TimeValue, bool ShowFraction, float FractionDecimals);

    void Start() override;
    void Update() override;

private:
    /// The countdown number: the whole value of currentCount; 0 starts the go phase.
    void UpdateCountdownText(engine::ui::Text* text);
    engine::Ref<engine::ui::Text> countdownText_;
};

}  // namespace Velmora
