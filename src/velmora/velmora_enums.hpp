#pragma once
// Enumerations of the racing package. Values are fixed: scenes and track data
// store them as numbers.

namespace Velmora {

/// Kind of a checkpoint marker.
enum class eCheckpointItemType : int {
    Checkpoint = 1,
    Sector = 2,
    SpeedTrap = 3,
};

}  // namespace Velmora
