#pragma once

#include "engine/core/component.hpp"

namespace Velmora {

/// The start trigger. No data; unlike the other markers it has no ItemBase.
class StartPointItem : public engine::Component {};

}  // namespace Velmora
