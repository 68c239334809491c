#pragma once
// The garage's car choice (scene 2), on the garage camera object. The camera
// animation "garageCamera" runs along the three cars (time k - 1 seconds
// shows car k) and calls stopAnimation1..3 as it reaches each car; the arrows
// play it one car forwards or backwards. Under the shown car: the select
// button (owned) or its price and a buy button (enabled look when the money
// suffices, disabled look otherwise). Choosing or buying a car starts its
// drive-off; the drive-off's end opens the track choice.

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace game {

class animatorSpeed;
class KuteneHide;
class KuteneHide2;

class ChooseCar : public engine::Component {
public:
    /// Carries the camera animation "garageCamera".
    engine::Ref<engine::GameObject> garageCamera;
    engine::Ref<engine::GameObject> selectPoga;    ///< select button
    engine::Ref<engine::GameObject> pogaPaLabi;    ///< right arrow (towards car 3)
    engine::Ref<engine::GameObject> pogaPaKreisi;  ///< left arrow (towards car 1)
    engine::Ref<engine::GameObject> backPoga;      ///< back button, shown once a car is chosen
    engine::Ref<animatorSpeed> car1, car2, car3;   ///< the cars' drive-offs
    engine::Ref<engine::GameObject> trackSelect;   ///< the track choice panel
    engine::Ref<engine::ui::Text> priceText;       ///< "PRICE: 7000" under a locked car, else empty
    engine::Ref<engine::GameObject> specs1, specs2, specs3;  ///< the cars' figures panels
    engine::Ref<engine::GameObject> kutene, kutene2;         ///< the cages of cars 2 and 3
    engine::Ref<engine::GameObject> pogaBuy;   ///< buy button, enabled look
    engine::Ref<engine::GameObject> pogaBuy2;  ///< buy button, disabled look (money short)
    /// A purchase is in progress (for the rest of this visit).
    bool hideLock = false;
    engine::Ref<KuteneHide> kuteneScript;
    engine::Ref<KuteneHide2> kuteneScript2;
    engine::Ref<engine::GameObject> carSelectScreen;  ///< the car-choice controls
    engine::Ref<engine::GameObject> selectTxt;        ///< the caption above the car choice
    engine::AudioClipPtr kliks;

    /// Registers the camera events (stopAnimation1..3) and the drive-off and cage callbacks.
    void Awake() override;
    void Start() override;

    void clickPaLabi();
    void clickPaKreisi();
    void stopAnimation1() { StopAt(1); }
    void stopAnimation2() { StopAt(2); }
    void stopAnimation3() { StopAt(3); }
    void carSelect();
    void buyCar();
    /// Called by a cage when its hide animation has ended.
    void carBought();
    void clickBack();

    /// The price of car 2 or 3 (0 for car 1).
    static int PriceOf(int car);

private:
    void Travel(float speed);
    void StopAt(int car);
    void StartDriveOff(int car);
};

}  // namespace game
