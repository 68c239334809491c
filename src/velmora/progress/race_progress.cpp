/*
 * Lays out the race progress bar from the race manager's lap length, lap count and racer list,
 * recording each piece as it goes. OnGUI handles the skin, the scaling and the drawing_ flag, then
 * hands over to the horizontal or vertical builder. The builder empties the record, turns
 * remaining distance into pixels through RaceOf, and sends its pictures through Texture and Icon.
 * Called directly, a builder fills the record without making GUI calls. The manager reference
 * taken in Start must be set first, or a builder records nothing.
 */
#include "velmora/progress/race_progress.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/race/race_manager.hpp"

namespace Velmora {

using engine::GuiRect;
using engine::Vec2;

namespace {

// An unset picture measures 0, because callers work out the rectangle before Texture gets to skip
// the missing picture.
float TextureWidth(const Race_Progress::TexturePtr& t) { return t ? static_cast<float>(t->width()) : 0.0f; }
float TextureHeight(const Race_Progress::TexturePtr& t) { return t ? static_cast<float>(t->height()) : 0.0f; }

/// What one pass needs of the race: lap length, laps, and the scale k.
struct Race {
    float L = 0;  // one lap
    float n = 1;  // laps
    float k = 0;  // pixels per unit of distance covered
    // RacerDistance is the distance still to go, so the bracket is the distance covered. With L
    // 1000, n 3 and k 0.1, a car with 2400 left has covered 600 and sits at pixel 60.
    float P(const Racer_Detail& r) const { return k * (L * n - r.RacerDistance); }
};

Race RaceOf(const Race_Manager& m, float barLength) {
    Race r;
    r.L = m.RaceLength;
    r.n = static_cast<float>(std::max(1, m.RaceLaps));
    // The test on L guards the division, and the line above keeps the lap count at 1 or more. A
    // 300 pixel bar over 3 laps of 1000 gives k 0.1.
    r.k = m.IsRaceStarted && r.L > 0 ? barLength / (r.L * r.n) : 0.0f;
    return r;
}

}  // namespace

void Race_Progress::Start() { RaceManagerComponent = GetComponent<Race_Manager>(); }

Vec2 Race_Progress::GuiScreen() const {
    const Vec2 screen(static_cast<float>(engine::Application::screenWidth()),
                      static_cast<float>(engine::Application::screenHeight()));
    // A 1920 x 1080 screen with ReferenceHeight 720 becomes 1280 x 720, so the width follows the
    // real aspect ratio.
    if (ReferenceHeight <= 0 || screen.y <= 0) return screen;
    return screen * (ReferenceHeight / screen.y);
}

void Race_Progress::OnGUI() {
    // Out of the way of the pause and results screens.
    if (world().time.timeScale == 0.0f || game::MainVariables::raceFinished) {
        // Emptied so that LastPass does not go on reporting the pass before the pause.
        drawn_.clear();
        return;
    }
    if (!RaceManagerComponent) {
        // The bar cannot be drawn without the race; said once rather than every frame.
        if (!saidNoManager_)
            engine::Log::Error("Race_Progress: no Race_Manager on \"" + name() + "\"; the progress bar is not drawn");
        saidNoManager_ = true;
        drawn_.clear();
        return;
    }
    if (UISkin) engine::GUI::skin = UISkin;
    const engine::Mat4 saved = engine::GUI::matrix;
    if (ReferenceHeight > 0 && engine::Application::screenHeight() > 0) {
        // This is the inverse of the factor in GuiScreen: a 1280 x 720 layout fills 1920 x 1080 at
        // scale 1.5. The two have to change together, or the placements drift from the screen
        // edges.
        const float scale = static_cast<float>(engine::Application::screenHeight()) / ReferenceHeight;
        engine::GUI::matrix = engine::GUI::matrix * engine::GUI::ScaleMatrix({scale, scale});
    }
    drawing_ = true;
    if (ControlRotation == eProgressRotation::Horizontal) CreateHorizontalStructure();
    else CreateVerticalStructure();
    // Lowered again so that a later direct call to a builder only records.
    drawing_ = false;
    engine::GUI::matrix = saved;
}

void Race_Progress::Texture(Part part, const TexturePtr& texture, GuiRect rect, float rotation, Vec2 pivot) {
    if (!texture) return;  // optional pictures that are not set are skipped
    // Recorded before the drawing test, with the rectangle as it is before turning; a reader of
    // the record has to apply rotation and pivot itself.
    drawn_.push_back({part, rect, texture.get(), rotation, pivot});
    if (!drawing_) return;
    // RotateAroundPivot changes the shared GUI matrix, so it is put back at once; otherwise the
    // pictures after this one would be turned too.
    if (rotation != 0) {
        const engine::Mat4 saved = engine::GUI::matrix;
        engine::GUIUtility::RotateAroundPivot(rotation, pivot);
        engine::GUI::DrawTexture(rect, texture.get());
        engine::GUI::matrix = saved;
    } else {
        engine::GUI::DrawTexture(rect, texture.get());
    }
}

void Race_Progress::Icon(Part part, const TexturePtr& texture, float x, float y) {
    if (!texture) return;
    // An icon 25 wide at x 100 gets half 12 and starts at 88.
    const float half = std::floor(TextureWidth(texture) * 0.5f);
    Texture(part, texture, {x - half, y, TextureWidth(texture), TextureHeight(texture)});
}

// --- the horizontal bar ---

void Race_Progress::CreateHorizontalStructure() {
    drawn_.clear();
    const Race_Manager* manager = RaceManagerComponent.Get();
    if (!manager) return;
    const float S = ProgressBarSize;
    const Race race = RaceOf(*manager, S);
    const Vec2 screen = GuiScreen();

    Vec2 origin(0, 0);
    // The bottom offset is measured up to the group's top edge here, while the vertical bar
    // measures it to the bottom edge. Placements meant for the vertical bar leave the group at the
    // top left corner.
    if (ControlPlacement == eProgressPlacement::TopCenter) origin = {(screen.x - ControlWidth) * 0.5f, ControlTopOffset};
    else if (ControlPlacement == eProgressPlacement::BottomCenter)
        origin = {(screen.x - ControlWidth) * 0.5f, screen.y - ControlBottomOffset};
    const GuiRect group{origin.x, origin.y, ControlWidth, ControlHeight};
    drawn_.push_back({Part::Group, group});
    // From here to EndGroup, coordinates count from the group's corner, which is why the pieces
    // below do not add origin.
    if (drawing_) {
        if (UISkin) engine::GUI::BeginGroup(group, "", "ProgressBG");
        else engine::GUI::BeginGroup(group);
    }

    Texture(Part::Background, ProgressBarBackground,
            {ProgressOffset.x, ProgressOffset.y, S, TextureHeight(ProgressBarBackground)});
    Texture(Part::StartMarker, StartPointIcon,
            {StartPointOffset.x, StartPointOffset.y, TextureWidth(StartPointIcon), TextureHeight(StartPointIcon)});
    Texture(Part::EndMarker, EndPointIcon,
            {S + EndPointOffset.x, EndPointOffset.y, TextureWidth(EndPointIcon), TextureHeight(EndPointIcon)});
    const int laps = static_cast<int>(race.n);
    // Separators stand only between laps: 3 laps on a 300 pixel bar put them at 100 and 200,
    // before offsets, and a single lap has none.
    if (laps > 1)
        for (int i = 1; i < laps; ++i)
            Texture(Part::LapSeparator, LapSeperatorIcon,
                    {S / race.n * i + ProgressOffset.x + LapSeperatorOffset.x, LapSeperatorOffset.y,
                     TextureWidth(LapSeperatorIcon), TextureHeight(LapSeperatorIcon)});

    if (race.L > 0) {
        // Icons are drawn in list order, so where two cars overlap the later record lies on top.
        for (const RacerDetailPtr& record : *manager->ListRacers) {
            if (!record) continue;
            const Racer_Detail& r = *record;
            // Destroyed outranks finished: a car with both flags is placed by its distance, not at
            // the end of the bar.
            if (!r.RacerFinished || r.RacerDestroyed) {
                const float p = race.P(r);
                const float x = p + ProgressOffset.x + PlayerIconsOffset.x;
                if (r.IsPlayer) {
                    // At the start p is 0 and the fill would have no width, so it is left out; the
                    // icon is still drawn.
                    if (p > 0)
                        Texture(Part::PlayerFill, PlayerCompleteForeground,
                                {PlayerCompleteOffset.x, PlayerCompleteOffset.y, p, TextureHeight(PlayerCompleteForeground)});
                    Icon(Part::PlayerIcon, RacerIcon, x, PlayerIconsOffset.y);
                } else if (r.RacerDestroyed) {
                    Icon(Part::DestroyedIcon, DestroyedIcon, x, PlayerIconsOffset.y);
                } else {
                    Icon(Part::RivalIcon, RivalIcon, x, PlayerIconsOffset.y);
                }
            } else {
                // Uses the bar's end directly instead of P, so whatever RacerDistance a finished
                // car still holds does not matter.
                const float x = ProgressOffset.x + S + PlayerIconsOffset.x;
                if (r.IsPlayer) Icon(Part::PlayerIcon, RacerIcon, x, PlayerIconsOffset.y);
                else Icon(Part::RivalIcon, RivalIcon, x, PlayerIconsOffset.y);
            }
        }
    } else {
        // Without a lap length there is no scale to place anyone by, so only the player's icon is
        // shown, at the start, and the racer list is not read.
        Icon(Part::PlayerIcon, RacerIcon, ProgressOffset.x + PlayerIconsOffset.x, PlayerIconsOffset.y);
    }
    // Pairs with the BeginGroup above; both depend on drawing_, which must not change in between.
    if (drawing_) engine::GUI::EndGroup();
}

// --- the vertical bar ---

void Race_Progress::CreateVerticalStructure() {
    drawn_.clear();
    const Race_Manager* manager = RaceManagerComponent.Get();
    if (!manager) return;
    if (ControlHeight < ProgressBarSize) {
        engine::Log::Warning(
            "MARLO KIT WARNING : Control Height value cannot lower then progress size!! Automaticaly adjusting!");
        // This overwrites the setting itself, so the warning is not repeated on each pass. A
        // ControlHeight of 300 with a bar of 400 leaves a bar of 280. S has to be read after this.
        ProgressBarSize = ControlHeight - 20;
    }
    const float S = ProgressBarSize;
    const Race race = RaceOf(*manager, S);
    const Vec2 screen = GuiScreen();

    Vec2 origin(0, 0);
    if (ControlPlacement == eProgressPlacement::RightBottom)
        origin = {screen.x - ControlWidth - ControlRightOffset, screen.y - ControlHeight - ControlBottomOffset};
    else if (ControlPlacement == eProgressPlacement::LeftBottom)
        origin = {ControlLeftOffset, screen.y - ControlHeight - ControlBottomOffset};
    const GuiRect group{origin.x, origin.y, ControlHeight, ControlHeight};
    drawn_.push_back({Part::Group, group});
    if (drawing_) engine::GUI::BeginGroup(group);
    // The group was opened without a style here, so the skin's background is a box of its own,
    // drawn first to lie behind the bar.
    if (UISkin) {
        drawn_.push_back({Part::Box, {0, 0, ControlWidth, ControlHeight}});
        if (drawing_) engine::GUI::Box({0, 0, ControlWidth, ControlHeight}, "", "ProgressBG");
    }

    // The bar runs up from S: a horizontal picture turned a quarter turn.
    Texture(Part::Background, ProgressBarBackground,
            {ProgressOffset.x, ProgressOffset.y + S, S, TextureHeight(ProgressBarBackground)}, -90.0f,
            {TextureHeight(ProgressBarBackground), S});
    // With y pointing down, the start of the race is at S and the end marker sits near 0.
    Texture(Part::StartMarker, StartPointIcon,
            {StartPointOffset.x, StartPointOffset.y + S, TextureWidth(StartPointIcon), TextureHeight(StartPointIcon)});
    Texture(Part::EndMarker, EndPointIcon,
            {EndPointOffset.x, EndPointOffset.y, TextureWidth(EndPointIcon), TextureHeight(EndPointIcon)});
    const int laps = static_cast<int>(race.n);
    if (laps > 1)
        for (int i = 1; i < laps; ++i)
            Texture(Part::LapSeparator, LapSeperatorIcon,
                    {LapSeperatorOffset.x, S / race.n * i + LapSeperatorOffset.y - ProgressOffset.x + TextureHeight(RacerIcon) * 0.5f,
                     TextureWidth(LapSeperatorIcon), TextureHeight(LapSeperatorIcon)});

    if (race.L > 0) {
        for (const RacerDetailPtr& record : *manager->ListRacers) {
            if (!record) continue;
            const Racer_Detail& r = *record;
            if (!r.RacerFinished || r.RacerDestroyed) {
                const float p = race.P(r);
                if (r.IsPlayer) {
                    // The fill is laid out p long and given the same quarter turn as the
                    // background, so it grows upward from the start.
                    if (p > 0)
                        Texture(Part::PlayerFill, PlayerCompleteForeground,
                                {ProgressOffset.x, ProgressOffset.y + S, p, TextureHeight(ProgressBarBackground)}, -90.0f,
                                {TextureHeight(PlayerCompleteForeground), S});
                    Icon(Part::PlayerIcon, RacerIcon, PlayerIconsOffset.x, PlayerIconsOffset.y + S - p - ProgressOffset.x);
                } else {
                    // Distance covered is taken away from S to move the icon up: on a 300 pixel
                    // bar, p 60 gives 240 before offsets.
                    const float y = S - p + PlayerIconsOffset.y - ProgressOffset.x;
                    if (r.RacerDestroyed) Icon(Part::DestroyedIcon, DestroyedIcon, PlayerIconsOffset.x, y);
                    else Icon(Part::RivalIcon, RivalIcon, PlayerIconsOffset.x, y);
                }
            } else {
                // A finished car has p equal to S, so the two cancel and only the offsets remain.
                const float y = PlayerIconsOffset.y - ProgressOffset.x;
                if (r.IsPlayer) Icon(Part::PlayerIcon, RacerIcon, PlayerIconsOffset.x, y);
                else Icon(Part::RivalIcon, RivalIcon, PlayerIconsOffset.x, y);
            }
        }
    } else {
        // The start is at the bottom, hence S is added here.
        Icon(Part::PlayerIcon, RacerIcon, PlayerIconsOffset.x, PlayerIconsOffset.y - ProgressOffset.x + S);
    }
    if (drawing_) engine::GUI::EndGroup();
}

}  // namespace Velmora
