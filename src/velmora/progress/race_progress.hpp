#pragma once
// The race's progress bar, drawn in the immediate-mode GUI pass: one bar for
// the whole race (every lap), the start and end markers, a separator between
// laps, the player's fill, and an icon for every racer at its share of the
// distance covered (rivals, destroyed cars, the player). Sits on the race
// manager's object and reads its racer list, so every re-ordering shows.
//
// Geometry (GUI pixels, y down): the bar is ProgressBarSize long; a racer r
// sits at p(r) = k x (L x n - RacerDistance of r) along it, with L the lap
// length, n the laps and k = ProgressBarSize / (L x n) once the race has
// started (0 before, so everyone waits at the start). A finished racer jumps
// to the end; a destroyed one keeps its place with the destroyed icon.
//
// Beyond the bar itself: with ReferenceHeight set, the pass lays the bar out
// on a screen of that height (scaled to the real one), so it keeps its size
// on every screen; and the bar is not drawn while the game is paused (time
// scale 0) or once the results are up, where it would cover those screens.
//
// Every pass also keeps the list of what it drew (LastPass), in the group's
// coordinates, so the layout can be checked without a window.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/gui/gui.hpp"
#include "engine/render/texture.hpp"

namespace Velmora {

class Race_Manager;

enum class eProgressRotation { Vertical = 0, Horizontal = 1 };
enum class eProgressPlacement { TopCenter = 0, BottomCenter = 1, LeftBottom = 2, RightBottom = 3 };

class Race_Progress : public engine::Component {
public:
    using TexturePtr = std::shared_ptr<engine::render::Texture>;

    eProgressRotation ControlRotation = eProgressRotation::Horizontal;
    eProgressPlacement ControlPlacement = eProgressPlacement::BottomCenter;
    float ControlWidth = 0;
    float ControlHeight = 0;
    /// From the top edge (horizontal, TopCenter).
    float ControlTopOffset = 0;
    float ControlBottomOffset = 0;
    /// From the left edge (vertical, LeftBottom).
    float ControlLeftOffset = 0;
    /// From the right edge (vertical, RightBottom).
    float ControlRightOffset = 0;
    /// Length of the bar, pixels.
    float ProgressBarSize = 0;
    TexturePtr ProgressBarBackground;
    engine::Vec2 ProgressOffset{0, 0};
    /// Fill showing the player's progress.
    TexturePtr PlayerCompleteForeground;
    engine::Vec2 PlayerCompleteOffset{0, 0};
    TexturePtr StartPointIcon;
    engine::Vec2 StartPointOffset{0, 0};
    TexturePtr EndPointIcon;
    engine::Vec2 EndPointOffset{0, 0};
    TexturePtr LapSeperatorIcon;
    engine::Vec2 LapSeperatorOffset{0, 0};
    /// The player's icon.
    TexturePtr RacerIcon;
    TexturePtr RivalIcon;
    TexturePtr DestroyedIcon;
    /// Offset of every racer icon.
    engine::Vec2 PlayerIconsOffset{0, 0};
    /// When set it must define the style "ProgressBG".
    std::shared_ptr<engine::GUISkin> UISkin;
    /// The Race_Manager on the same object, found when the component starts.
    engine::Ref<Race_Manager> RaceManagerComponent;

    /// Screen height the layout is made for (0: GUI pixels are screen pixels).
    float ReferenceHeight = 0;

    enum class Part { Group, Box, Background, StartMarker, EndMarker, LapSeparator, PlayerFill, PlayerIcon, RivalIcon,
                      DestroyedIcon };
    /// One thing drawn: a rectangle in the group's coordinates, turned by
    /// `rotation` degrees about `pivot` (vertical bars); the group itself in
    /// GUI coordinates.
    struct Drawn {
        Part part;
        engine::GuiRect rect;
        const engine::render::Texture* texture = nullptr;
        float rotation = 0;
        engine::Vec2 pivot{0, 0};
    };
    /// What the last pass drew, in drawing order.
    const std::vector<Drawn>& LastPass() const { return drawn_; }

    void CreateHorizontalStructure();
    void CreateVerticalStructure();

    void Start() override;
    void OnGUI() override;

private:
    /// The bar's GUI space: screen size divided by the reference scale.
    engine::Vec2 GuiScreen() const;
    void Texture(Part part, const TexturePtr& texture, engine::GuiRect rect, float rotation = 0,
                 engine::Vec2 pivot = {0, 0});
    /// An icon centred at x (left edge at x minus half its width, rounded down), top at y.
    void Icon(Part part, const TexturePtr& texture, float x, float y);
    std::vector<Drawn> drawn_;
    bool drawing_ = false;  // inside OnGUI: draw as well as record
    bool saidNoManager_ = false;
};

}  // namespace Velmora
