/*
 * Shows the consent panel only until consent is stored; both the stored and the fresh answer leave
 * through HandOver.
 */
#include "game/menus/cooky_script.hpp"

#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "game/menus/scene_objects.hpp"
#include "game/progress/main_variables.hpp"
#include "game/services/play_services.hpp"

namespace game {

namespace {
constexpr int kMainMenuScene = 1;
}

void CookyScript::Awake() { RegisterOperation("ConsentAndPlay", [this] { ConsentAndPlay(); }); }

void CookyScript::Start() {
    // Has to come before the test, which relies on the loaded firstP.
    MainVariables::readMemory();
    if (MainVariables::firstP == 1) {
        SetShown(cookySrc, false);
        HandOver();
    }
}

void CookyScript::ConsentAndPlay() {
    SetShown(cookySrc, false);
    MainVariables::firstP = 1;
    // Written straight to the preferences, before the scene changes, so the next launch can skip
    // the panel.
    engine::Prefs::SetInt("firstplay", 1);
    HandOver();
}

void CookyScript::HandOver() {
    SetShown(afterConsentObject, true);
    PlayServices::Activate();
    world().LoadScene(kMainMenuScene);
}

}  // namespace game
