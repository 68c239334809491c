#pragma once
// What the two race HUDs drawn with the immediate-mode GUI share
// (RaceUIMobileSample for phones, RaceUISample for desktops): the IVelmoraUI
// contract the race manager drives, the countdown (a number with "Ready!" for
// the first value, or start lights), "GO!", the wrong-way window and the
// checkpoint timer, and the countdown, go and image-hide timers of the canvas
// HUD. Windows are drawn anew in every GUI pass from the rectangles each HUD
// lays out per frame, with the named styles of its skin (UISkin).
//
// A race scene carries one HUD component on "_RaceManager"; unlike the
// canvas HUD (Race_UI) these show their own results and open no results
// screen (so they award nothing).

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/gui/gui.hpp"
#include "engine/render/texture.hpp"
#include "velmora/interfaces/ivelmora_ui.hpp"
#include "velmora/racer_detail.hpp"
#include "velmora/ui/hud_timers.hpp"

namespace Velmora {

class Race_Manager;

class ImmediateRaceHud : public engine::Component, public Interfaces::IVelmoraUI {
public:
    using TexturePtr = std::shared_ptr<engine::render::Texture>;

    /// Start lights of the image countdown (scene values).
    TexturePtr StartRedTexture, StartGreenTexture, StartYellowTexture, StartBlankTexture;
    /// The wrong-way picture; "Wrong Way!" is written without it.
    TexturePtr WrongWayTexture;
    enumCoundownStyle CountdownWindowStyle = enumCoundownStyle::Character;
    /// Screen size in GUI pixels, refreshed each frame.
    float iScreenWidth = 0, iScreenHeigt = 0;
    engine::GuiRect windowCountdownCharacter;
    bool _ShowCharacterCountdown = false;
    engine::GuiRect windowCountdownImage;
    bool _ShowImageCountdown = false;
    int ImageCountdownDelay = 1;
    bool StartHideTimerForImageCoutdown = false;
    engine::GuiRect windowCheckPointTimer;
    bool _ShowCheckPointTimer = false;
    engine::GuiRect windowWrong;
    bool _ShowWrongWay = false;
    engine::GuiRect windowGo;
    bool _ShowGoWindow = false;
    int GoHideWindowDelay = 1;
    /// The manager on the same object (found when the component starts).
    engine::Ref<Race_Manager> _RaceManager;
    /// The manager's ListRacers (the same list object).
    RacerListPtr RacerList;
    /// The countdown value last set by the manager.
    float currentCount = 0;
    /// Skin holding the named styles; the GUI's default skin when not set.
    std::shared_ptr<engine::GUISkin> UISkin;
    float countdown_internal_timer = 1;
    /// The go phase runs.
    bool isGoShowing = false;

    // --- IVelmoraUI (results are each HUD's own) ---
    bool ShowCountdownWindow() const override { return _ShowCharacterCountdown; }
    void SetShowCountdownWindow(bool v) override;
    bool ShowWrongWayWindow() const override { return _ShowWrongWay; }
    void SetShowWrongWayWindow(bool v) override { _ShowWrongWay = v; }
    float CurrentCount() const override { return currentCount; }
    void SetCurrentCount(float v) override { currentCount = v; }
    void RaceFinished(const std::string& RaceType) override;
    void PlayerCheckPointPassed(CheckPointItem* PassedCheckpoint) override;

    bool ShowCheckPointWindow() const { return _ShowCheckPointTimer; }
    void SetShowCheckPointWindow(bool v) { _ShowCheckPointTimer = v; }

    void Start() override;

protected:
    /// Screen size, and the countdown windows' places (shared by both layouts).
    void LayoutCommonWindows();
    /// The image countdown's hide timer (each frame).
    void StepImageHideTimerForFrame();
    /// Opens a pass: the go timer while the go phase runs, then the skin.
    void BeginHudPass();
    /// The countdown number and light windows and "GO!", with their window numbers.
    void DrawCountdownWindows(int numberWindow, int lightsWindow, int goWindow);
    void DrawWrongWayWindow(int windowNumber);
    /// Retry: the current scene again.
    void ReloadScene();
    void LoadScene(int scene);

    Race_Manager* manager() const;
    /// "Ready!" for the first value of the count, else the whole value.
    std::string CountdownLabel() const;
};

/// A value as "{0:0}": the whole number, halves away from zero.
std::string WholeText(float value);
/// A racer's distance left as "{0:0}m", never below 0.
std::string DistanceText(float metres);

}  // namespace Velmora
