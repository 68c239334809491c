#pragma once
// The race HUD as the race manager drives it: countdown, wrong-way sign,
// results and checkpoints. A HUD component on the "_RaceManager" object
// implements it; the manager finds it with GetComponent.

#include <string>

namespace Velmora {
class CheckPointItem;
}

namespace Velmora::Interfaces {

class IVelmoraUI {
public:
    virtual ~IVelmoraUI() = default;

    virtual bool ShowCountdownWindow() const = 0;
    virtual void SetShowCountdownWindow(bool show) = 0;
    virtual bool ShowWrongWayWindow() const = 0;
    virtual void SetShowWrongWayWindow(bool show) = 0;
    /// The countdown value shown.
    virtual float CurrentCount() const = 0;
    virtual void SetCurrentCount(float count) = 0;
    virtual void ShowResultsWindow() = 0;
    /// The race is over; `RaceType` is the race type's member name ("Circuit").
    /// Called every frame from the finish on.
    virtual void RaceFinished(const std::string& RaceType) = 0;
    /// The player passed `PassedCheckpoint` (valid for this call only).
    virtual void PlayerCheckPointPassed(CheckPointItem* PassedCheckpoint) = 0;
};

}  // namespace Velmora::Interfaces
