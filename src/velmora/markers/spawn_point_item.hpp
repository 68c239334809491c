#pragma once

#include "velmora/markers/item_base.hpp"

namespace Velmora {

/// A spawn point: its position and rotation are one car's starting pose.
class SpawnPointItem : public ItemBase {};

}  // namespace Velmora
