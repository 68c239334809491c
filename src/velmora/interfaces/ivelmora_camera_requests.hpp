#pragma once
// What the race screen asks of the race camera: the held rear-view mirror and
// a one-shot request to move on to the next view. The pause screen's
// controller implements it (it owns the mirror and camera buttons); the race
// camera reads it every frame and clears the one-shot request once served.
// Found with GameObject::GetComponent<IVelmoraCameraRequests>().

namespace Velmora::Interfaces {

class IVelmoraCameraRequests {
public:
    virtual ~IVelmoraCameraRequests() = default;

    /// The rear view is wanted (mirror button or "CameraBack" held).
    virtual bool ShowBackView() const = 0;
    virtual void SetShowBackView(bool show) = 0;
    /// The camera should advance to its next view; the camera sets it back to false.
    virtual bool SecondCamera() const = 0;
    virtual void SetSecondCamera(bool advance) = 0;
};

}  // namespace Velmora::Interfaces
