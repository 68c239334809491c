/*
 * Keeps the requests and settings shared by the game and its platform layer in one process-wide
 * state. Quit just records the wish and the exit code; the main loop has to poll QuitRequested.
 * Links are checked, recorded and then passed to the installed handler. The state has no lock, so
 * callers on several threads need their own ordering.
 */
#include "engine/core/application.hpp"

#include "engine/core/log.hpp"

namespace engine {
namespace {

struct AppState {
    bool quit = false;
    int exitCode = 0;
    bool headless = false;
    int width = 1280;
    int height = 720;
    std::function<bool(const std::string&)> openUrl;
    std::vector<std::string> opened;
};

// Built at the first call, so it also works from the initializers of other globals.
AppState& state() {
    static AppState s;
    return s;
}

bool SafeLink(const std::string& url) {
    auto starts = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    if (!starts("https://") && !starts("http://")) return false;
    // One such character refuses the whole link. The cast matters where char is signed: UTF-8
    // bytes above 0x7f would be negative there and be refused as well.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '\'' || c == '\\' || c == '`')
            return false;
    return true;
}

}  // namespace

void Application::Quit(int exitCode) {
    state().quit = true;
    state().exitCode = exitCode;
}
bool Application::QuitRequested() { return state().quit; }
int Application::ExitCode() { return state().exitCode; }
void Application::ResetQuit() {
    state().quit = false;
    state().exitCode = 0;
}

bool Application::OpenURL(const std::string& url) {
    if (!SafeLink(url)) {
        Log::Warning("OpenURL: refused a link that is not a plain http(s) address: " + url);
        return false;
    }
    // Recorded before the handler runs, so the list holds links whose handler returned false, but
    // no refused ones.
    state().opened.push_back(url);
    if (!state().openUrl) {
        Log::Message("OpenURL: " + url);
        return true;
    }
    return state().openUrl(url);
}

void Application::SetOpenUrlHandler(std::function<bool(const std::string&)> handler) {
    state().openUrl = std::move(handler);
}

const std::vector<std::string>& Application::OpenedUrls() { return state().opened; }

bool Application::isHeadless() { return state().headless; }
void Application::SetHeadless(bool headless) { state().headless = headless; }
std::string Application::platform() {
#if defined(__ANDROID__)
    return "android";
#elif defined(__APPLE__)
    return "ios";
#else
    return "linux";
#endif
}
bool Application::isMobilePlatform() { return platform() != "linux"; }
int Application::screenWidth() { return state().width; }
int Application::screenHeight() { return state().height; }
void Application::SetScreenSize(int width, int height) {
    state().width = width;
    state().height = height;
}
float Application::dpi() { return 96.0f; }

}  // namespace engine
