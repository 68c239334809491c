/*
 * Builds the consent form, the banner and the two full-screen ads as canvas trees out of the
 * overlay helpers. Each builder returns what it made and keeps nothing: the caller holds the root
 * and shows, hides or destroys it. Presses leave through the callbacks passed in; no view closes
 * itself. The picture number `art` is wrapped the same way for file names and captions, so a
 * poster and its text stay together. FocusConsentButton works on a form that is already built and
 * is called again each time the focus moves.
 */
#include "engine/services/house_ad_views.hpp"

#include <string>

#include "engine/core/world.hpp"
#include "engine/services/overlay_ui.hpp"
#include "engine/services/service_artwork.hpp"

namespace engine::services::houseads {
namespace {

using namespace overlay;

// The pictures' captions, by picture.
struct Caption {
    // Shown on the interstitial only; the app-open screen has its own fixed title and uses just
    // `line`.
    const char* headline;
    const char* line;
};
// Row 0 belongs to picture 1. Raising kArtCount without adding a row still compiles, but leaves
// null captions for the new pictures.
constexpr Caption kCaptions[kArtCount] = {
    {"NINE TRACKS. ONE CHAMPION.", "From Greenfield Loop to Summit Ring: race them all."},
    {"THE COUPE IS WAITING", "Win 7000 in prize money and drive it off the lot."},
    {"BUILT FOR THE SUMMIT", "The Supercar: 20000, and worth every lap."},
};

// File numbers start at 1: art 0 gives house_banner_1, art 2 gives house_banner_3 and art 3 wraps
// to house_banner_1. `art` must not be negative, as the remainder would be negative too.
std::string Numbered(const char* stem, int art) { return std::string(stem) + std::to_string(art % kArtCount + 1); }

/// The yellow "HOUSE AD" tag in a corner of `parent`.
void HouseAdTag(GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 offset, float scale = 1) {
    // `scale` shrinks the box, the corners and the text, but not the offset: at 0.8 the text size
    // is 16 and the distance to the corner stays as given.
    GameObject* tag = Element(parent, "HouseAdTag", anchor, Vec2(132, 34) * scale, offset, pivot);
    Panel(*tag, colors::kAccent, 8 * scale, false);
    GameObject* text = Fill(*tag, "Text");
    Label(*text, "HOUSE AD", static_cast<int>(20 * scale), {0.08f, 0.08f, 0.1f, 1}, TextAnchor::MiddleCenter, true);
}

/// A round close button in the top-right corner of the screen.
void CloseButton(GameObject& parent, std::function<void()> onClose) {
    ui::Button* b = MakeButton(parent, "HouseAdClose", "X", {1, 1}, {76, 76}, {-58, -58}, {0.15f, 0.16f, 0.2f, 0.92f},
                               std::move(onClose), 34);
    // Half of the 76 side, which turns the square into a circle.
    b->GetComponent<ui::Image>()->cornerRadius = 38;
    // The pivot on the right edge makes the hint end 20 short of the screen's edge, however long
    // the text is. The keys it names are read in LocalAdProvider::HostUpdate, so the two must
    // change together.
    GameObject* hint = Element(parent, "CloseHint", {1, 1}, {260, 28}, {-20, -112}, {1, 0.5f});
    Label(*hint, "Esc or Enter to close", 17, colors::kMuted, TextAnchor::MiddleRight);
}

}  // namespace

// Neither button takes the form down; the callback has to destroy `root`. The returned buttons are
// what FocusConsentButton needs. No focus ring exists until its first call.
ConsentForm BuildConsentForm(World& world, std::function<void()> onAccept, std::function<void()> onDecline) {
    GameObject* root = MakeCanvas(world, "HouseAdsConsent", kConsentOrder);
    GameObject* scrim = Fill(*root, "Scrim");
    Panel(*scrim, colors::kScrim);
    GameObject* panel = Element(*root, "ConsentPanel", {0.5f, 0.5f}, {760, 470}, {0, 0});
    Panel(*panel, colors::kPanel, 26);
    GameObject* stripe = Element(*panel, "Stripe", {0.5f, 1}, {760, 10}, {0, -5});
    Panel(*stripe, colors::kAccent, 4, false);
    GameObject* title = Element(*panel, "Title", {0.5f, 1}, {680, 60}, {0, -62});
    Label(*title, "Ads in Korvanta", 38, colors::kText, TextAnchor::MiddleCenter, true);
    GameObject* body = Element(*panel, "Body", {0.5f, 0.5f}, {660, 200}, {0, 28});
    Label(*body,
          "Korvanta is free to play. Between races it shows ads: on this device they are house ads for "
          "the game itself, and nothing about you leaves it.\n\nMay we show ads? Your answer is kept on this "
          "device.",
          23, colors::kText, TextAnchor::MiddleCenter);
    ConsentForm form;
    form.root = root;
    // Equal sizes at -160 and 160 leave 320 - 280 = 40 between the buttons, enough for the focus
    // ring to stand out on either side.
    form.accept = MakeButton(*panel, "ConsentAccept", "ACCEPT", {0.5f, 0}, {280, 72}, {-160, 66}, colors::kGo,
                             std::move(onAccept), 28);
    form.decline = MakeButton(*panel, "ConsentDecline", "DECLINE", {0.5f, 0}, {280, 72}, {160, 66}, colors::kStop,
                              std::move(onDecline), 28);
    return form;
}

// Any focus other than 0 means decline. A form whose button is already gone is left alone.
void FocusConsentButton(const ConsentForm& form, int focus) {
    ui::Button* button = (focus == 0 ? form.accept : form.decline).Get();
    if (!button) return;
    // A ring of the accent colour just behind the button the keyboard would press.
    Transform* panel = button->transform().parent();
    // The ring is found by name under the buttons' parent, so a form gets one ring that moves, not
    // a new one per key press.
    Transform* ring = panel->Find("ConsentFocus");
    if (!ring) {
        // Anchored at the bottom centre like both buttons; only with the same anchor does copying
        // anchoredPosition below put it in the same place. The size is set below as well.
        GameObject* r = Element(panel->gameObject(), "ConsentFocus", {0.5f, 0}, {0, 0}, {0, 0});
        Panel(*r, colors::kAccent, 24, false);
        ring = &r->transform();
    }
    auto* own = button->GetComponent<ui::RectTransform>();
    auto* rt = ring->gameObject().GetComponent<ui::RectTransform>();
    rt->anchoredPosition = own->anchoredPosition;
    // A 280 x 72 button gets a 294 x 86 ring.
    rt->sizeDelta = own->sizeDelta + Vec2(14, 14);
    ring->SetSiblingIndex(button->transform().GetSiblingIndex());
}

// The whole banner is one button, and the caption's PLAY box is just decoration on it. The
// returned root is the canvas, so switching it off hides everything.
GameObject* BuildBanner(World& world, AdSize size, AdPosition position, int art, std::function<void()> onClick) {
    // Banner sizes are density-independent: the canvas scales by the screen's height.
    GameObject* root = MakeCanvas(world, "HouseAdBanner", kBannerOrder, 1.0f);
    // The anchor serves as the pivot too, so the banner's own edge lies on the screen's edge: for
    // Bottom, the bottom of the box sits at the bottom of the screen, with no offset to work out
    // per size.
    const Vec2 anchor = position == AdPosition::Top ? Vec2(0.5f, 1) : position == AdPosition::Bottom ? Vec2(0.5f, 0)
                                                                                                    : Vec2(0.5f, 0.5f);
    const Vec2 box(static_cast<float>(size.width), static_cast<float>(size.height));
    GameObject* banner = Element(*root, "Banner", anchor, box, {0, 0}, anchor);
    Picture(*banner, Artwork(Numbered("house_banner_", art)), {0.12f, 0.2f, 0.35f, 1}, true);
    banner->AddComponent<ui::Button>()->onClick.AddListener(std::move(onClick));
    HouseAdTag(*banner, {0, 1}, {0, 1}, {8, -8}, 0.8f);
    // A caption along the bottom: what is advertised, and the call to play.
    GameObject* band = Element(*banner, "Caption", {0.5f, 0}, {box.x, 52}, {0, 0}, {0.5f, 0});
    Panel(*band, {0.03f, 0.04f, 0.07f, 0.82f}, 0, false);
    // The caption is laid out for a width of 300: the line of text ends at 12 + 200 = 212 and the
    // PLAY box starts at 300 - 46 - 38 = 216. A narrower banner would make them overlap.
    Label(*Element(*band, "Name", {0, 0.5f}, {190, 24}, {12, 9}, {0, 0.5f}), "KORVANTA", 20, colors::kText,
          TextAnchor::MiddleLeft, true);
    Label(*Element(*band, "Line", {0, 0.5f}, {200, 18}, {12, -12}, {0, 0.5f}), "9 tracks, 3 cars, free to race", 13,
          colors::kMuted, TextAnchor::MiddleLeft);
    GameObject* play = Element(*band, "Play", {1, 0.5f}, {76, 32}, {-46, 0});
    Panel(*play, colors::kGo, 16, false);
    Label(*Fill(*play, "Text"), "PLAY", 16, colors::kText, TextAnchor::MiddleCenter, true);
    return root;
}

// A press on the poster counts as a click and leaves the ad open; the corner button reports the
// close.
GameObject* BuildInterstitial(World& world, int art, std::function<void()> onClose, std::function<void()> onClick) {
    GameObject* root = MakeCanvas(world, "HouseAdInterstitial", kFullScreenOrder);
    GameObject* scrim = Fill(*root, "Scrim");
    Panel(*scrim, {0.02f, 0.03f, 0.05f, 0.94f});
    // Raised by 34 to make room for the text: the lower edge is at 34 - 252 = -218, and the
    // headline's upper edge at -258 + 24 = -234.
    GameObject* poster = Element(*root, "Poster", {0.5f, 0.5f}, {896, 504}, {0, 34});
    Picture(*poster, Artwork(Numbered("house_poster_", art)), {0.14f, 0.22f, 0.4f, 1}, true);
    poster->AddComponent<ui::Button>()->onClick.AddListener(std::move(onClick));
    HouseAdTag(*poster, {0, 1}, {0, 1}, {14, -14});
    const Caption& c = kCaptions[art % kArtCount];
    GameObject* headline = Element(*root, "Headline", {0.5f, 0.5f}, {1000, 48}, {0, -258});
    Label(*headline, c.headline, 34, colors::kText, TextAnchor::MiddleCenter, true);
    GameObject* line = Element(*root, "Line", {0.5f, 0.5f}, {1000, 34}, {0, -296});
    Label(*line, c.line, 22, colors::kMuted, TextAnchor::MiddleCenter);
    CloseButton(*root, std::move(onClose));
    return root;
}

// `art` picks just the caption line here; the background is the same splash picture each time.
GameObject* BuildAppOpen(World& world, int art, std::function<void()> onClose, std::function<void()> onClick) {
    GameObject* root = MakeCanvas(world, "HouseAdAppOpen", kFullScreenOrder);
    GameObject* back = Fill(*root, "Splash");
    ui::Image* splash = Picture(*back, Artwork("house_splash"), {0.06f, 0.09f, 0.16f, 1}, true);
    // Stretches the splash over the whole canvas, whatever the screen's proportions.
    splash->preserveAspect = false;
    back->AddComponent<ui::Button>()->onClick.AddListener(std::move(onClick));
    // Far wider than the 1100 text boxes, so the band runs past both sides of the screen; 125 is
    // half its height, which puts its lower edge on the bottom.
    GameObject* band = Element(*root, "Band", {0.5f, 0}, {4000, 250}, {0, 125});
    Panel(*band, {0.02f, 0.03f, 0.06f, 0.78f}, 0, false);
    HouseAdTag(*root, {0, 1}, {0, 1}, {24, -24});
    GameObject* title = Element(*root, "Title", {0.5f, 0}, {1100, 70}, {0, 192});
    Label(*title, "WELCOME BACK TO KORVANTA", 50, colors::kText, TextAnchor::MiddleCenter, true);
    GameObject* line = Element(*root, "Line", {0.5f, 0}, {1100, 34}, {0, 146});
    Label(*line, kCaptions[art % kArtCount].line, 24, colors::kMuted, TextAnchor::MiddleCenter);
    // Two buttons close this screen, so `onClose` is copied here and moved in the next call. The
    // other way round, CONTINUE would get an empty callback.
    MakeButton(*root, "HouseAdContinue", "CONTINUE", {0.5f, 0}, {320, 70}, {0, 70}, colors::kGo, onClose, 28);
    CloseButton(*root, std::move(onClose));
    return root;
}

}  // namespace engine::services::houseads
