#pragma once
// Enumerations of the computer drivers. Values are fixed: car settings store
// them as numbers. eAIRoadPosition is also what IVelmoraRacer reports, so the
// racer interface includes this header.

namespace Velmora {

/// A racer's side of the road.
enum class eAIRoadPosition : int {
    UnKnown = 0,
    Right = 1,
    Left = 2,
};

/// Side of the rival being avoided.
enum class eAIRivalPosition : int {
    NoRival = 0,
    Right = 1,
    Left = 2,
};

/// Skill level; picks the configuration resource.
enum class eAIProLevel : int {
    Novice = 0,
    Intermediate = 1,
    Pro = 2,
    Custom = 3,
};

/// Temperament, used when deciding to brake behind a slower car.
enum class eAIBehavior : int {
    Normal = 0,
    UnConfident = 1,
    Aggresive = 2,
};

/// How crowded the radar found the car's surroundings.
enum class eAIStress : int {
    Normal = 0,
    Relaxed = 1,
    Awared = 2,
    Stressed = 3,
};

/// How the computer driver smooths its steering.
enum class eSteerSmoothingMode : int {
    Basic = 0,
    FPSBased = 1,
};

}  // namespace Velmora
