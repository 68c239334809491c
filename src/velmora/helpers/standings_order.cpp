/*
 * Ranks the rest of the field by distance left, behind the finished racers. Those must already
 * stand at the front of the list, since only their count k marks where the first sort begins.
 */
#include "velmora/helpers/standings_order.hpp"

#include <algorithm>

#include "velmora/helpers/float_order.hpp"
#include "velmora/helpers/racer_comparer.hpp"

namespace Velmora::Helpers {
namespace {

bool FinishedAndIn(const RacerDetailPtr& r) { return r && r->RacerFinished && !r->RacerDestroyed; }

}  // namespace

void UpdateStandings(RacerList& racers) {
    const auto k = static_cast<size_t>(std::count_if(racers.begin(), racers.end(), FinishedAndIn));
    if (k == racers.size()) return;

    std::stable_sort(racers.begin() + static_cast<std::ptrdiff_t>(k), racers.end(), RacerComparer{});
    for (size_t i = k; i < racers.size(); ++i) {
        Racer_Detail* r = racers[i].get();
        // The number is the list position, and a destroyed racer uses one up: with k = 2, five
        // entries and the fourth destroyed, the others get 3 and 5.
        if (r && !r->RacerFinished && !r->RacerDestroyed) r->RacerStanding = static_cast<float>(i + 1);
    }
    std::stable_sort(racers.begin(), racers.end(), [](const RacerDetailPtr& a, const RacerDetailPtr& b) {
        if (!a || !b) return a && !b;  // empty entries last
        return CompareFloats(a->RacerStanding, b->RacerStanding) < 0;
    });
}

}  // namespace Velmora::Helpers
