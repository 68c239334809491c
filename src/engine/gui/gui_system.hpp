#pragma once
// Runs the frame of the immediate-mode GUI: an ImGui frame opens in BeginGui
// (before the components' OnGUI) and is drawn in EndGui, over the 3D pass
// and the canvases. With a window the ImGui SDL2 and OpenGL 3 backends are
// used (set up when the platform's GL context appears); headless the frames
// still run with the screen size, so OnGUI code and its buttons work in
// tests and scripted runs. Pointer input comes from engine::Input (the first
// touch, else the mouse), so touches press GUI buttons on phones too.
//
// Create it once at start-up: world.GetSubsystem<engine::GuiSystem>().

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"

struct ImGuiContext;
struct ImFont;

namespace engine {

class GuiSystem : public Subsystem {
public:
    explicit GuiSystem(World& world);
    ~GuiSystem() override;

    void BeginGui(World& world) override;
    void EndGui(World& world) override;

    /// The system whose GUI pass is open now, or null.
    static GuiSystem* Active();

    /// Texts of the labels, boxes, buttons and window titles drawn in the last pass.
    bool WasShown(const std::string& text) const;
    /// Button texts of the last pass.
    bool HadButton(const std::string& text) const;
    /// The next pass reports the first button with this text as clicked (scripted input).
    void RequestClick(const std::string& text);
    bool ClickPending() const { return !pendingClicks_.empty(); }

    /// Draws were made with a GL backend (false headless).
    bool drawing() const { return backendReady_; }

    // --- used by GUI:: ---
    ImFont* FontFor(bool bold) const;
    void NoteShown(const std::string& text);
    void NoteButton(const std::string& text);
    /// True once for a pending scripted click of `text`.
    bool ConsumeClick(const std::string& text);
    int NextItemId() { return itemCounter_++; }

private:
    void InitBackend();
    void ShutdownBackend();

    World& world_;
    ImGuiContext* context_ = nullptr;
    /// The TrueType files ImGui reads its fonts from, shared with the game's own
    /// fonts (one copy in memory; kept while ImGui may build its atlas again).
    std::vector<std::shared_ptr<const std::vector<unsigned char>>> fontFiles_;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    bool frameOpen_ = false;
    bool backendReady_ = false;
    int eventListener_ = 0;
    int contextListener_ = 0;
    int itemCounter_ = 0;
    Vec2 lastTouch_{0, 0};
    bool touchHeld_ = false;
    std::set<std::string> shown_, shownBuilding_;
    std::set<std::string> buttons_, buttonsBuilding_;
    std::vector<std::string> pendingClicks_;
};

}  // namespace engine
