/*
 * Static values outlive any one component, so Start clears button input left over from an earlier
 * scene.
 */
#include "game/progress/main.hpp"

namespace game {

float Main::steer = 0;
float Main::brake = 0;
float Main::throttle = 0;
float Main::wheelAngle = 0;
float Main::carSpeed = 0;

void Main::Start() {
    steer = 0;
    brake = 0;
    throttle = 0;
}

void Main::ResetForTests() {
    steer = brake = throttle = wheelAngle = carSpeed = 0;
}

}  // namespace game
