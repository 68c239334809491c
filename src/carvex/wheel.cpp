#include "carvex/wheel.hpp"

// The wheel's state is written by CarDynamics; nothing runs here on its own.
