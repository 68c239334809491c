#pragma once
// The project's collision rules for the computer cars' layer "AI" and the
// recovery layer "IGNORE": a car put back on the track has its parts on
// "IGNORE" for a few seconds and must pass through the computer cars and
// through other cars just put back.

namespace Velmora {

/// Switches off collisions between "AI" and "IGNORE" and within "IGNORE".
/// Returns false (and changes nothing) when either layer is not defined.
bool ApplyProjectLayerRules();

}  // namespace Velmora
