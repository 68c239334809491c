/*
 * Compares racers by RacerDistance; the pointer overload settles empty pointers itself and hands
 * two real records to the other.
 */
#include "velmora/helpers/racer_comparer.hpp"

#include "velmora/helpers/float_order.hpp"

namespace Velmora::Helpers {

int RacerComparer::Compare(const Racer_Detail& Racer1, const Racer_Detail& Racer2) const {
    return CompareFloats(Racer1.RacerDistance, Racer2.RacerDistance);
}

int RacerComparer::Compare(const RacerDetailPtr& Racer1, const RacerDetailPtr& Racer2) const {
    // Two empty pointers count as equal, which a strict order needs.
    if (!Racer1 || !Racer2) return Racer1 == Racer2 ? 0 : (Racer1 ? -1 : 1);
    return Compare(*Racer1, *Racer2);
}

}  // namespace Velmora::Helpers
