#pragma once
// Orders racer records by remaining distance, least first (standings).

#include "velmora/racer_detail.hpp"

namespace Velmora::Helpers {

class RacerComparer {
public:
    /// Racer1's RacerDistance against Racer2's (NaN first): negative, zero or positive.
    int Compare(const Racer_Detail& Racer1, const Racer_Detail& Racer2) const;
    /// The same on shared records; an empty pointer sorts after every record.
    int Compare(const RacerDetailPtr& Racer1, const RacerDetailPtr& Racer2) const;
    /// Strict "less" for std::sort.
    bool operator()(const RacerDetailPtr& a, const RacerDetailPtr& b) const { return Compare(a, b) < 0; }
};

}  // namespace Velmora::Helpers
