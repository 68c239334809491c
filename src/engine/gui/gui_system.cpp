/*
 * Runs one ImGui context for the game's GUI and holds the state of the open pass. BeginGui feeds
 * the context screen size, time and pointer, opens a full-screen root window and then the pass;
 * GUI calls draw into it until EndGui closes both and renders. Without a window and GL backend the
 * same steps run, but nothing reaches the GPU, so presses and the record of shown texts still
 * work. Functions that may run while another ImGui context is current save that context and put it
 * back.
 */
#include "engine/gui/gui_system.hpp"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/gui/gui_pass.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/sdl_events.hpp"
#include "engine/render/font.hpp"

namespace engine {

// --- the pass state ---

namespace gui {
namespace {
// Null between passes. It points at g_passStorage while a pass is open, so only one pass can be
// open at a time.
Pass* g_pass = nullptr;
Pass g_passStorage;
GuiSystem* g_active = nullptr;
}  // namespace

bool PassOpen() { return g_pass != nullptr; }
// Needs an open pass, so callers test PassOpen first.
Pass& CurrentPass() { return *g_pass; }
// The reference belongs to the skin, so it lasts only while GUI::skin, or the static default,
// keeps that skin alive.
const GUISkin& CurrentSkin() { return GUI::skin ? *GUI::skin : *GUISkin::Default(); }

void BeginPass(GuiSystem& system, float width, float height) {
    g_passStorage = Pass{};
    g_passStorage.system = &system;
    // The root frame has no offset and clips to the whole screen. It is not a group, so EndGroup
    // cannot take it off and top() has a frame to return.
    g_passStorage.frames.push_back({{0, 0}, {0, 0, width, height}, false});
    g_pass = &g_passStorage;
    GUI::skin = nullptr;
    GUI::matrix = Mat4(1.0f);
    GUI::color = GUI::backgroundColor = GUI::contentColor = Vec4(1);
    GUI::enabled = true;
}

void EndPass() {
    // Windows take their own frames off, so anything above the root frame here is a group.
    if (g_pass && g_pass->frames.size() > 1) Log::Warning("GUI: a group was left open at the end of the GUI pass");
    g_pass = nullptr;
}
}  // namespace gui

// --- the system ---

GuiSystem::GuiSystem(World& world) : world_(world) {
    // Remembered so that creating this context does not take over from one that is already
    // current.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Null file names stop ImGui from writing its settings and log files to disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.Fonts->AddFontDefault();  // debug tools
    // Returns null for a font that is missing or has no bytes; FontFor then falls back to another
    // one.
    auto addFont = [&](const std::shared_ptr<render::Font>& f) -> ImFont* {
        if (!f || !f->valid()) return nullptr;
        auto bytes = f->fileBytes();
        if (!bytes || bytes->empty()) return nullptr;
        // The atlas keeps a pointer to these bytes and reads them again whenever it is rebuilt, so
        // they must live as long as the context.
        fontFiles_.push_back(bytes);
        // ImGui reads the bytes the game's font already holds (it only reads them,
        // and does not free what it does not own).
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        // With no slash in the path, find_last_of gives npos and adding 1 wraps to 0, so the whole
        // path is used.
        const std::string file = f->path().substr(f->path().find_last_of('/') + 1);
        std::snprintf(config.Name, sizeof(config.Name), "%s, 32px", file.c_str());
        return io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(bytes->data()),
                                              static_cast<int>(bytes->size()), 32.0f, &config);
    };
    regular_ = addFont(render::Font::Default());
    bold_ = addFont(render::Font::DefaultBold());
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the atlas (needed headless too)
    // Padding, borders and the usual minimum size would shift or enlarge the windows. With these
    // values they match the rectangles the GUI code gives.
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = {0, 0};
    style.WindowBorderSize = 0;
    style.WindowRounding = 0;
    style.WindowMinSize = {1, 1};

    // Events go to this context whichever one is current. Before the backend has started there is
    // nothing to take them, so they are dropped.
    eventListener_ = platform::AddEventListener([this](const SDL_Event& e) {
        if (!backendReady_) return;
        ImGuiContext* prev = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(context_);
        ImGui_ImplSDL2_ProcessEvent(&e);
        ImGui::SetCurrentContext(prev);
    });
    // The backend's GPU objects belong to the GL context, so they are made and released along with
    // it.
    contextListener_ = platform::AddContextListener([this](bool created) {
        if (created) InitBackend();
        else ShutdownBackend();
    });
    ImGui::SetCurrentContext(previous ? previous : context_);
}

GuiSystem::~GuiSystem() {
    // Both listeners capture this, so they go first. The backend has to shut down while its ImGui
    // context still exists.
    platform::RemoveEventListener(eventListener_);
    platform::RemoveContextListener(contextListener_);
    ShutdownBackend();
    // Closes a pass this system still has open, so that no GUI call reaches it afterwards.
    if (gui::g_active == this) {
        gui::EndPass();
        gui::g_active = nullptr;
    }
    ImGui::DestroyContext(context_);
}

GuiSystem* GuiSystem::Active() { return gui::g_active; }

void GuiSystem::InitBackend() {
    // Does nothing when already started or when there is no window, as in a headless run.
    if (backendReady_ || !platform::Window()) return;
    ImGuiContext* prev = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    const bool sdlOk = ImGui_ImplSDL2_InitForOpenGL(platform::Window(), platform::GLContext());
    const bool glOk = sdlOk && ImGui_ImplOpenGL3_Init(platform::GlslVersion());
    if (!glOk) {
        // Undoes the SDL half when the OpenGL half fails, so backendReady_ stands for both or
        // neither and ShutdownBackend can rely on it.
        if (sdlOk) ImGui_ImplSDL2_Shutdown();
        Log::Warning("GUI: the ImGui backends could not start; GUI passes run without drawing");
    }
    backendReady_ = glOk;
    ImGui::SetCurrentContext(prev ? prev : context_);
}

