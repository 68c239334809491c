/*
 * Turns immediate-mode GUI calls into ImGui draw commands and press tests. A control resolves its
 * StyleArg, maps its rectangle through the top frame's offset and GUI::matrix, then draws its
 * background and its text over it. Window and BeginGroup push frames that move the origin and
 * narrow the clip for the calls that follow, so the frame stack and ImGui's clip stack have to be
 * pushed and popped together. Texts and button names are reported to the pass's GuiSystem even
 * when it is not drawing. The static GUI values affect only the calls made after they are set.
 */
#include "engine/gui/gui.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.hpp"
#include "engine/gui/gui_pass.hpp"
#include "engine/gui/gui_system.hpp"

namespace engine {

// These statics are shared by every GUI call, and gui::BeginPass resets them all, so a value set
// in one pass does not carry over into the next.
std::shared_ptr<GUISkin> GUI::skin;
Vec4 GUI::color{1, 1, 1, 1};
Vec4 GUI::backgroundColor{1, 1, 1, 1};
Vec4 GUI::contentColor{1, 1, 1, 1};
bool GUI::enabled = true;
Mat4 GUI::matrix{1.0f};

// --- styles and skins ---

const GUIStyleState& GUIStyle::StateFor(bool hovered, bool pressed) const {
    // A state counts as present if it has a texture or a fill that is not fully transparent. A
    // state that changes only textColor is therefore passed over.
    auto has = [](const GUIStyleState& s) { return s.background || s.backgroundColor.a > 0; };
    if (pressed && has(active)) return active;
    // A press with no active look falls back to hover, even when the pointer is not reported as
    // hovering, and then to normal.
    if ((hovered || pressed) && has(hover)) return hover;
    return normal;
}

const GUIStyle& GUIStyle::none() {
    static const GUIStyle s = [] {
        GUIStyle n;
        n.name = "none";
        return n;
    }();
    return s;
}

std::shared_ptr<GUISkin> GUISkin::Default() {
    // Built on the first call and then shared: a change made through the returned pointer shows up
    // for everyone who uses the default skin.
    static std::shared_ptr<GUISkin> skin = [] {
        auto s = std::make_shared<GUISkin>();
        s->label.name = "label";
        s->label.wordWrap = true;
        s->box.name = "box";
        s->box.normal.backgroundColor = {0, 0, 0, 0.5f};
        s->box.alignment = TextAnchor::UpperCenter;
        // Padding runs left, right, top, bottom, so the window's {6, 6, 4, 4} below means 6 at the
        // sides and 4 above and below.
        s->box.padding = {4, 4, 4, 4};
        s->button.name = "button";
        s->button.normal.backgroundColor = {0.25f, 0.25f, 0.25f, 0.9f};
        s->button.hover.backgroundColor = {0.35f, 0.35f, 0.35f, 0.95f};
        s->button.active.backgroundColor = {0.15f, 0.15f, 0.15f, 1};
        s->button.alignment = TextAnchor::MiddleCenter;
        s->button.cornerRadius = 4;
        s->window.name = "window";
        s->window.normal.backgroundColor = {0.1f, 0.1f, 0.1f, 0.85f};
        s->window.alignment = TextAnchor::UpperCenter;
        s->window.padding = {6, 6, 4, 4};
        return s;
    }();
    return skin;
}

const GUIStyle* GUISkin::FindStyle(const std::string& name) const {
    // Built-in names are tested first, so a custom style called "box" is never found by name.
    if (name == "box") return &box;
    if (name == "button") return &button;
    if (name == "label") return &label;
    if (name == "window") return &window;
    auto it = customStyles.find(name);
    return it == customStyles.end() ? nullptr : &it->second;
}

const GUIStyle& GUISkin::GetStyle(const std::string& name) const {
    if (const GUIStyle* s = FindStyle(name)) return *s;
    // The set is static, so a missing name is logged once per run across all skins, not once per
    // skin or per frame.
    static std::set<std::string> warned;
    if (warned.insert(name).second) Log::Warning("GUI: the skin has no style named \"" + name + "\"");
    return label;
}

// Stores the style under its own name and replaces an earlier custom style of that name.
// References handed out for that entry then see the new values.
void GUISkin::AddStyle(GUIStyle style) {
    std::string name = style.name;
    customStyles[name] = std::move(style);
}

const GUIStyle& StyleArg::Resolve(const GUIStyle& fallback) const {
    // A style passed by value is held only as a pointer, so it must outlive the StyleArg. It wins
    // over a name, and an empty name means the control's own fallback.
    if (style_) return *style_;
    if (name_.empty()) return fallback;
    return gui::CurrentSkin().GetStyle(name_);
}

// --- drawing helpers ---

namespace {

using gui::Pass;

ImU32 ToImColor(Vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
ImVec2 Im(Vec2 v) { return {v.x, v.y}; }

// Multiplies the colour by GUI::color and by the background or content tint. Disabled controls get
// half the alpha: 0.9 becomes 0.45.
Vec4 Tinted(Vec4 c, Vec4 extra) {
    Vec4 out = c * GUI::color * extra;
    if (!GUI::enabled) out.a *= 0.5f;
    return out;
}

void DrawBackground(const GuiRect& rect, const GUIStyle& style, const GUIStyleState& state) {
    Pass& p = gui::CurrentPass();
    if (!p.system->drawing()) return;
    // With a texture the style's backgroundColor is ignored and the image is tinted from white, so
    // a transparent fill colour does not hide it.
    const Vec4 c = Tinted(state.background ? Vec4(1) : state.backgroundColor, GUI::backgroundColor);
    if (c.a <= 0) return;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    Vec2 q[4];
    p.Corners(rect, q);
    if (state.background) {
        const uint32_t id = state.background->Bind();
        // A zero id means there is no texture to draw, and the fill colour is not used in its
        // place.
        if (!id) return;
        dl->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)), Im(q[0]), Im(q[1]), Im(q[2]),
                         Im(q[3]), {0, 0}, {1, 0}, {1, 1}, {0, 1}, ToImColor(c));
        return;
    }
    // AddRectFilled takes two opposite corners and can only draw an upright box. A rotated box
    // goes on to the quad below and loses its rounding. The radius follows the matrix: 4 at a
    // vertical scale of 2 gives 8 pixels.
    if (style.cornerRadius > 0 && !p.Rotated()) {
        dl->AddRectFilled(Im(q[0]), Im(q[2]), ToImColor(c), style.cornerRadius * p.ScaleY());
        return;
    }
    dl->AddQuadFilled(Im(q[0]), Im(q[1]), Im(q[2]), Im(q[3]), ToImColor(c));
}

