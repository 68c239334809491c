#pragma once

#include "engine/core/component.hpp"

namespace Velmora {

/// Marks the spawn-point container; its descendants are the spawn points.
class SpawnPointManager : public engine::Component {};

}  // namespace Velmora
