#pragma once
// State of the open GUI pass, shared by GUI:: and GuiSystem (internal to the
// gui module): the stack of group/window frames and the pass's owner.

#include <imgui.h>

#include <set>
#include <vector>

#include "engine/gui/gui.hpp"

namespace engine {
class GuiSystem;
}

namespace engine::gui {

/// An axis-aligned screen box (pixels, y down).
struct ScreenBox {
    Vec2 min{0, 0};
    Vec2 size{0, 0};
};

struct Frame {
    Vec2 origin{0, 0};  ///< GUI-space offset of this group or window
    ImVec4 clip{0, 0, 0, 0};  ///< screen clip: x0, y0, x1, y1
    bool group = false;
};

struct Pass {
    GuiSystem* system = nullptr;
    std::vector<Frame> frames;
    std::set<int> bringToFront;

    const Frame& top() const { return frames.back(); }
    Vec2 ToScreen(Vec2 guiPoint) const {
        const Vec4 p = GUI::matrix * Vec4(top().origin + guiPoint, 0, 1);
        return {p.x, p.y};
    }
    /// Corners clockwise from the top-left, on screen.
    void Corners(const GuiRect& r, Vec2 out[4]) const {
        out[0] = ToScreen({r.x, r.y});
        out[1] = ToScreen({r.x + r.width, r.y});
        out[2] = ToScreen({r.x + r.width, r.y + r.height});
        out[3] = ToScreen({r.x, r.y + r.height});
    }
    ScreenBox Bounds(const GuiRect& r) const {
        Vec2 q[4];
        Corners(r, q);
        Vec2 mn = q[0], mx = q[0];
        for (int i = 1; i < 4; ++i) {
            mn = glm::min(mn, q[i]);
            mx = glm::max(mx, q[i]);
        }
        return {mn, mx - mn};
    }
    bool Rotated() const { return std::abs(GUI::matrix[0][1]) > 1e-5f || std::abs(GUI::matrix[1][0]) > 1e-5f; }
    float ScaleY() const { return glm::length(Vec2(GUI::matrix[1])); }
    static ImVec4 Intersect(const ImVec4& clip, const ScreenBox& b) {
        return {std::max(clip.x, b.min.x), std::max(clip.y, b.min.y), std::min(clip.z, b.min.x + b.size.x),
                std::min(clip.w, b.min.y + b.size.y)};
    }
};

bool PassOpen();
Pass& CurrentPass();
/// GUI::skin, or the default skin.
const GUISkin& CurrentSkin();
void BeginPass(GuiSystem& system, float width, float height);
void EndPass();

}  // namespace engine::gui