void DrawText(const GuiRect& rect, const std::string& text, const GUIStyle& style, const GUIStyleState& state) {
    if (text.empty()) return;
    Pass& p = gui::CurrentPass();
    // Noted before the drawing and alpha tests, so GuiSystem::WasShown also answers for text in a
    // pass that does not draw.
    p.system->NoteShown(text);
    if (!p.system->drawing()) return;
    const Vec4 c = Tinted(state.textColor, GUI::contentColor);
    if (c.a <= 0) return;
    ImFont* font = p.system->FontFor(style.bold);
    if (!font) return;
    // Padding is left, right, top, bottom, so x and z move the corner while x + y and z + w shrink
    // the size. contentOffset moves the text without changing the space it is aligned in.
    const GuiRect inner{rect.x + style.padding.x + style.contentOffset.x, rect.y + style.padding.z + style.contentOffset.y,
                        rect.width - style.padding.x - style.padding.y, rect.height - style.padding.z - style.padding.w};
    const gui::ScreenBox box = p.Bounds(inner);
    // The size is in screen pixels: a style with fontSize 0 in a skin of 14, at a vertical scale
    // of 2, draws at 28.
    const float size = static_cast<float>(style.fontSize > 0 ? style.fontSize : gui::CurrentSkin().defaultFontSize) * p.ScaleY();
    // ImGui takes a wrap width of 0 as no wrapping, so a wrapped text in a very narrow box is held
    // at 1 or more.
    const float wrap = style.wordWrap ? std::max(1.0f, box.size.x) : 0.0f;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
    // The anchor value is read as a 3 × 3 grid, row by row: 4 gives column 1 and row 1, centred
    // both ways. The order of TextAnchor must keep to this.
    const int col = static_cast<int>(style.alignment) % 3, row = static_cast<int>(style.alignment) / 3;
    Vec2 at = box.min;
    at.x += col == 0 ? 0 : col == 1 ? (box.size.x - extent.x) * 0.5f : box.size.x - extent.x;
    at.y += row == 0 ? 0 : row == 1 ? (box.size.y - extent.y) * 0.5f : box.size.y - extent.y;
    const ImVec4 clip = p.top().clip;
    // Rounding to whole pixels keeps glyphs sharp. The frame's clip is passed as well, so the text
    // is cut at the edges of the group or window.
    ImGui::GetWindowDrawList()->AddText(font, size, Im(glm::round(at)), ToImColor(c), text.c_str(), nullptr, wrap, &clip);
}

}  // namespace

