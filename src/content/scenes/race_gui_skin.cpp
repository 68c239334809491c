/*
 * Makes the one skin that the immediate-mode race HUDs draw with. Two small helpers produce the
 * styles, one for text without a background and one for a background without text settings; the
 * results window and the big button start from a helper and add the other half by hand. The styles
 * are added by name to a copy of the default skin, so a name changed here must also change where
 * it is drawn.
 */
#include "content/scenes/race_gui_skin.hpp"

#include <string>

#include "engine/gui/gui.hpp"

namespace content {

namespace {

using engine::GUIStyle;
using engine::TextAnchor;
using engine::Vec4;

// Colours are red, green, blue and alpha from 0 to 1; the panel's 0.78 lets some of the race show
// through.
const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kGrey{0.68f, 0.72f, 0.80f, 1};
const Vec4 kPanel{0.06f, 0.07f, 0.10f, 0.78f};
const Vec4 kAccent{0.91f, 0.25f, 0.18f, 1};

// Sets the text colour of the normal state only; a style with hover or active states must set
// theirs itself.
GUIStyle Text(const std::string& name, int size, Vec4 color, bool bold, TextAnchor alignment) {
    GUIStyle s;
    s.name = name;
    s.fontSize = size;
    s.normal.textColor = color;
    s.bold = bold;
    s.alignment = alignment;
    return s;
}

GUIStyle Back(const std::string& name, Vec4 background, float cornerRadius) {
    GUIStyle s;
    s.name = name;
    s.normal.backgroundColor = background;
    s.cornerRadius = cornerRadius;
    return s;
}

}  // namespace

// The static local is filled on the first call and later calls return the same pointer, so a
// change made through it shows for every holder.
std::shared_ptr<engine::GUISkin> RaceGuiSkin() {
    static std::shared_ptr<engine::GUISkin> skin = [] {
        // A new skin receives the default's contents, so the styles added below leave the shared
        // default untouched.
        auto s = std::make_shared<engine::GUISkin>();
        *s = *engine::GUISkin::Default();
        s->defaultFontSize = 18;
        // Windows.
        s->AddStyle(Back("PlacementWindowStyle", kPanel, 14));
        s->AddStyle(Back("LapWindowStyle", kPanel, 14));
        s->AddStyle(Back("CountDownWindowStyle", {0, 0, 0, 0}, 0));
        s->AddStyle(Back("TransparentWindow", {0, 0, 0, 0}, 0));
        // This window draws its own title, so it needs font, colour and alignment on top of the
        // background.
        GUIStyle results = Back("ResultsWindowStyle", {0.05f, 0.06f, 0.09f, 0.92f}, 18);
        results.fontSize = 30;
        results.bold = true;
        results.normal.textColor = kWhite;
        results.alignment = TextAnchor::MiddleCenter;
        results.padding = {0, 0, 12, 0};
        s->AddStyle(results);
        // White at 8 percent alpha: a faint lighter patch on whatever lies behind it.
        s->AddStyle(Back("TransparentBox", {1, 1, 1, 0.08f}, 10));
        // Texts.
        s->AddStyle(Text("PL_LapLabelBig_White", 26, kWhite, true, TextAnchor::MiddleLeft));
        s->AddStyle(Text("PL_LapLabel_Gray", 16, kGrey, true, TextAnchor::MiddleLeft));
        s->AddStyle(Text("PL_Label_White", 16, kWhite, false, TextAnchor::MiddleLeft));
        // Times and places in the desktop lists sit in narrow columns (55 and 20 pixels):
        // small, and against the column's right edge so a time never runs into its place.
        s->AddStyle(Text("PL_Time_White", 13, kWhite, false, TextAnchor::MiddleRight));
        s->AddStyle(Text("Speed_Value", 28, kWhite, true, TextAnchor::MiddleRight));
        s->AddStyle(Text("Speed_Text", 14, kGrey, true, TextAnchor::MiddleLeft));
        GUIStyle countdown = Text("CountDownText", 120, kWhite, true, TextAnchor::MiddleCenter);
        s->AddStyle(countdown);
        s->AddStyle(Text("CheckpointTimerText", 18, kGrey, true, TextAnchor::MiddleCenter));
        s->AddStyle(Text("CheckpointTimerValue", 26, kWhite, true, TextAnchor::MiddleCenter));
        s->AddStyle(Text("RaceResultsTrackTitle", 22, kGrey, true, TextAnchor::MiddleRight));
        s->AddStyle(Text("RaceResultsGridHeaders", 20, kGrey, true, TextAnchor::MiddleLeft));
        s->AddStyle(Text("RaceResultsGridItems", 20, kWhite, false, TextAnchor::MiddleLeft));
        // The big buttons of the results.
        GUIStyle button = Text("BigButton", 24, kWhite, true, TextAnchor::MiddleCenter);
        button.normal.backgroundColor = kAccent;
        // Hover is lighter than the accent and active is darker. Both repeat the white text
        // because the helper coloured only the normal state.
        button.hover.backgroundColor = {0.98f, 0.36f, 0.28f, 1};
        button.hover.textColor = kWhite;
        button.active.backgroundColor = {0.70f, 0.16f, 0.12f, 1};
        button.active.textColor = kWhite;
        button.cornerRadius = 12;
        s->AddStyle(button);
        return s;
    }();
    return skin;
}

}  // namespace content
