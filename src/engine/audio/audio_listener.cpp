/*
 * Keeps the enabled listeners in a list ordered by when they were enabled, so the last entry is
 * the active one and disabling it falls back to the one before.
 */
#include "engine/audio/audio_listener.hpp"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

std::vector<AudioListener*>& enabledListeners() {
    static std::vector<AudioListener*> list;
    return list;
}

void Remove(AudioListener* l) { std::erase(enabledListeners(), l); }

}  // namespace

AudioListener::~AudioListener() { Remove(this); }

AudioListener* AudioListener::active() {
    auto& list = enabledListeners();
    return list.empty() ? nullptr : list.back();
}

void AudioListener::OnEnable() {
    world().GetSubsystem<AudioSystem>();
    // Removing first avoids a duplicate entry and moves the listener to the end.
    Remove(this);
    enabledListeners().push_back(this);
}

void AudioListener::OnDisable() { Remove(this); }

}  // namespace engine
