#pragma once
// The race screen's pause logic, one instance on each of its buttons (pause,
// resume, restart, garage, main menu, quit, rear-view mirror, camera) and on
// the pause button's object, which also prepares the race screen when the
// scene starts: fade in, switch to the race music, apply the stored steering
// scheme to the screen and to the player's car.
//
// Time scale: the race runs at 1.5; pausing sets 0 (and pauses the audio),
// every way out restores 1.5. The pause button only works at exactly 1.5, so
// it does nothing during the pause itself. A return from the background while
// the pause window is shown keeps the game paused.
//
// Each instance answers the race camera's requests (IVelmoraCameraRequests):
// the held mirror (showBackView) and the one-shot move to the next view
// (secondCamera). On the desktop the "Pause" button (Escape, P) pauses and
// resumes and the held "CameraBack" button (B) is the mirror.

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "velmora/interfaces/ivelmora_camera_requests.hpp"

namespace game {

class PauseScript : public engine::Component,
                    public Velmora::Interfaces::IVelmoraCameraRequests,
                    public engine::ui::IPointerUpHandler {
public:
    // --- the role of this instance (only pauseButton and mirrorButton change behaviour) ---
    bool pauseButton = false;
    bool resumeButton = false;
    bool moreButton = false;
    bool restartButton = false;
    bool mainButton = false;
    bool quitButton = false;
    bool garageButton = false;
    bool mirrorButton = false;
    bool cameraButton = false;
    /// The pause window.
    engine::Ref<engine::GameObject> pauseScreen;
    /// The on-screen steering wheel.
    engine::Ref<engine::GameObject> WheelButton;
    /// The on-screen steering buttons.
    engine::Ref<engine::GameObject> ButtonsButton;
    /// The race screen's driving controls, hidden while paused.
    engine::Ref<engine::GameObject> ScreenButtons;
    /// The fade-in overlay shown when the race scene starts.
    engine::Ref<engine::GameObject> fadOut;
    /// Button click.
    engine::AudioClipPtr kliks;
    /// The player's car (tagged "Player"), found by switchControls.
    engine::Ref<engine::GameObject> playerCar;
    /// Rear view requested (held mirror button).
    bool showBackView = false;
    /// The race camera should advance to its next view; the camera clears it.
    bool secondCamera = false;

    /// The race's time scale.
    static constexpr float kRaceTimeScale = 1.5f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

    /// Applies MainVariables::accSteering to the screen (wheel or buttons shown)
    /// and to the player's Carvex20_TouchDrive (its three scheme flags).
    void switchControls();
    /// The buttons' handler; see the table in pause_script.cpp. Other ids do nothing.
    void clickButton(int id);

    // --- IVelmoraCameraRequests ---
    bool ShowBackView() const override { return showBackView; }
    void SetShowBackView(bool show) override { showBackView = show; }
    bool SecondCamera() const override { return secondCamera; }
    void SetSecondCamera(bool advance) override { secondCamera = advance; }

private:
    bool backViewKey_ = false;
};

}  // namespace game
