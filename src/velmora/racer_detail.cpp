/*
 * Derives speed figures from a record's speed-trap entries and compares records by them or by
 * distance. Nothing is cached, so an entry just added counts in the next comparison.
 */
#include "velmora/racer_detail.hpp"

#include <algorithm>

#include "velmora/helpers/float_order.hpp"

namespace Velmora {

// Entries of 80 and 120 km/h give a sum of 200, while the highest speed is 120.
float Racer_Detail::RacerSumOfSpeeds() const {
    float sum = 0;
    if (RacerSectorSpeedAndTime)
        for (const auto& entry : *RacerSectorSpeedAndTime) sum += entry.SectorSpeed;
    return sum;
}

float Racer_Detail::RacerHighestSpeed() const {
    float highest = 0;
    if (RacerSectorSpeedAndTime)
        for (const auto& entry : *RacerSectorSpeedAndTime) highest = std::max(highest, entry.SectorSpeed);
    return highest;
}

void Racer_Detail::AddSectorSpeedAndTime(const SectorSpeedAndTime& entry) {
    if (!RacerSectorSpeedAndTime) RacerSectorSpeedAndTime.emplace();
    RacerSectorSpeedAndTime->push_back(entry);
}

// The smaller distance compares as less, so a finished car at -5 comes before one with 120 units
// still to drive.
int Racer_Detail::CompareTo(const Racer_Detail& other) const {
    return Helpers::CompareFloats(RacerDistance, other.RacerDistance);
}

int Racer_Detail::CompareToHighSpeed(const Racer_Detail& other) const {
    return Helpers::CompareFloats(RacerHighestSpeed(), other.RacerHighestSpeed());
}

int Racer_Detail::CompareToSpeedSum(const Racer_Detail& other) const {
    return Helpers::CompareFloats(RacerSumOfSpeeds(), other.RacerSumOfSpeeds());
}

}  // namespace Velmora
