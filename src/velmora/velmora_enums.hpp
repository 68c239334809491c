#pragma once
// Enumerations of the racing package. Values are fixed: scenes and track data
// store them as numbers. The computer drivers' enumerations (eAIRoadPosition
// among them) are in velmora/ai/ai_enums.hpp.

#include <string>

namespace Velmora {

/// Kind of a checkpoint marker.
enum class eCheckpointItemType : int {
    Checkpoint = 1,
    Sector = 2,
    SpeedTrap = 3,
};

/// The race type. Only the HUDs tell them apart; every type ranks by distance.
enum class RaceTypeEnum : int {
    Sprint = 0,
    Circuit = 10,
    TimeAttack = 30,
    LapKnockout = 40,
    Speedtrap = 60,
};

/// How computer cars are chosen from the race manager's templates.
enum class eAISpawnOrder : int {
    Random = 1,
    Order = 2,
};

/// Under random order: with (Random) or without (OneTimeEach) repetition.
enum class eAISpawnMode : int {
    Random = 1,
    OneTimeEach = 2,
};

/// How computer racers get their names.
enum class eAINamingMode : int {
    Random = 1,
    Order = 2,
    FromRacerRegister = 3,
};

/// Which speed figure the speed-trap results order by and show.
enum class eSpeedTrapMode : int {
    HighestTotalSpeed = 1,
    HighestSpeed = 2,
};

/// The member name of a race type ("Circuit"); a value outside the
/// enumeration reads as its number.
inline std::string ToString(RaceTypeEnum type) {
    switch (type) {
        case RaceTypeEnum::Sprint: return "Sprint";
        case RaceTypeEnum::Circuit: return "Circuit";
        case RaceTypeEnum::TimeAttack: return "TimeAttack";
        case RaceTypeEnum::LapKnockout: return "LapKnockout";
        case RaceTypeEnum::Speedtrap: return "Speedtrap";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace Velmora
