#include "game/progress/main_variables.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "game/progress/int_array_prefs.hpp"

namespace game {
namespace {

using Prizes = std::array<std::array<int, MainVariables::kPositionCount>, MainVariables::kTrackCount>;

// Tracks come in pairs with equal prizes; track 9 pays the most.
constexpr Prizes kPrizeTable = {{
    {1000, 500, 300, 100, 50, 30, 20, 10},
    {1000, 500, 300, 100, 50, 30, 20, 10},
    {1200, 600, 300, 120, 60, 40, 30, 20},
    {1200, 600, 300, 120, 60, 40, 30, 20},
    {1400, 700, 350, 140, 80, 50, 40, 20},
    {1400, 700, 350, 140, 80, 50, 40, 20},
    {1600, 800, 400, 160, 90, 60, 50, 30},
    {1600, 800, 400, 160, 90, 60, 50, 30},
    {2000, 1000, 500, 200, 100, 70, 60, 30},
}};
constexpr std::array<int, MainVariables::kPositionCount> kPointBonus = {10, 5, 2, 0, 0, 0, 0, 0};
constexpr std::array<int, MainVariables::kTrackCount> kUnlockThresholds = {0, 2, 4, 9, 14, 22, 30, 45, 80};

std::vector<int> Filled(int value) { return std::vector<int>(MainVariables::kTrackCount, value); }

std::function<void()>& SubmitHook() {
    static std::function<void()> hook;
    return hook;
}
std::function<void(bool)>& AudioPauseHook() {
    static std::function<void(bool)> hook;
    return hook;
}

// A per-track array from the store. Anything but 9 entries (a corrupt,
// foreign or truncated value) reads like a missing key, so the fields can
// always be indexed 0..8; the stored value stays until the next writeMemory.
std::vector<int> ReadTrackArray(const std::string& key, int defaultValue) {
    std::vector<int> values = IntArrayPrefs::GetIntArray(key, defaultValue, MainVariables::kTrackCount);
    if (values.size() != size_t(MainVariables::kTrackCount)) {
        engine::Log::Warning("progress: \"" + key + "\" holds " + std::to_string(values.size()) +
                             " entries instead of 9; using the defaults");
        values = Filled(defaultValue);
    }
    return values;
}

}  // namespace

bool MainVariables::skana = true;
int MainVariables::firstP = 0;
int MainVariables::selectedCar = 1;
int MainVariables::money = 0;
int MainVariables::accSteering = 1;
bool MainVariables::car2unlocked = false;
bool MainVariables::car3unlocked = false;
bool MainVariables::sakumaMuzons = true;
bool MainVariables::standartView = true;
bool MainVariables::tiltControl = true;
int MainVariables::car1price = 7000;
int MainVariables::car2price = 20000;
std::vector<int> MainVariables::pointArray = Filled(0);
std::array<int, MainVariables::kPositionCount> MainVariables::pointBonusArray = kPointBonus;
std::vector<int> MainVariables::positionArray = Filled(-1);
std::array<int, MainVariables::kTrackCount> MainVariables::unlockArray = kUnlockThresholds;
std::vector<int> MainVariables::scoreArray = Filled(0);
Prizes MainVariables::moneyBonusArray = kPrizeTable;
int MainVariables::showCar = 1;
bool MainVariables::movingCamera = false;
bool MainVariables::carSelected = false;
int MainVariables::selectedTrack = 1;
bool MainVariables::raceFinished = false;
std::vector<int> MainVariables::defaultPointArray = Filled(0);
std::vector<int> MainVariables::defaultPositionArray = Filled(-1);
bool MainVariables::resetCar = false;
bool MainVariables::firstMenuScreen = true;
bool MainVariables::playServicesLoggedIn = false;

void MainVariables::ResetForTests() {
    skana = true;
    firstP = 0;
    selectedCar = 1;
    money = 0;
    accSteering = 1;
    car2unlocked = false;
    car3unlocked = false;
    sakumaMuzons = true;
    standartView = true;
    tiltControl = true;
    car1price = 7000;
    car2price = 20000;
    pointArray = Filled(0);
    pointBonusArray = kPointBonus;
    positionArray = Filled(-1);
    unlockArray = kUnlockThresholds;
    scoreArray = Filled(0);
    moneyBonusArray = kPrizeTable;
    showCar = 1;
    movingCamera = false;
    carSelected = false;
    selectedTrack = 1;
    raceFinished = false;
    defaultPointArray = Filled(0);
    defaultPositionArray = Filled(-1);
    resetCar = false;
    firstMenuScreen = true;
    playServicesLoggedIn = false;
}

void MainVariables::readMemory() {
    using engine::Prefs;
    firstP = Prefs::GetInt("firstplay", 0);

    showCar = Prefs::GetInt("showCar", 1);
    selectedTrack = Prefs::GetInt("selectedTrack", 1);
    money = Prefs::GetInt("money", 0);
    accSteering = Prefs::GetInt("accSteering", 1);

    // Owned only when the key holds exactly 1.
    car2unlocked = false;
    car3unlocked = false;
    if (Prefs::GetInt("car2unlocked", 0) == 1) car2unlocked = true;
    if (Prefs::GetInt("car3unlocked", 0) == 1) car3unlocked = true;

    // The view only ever switches to hood view on load.
    if (Prefs::GetInt("haubaView", 0) == 1) standartView = false;

    pointArray = ReadTrackArray("Points", 0);
    positionArray = ReadTrackArray("Positions", -1);
    scoreArray = ReadTrackArray("Scores", 0);

    // Sound only ever switches off on load; the audio stays paused with it.
    if (Prefs::GetInt("skanaOff", 0) == 1) {
        skana = false;
        if (AudioPauseHook()) AudioPauseHook()(true);
    }
}

void MainVariables::writeMemory() {
    using engine::Prefs;
    Prefs::SetInt("firstplay", firstP);
    Prefs::SetInt("skanaOff", skana ? 0 : 1);
    // A car that is not owned leaves its key as it is.
    if (car2unlocked) Prefs::SetInt("car2unlocked", 1);
    if (car3unlocked) Prefs::SetInt("car3unlocked", 1);
    Prefs::SetInt("haubaView", standartView ? 0 : 1);
    Prefs::SetInt("showCar", showCar);
    Prefs::SetInt("selectedTrack", selectedTrack);
    Prefs::SetInt("money", money);
    Prefs::SetInt("accSteering", accSteering);
    IntArrayPrefs::SetIntArray("Points", pointArray);
    IntArrayPrefs::SetIntArray("Positions", positionArray);
    IntArrayPrefs::SetIntArray("Scores", scoreArray);
    if (playServicesLoggedIn) SubmitScores();
}

void MainVariables::eraseMemory() {
    using engine::Prefs;
    // firstP and skana keep their in-memory values (the sound stays as it is
    // until the next launch reads "skanaOff" = 0).
    Prefs::SetInt("firstplay", 0);
    Prefs::SetInt("skanaOff", 0);

    car2unlocked = false;
    car3unlocked = false;
    Prefs::SetInt("car2unlocked", 0);
    Prefs::SetInt("car3unlocked", 0);

    money = 0;
    Prefs::SetInt("money", money);
    accSteering = 1;
    Prefs::SetInt("accSteering", accSteering);
    showCar = 1;
    Prefs::SetInt("showCar", showCar);
    selectedTrack = 1;
    Prefs::SetInt("selectedTrack", selectedTrack);

    Prefs::SetInt("haubaView", 0);
    standartView = true;

    Prefs::SetInt("Played", 0);

    pointArray.assign(defaultPointArray.begin(), defaultPointArray.end());
    positionArray.assign(defaultPositionArray.begin(), defaultPositionArray.end());
    scoreArray.assign(defaultPointArray.begin(), defaultPointArray.end());
    IntArrayPrefs::SetIntArray("Points", pointArray);
    IntArrayPrefs::SetIntArray("Positions", positionArray);
    IntArrayPrefs::SetIntArray("Scores", scoreArray);
}

void MainVariables::SubmitScores() {
    if (SubmitHook()) SubmitHook()();
}

int MainVariables::PointsTotal() { return SaturatingSum(pointArray); }

int MainVariables::SaturatingSum(const std::vector<int>& values) {
    // A save edited by hand can hold entries near the int limits: add in 64
    // bits (nine ints cannot overflow it) and clamp into the int range.
    const long long sum = std::accumulate(values.begin(), values.end(), 0LL);
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool MainVariables::IsTrackUnlocked(int track, int pointsTotal) {
    if (track < 1 || track > kTrackCount) return false;
    // Track 1 is always open, even to a total a damaged save made negative.
    return track == 1 || pointsTotal >= unlockArray[track - 1];
}

int MainVariables::UnlockedTrackCount(int pointsTotal) {
    int count = 0;
    for (int track = 1; track <= kTrackCount; ++track)
        if (IsTrackUnlocked(track, pointsTotal)) ++count;
    return count;
}

void MainVariables::SetSubmitScoresHook(std::function<void()> hook) { SubmitHook() = std::move(hook); }
void MainVariables::SetAudioPauseHook(std::function<void(bool)> hook) { AudioPauseHook() = std::move(hook); }

}  // namespace game
