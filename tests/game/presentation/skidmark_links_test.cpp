// A car's dynamics are linked, when the car wakes, to the scene's skid-mark
// renderers: the vehicle package's as the first, the game's Skidmarks2 as the
// second (player's car); computer cars take the package's only.

#include <gtest/gtest.h>

#include "carvex/car_dynamics.hpp"
#include "carvex/car_factory.hpp"
#include "carvex/drivetrain.hpp"
#include "carvex/skidmarks.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/presentation/get_my_skidmark.hpp"
#include "game/presentation/skidmarks2.hpp"
#include "velmora/carvex/carvex20_get_skidmark.hpp"

namespace {

template <class Link>
Carvex::CarDynamics* CarWith(engine::World& world) {
    engine::BuildScope scope(world);
    engine::GameObject* car = Carvex::CreateCar(world, Carvex::CarDef{}, engine::Vec3(0), engine::IdentityQuat());
    car->AddComponent<Link>();
    return car->GetComponent<Carvex::CarDynamics>();
}

TEST(SkidmarkLinksTest, ThePlayersCarTakesThePackagesRendererAndTheGamesSecond) {
    engine::Log::SetQuiet(true);
    engine::World world;
    auto* second = world.CreateGameObject("_Skidmarks2")->AddComponent<game::Skidmarks2>();  // found first by a loose search
    auto* package = world.CreateGameObject("_Skidmarks")->AddComponent<Carvex::Skidmarks>();
    Carvex::CarDynamics* player = CarWith<game::GetMySkidmark>(world);
    EXPECT_EQ(player->skidmarks.Get(), static_cast<Carvex::ISkidMarkSink*>(package));
    EXPECT_EQ(player->skidmarks2.Get(), static_cast<Carvex::ISkidMarkSink*>(second));
    Carvex::CarDynamics* rival = CarWith<Velmora::Carvex20_GetSkidmark>(world);
    EXPECT_EQ(rival->skidmarks.Get(), static_cast<Carvex::ISkidMarkSink*>(package));
    EXPECT_FALSE(rival->skidmarks2);
    engine::Log::SetQuiet(false);
}

TEST(SkidmarkLinksTest, WithoutThePackagesRendererNothingIsLinked) {
    engine::Log::SetQuiet(true);
    engine::World world;
    world.CreateGameObject("_Skidmarks2")->AddComponent<game::Skidmarks2>();
    Carvex::CarDynamics* player = CarWith<game::GetMySkidmark>(world);
    EXPECT_FALSE(player->skidmarks);
    EXPECT_FALSE(player->skidmarks2);
    EXPECT_FALSE(CarWith<Velmora::Carvex20_GetSkidmark>(world)->skidmarks);
    engine::Log::SetQuiet(false);
}

}  // namespace
