#pragma once

#include "engine/core/component.hpp"

namespace Velmora {

/// Marks the checkpoint container; its descendants are the checkpoints.
class CheckPointManager : public engine::Component {};

}  // namespace Velmora
