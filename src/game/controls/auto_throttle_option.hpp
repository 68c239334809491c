#pragma once
// The auto-throttle option of the pause window's steering choice: full
// throttle unless braking, for playing with the steering buttons (or tilt)
// and one thumb on the brake. Kept in the save as "autoThrottle" (0 or 1) and
// given to the player's Carvex20_TouchDrive.

namespace engine {
class World;
}

namespace game {

class AutoThrottleOption {
public:
    static constexpr const char* kKey = "autoThrottle";
    static bool Get();
    /// Stores the option and applies it to the player's car in `world`, if there is one.
    static void Set(bool on, engine::World* world = nullptr);
    /// Applies the stored option to the player's car.
    static void Apply(engine::World& world);
};

}  // namespace game
