/*
 * Opens web links by configured name or through Application::OpenURL, refusing an address that is
 * not in a configured table. OpenLink looks the name up and passes its address to
 * Application::OpenURL. After InstallUrlOpener, such requests arrive at HandOn, which checks the
 * address against the table itself, so direct callers of OpenURL meet the same test.
 */
#include "engine/platform/url_opener.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace engine::platform {
namespace {

struct Links {
    std::map<std::string, std::string> named;
    std::vector<std::string> opened;
};

Links& L() {
    static Links links;
    return links;
}

bool HandOn(const std::string& url) {
    if (!IsAllowedLink(url)) {
        Log::Warning("Platform: refused to open a link that is not in the game's configuration: " + Shown(url, 120));
        return false;
    }
    // Recorded before the SDL call, so links that are only logged headless, or that SDL fails on,
    // are listed too.
    L().opened.push_back(url);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Message("Platform: link (no window to open it from): " + url);
        return true;
    }
    // SDL reports success even when nothing could open the link; log the request.
    Log::Message("Platform: opening link " + url);
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace

void SetAllowedLinks(const std::map<std::string, std::string>& namedLinks) { L().named = namedLinks; }

bool IsAllowedLink(const std::string& url) {
    // Whole strings must match: an extra trailing slash makes a different address.
    return std::any_of(L().named.begin(), L().named.end(), [&](const auto& entry) { return entry.second == url; });
}

bool OpenLink(const std::string& name) {
    auto it = L().named.find(name);
    if (it == L().named.end()) {
        Log::Warning("Platform: no link named \"" + Shown(name) + "\" in the game's configuration");
        return false;
    }
    return Application::OpenURL(it->second);
}

void InstallUrlOpener() { Application::SetOpenUrlHandler(HandOn); }

const std::vector<std::string>& OpenedLinks() { return L().opened; }
void ClearOpenedLinks() { L().opened.clear(); }

}  // namespace engine::platform
