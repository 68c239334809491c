#pragma once
// One finger slot of the touch drive manager's bank.

#include "engine/core/math.hpp"
#include "engine/input/input.hpp"

namespace Velmora {

struct TouchItemData {
    /// Finger identifier; -1 while the slot is free.
    int ID = -1;
    /// Began 0, moved 1, stationary 2, ended 3, cancelled 4.
    engine::TouchPhase Phase = engine::TouchPhase::Canceled;
    /// Screen pixels, origin bottom left.
    engine::Vec2 Position{0, 0};
    /// Movement since the previous frame, pixels.
    engine::Vec2 PositionDelta{0, 0};
    /// Seen this frame.
    bool Checked = false;

    /// Takes a touch into the slot.
    void Set(const engine::Touch& touch) {
        Checked = true;
        Position = touch.position;
        PositionDelta = touch.deltaPosition;
        Phase = touch.phase;
        ID = touch.fingerId;
    }
    /// Frees the slot.
    void ResetState() {
        Checked = false;
        ID = -1;
        Position = {0, 0};
        PositionDelta = {0, 0};
        Phase = engine::TouchPhase::Ended;
    }
};

}  // namespace Velmora
