#pragma once
// The one game state of the process: money, owned cars, chosen car and track,
// per-track best points, positions and scores, options, the economy tables and
// the flags the screens and the race hand to each other. Everything is static
// and read and written directly from the main thread.
//
// Per-track arrays have 9 entries, indexed by track number - 1; readMemory
// guarantees that (a stored array of another length reads as the default).
// Only readMemory, writeMemory and eraseMemory touch the preference store.

#include <array>
#include <functional>
#include <vector>

namespace game {

class MainVariables {
public:
    static constexpr int kTrackCount = 9;
    static constexpr int kPositionCount = 8;

    // --- fields, in declaration order (see ResetForTests for the initial values) ---
    static bool skana;              ///< sound on; stored inverted as "skanaOff"
    static int firstP;              ///< 1 once the consent screen was accepted ("firstplay")
    static int selectedCar;         ///< car raced, 1..3; not stored
    static int money;               ///< "money"
    static int accSteering;         ///< 0 wheel, 1 tilt, 2 buttons ("accSteering")
    static bool car2unlocked;       ///< "car2unlocked" holds 1
    static bool car3unlocked;       ///< "car3unlocked" holds 1
    static bool sakumaMuzons;       ///< the menu music is playing; not stored
    static bool standartView;       ///< chase view; false = hood view ("haubaView" inverted)
    static bool tiltControl;        ///< tilt steering enabled; not stored
    static int car1price;           ///< price of car 2
    static int car2price;           ///< price of car 3
    static std::vector<int> pointArray;                          ///< best points per track ("Points")
    static std::array<int, kPositionCount> pointBonusArray;      ///< points for positions 1..8
    static std::vector<int> positionArray;                       ///< best position per track, -1 none ("Positions")
    static std::array<int, kTrackCount> unlockArray;             ///< points total needed per track
    static std::vector<int> scoreArray;                          ///< best score per track ("Scores")
    /// Prize money by [track - 1][position - 1].
    static std::array<std::array<int, kPositionCount>, kTrackCount> moneyBonusArray;
    static int showCar;             ///< car shown in the garage, 1..3 ("showCar")
    static bool movingCamera;       ///< garage camera travelling between cars
    static bool carSelected;        ///< a car was chosen in this garage visit
    static int selectedTrack;       ///< 1..9 ("selectedTrack")
    static bool raceFinished;       ///< results screen open
    static std::vector<int> defaultPointArray;     ///< reset value of pointArray and scoreArray (9 x 0)
    static std::vector<int> defaultPositionArray;  ///< reset value of positionArray (9 x -1)
    static bool resetCar;           ///< request to put the player's car back on the track
    static bool firstMenuScreen;    ///< the main menu has not started yet in this process
    static bool playServicesLoggedIn;  ///< game-services sign-in succeeded

    // --- persistence ---
    /// Loads the persistent fields from the preference store.
    static void readMemory();
    /// Saves the persistent fields; submits scores when signed in.
    static void writeMemory();
    /// Resets progress and options in the store and in memory (not firstP or skana).
    static void eraseMemory();
    /// Reports the leaderboard score and achievements through the hook set by
    /// the score-submission code; does nothing until one is set.
    static void SubmitScores();

    // --- track unlocking ---
    /// Sum of the 9 entries of pointArray (SaturatingSum).
    static int PointsTotal();
    /// Sum of per-track entries (points, scores), clamped to the int range, so
    /// a save edited by hand cannot overflow a total. Use it for every total.
    static int SaturatingSum(const std::vector<int>& values);
    /// Track `track` (1..9) may be raced with `pointsTotal`; false outside 1..9.
    static bool IsTrackUnlocked(int track, int pointsTotal);
    static bool IsTrackUnlocked(int track) { return IsTrackUnlocked(track, PointsTotal()); }
    /// How many tracks `pointsTotal` opens, track 1 always among them (a race unlocks tracks when this grows).
    static int UnlockedTrackCount(int pointsTotal);

    // --- hooks into layers that arrive later ---
    /// Called by SubmitScores. An empty function means "do nothing".
    static void SetSubmitScoresHook(std::function<void()> hook);
    /// Switches the engine's global audio pause (readMemory turns it on when the
    /// stored sound option is off). An empty function means "no audio layer".
    static void SetAudioPauseHook(std::function<void(bool)> hook);

    /// Restores every field to its initial value (tests; the state is static).
    /// The hooks are left as they are.
    static void ResetForTests();
};

}  // namespace game
