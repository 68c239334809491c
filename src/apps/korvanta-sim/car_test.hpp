#pragma once
// korvanta-sim --car-test C: one car on the flat test pad.

namespace sim {

/// Drives car `car` (1..3, assets/cars/car<C>.json) on the test pad and prints
/// its figures as a table, or as one JSON object. Returns the exit code.
int RunCarTest(int car, bool json);

}  // namespace sim