// --- controls ---

Mat4 GUI::ScaleMatrix(Vec2 scale) { return glm::scale(Mat4(1.0f), Vec3(scale, 1)); }

void GUI::Label(GuiRect rect, const std::string& text, StyleArg style) {
    if (!gui::PassOpen()) return;
    const GUIStyle& s = style.Resolve(gui::CurrentSkin().label);
    DrawBackground(rect, s, s.normal);
    DrawText(rect, text, s, s.normal);
}

void GUI::Box(GuiRect rect, const std::string& text, StyleArg style) {
    if (!gui::PassOpen()) return;
    const GUIStyle& s = style.Resolve(gui::CurrentSkin().box);
    DrawBackground(rect, s, s.normal);
    DrawText(rect, text, s, s.normal);
}

// Lays an invisible ImGui button over the screen bounds of the rectangle, then draws the look
// itself from the hover and press state ImGui reports. A click comes either from the pointer or
// from a request queued with GuiSystem::RequestClick.
bool GUI::Button(GuiRect rect, const std::string& text, StyleArg style) {
    if (!gui::PassOpen()) return false;
    Pass& p = gui::CurrentPass();
    const GUIStyle& s = style.Resolve(gui::CurrentSkin().button);
    const gui::ScreenBox box = p.Bounds(rect);
    bool clicked = false, hovered = false, pressed = false;
    // The id comes from the system and not from the text, so two buttons with the same label do
    // not clash. It is taken before the size test, so a tiny button still uses one up.
    ImGui::PushID(p.system->NextItemId());
    // ImGui does not accept a zero-sized invisible button, so a box under one pixel gets no hit
    // area. It can still be clicked by request.
    if (box.size.x >= 1 && box.size.y >= 1) {
        ImGui::SetCursorScreenPos(Im(box.min));
        ImGui::BeginDisabled(!enabled);
        clicked = ImGui::InvisibleButton("##button", Im(box.size));
        hovered = ImGui::IsItemHovered();
        pressed = ImGui::IsItemActive();
        ImGui::EndDisabled();
    }
    ImGui::PopID();
    p.system->NoteButton(text);
    // enabled is tested first on purpose: ConsumeClick removes the request, so a disabled button
    // leaves it queued until a button with that text is enabled.
    if (enabled && p.system->ConsumeClick(text)) clicked = true;
    const GUIStyleState& state = s.StateFor(hovered, pressed);
    DrawBackground(rect, s, state);
    DrawText(rect, text, s, state);
    return clicked && enabled;
}

