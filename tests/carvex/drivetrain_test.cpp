// Gear numbers, the automatic gearbox, clutch and neutral.

#include "car_fixture.hpp"

namespace carvex_test {
namespace {

TEST_F(CarFixture, GearsAreNumberedFromReverseThroughNeutral) {
    MakeCar();
    EXPECT_EQ(kReverseGear, 0);
    EXPECT_EQ(drivetrain->neutralGear(), 1);
    EXPECT_EQ(drivetrain->gear(), kNeutralGear) << "a new car stands in neutral";
    EXPECT_EQ(drivetrain->topGear(), static_cast<int>(def.gearbox.ratios.size()) - 1);
    drivetrain->ShiftTo(99);
    drivetrain->ShiftTo(-1);
    EXPECT_EQ(drivetrain->gear(), kNeutralGear) << "gears that do not exist are ignored";
    drivetrain->SetGear(kFirstGear);
    EXPECT_EQ(drivetrain->gear(), 2);
    EXPECT_FALSE(drivetrain->shifting()) << "SetGear skips the shift pause";
    drivetrain->ShiftUp();
    EXPECT_EQ(drivetrain->gear(), 3);
    EXPECT_TRUE(drivetrain->shifting());
}

TEST_F(CarFixture, AutomaticClimbsUnderFullThrottleAndDropsToFirstWhenStopping) {
    MakeCar("car2");
    std::vector<int> gears{drivetrain->gear()};
    driver->script = [&](DriverInput& in) {
        in.throttle = 1.0f;
        if (in.targetGear == kNeutralGear) in.targetGear = kFirstGear;
    };
    for (int f = 0; f < 60 * 40 && SpeedKmh() < 200.0f; ++f) {
        Frame();
        if (gears.empty() || gears.back() != drivetrain->gear()) gears.push_back(drivetrain->gear());
    }
    ASSERT_GE(gears.size(), 6u);
    EXPECT_EQ(gears[0], kNeutralGear);
    EXPECT_EQ(gears[1], kFirstGear);
    for (size_t i = 2; i < gears.size(); ++i) EXPECT_EQ(gears[i], gears[i - 1] + 1) << "one gear up at a time";
    EXPECT_GE(drivetrain->gear(), 6) << "fifth or higher at 200 km/h";
    driver->script = [](DriverInput& in) { in.brake = 1.0f; };
    Run(8.0f);
    EXPECT_LT(SpeedKmh(), 1.0f);
    EXPECT_EQ(drivetrain->gear(), kFirstGear);
}

TEST_F(CarFixture, NeutralOrClutchHoldTheCarWhileTheEngineRevs) {
    struct Case {
        const char* name;
        int gear;
        float clutch;
    } cases[] = {{"neutral", kNeutralGear, 0.0f}, {"clutch down in first", kFirstGear, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World local;
        local.time.timeScale = 1.5f;
        BuildTestPadGround(local, 500.0f);
        GameObject* o = CreateCar(local, LoadCarDef("car1"), {0, 0.05f, 0}, IdentityQuat());
        auto* d = o->AddComponent<ScriptedDriver>();
        o->GetComponent<CarController>()->SetInputProvider(d);
        d->script = [&](DriverInput& in) {
            in.throttle = 1.0f;
            in.clutch = c.clutch;
            in.targetGear = c.gear;
        };
        for (int f = 0; f < 160; ++f) local.Frame(1.0f / 60.0f);  // 4 s
        const Vec3 start = o->transform().position();
        for (int f = 0; f < 80; ++f) local.Frame(1.0f / 60.0f);
        const Vec3 end = o->transform().position();
        EXPECT_LT(Distance(start, end), 0.05f);
        EXPECT_GT(o->GetComponent<Drivetrain>()->rpm(), 4000.0f) << "the engine revs freely";
    }
}

TEST_F(CarFixture, ReverseGearDrivesBackwards) {
    MakeCar();
    driver->script = [](DriverInput& in) {
        in.throttle = 0.6f;
        in.targetGear = kReverseGear;
    };
    Run(3.0f);
    EXPECT_LT(drivetrain->speed(), -2.0f);
    EXPECT_LT(car->transform().position().z, -1.0f);
}

}  // namespace
}  // namespace carvex_test
