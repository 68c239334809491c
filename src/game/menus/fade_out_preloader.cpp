/*
 * Update raises the alpha and requests the menu, while OnGUI paints the screen with that alpha.
 */
#include "game/menus/fade_out_preloader.hpp"

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"

namespace game {

namespace {
constexpr int kMainMenuScene = 1;
}

void FadeOutPreloader::Update() {
    myAlpha += speed * 3.0f * world().time.deltaTime;
    // The flag makes the load happen once, since alpha keeps growing past 1.2. At speed 1 that
    // point comes after about 0.4 s.
    if (myAlpha > 1.2f && showInterstial) {
        showInterstial = false;
        world().LoadScene(kMainMenuScene);
    }
}

void FadeOutPreloader::OnGUI() {
    // GUI::color is shared, so it is put back after drawing to keep the black tint off other GUI
    // items.
    const engine::Vec4 saved = engine::GUI::color;
    engine::GUI::color = {0, 0, 0, myAlpha};
    const engine::render::Texture* texture = aTexture ? aTexture.get() : engine::render::Texture::White().get();
    engine::GUI::DrawTexture({0, 0, static_cast<float>(engine::Application::screenWidth()),
                              static_cast<float>(engine::Application::screenHeight())},
                             texture);
    engine::GUI::color = saved;
}

}  // namespace game
