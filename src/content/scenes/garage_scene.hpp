#pragma once
// Scene 2, the garage: a showroom with the three cars on their podiums, cars 2
// and 3 under cages until bought, and the camera "_GarageCamera" whose
// animation "garageCamera" runs along them (ChooseCar sits on it). On top:
//
//   Canvas          the car choice (CarSelectScreen: PrevCar, NextCar, Specs1..3,
//                   SelectButton, PriceText, BuyButton, BuyButtonDisabled), the
//                   caption, money, home, settings, BackButton (once a car is
//                   chosen) and the track choice (TrackSelect, garage_track_cards.hpp)
//   _Windows        the settings window and its steering choice
//   _Fades          FadeOut when the garage opens, HomeFade on the way home
//
// Choosing a car drives it off; the drive-off's end opens the track choice.

namespace engine {
class World;
}

namespace content {

void BuildGarageScene(engine::World& world);

/// The garage camera's place in front of car `car` (1..3): where the camera
/// animation stands at time car - 1.
struct GarageCameraPose {
    float x, y, z;
};
GarageCameraPose GarageCameraAt(int car);

}  // namespace content
