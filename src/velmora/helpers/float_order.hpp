#pragma once
// The float ordering every racer sort uses: NaN is less than every number and
// equal to another NaN; numbers compare as usual. Unlike the built-in `<`, this
// is a strict weak order even with NaN present, so it is safe for std::sort.

#include <cmath>

namespace Velmora::Helpers {

/// Negative, zero or positive for a < b, a == b, a > b.
inline int CompareFloats(double a, double b) {
    const bool aNaN = std::isnan(a), bNaN = std::isnan(b);
    if (aNaN || bNaN) return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);
    if (a < b) return -1;
    if (a > b) return 1;
    return 0;
}

}  // namespace Velmora::Helpers
