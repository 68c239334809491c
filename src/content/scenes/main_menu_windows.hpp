#pragma once
// The windows of the main menu — settings, steering choice, reset of
// progress, info, credits — and the settings and steering windows the garage
// shows through SettingsScreen. Each window is hidden when built.

#include <functional>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
class World;
}

namespace content {

/// Makes the click handler of a menu button from its id.
using ButtonIds = std::function<std::function<void()>(int)>;

struct MenuWindows {
    engine::GameObject* settings = nullptr;  ///< "SettingsWindow"
    engine::GameObject* steering = nullptr;  ///< "SteeringWindow"
    engine::GameObject* reset = nullptr;     ///< "ResetWindow"
    engine::GameObject* info = nullptr;      ///< "InfoWindow"
    engine::GameObject* credits = nullptr;   ///< "CreditsWindow"
    // The buttons that leave each window (the keyboard's Escape presses them).
    engine::GameObject* settingsClose = nullptr;
    engine::GameObject* steeringBack = nullptr;
    engine::GameObject* resetCancel = nullptr;
    engine::GameObject* infoBack = nullptr;
    engine::GameObject* creditsBack = nullptr;
};

/// The main menu's windows on `canvas`; `menuButton(id)` gives each button's
/// click (MenuScript::clickButton). The sound switch is a SettingsScreen.
MenuWindows BuildMenuWindows(engine::World& world, engine::GameObject& canvas, const engine::AudioClipPtr& click,
                             const ButtonIds& menuButton);

struct GarageWindows {
    engine::GameObject* settings = nullptr;
    engine::GameObject* steering = nullptr;
    engine::GameObject* settingsClose = nullptr;
    engine::GameObject* steeringBack = nullptr;
    /// The SettingsScreen that runs them; its clickButton(1) opens the window.
    engine::Component* screen = nullptr;
};

/// The garage's settings window (sound, steering, main menu, quit) and its steering choice.
GarageWindows BuildGarageWindows(engine::World& world, engine::GameObject& canvas, const engine::AudioClipPtr& click);

}  // namespace content