void GUI::DrawTexture(GuiRect rect, const render::Texture* texture, GuiScaleMode mode, bool alphaBlend) {
    if (!gui::PassOpen() || !texture) return;
    Pass& p = gui::CurrentPass();
    if (!p.system->drawing()) return;
    Vec2 uv0{0, 0}, uv1{1, 1};
    // A zero height gives an aspect of 1, which avoids dividing by zero.
    const float texAspect = texture->height() > 0 ? static_cast<float>(texture->width()) / texture->height() : 1;
    const float rectAspect = rect.height > 0 ? rect.width / rect.height : 1;
    // Shrinks the rectangle and centres it. A square texture in a 200 × 100 rectangle becomes 100
    // wide and moves 50 to the right.
    if (mode == GuiScaleMode::ScaleToFit) {
        if (rectAspect > texAspect) {
            const float w = rect.height * texAspect;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        } else {
            const float h = rect.width / texAspect;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
    } else if (mode == GuiScaleMode::ScaleAndCrop) {
        if (rectAspect > texAspect) {
            // Keeps the rectangle and cuts the texture instead. A square texture in a 200 × 100
            // rectangle keeps 0.5 of its height, from v 0.25 to 0.75.
            const float keep = texAspect / rectAspect;
            uv0.y = (1 - keep) * 0.5f;
            uv1.y = 1 - uv0.y;
        } else {
            const float keep = rectAspect / texAspect;
            uv0.x = (1 - keep) * 0.5f;
            uv1.x = 1 - uv0.x;
        }
    }
    const uint32_t id = texture->Bind();
    if (!id) return;
    Vec2 q[4];
    p.Corners(rect, q);
    // Only GUI::color and the disabled fade tint a texture. Without alphaBlend the tint's alpha
    // goes back to 1, which also undoes that fade.
    Vec4 c = Tinted(Vec4(1), Vec4(1));
    if (!alphaBlend) c.a = 1;
    ImGui::GetWindowDrawList()->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)), Im(q[0]),
                                             Im(q[1]), Im(q[2]), Im(q[3]), Im(uv0), {uv1.x, uv0.y}, Im(uv1),
                                             {uv0.x, uv1.y}, ToImColor(c));
}

// Opens an ImGui window over the rectangle's screen bounds and runs the contents inside it at
// once. Two frames are pushed: one at the pass origin to place the window itself, and one at its
// top-left for the contents.
GuiRect GUI::Window(int id, GuiRect rect, const std::function<void(int)>& contents, const std::string& title,
                    StyleArg style) {
    if (!gui::PassOpen()) return rect;
    Pass& p = gui::CurrentPass();
    const GUIStyle& s = style.Resolve(gui::CurrentSkin().window);
    // Windows are placed in the pass's own space, outside any group.
    gui::Frame frame{{0, 0}, p.frames.front().clip};
    p.frames.push_back(frame);
    const gui::ScreenBox box = p.Bounds(rect);
    ImGui::SetNextWindowPos(Im(box.min));
    ImGui::SetNextWindowSize(Im(glm::max(box.size, Vec2(1))));
    if (p.bringToFront.count(id)) ImGui::SetNextWindowFocus();
    // ImGui knows a window by its name, so the id has to stay the same from frame to frame for the
    // window to keep its place in the stack.
    const std::string name = "##gui_window_" + std::to_string(id);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav);
    DrawBackground(rect, s, s.normal);
    // The title gets a strip as high as one line plus its padding: 14 + 4 + 4 = 22 with the
    // default window style.
    if (!title.empty()) DrawText({rect.x, rect.y, rect.width, static_cast<float>(s.fontSize > 0 ? s.fontSize : 14) + s.padding.z + s.padding.w}, title, s, s.normal);
    p.frames.push_back({{rect.x, rect.y}, p.Intersect(p.top().clip, box)});
    ImGui::PushClipRect(ImVec2(p.top().clip.x, p.top().clip.y), ImVec2(p.top().clip.z, p.top().clip.w), true);
    // Counts both window frames, so depth - 2 is the caller's stack again.
    const size_t depth = p.frames.size();
    try {
        if (contents) contents(id);
    } catch (...) {
        // An exception from the contents must not leave ImGui's window and clip stacks or the
        // frames unbalanced, so everything is undone in reverse order before it is passed on.
        p.frames.resize(depth);
        ImGui::PopClipRect();
        p.frames.resize(depth - 2);
        ImGui::End();
        throw;
    }
    if (p.frames.size() != depth) {
        Log::Warning("GUI: window " + std::to_string(id) + " left a group open (BeginGroup without EndGroup)");
        p.frames.resize(depth);
    }
    ImGui::PopClipRect();
    p.frames.resize(depth - 2);
    ImGui::End();
    return rect;
}

