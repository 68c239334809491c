#pragma once
// The immediate-mode GUI for OnGUI passes: labels, boxes, buttons, textures,
// groups and windows placed by explicit rectangles, styled by the named
// styles of a skin. Drawn with Dear ImGui's draw lists; buttons use ImGui's
// press-and-release logic, so a touch or a mouse click presses them, also
// headless (GuiSystem feeds ImGui from engine::Input).
//
// Coordinates: GUI space is pixels with y DOWN from the top-left, as the
// game's GUI code expects. A point reaches the screen as
//   screen = GUI::matrix × (group and window offsets + point)
// so `GUI::matrix = GUI::ScaleMatrix({W / 960.0f, H / 540.0f})` lays a
// 960 × 540 design over any screen. Rotations (GUIUtility::RotateAroundPivot)
// turn textures and boxes; text and hit areas use the rotated bounds.
//
// Calls outside an OnGUI pass (no GuiSystem frame open) draw nothing and
// return false.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/text_mesh.hpp"  // TextAnchor
#include "engine/render/texture.hpp"

namespace engine {

/// A GUI rectangle: x, y of the top-left corner (y down), width, height.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

struct GUIStyleState {
    Vec4 textColor{1, 1, 1, 1};
    /// Fill behind the content (transparent: none).
    Vec4 backgroundColor{0, 0, 0, 0};
    std::shared_ptr<render::Texture> background;
};

struct GUIStyle {
    std::string name;
    GUIStyleState normal, hover, active;
    /// Pixels; 0 uses the skin's default size.
    int fontSize = 0;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Space kept free inside the rectangle: left, right, top, bottom.
    Vec4 padding{0, 0, 0, 0};
    Vec2 contentOffset{0, 0};
    bool wordWrap = false;
    float cornerRadius = 0;
    /// The state drawn: hover or active when they have a background, else normal.
    const GUIStyleState& StateFor(bool hovered, bool pressed) const;
    /// A style that draws nothing of its own.
    static const GUIStyle& none();
};

/// The styles a GUI pass draws with: the four built-in ones and any named custom styles.
class GUISkin {
public:
    GUIStyle box, button, label, window;
    std::map<std::string, GUIStyle> customStyles;
    int defaultFontSize = 14;

    /// A skin with plain dark boxes, grey buttons and white labels.
    static std::shared_ptr<GUISkin> Default();
    /// The style named `name` (built-in names "box", "button", "label", "window" too), or null.
    const GUIStyle* FindStyle(const std::string& name) const;
    /// As FindStyle; a missing name logs a warning once and gives the label style.
    const GUIStyle& GetStyle(const std::string& name) const;
    void AddStyle(GUIStyle style);
};

/// A style given by value or by name (looked up in the current skin).
class StyleArg {
public:
    StyleArg() = default;
    StyleArg(const GUIStyle& style) : style_(&style) {}
    StyleArg(const char* name) : name_(name) {}
    StyleArg(const std::string& name) : name_(name) {}
    /// The style: the given one, the named one of GUI::skin, or `fallback`.
    const GUIStyle& Resolve(const GUIStyle& fallback) const;
    bool empty() const { return !style_ && name_.empty(); }

private:
    const GUIStyle* style_ = nullptr;
    std::string name_;
};

enum class GuiScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

class GUI {
public:
    /// The skin of the pass; null uses GUISkin::Default(). Reset to null at each pass start.
    static std::shared_ptr<GUISkin> skin;
    /// Tints everything (text and backgrounds).
    static Vec4 color;
    static Vec4 backgroundColor;
    static Vec4 contentColor;
    /// False: buttons draw faded and cannot be pressed.
    static bool enabled;
    /// GUI space to screen pixels. Reset to identity at each pass start.
    static Mat4 matrix;

    static Mat4 ScaleMatrix(Vec2 scale);

    static void Label(GuiRect rect, const std::string& text, StyleArg style = {});
    static void Box(GuiRect rect, const std::string& text = "", StyleArg style = {});
    /// True in the frame the button is released over after being pressed on it.
    static bool Button(GuiRect rect, const std::string& text, StyleArg style = {});
    static void DrawTexture(GuiRect rect, const render::Texture* texture, GuiScaleMode mode = GuiScaleMode::StretchToFill,
                            bool alphaBlend = true);
    /// A window drawn this pass: `contents(id)` runs at once with coordinates
    /// relative to the window's top-left and clipped to it. Windows stack in the
    /// order they are first shown; BringWindowToFront raises one. Returns `rect`.
    static GuiRect Window(int id, GuiRect rect, const std::function<void(int)>& contents, const std::string& title,
                          StyleArg style = {});
    static void BringWindowToFront(int id);
    /// Starts a group: later coordinates are relative to its top-left and clipped to it.
    static void BeginGroup(GuiRect rect, const std::string& text = "", StyleArg style = GUIStyle::none());
    static void EndGroup();
};

class GUIUtility {
public:
    /// Rotates what follows by `angleDegrees` (clockwise on screen) about `pivot` (GUI space).
    static void RotateAroundPivot(float angleDegrees, Vec2 pivot);
    static void ScaleAroundPivot(Vec2 scale, Vec2 pivot);
};

}  // namespace engine
