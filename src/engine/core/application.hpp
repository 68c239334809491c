#pragma once
// What the game asks of the application around it: quitting, opening links,
// the screen, the platform. The platform layer (SDL window or headless loop)
// installs the hooks; tests read the recorded requests.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Application {
public:
    /// Ask the main loop to end after this frame.
    static void Quit(int exitCode = 0);
    static bool QuitRequested();
    static int ExitCode();
    static void ResetQuit();

    /// Opens a link in the user's browser. Only http and https links are opened;
    /// anything else is refused and logged. Returns whether it was handed on.
    static bool OpenURL(const std::string& url);
    /// The platform's way to open a link (SDL on a desktop or phone).
    static void SetOpenUrlHandler(std::function<bool(const std::string&)> handler);
    /// Links asked for so far (tests, and headless runs where nothing opens).
    static const std::vector<std::string>& OpenedUrls();

    static bool isHeadless();
    static void SetHeadless(bool headless);
    /// "linux", "android", "ios".
    static std::string platform();
    static bool isMobilePlatform();

    /// Screen size in pixels (the window's drawable size; the reference size headless).
    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int width, int height);
    static float dpi();
};

}  // namespace engine