void GUI::BringWindowToFront(int id) {
    if (gui::PassOpen()) gui::CurrentPass().bringToFront.insert(id);
}

void GUI::BeginGroup(GuiRect rect, const std::string& text, StyleArg style) {
    if (!gui::PassOpen()) return;
    Pass& p = gui::CurrentPass();
    const GUIStyle& s = style.Resolve(GUIStyle::none());
    // Drawn before the new frame is pushed, so the group's own background and text use the outer
    // coordinates and clip.
    DrawBackground(rect, s, s.normal);
    DrawText(rect, text, s, s.normal);
    const gui::ScreenBox box = p.Bounds(rect);
    // Origins add up: a group at (10, 20) inside one at (100, 50) starts at (110, 70). The clip
    // can only get smaller, as it is intersected with the outer one.
    const Vec2 origin = p.top().origin + Vec2(rect.x, rect.y);
    p.frames.push_back({origin, p.Intersect(p.top().clip, box)});
    p.frames.back().group = true;
    ImGui::PushClipRect(ImVec2(p.top().clip.x, p.top().clip.y), ImVec2(p.top().clip.z, p.top().clip.w), true);
}

void GUI::EndGroup() {
    if (!gui::PassOpen()) return;
    Pass& p = gui::CurrentPass();
    // Window and root frames are not marked as groups, so a stray EndGroup warns and leaves them
    // in place.
    if (p.frames.empty() || !p.frames.back().group) {
        Log::Warning("GUI: EndGroup without a matching BeginGroup");
        return;
    }
    ImGui::PopClipRect();
    p.frames.pop_back();
}

// --- utility ---

void GUIUtility::RotateAroundPivot(float angleDegrees, Vec2 pivot) {
    Vec2 point = pivot;
    // GUI::matrix acts on points that already include the group and window offsets, so the pivot
    // needs the same offset.
    if (gui::PassOpen()) point += gui::CurrentPass().top().origin;
    // The rightmost factor acts first: move the pivot to the origin, turn, move back. From an
    // identity matrix, 90 degrees about (50, 50) takes (60, 50) to (50, 60), which is clockwise
    // because y points down.
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(point, 0));
    m = glm::rotate(m, angleDegrees * kDeg2Rad, Vec3(0, 0, 1));
    m = glm::translate(m, Vec3(-point, 0));
    GUI::matrix = m * GUI::matrix;
}

void GUIUtility::ScaleAroundPivot(Vec2 scale, Vec2 pivot) {
    Vec2 point = pivot;
    if (gui::PassOpen()) point += gui::CurrentPass().top().origin;
    // Same order as the rotation, so the pivot stays put: from an identity matrix, a scale of 2
    // about (50, 50) takes (60, 50) to (70, 50).
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(point, 0));
    m = glm::scale(m, Vec3(scale, 1));
    m = glm::translate(m, Vec3(-point, 0));
    GUI::matrix = m * GUI::matrix;
}

}  // namespace engine
