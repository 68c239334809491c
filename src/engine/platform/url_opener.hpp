#pragma once
// Opening links in the player's browser, only the ones the game ships in its
// configuration. The opener sits behind Application::OpenURL: a link that is
// not one of the allowed links is refused and logged, so nothing from outside
// (a save file, a script) can make the game open an address of its choosing.
// With a window the link goes to SDL's URL opener; headless it is only logged.

#include <map>
#include <string>
#include <vector>

namespace engine::platform {

/// The links the game may open, by name (replaces the previous set).
void SetAllowedLinks(const std::map<std::string, std::string>& namedLinks);
/// Whether `url` is one of the allowed links.
bool IsAllowedLink(const std::string& url);
/// Opens the link allowed under `name`; false (logged) when there is none.
bool OpenLink(const std::string& name);
/// Makes Application::OpenURL go through the allowed links and SDL's opener.
void InstallUrlOpener();
/// Links handed on so far (to SDL, or logged headless), oldest first; for tests.
const std::vector<std::string>& OpenedLinks();
void ClearOpenedLinks();

}  // namespace engine::platform
