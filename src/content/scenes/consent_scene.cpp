#include "content/scenes/consent_scene.hpp"

#include "content/scenes/screen_kit.hpp"
#include "engine/core/world.hpp"
#include "game/ads/ad_consent_controller.hpp"
#include "game/ads/app_open_ad_controller.hpp"
#include "game/ads/load_ad_network.hpp"
#include "game/menus/cookie_script_policy.hpp"
#include "game/menus/cooky_script.hpp"
#include "game/menus/cooky_script_details.hpp"
#include "game/menus/menu_keyboard.hpp"

namespace content {

namespace {

/// What the consent screen starts when it hands over: the advertising, which
/// asks its own consent service, starts the ads once allowed and then the
/// app-open ads ("_AdNetwork", its child "openad"). It lives for the whole
/// process from the moment it is built (the hand-over's scene change comes
/// before its first frame), so it is built once; a later consent screen of the
/// same process hands over to a plain empty object.
engine::GameObject* BuildAdNetwork(engine::World& world) {
    if (world.FindObjectOfType<game::LoadAdNetwork>(true)) {
        engine::GameObject* none = world.CreateGameObject("_AfterConsent");
        none->SetActive(false);
        return none;
    }
    engine::GameObject* network = world.CreateGameObject("_AdNetwork");
    auto* consent = network->AddComponent<game::AdConsentController>();
    auto* loader = network->AddComponent<game::LoadAdNetwork>();
    loader->_consentController = consent;
    engine::GameObject* openad = world.CreateGameObject("openad", &network->transform());
    openad->AddComponent<game::AppOpenAdController>();
    openad->SetActive(false);
    loader->openad = openad;
    network->SetActive(false);
    world.DontDestroyOnLoad(network);
    return network;
}

}  // namespace

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;
namespace ui = engine::ui;
using namespace screens;

void BuildConsentScene(engine::World& world) {
    MakeScreenCamera(world);
    AddMusicPlayer(world);
    GameObject* canvas = MakeCanvas(world, "Canvas", 0);

    // --- the picture behind ---
    AddImage(*Fill(world, "Backdrop", *canvas), "ui_backdrop_night");
    AddImage(*Fill(world, "Vignette", *canvas), "ui_vignette");
    MakeTitle(world, *canvas, {0.5f, 1.0f}, 640, {0, -28});

    // --- the consent panel ---
    GameObject* panel = MakePanel(world, "_ConsentPanel", *canvas, {0.5f, 0.0f}, {900, 440}, {0, 40});
    auto* details = panel->AddComponent<game::CookyScriptDetails>();
    Icon(world, "Shield", *panel, {0.0f, 1.0f}, {84, 84}, {40, -30}, "menu_icon_shield", {1.0f, 0.62f, 0.25f, 1});
    Label(world, "Heading", *panel, {0.0f, 1.0f}, {700, 56}, {144, -36}, "YOUR PRIVACY MATTERS", 40, colour::kWhite,
          TextAnchor::MiddleLeft, TitleFont());
    Label(world, "Body", *panel, {0.5f, 1.0f}, {820, 150}, {0, -130},
          "Korvanta is free to play because it shows ads. With your consent our advertising partner may use data "
          "from this device, such as an advertising identifier, to choose the ads you see and to measure them. "
          "You can change your mind at any time in the device's settings.",
          23, {0.86f, 0.89f, 0.95f, 1}, TextAnchor::UpperLeft);
    MakeButton(world, "DetailsButton", *panel, {0.0f, 0.0f}, {300, 64}, {40, 128},
               {"PARTNER'S POLICY", "menu_icon_info", ButtonStyle::Secondary, false, 24}, [details] { details->seeDetails(); });
    MakeButton(world, "PrivacyButton", *panel, {0.0f, 0.0f}, {300, 64}, {356, 128},
               {"APP PRIVACY", "menu_icon_shield", ButtonStyle::Secondary, false, 24}, [details] { details->seePrivacy(); });
    ui::Text* policy = Label(world, "PolicyLine", *panel, {0.0f, 0.0f}, {460, 40}, {44, 56},
                             "By playing you accept our Privacy Policy.", 21, {1.0f, 0.75f, 0.45f, 1}, TextAnchor::MiddleLeft);
    policy->raycastTarget = true;  // a tap on the line opens the policy
    policy->gameObject().AddComponent<game::CookieScriptPolicy>();

    GameObject* after = BuildAdNetwork(world);

    auto* cooky = canvas->AddComponent<game::CookyScript>();
    cooky->cookySrc = panel;
    cooky->afterConsentObject = after;
    GameObject* accept = MakeButton(world, "AcceptButton", *panel, {1.0f, 0.0f}, {320, 96}, {-40, 40},
                                    {"ACCEPT AND PLAY", "menu_icon_play", ButtonStyle::Primary, false, 32},
                                    [cooky] { cooky->ConsentAndPlay(); });

    // --- keys: Enter accepts ---
    auto* keys = canvas->AddComponent<game::MenuKeyboard>();
    keys->focusRing = MakeFocusRing(world)->GetComponent<engine::ui::RectTransform>();
    keys->Bind("Return", {accept});
}

}  // namespace content
