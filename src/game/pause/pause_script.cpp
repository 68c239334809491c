#include "game/pause/pause_script.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/audio/sound_script.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/carvex/carvex20_touch_drive.hpp"

namespace game {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.Get()) g->SetActive(active);
}

void SwitchMusic() {
    if (SoundScript* music = SoundScript::instance()) music->switchBackgroundSound();
}

/// Back to the race's time scale; the audio resumes unless the sound is off.
void LeavePause() {
    engine::Time::SetTimeScale(PauseScript::kRaceTimeScale);
}
void ResumeAudioUnlessSoundOff() {
    if (MainVariables::skana) engine::AudioSystem::SetPaused(false);
}

}  // namespace

void PauseScript::Awake() { RegisterOperation("switchControls", [this] { switchControls(); }); }

void PauseScript::Start() {
    if (pauseButton) {
        SetActive(fadOut, true);
        SetActive(pauseScreen, false);
        if (MainVariables::sakumaMuzons) {
            SwitchMusic();
            MainVariables::sakumaMuzons = false;
        }
        if (MainVariables::accSteering == 1) SetActive(WheelButton, false);
        Invoke("switchControls", 0.3f);
    }
    // A race with the hood view stored starts one camera view on.
    if (!MainVariables::standartView) secondCamera = true;
}

void PauseScript::Update() {
    using engine::Input;
    if (pauseButton && Input::GetButtonDown("Pause")) {
        engine::GameObject* window = pauseScreen.Get();
        if (engine::Time::timeScale() == kRaceTimeScale) clickButton(1);
        else if (window && window->activeSelf()) clickButton(2);
    }
    if (mirrorButton) {
        const bool held = Input::GetButton("CameraBack");
        if (held != backViewKey_) showBackView = held;
        backViewKey_ = held;
    }
}

void PauseScript::switchControls() {
    engine::GameObject* car = world().FindWithTag("Player");
    playerCar = car;
    auto* adapter = car ? car->GetComponent<Velmora::Carvex20_TouchDrive>() : nullptr;
    switch (MainVariables::accSteering) {
        case 0:
            SetActive(WheelButton, true);
            SetActive(ButtonsButton, false);
            break;
        case 1:
            SetActive(WheelButton, false);
            SetActive(ButtonsButton, false);
            break;
        case 2:
            SetActive(WheelButton, false);
            SetActive(ButtonsButton, true);
            break;
        default:
            return;
    }
    if (adapter) adapter->SetSteeringScheme(MainVariables::accSteering);
}

// id  button          action
//  1  pause           only at time scale 1.5: hide the driving controls, show the window, click, time scale 0, audio paused
//  2  resume          time scale 1.5, click, apply the steering scheme, controls back, window hidden, audio unless sound off
//  3  garage          time scale 1.5, click, scene 2, audio unless sound off, menu music
//  4  restart         time scale 1.5, click, the same track again (scene track + 2), audio unless sound off
//  5  main menu       time scale 1.5, audio unless sound off, click, menu music, scene 1
//  6  quit            time scale 1.5, click, quit
//  7  mirror pressed  rear view on
//  8  mirror released rear view off
//  9  camera          click, next camera view, chase/hood view swapped and saved
void PauseScript::clickButton(int id) {
    switch (id) {
        case 1:
            if (engine::Time::timeScale() != kRaceTimeScale) return;
            SetActive(ScreenButtons, false);
            SetActive(pauseScreen, true);
            SoundScript::Play(kliks);
            engine::Time::SetTimeScale(0);
            engine::AudioSystem::SetPaused(true);
            break;
        case 2:
            LeavePause();
            SoundScript::Play(kliks);
            switchControls();
            SetActive(ScreenButtons, true);
            SetActive(pauseScreen, false);
            ResumeAudioUnlessSoundOff();
            break;
        case 3:
            LeavePause();
            SoundScript::Play(kliks);
            world().LoadScene(2);
            ResumeAudioUnlessSoundOff();
            SwitchMusic();
            MainVariables::sakumaMuzons = true;
            break;
        case 4:
            LeavePause();
            SoundScript::Play(kliks);
            if (MainVariables::selectedTrack >= 1 && MainVariables::selectedTrack <= MainVariables::kTrackCount)
                world().LoadScene(MainVariables::selectedTrack + 2);
            ResumeAudioUnlessSoundOff();
            break;
        case 5:
            LeavePause();
            ResumeAudioUnlessSoundOff();
            SoundScript::Play(kliks);
            SwitchMusic();
            MainVariables::sakumaMuzons = true;
            world().LoadScene(1);
            break;
        case 6:
            LeavePause();
            SoundScript::Play(kliks);
            engine::Application::Quit(0);
            break;
        case 7:
            showBackView = true;
            break;
        case 8:
            showBackView = false;
            break;
        case 9:
            SoundScript::Play(kliks);
            secondCamera = true;
            MainVariables::standartView = !MainVariables::standartView;
            MainVariables::writeMemory();
            break;
        default:
            break;
    }
}

void PauseScript::OnPointerUp(engine::ui::PointerEventData&) {
    if (mirrorButton) showBackView = false;
}

void PauseScript::OnApplicationPause(bool paused) {
    engine::GameObject* window = pauseScreen.Get();
    if (!paused && window && window->activeInHierarchy()) engine::Time::SetTimeScale(0);
}

}  // namespace game