void GuiSystem::ShutdownBackend() {
    if (!backendReady_) return;
    ImGuiContext* prev = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    backendReady_ = false;
    ImGui::SetCurrentContext(prev == context_ || !prev ? context_ : prev);
}

void GuiSystem::BeginGui(World& world) {
    ImGui::SetCurrentContext(context_);
    if (backendReady_) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        // The GPU has the font atlas now; its CPU pixels (2.5 MB) go, and are
        // built again from the fonts if a new context needs them.
        ImGui::GetIO().Fonts->ClearTexData();
    }
    // Set after ImGui_ImplSDL2_NewFrame, which writes its own display size, time step and mouse
    // state; these values have to win.
    ImGuiIO& io = ImGui::GetIO();
    // The game works in drawable pixels; so does the GUI.
    const float w = static_cast<float>(std::max(1, Application::screenWidth()));
    // A size of at least 1 keeps the root window and its clip from being empty.
    const float h = static_cast<float>(std::max(1, Application::screenHeight()));
    io.DisplaySize = {w, h};
    io.DisplayFramebufferScale = {1, 1};
    // ImGui needs a time step above zero, which a paused or very first frame may not give.
    io.DeltaTime = std::max(1e-4f, world.time.unscaledDeltaTime);
    // The pointer: the first touch (the desktop mouse is finger 0), else the hovering mouse.
    if (Input::touchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        // Input has y up and ImGui has y down: at a height of 540, a touch at y 500 becomes 40.
        io.MousePos = {t.position.x, h - t.position.y};
        io.MouseDown[0] = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        if (Input::TouchPressedThisFrame(t.fingerId) && !io.MouseDown[0]) {
            // Down and up inside one frame: hold it for this frame, release next.
            io.MouseDown[0] = true;
        }
        // Kept for the frame after the touch ends. ImGui reports a click only if the release
        // happens over the pressed button, so the pointer must not jump away first.
        lastTouch_ = {io.MousePos.x, io.MousePos.y};
        touchHeld_ = true;
    } else if (touchHeld_) {
        // The finger lifted since the last frame: release where it was.
        io.MousePos = {lastTouch_.x, lastTouch_.y};
        io.MouseDown[0] = false;
        touchHeld_ = false;
    } else {
        const Vec2 m = Input::mousePosition();
        // ImGui reads -FLT_MAX as no mouse at all, so nothing is hovered.
        io.MousePos = Input::mousePresent() ? ImVec2(m.x, h - m.y) : ImVec2(-FLT_MAX, -FLT_MAX);
        io.MouseDown[0] = false;
    }
    io.MouseDown[1] = Input::GetMouseButton(1);
    io.MouseDown[2] = Input::GetMouseButton(2);
    ImGui::NewFrame();
    frameOpen_ = true;
    itemCounter_ = 0;
    // Texts are gathered in separate sets, so WasShown and HadButton keep answering for the last
    // finished pass while this one is being built.
    shownBuilding_.clear();
    buttonsBuilding_.clear();

    // Controls need a current ImGui window to draw in and take presses. This one covers the screen
    // and does not come forward on focus, so GUI windows stay above it.
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({w, h});
    ImGui::Begin("##gui_root", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing);
    gui::BeginPass(*this, w, h);
    gui::g_active = this;
}

void GuiSystem::EndGui(World&) {
    // Without a matching BeginGui there is no ImGui frame to close.
    if (!frameOpen_) return;
    ImGui::SetCurrentContext(context_);
    gui::EndPass();
    gui::g_active = nullptr;
    ImGui::End();  // the root window
    // Also runs without a backend, because it ends the ImGui frame; only the GPU drawing below
    // depends on backendReady_.
    ImGui::Render();
    frameOpen_ = false;
    shown_.swap(shownBuilding_);
    buttons_.swap(buttonsBuilding_);
    // A scripted click whose button was not drawn this pass waits for the next one.
    if (backendReady_) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool GuiSystem::WasShown(const std::string& text) const { return shown_.count(text) > 0; }
bool GuiSystem::HadButton(const std::string& text) const { return buttons_.count(text) > 0; }
// Requests queue up, and asking twice for the same text gives two clicks.
void GuiSystem::RequestClick(const std::string& text) { pendingClicks_.push_back(text); }

ImFont* GuiSystem::FontFor(bool bold) const {
    // A missing bold font falls back to the regular one, and then to ImGui's current font.
    if (bold && bold_) return bold_;
    if (regular_) return regular_;
    return ImGui::GetFont();
}

void GuiSystem::NoteShown(const std::string& text) { shownBuilding_.insert(text); }
void GuiSystem::NoteButton(const std::string& text) {
    buttonsBuilding_.insert(text);
    // A button's label counts as shown too, so WasShown finds it as well.
    shownBuilding_.insert(text);
}

bool GuiSystem::ConsumeClick(const std::string& text) {
    auto it = std::find(pendingClicks_.begin(), pendingClicks_.end(), text);
    if (it == pendingClicks_.end()) return false;
    // Removes only the first match, so one request presses one button even if several share the
    // text.
    pendingClicks_.erase(it);
    return true;
}

}  // namespace engine
