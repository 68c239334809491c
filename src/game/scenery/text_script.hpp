#pragma once
// TextScript: a component scenes carry on some text objects; it has no
// fields and does nothing.

#include "engine/core/component.hpp"

namespace game {

class TextScript : public engine::Component {};

}  // namespace game
