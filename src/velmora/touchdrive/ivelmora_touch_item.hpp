#pragma once
// One control of the touch drive kit as the input adapters read it.

namespace Velmora {

class iVelmoraTouchItem {
public:
    virtual ~iVelmoraTouchItem() = default;
    virtual bool IsPressed() const = 0;
    virtual void SetIsPressed(bool value) = 0;
    virtual bool IsToggled() const = 0;
    virtual void SetIsToggled(bool value) = 0;
    /// Degrees.
    virtual float CurrentAngle() const = 0;
    virtual void SetCurrentAngle(float value) = 0;
    /// -1..1.
    virtual float CurrentFloat() const = 0;
    virtual void SetCurrentFloat(float value) = 0;
    /// -1, 0 or 1.
    virtual int CurrentInt() const = 0;
    virtual void SetCurrentInt(int value) = 0;
};

}  // namespace Velmora
