#pragma once
// Race times as the HUDs write them: minutes, seconds and a fraction of a
// second, whole hours dropped.
//
// The time is rounded once, to the fraction shown, before it is split, so a
// rounded-up fraction carries into the seconds and the minutes (83.996 s with
// hundredths is 01:24.00, never 01:23.00 or 01:23.100). Without a fraction the
// seconds are counted, not rounded, as a running clock shows them (65.9 s is
// 01:05).

#include <string>

namespace Velmora {

struct RaceTimeParts {
    int minutes = 0;   ///< 0..59
    int seconds = 0;   ///< 0..59
    int fraction = 0;  ///< hundredths (0..99) or tenths (0..9), as asked
};

/// Splits `timeSeconds` (finite, above 0) into minutes, seconds and
/// `fractionDigits` digits of fraction (2: hundredths, 1: tenths, 0: none, the
/// seconds then counted down to the whole second).
RaceTimeParts SplitRaceTime(float timeSeconds, int fractionDigits);

/// Whether a time is one the HUDs write at all: above 0 and finite (not a
/// number and infinities read as no time).
bool IsShowableRaceTime(float timeSeconds);

/// Digits of fraction a HUD's FractionDecimals asks for: 2 only for exactly
/// 2, otherwise 1.
int FractionDigitsFor(float FractionDecimals);

/// `value` written with at least `digits` digits ("07").
std::string ZeroPadded(int value, int digits);

}  // namespace Velmora
