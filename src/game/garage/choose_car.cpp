/*
 * Runs the garage's car choice: the arrows send the camera to a neighbouring car, and the stop
 * events set up the controls for the car reached. showCar changes at the click, before the camera
 * arrives, and movingCamera blocks the arrows until StopAt clears it. An owned car is taken by
 * carSelect; a purchase starts in buyCar and is finished by carBought after the cage has gone.
 * Both ways set carSelected, which locks the arrows until Start resets it.
 */
#include "game/garage/choose_car.hpp"

#include <string>

#include "engine/animation/animation.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/world.hpp"
#include "game/audio/sound_script.hpp"
#include "game/garage/animator_speed.hpp"
#include "game/garage/kutene_hide2.hpp"
#include "game/menus/scene_objects.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

namespace {
constexpr const char* kCameraClip = "garageCamera";
constexpr int kGarageScene = 2;

bool Owned(int car) {
    return car == 1 || (car == 2 && MainVariables::car2unlocked) || (car == 3 && MainVariables::car3unlocked);
}
}  // namespace

int ChooseCar::PriceOf(int car) {
    // The price names run one behind the car numbers: car1price belongs to car 2 and car2price to
    // car 3.
    if (car == 2) return MainVariables::car1price;
    if (car == 3) return MainVariables::car2price;
    return 0;
}

void ChooseCar::Awake() {
    RegisterOperation("stopAnimation1", [this] { stopAnimation1(); });
    RegisterOperation("stopAnimation2", [this] { stopAnimation2(); });
    RegisterOperation("stopAnimation3", [this] { stopAnimation3(); });
}

void ChooseCar::Start() {
    SetShown(trackSelect, false);
    MainVariables::movingCamera = false;
    MainVariables::carSelected = false;
    if (MainVariables::car2unlocked) SetShown(kutene, false);
    if (MainVariables::car3unlocked) SetShown(kutene2, false);
    SetShown(pogaPaKreisi, MainVariables::showCar != 1);
}

void ChooseCar::Travel(float speed) {
    SoundScript::Play(kliks);
    engine::GameObject* cameraObject = garageCamera.Get();
    if (auto* anim = cameraObject ? cameraObject->GetComponent<engine::Animation>() : nullptr) {
        if (engine::AnimationState* state = anim->GetState(kCameraClip)) {
            // Starts at the car being left, so callers must change showCar only after this call.
            // From car 2 the clip starts at 1 second, and a speed of -1 runs it back to car 1 at 0
            // seconds.
            state->SetTime(static_cast<float>(MainVariables::showCar - 1));
            state->speed = speed;
        }
        anim->Play(kCameraClip);
    }
}

void ChooseCar::clickPaLabi() {
    if (MainVariables::showCar > 2 || MainVariables::movingCamera || MainVariables::carSelected) return;
    Travel(+1);
    MainVariables::showCar += 1;
    SetShown(selectPoga, false);
    MainVariables::movingCamera = true;
}

void ChooseCar::clickPaKreisi() {
    if (MainVariables::showCar < 2 || MainVariables::movingCamera || MainVariables::carSelected) return;
    Travel(-1);
    MainVariables::showCar -= 1;
    SetShown(selectPoga, false);
    MainVariables::movingCamera = true;
}

void ChooseCar::StopAt(int car) {
    // showCar already names the destination, so an event raised for the car being left does not
    // stop the camera either.
    if (MainVariables::showCar != car) return;  // a car the camera only passes
    MainVariables::movingCamera = false;
    engine::GameObject* cameraObject = garageCamera.Get();
    if (auto* anim = cameraObject ? cameraObject->GetComponent<engine::Animation>() : nullptr) anim->Stop();

    if (Owned(car)) {
        SetShown(selectPoga, true);
        SetShown(pogaBuy, false);
        SetShown(pogaBuy2, false);
        SetText(priceText, "");
    } else {
        const int price = PriceOf(car);
        SetShown(selectPoga, false);
        SetText(priceText, "PRICE: " + std::to_string(price));
        // Exactly the price is enough: at 7000, a player with 7000 gets the enabled button and one
        // with 6999 the disabled one.
        const bool short_ = MainVariables::money < price;
        SetShown(pogaBuy2, short_);
        SetShown(pogaBuy, !short_);
    }

    // Each end car hides the arrow that would lead past it; the middle car shows both again,
    // whichever end the camera came from.
    if (car == 1) SetShown(pogaPaKreisi, false);
    if (car == 2) {
        SetShown(pogaPaKreisi, true);
        SetShown(pogaPaLabi, true);
    }
    if (car == 3) SetShown(pogaPaLabi, false);

    SetShown(specs1, car == 1);
    SetShown(specs2, car == 2);
    SetShown(specs3, car == 3);
}

void ChooseCar::StartDriveOff(int car) {
    animatorSpeed* drive = car == 1 ? car1.Get() : car == 2 ? car2.Get() : car == 3 ? car3.Get() : nullptr;
    // Start of animatorSpeed switched this animator off, so enabling it is what sets the car
    // moving.
    if (drive)
        if (engine::Animator* a = drive->anim.Get()) a->SetEnabled(true);
}

void ChooseCar::carSelect() {
    SoundScript::Play(kliks);
    MainVariables::selectedCar = MainVariables::showCar;
    MainVariables::writeMemory();
    StartDriveOff(MainVariables::selectedCar);
    MainVariables::carSelected = true;
    SetShown(pogaPaLabi, false);
    SetShown(pogaPaKreisi, false);
    SetShown(carSelectScreen, false);
    SetShown(selectTxt, false);
    SetShown(backPoga, true);
}

void ChooseCar::buyCar() {
    const int car = MainVariables::showCar;
    if (car != 2 && car != 3) return;
    const int price = PriceOf(car);
    // hideLock stops a second click from taking the price again while the cage is still opening.
    if (MainVariables::money < price || hideLock) return;
    SoundScript::Play(kliks);
    MainVariables::selectedCar = car;
    hideLock = true;
    if (car == 2) {
        if (KuteneHide* cage = kuteneScript.Get()) cage->hide();
    } else if (KuteneHide2* cage = kuteneScript2.Get()) {
        cage->hide();
    }
    SetShown(pogaBuy, false);
    if (car == 2) MainVariables::car2unlocked = true;
    else MainVariables::car3unlocked = true;
    SetText(priceText, "");
    MainVariables::money -= price;
    // Comes last, when the selection, the unlock and the reduced money all have their new values.
    MainVariables::writeMemory();
}

void ChooseCar::carBought() {
    if (MainVariables::selectedCar == 2 || MainVariables::selectedCar == 3) StartDriveOff(MainVariables::selectedCar);
    MainVariables::carSelected = true;
    SetShown(pogaPaLabi, false);
    SetShown(pogaPaKreisi, false);
    SetShown(carSelectScreen, false);
    SetShown(backPoga, true);
}

void ChooseCar::clickBack() {
    SoundScript::Play(kliks);
    // Loads the garage scene afresh instead of restoring each hidden control; Start then clears
    // carSelected, so the arrows respond again.
    world().LoadScene(kGarageScene);
}

}  // namespace game
