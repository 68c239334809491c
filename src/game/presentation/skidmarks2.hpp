#pragma once
// The game's own skid-mark mesh builder, beside the vehicle package's: the
// same ring of sections and the same quads, fed as the cars' second
// renderer. The track scenes use it for the wide, faint scrub around each
// dark tyre mark.

#include "carvex/skidmarks.hpp"

namespace game {

class Skidmarks2 : public Carvex::Skidmarks {};

}  // namespace game
