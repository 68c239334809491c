/*
 * Shows the banner, waits, then loads the selected track, unless the back button leads to the
 * garage first. Both exits go through DestroyBanner before changing scene.
 */
#include "game/loading/loading_script.hpp"

#include "engine/core/world.hpp"
#include "game/ads/load_large_banner.hpp"
#include "game/menus/scene_objects.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

namespace {
constexpr int kGarageScene = 2;
}

// Invoke in Start finds the method by this name, so the two strings must match.
void LoadingScript::Awake() { RegisterOperation("aktivizeLimeni", [this] { aktivizeLimeni(); }); }

void LoadingScript::Start() {
    SetShown(showBanner, true);
    Invoke("aktivizeLimeni", kDelaySeconds);
}

void LoadingScript::DestroyBanner() {
    engine::GameObject* banner = showBanner.Get();
    if (!banner || !banner->activeInHierarchy()) return;
    if (LoadLargeBanner* ad = world().FindObjectOfType<LoadLargeBanner>()) ad->destroyBanner();
}

void LoadingScript::aktivizeLimeni() {
    DestroyBanner();
    const int track = MainVariables::selectedTrack;
    // Track 1 is scene 3 and track 9 is scene 11; other values load nothing.
    if (track >= 1 && track <= MainVariables::kTrackCount) world().LoadScene(track + 2);
}

void LoadingScript::backPoga() {
    DestroyBanner();
    world().LoadScene(kGarageScene);
}

}  // namespace game
