#pragma once
// A checkpoint, sector or speed-trap marker. Its object is a trigger tagged
// "CheckPoint"; cars entering it are reported to their progress tracker.

#include "velmora/markers/item_base.hpp"
#include "velmora/velmora_enums.hpp"

namespace Velmora {

class CheckPointItem : public ItemBase {
public:
    /// Time budget at the first checkpoint, seconds (read from the first checkpoint only).
    float CheckpointTime = 0;
    /// Seconds added to the checkpoint time total when the player passes here.
    float CheckpointBonus = 0;
    /// Editor icon shown.
    bool ShowIcons = true;
    eCheckpointItemType ItemType = eCheckpointItemType::Checkpoint;
};

}  // namespace Velmora
