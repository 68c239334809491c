#pragma once
// The results screen as the race HUD hands it the player's result: the
// finishing position, then the race time as the HUD wrote it, then the HUD
// switches the screen's root object on and the screen does the rest. The
// game's results controller implements it (it lives above the racing
// package, so the HUD knows it only by this interface).

#include <string>

namespace Velmora::Interfaces {

class IRaceResults {
public:
    virtual ~IRaceResults() = default;

    /// The player's finishing position, 1 = winner.
    virtual void SetPosition(int position) = 0;
    /// The player's race time as the HUD formats it ("01:23:46").
    virtual void SetTimer(const std::string& timer) = 0;
};

}  // namespace Velmora::Interfaces
