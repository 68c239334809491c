#pragma once
// The pause window's sound on/off button. Sound off is the engine's global
// audio pause; MainVariables::skana holds the choice and is saved. In the
// pause window the audio is paused with the game whatever the choice, so the
// button toggles the choice and switches the audio on only outside a pause.

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/texture.hpp"

namespace game {

class VolumeScript : public engine::Component {
public:
    /// Image of the sound on.
    std::shared_ptr<engine::render::Texture> texture1;
    /// Image of the sound off.
    std::shared_ptr<engine::render::Texture> texture2;
    /// The button object whose image shows the state.
    engine::Ref<engine::GameObject> poga;
    engine::AudioClipPtr kliks;

    void Start() override;
    /// Switches the sound on or off and saves the choice.
    void buttonDown();

private:
    void Show(const std::shared_ptr<engine::render::Texture>& texture);
};

}  // namespace game
