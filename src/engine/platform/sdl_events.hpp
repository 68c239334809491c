#pragma once
// Raw SDL access for the modules that need it (the immediate-mode GUI backend):
// every SDL event as it is pumped, the window and its GL context. Include only
// from engine code that is allowed to know about SDL.

#include <functional>

union SDL_Event;
struct SDL_Window;

namespace engine::platform {

using EventListener = std::function<void(const SDL_Event&)>;
/// Called with every SDL event, before the event reaches the input module.
/// Returns an id for RemoveEventListener.
int AddEventListener(EventListener listener);
void RemoveEventListener(int id);

/// Called with true right after the window's GL context is made (at once when
/// one exists already) and with false just before it is destroyed.
using ContextListener = std::function<void(bool created)>;
int AddContextListener(ContextListener listener);
void RemoveContextListener(int id);

/// The window and its GL context (SDL_GLContext), null while there is none.
SDL_Window* Window();
void* GLContext();
/// The #version line shaders of this context need: "#version 330 core" or "#version 300 es".
const char* GlslVersion();

}  // namespace engine::platform
