#pragma once
// Options the game keeps in the save beside MainVariables's own: read and
// written straight through the preference store (the store writes the file at
// the end of the frame in which a value changed). Reset of progress keeps them,
// as it keeps the sound option.

namespace game {

class GameOptions {
public:
    /// "graphicsQuality": kQualityAuto until the first launch has measured the
    /// machine, then 0 low, 1 medium, 2 high. Out-of-range stored values read as auto.
    static constexpr int kQualityAuto = -1;
    static constexpr int kQualityLow = 0;
    static constexpr int kQualityMedium = 1;
    static constexpr int kQualityHigh = 2;
    static int GraphicsQuality();
    static void SetGraphicsQuality(int quality);

    /// "racingLine": true draws the racing line on every track; false only on
    /// the tracks whose file turns it on (the beginner's track). Default false.
    static bool RacingLineEverywhere();
    static void SetRacingLineEverywhere(bool on);
};

}  // namespace game
