#pragma once
// One car's record in a race: who it is, how far it still has to go, where it
// stands, its lap, lap times and speed-trap entries, and whether it finished.
//
// Sharing: the race manager's ListRacers, each car's progress tracker and the
// HUDs all refer to the same records, so records live in std::shared_ptr; the
// list itself is shared as a RacerListPtr, so every holder sees each
// re-ordering. The progress tracker is a record's only writer, except for
// RacerStanding, which only the race manager writes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace Velmora {

class Racer_Detail {
public:
    /// A speed-trap entry: one checkpoint passed.
    struct SectorSpeedAndTime {
        int Lap = 0;             ///< lap in which the checkpoint was passed
        float SectorTime = 0;    ///< sector time, seconds (the tracker stores 0)
        float SectorSpeed = 0;   ///< speed when passing, km/h
    };

    std::string ID;                 ///< identity, a whole number 1000..49999 as text
    float RacerLastTime = 0;        ///< last lap's time, seconds
    float RacerStanding = 0;        ///< 1-based position (whole number)
    std::string RacerName;          ///< display name
    float RacerDistance = 0;        ///< distance still to drive, world units; negative once finished
    float RacerBestTime = 0;        ///< best lap, seconds; 0 = none yet
    double RacerLap = 0;            ///< current lap (RaceLaps + 1 after the finish)
    bool RacerFinished = false;
    float RacerTotalTime = 0;       ///< race time at the finish, seconds
    bool IsPlayer = false;
    engine::Vec3 RacerPostionOnMap{0, 0, 0};       ///< for a map display; nothing fills it
    engine::Quat RacerRotationOnMap{0, 0, 0, 0};   ///< for a map display; nothing fills it
    bool RacerDestroyed = false;    ///< out of the race
    std::vector<float> RacerLapTimes;  ///< every completed lap's time, in lap order
    bool RacerWrongWay = false;
    /// Speed-trap entries in the order passed; none until the first entry.
    std::optional<std::vector<SectorSpeedAndTime>> RacerSectorSpeedAndTime;

    /// Sum of SectorSpeed over the entries; 0 without entries.
    float RacerSumOfSpeeds() const;
    /// Largest SectorSpeed, starting from 0 (so never below 0); 0 without entries.
    float RacerHighestSpeed() const;

    /// Appends a speed-trap entry, creating the list with the first one.
    void AddSectorSpeedAndTime(const SectorSpeedAndTime& entry);

    /// RacerDistance against other's (NaN first): negative, zero or positive.
    int CompareTo(const Racer_Detail& other) const;
    /// RacerHighestSpeed against other's.
    int CompareToHighSpeed(const Racer_Detail& other) const;
    /// RacerSumOfSpeeds against other's.
    int CompareToSpeedSum(const Racer_Detail& other) const;
};

using RacerDetailPtr = std::shared_ptr<Racer_Detail>;
/// The race's records in standings order.
using RacerList = std::vector<RacerDetailPtr>;
/// The one list object the race manager owns and the HUDs share.
using RacerListPtr = std::shared_ptr<RacerList>;

}  // namespace Velmora
