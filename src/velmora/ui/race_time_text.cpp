#include "velmora/ui/race_time_text.hpp"

#include <cmath>
#include <cstdio>

namespace Velmora {

namespace {
constexpr long long kSecondsPerHour = 3600;
}

bool IsShowableRaceTime(float timeSeconds) { return std::isfinite(timeSeconds) && timeSeconds > 0; }

int FractionDigitsFor(float FractionDecimals) { return FractionDecimals == 2.0f ? 2 : 1; }

RaceTimeParts SplitRaceTime(float timeSeconds, int fractionDigits) {
    RaceTimeParts parts;
    if (!IsShowableRaceTime(timeSeconds)) return parts;
    const int digits = fractionDigits < 0 ? 0 : fractionDigits > 2 ? 2 : fractionDigits;
    // Whole hours go first, so even a huge time stays within range; the
    // rounding below may still carry into a new hour, which is dropped too.
    const float withinHour = std::fmod(timeSeconds, static_cast<float>(kSecondsPerHour));
    // Without a fraction the time is taken to the millisecond and the
    // seconds are counted; with one it is rounded to that fraction. The
    // scaling is single precision, so a time typed as 12.995 (held as
    // 12.99499...) reads 13.00, as the player would expect.
    const long long unitsPerSecond = digits == 2 ? 100 : digits == 1 ? 10 : 1000;
    long long units = std::llround(withinHour * static_cast<float>(unitsPerSecond));
    units %= kSecondsPerHour * unitsPerSecond;
    const long long wholeSeconds = units / unitsPerSecond;
    parts.fraction = digits == 0 ? 0 : static_cast<int>(units % unitsPerSecond);
    parts.seconds = static_cast<int>(wholeSeconds % 60);
    parts.minutes = static_cast<int>(wholeSeconds / 60 % 60);
    return parts;
}

std::string ZeroPadded(int value, int digits) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
    return buffer;
}

}  // namespace Velmora
