#pragma once
// Scene 0, the consent screen: the title over the night road, and the panel
// that asks for consent to ads ("_ConsentPanel", the CookyScript's panel)
// with the two policy links, the privacy-policy line and "ACCEPT AND PLAY"
// ("AcceptButton"). Once accepted, later launches pass through to the menu.

namespace engine {
class World;
}

namespace content {

void BuildConsentScene(engine::World& world);

}  // namespace content
