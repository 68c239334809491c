#pragma once

#include "velmora/markers/item_base.hpp"

namespace Velmora {

/// The finish trigger; its position and rotation are also the last distance point.
class FinishPointItem : public ItemBase {};

}  // namespace Velmora
