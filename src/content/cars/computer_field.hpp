#pragma once
// The computer cars a track races against: for each track, which cars (of the
// classes of the player's cars 1-3) and which driver levels, in grid order,
// and how a driver of each level takes the corners in a car of each class.
// Read from assets/computer_fields.json (see that file for its form); the
// field grows from track 1 (novices in cars like car 1) to track 9 (pros in
// cars like car 3), so a new player can earn the points that open the next
// track.
//
// A computer car of a class is that player's car's set-up and body style in a
// computer livery, so it drives exactly like the car the player can buy.

#include <string>
#include <vector>

#include "content/cars/car_prefabs.hpp"
#include "velmora/ai/ai_enums.hpp"

namespace content {

/// One computer car of a field.
struct FieldEntrant {
    int carClass = 2;  ///< 1..3: drives as the player's car of that number
    Velmora::eAIProLevel level = Velmora::eAIProLevel::Intermediate;
};

/// How a computer driver of a level drives a car of a class.
struct DriverTuning {
    /// Share of the waypoints' braking speeds the driver takes the corners at.
    float brakeSpeedScale = 1.0f;
    /// Temperament behind a slower car.
    Velmora::eAIBehavior behavior = Velmora::eAIBehavior::Normal;
};

/// Everything the fields file says.
struct ComputerFields {
    /// Per level (Novice, Intermediate, Pro) and per class (1..3); the
    /// driver's brake speed scale is the two scales multiplied.
    DriverTuning levels[3];
    float classBrakeSpeedScale[3] = {1.0f, 1.0f, 1.0f};
    /// Per track 1..9 (index track - 1): the computer cars in grid order, pole first.
    std::vector<FieldEntrant> tracks[9];
};

/// Parses the fields file's text ("//" comments allowed). Problems are logged
/// ("Fields: <source>: ...") and leave that part at its default: no field for
/// a track, a scale of 1, a Normal temperament.
ComputerFields ParseComputerFields(const std::string& text, const std::string& source);

/// assets/computer_fields.json, read once.
const ComputerFields& LoadedComputerFields();

/// The computer cars of track 1..9 in grid order; empty when the file has none for it.
const std::vector<FieldEntrant>& ComputerFieldFor(int track);

/// The tuning of a driver of `level` in a car of class 1..3 (Custom drives as Intermediate).
DriverTuning TuningFor(Velmora::eAIProLevel level, int carClass);

/// The car for the `index`-th entrant of a field (0-based): a computer livery
/// (the colours of the computer liveries in turn) on the body and set-up of
/// its class's player car. Its name says both ("Rival Green 3").
CarPrefabSpec ComputerCarSpecFor(const FieldEntrant& entrant, int index);

}  // namespace content
