#include "game/menus/cooky_script.hpp"

#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "game/menus/menu_services.hpp"
#include "game/menus/scene_objects.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

namespace {
constexpr int kMainMenuScene = 1;
}

void CookyScript::Awake() { RegisterOperation("ConsentAndPlay", [this] { ConsentAndPlay(); }); }

void CookyScript::Start() {
    MainVariables::readMemory();
    if (MainVariables::firstP == 1) {
        SetShown(cookySrc, false);
        HandOver();
    }
}

void CookyScript::ConsentAndPlay() {
    SetShown(cookySrc, false);
    MainVariables::firstP = 1;
    engine::Prefs::SetInt("firstplay", 1);
    HandOver();
}

void CookyScript::HandOver() {
    SetShown(afterConsentObject, true);
    services::ActivateProvider();
    world().LoadScene(kMainMenuScene);
}

}  // namespace game
