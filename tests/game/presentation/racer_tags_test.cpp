// Racer tags: they face the way the camera looks; the display hides the
// followed car's tag, fades far ones and keeps overlapping tags from piling up.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/text_mesh.hpp"
#include "game/presentation/racer_tag_display.hpp"
#include "velmora/camera/race_camera.hpp"
#include "velmora/progress/racer_tags.hpp"

namespace {

using engine::GameObject;
using engine::Vec3;

// Each test gets its own world with one camera object that carries the lens, the race camera and
// the tag display. A test places cars with Car, lets time pass with Step, then reads the outcome
// through AlphaOf and the car's text mesh.
class RacerTagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        // The screen size is static state that TearDown does not put back, unlike the quiet flag.
        engine::Application::SetScreenSize(1280, 720);
        camera = world.CreateGameObject("_GameCamera");
        camera->transform().SetPositionAndRotation({0, 2, 0}, engine::Euler(0, 0, 0));  // looking down +z
        lens = camera->AddComponent<engine::Camera>();
        lens->fieldOfView = 60;
        raceCamera = camera->AddComponent<Velmora::Race_Camera>();
        raceCamera->LockFPSTo = 0;
        display = camera->AddComponent<game::RacerTagDisplay>();
    }
    void TearDown() override { engine::Log::SetQuiet(false); }

    // Builds the child names that the tests look up by path, _CameraTarget and _RacerTag/Name, so
    // a rename here must be made in those lookups too. Both texts show the car's name, even the
    // one called Place.
    GameObject* Car(const std::string& name, Vec3 at) {
        GameObject* car = world.CreateGameObject(name);
        car->transform().SetPosition(at);
        world.CreateGameObject("_CameraTarget", &car->transform());
        GameObject* tag = world.CreateGameObject("_RacerTag", &car->transform());
        tag->transform().SetLocalPosition({0, 2.2f, 0});
        tag->AddComponent<Velmora::Racer_Tags>();
        for (const char* part : {"Name", "Place"}) {
            GameObject* o = world.CreateGameObject(part, &tag->transform());
            auto* t = o->AddComponent<engine::TextMesh>();
            t->text = name;
            t->characterSize = 0.08f;
            if (std::string(part) == "Place") o->transform().SetLocalPosition({0, 0.45f, 0});
        }
        return car;
    }
    // Works only for cars built by Car, because the result of Find is used without a check.
    engine::TextMesh* NameOf(GameObject* car) {
        return car->transform().Find("_RacerTag/Name")->gameObject().GetComponent<engine::TextMesh>();
    }
    // Frames are a sixtieth of a second, so Step(60) is one second of game time.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }

    engine::World world;
    GameObject* camera = nullptr;
    engine::Camera* lens = nullptr;
    Velmora::Race_Camera* raceCamera = nullptr;
    game::RacerTagDisplay* display = nullptr;
};

TEST_F(RacerTagsTest, TagsLookTheWayTheCameraLooks) {
    GameObject* car = Car("A", {5, 0, 20});
    camera->transform().SetRotation(engine::Euler(10, 30, 0));
    Step(1);
    const engine::Transform* tag = car->transform().Find("_RacerTag");
    // For unit vectors the dot product is the cosine of the angle between them, so 0.9999 allows
    // less than one degree. The car stands off to the side: a tag turned towards the camera's
    // position instead of along its view would fail.
    EXPECT_GT(glm::dot(tag->forward(), camera->transform().forward()), 0.9999f);
    // A second turn shows that the tag follows the camera again on a later frame, and that one
    // frame is enough.
    camera->transform().SetRotation(engine::Euler(0, -50, 0));
    Step(1);
    EXPECT_GT(glm::dot(tag->forward(), camera->transform().forward()), 0.9999f);
}

TEST_F(RacerTagsTest, TheFollowedCarsTagIsNeverDrawn) {
    GameObject* own = Car("Own", {0, 0, 8});
    GameObject* rival = Car("Rival", {6, 0, 15});
    // The camera is given the car's _CameraTarget child, while AlphaOf is asked with the car's
    // root, so the display has to relate the two.
    raceCamera->SetTargetVehicle(own->transform().Find("_CameraTarget"));
    Step(60);
    EXPECT_EQ(display->AlphaOf(own->transform()), 0.0f);
    // A hidden tag has its text mesh switched off as well as its alpha at zero.
    EXPECT_FALSE(NameOf(own)->enabled());
    EXPECT_EQ(display->AlphaOf(rival->transform()), 1.0f);
    EXPECT_TRUE(NameOf(rival)->enabled());
}

TEST_F(RacerTagsTest, TagsFadeWithDistanceAndSmoothly) {
    GameObject* near = Car("Near", {-8, 0, 20});
    GameObject* middle = Car("Middle", {0, 0, 60});
    GameObject* far = Car("Far", {8, 0, 120});
    // One frame must give an alpha between 0 and 0.2, and 61 frames exactly 1, which bounds the
    // fade time from both sides.
    Step(1);
    EXPECT_GT(display->AlphaOf(near->transform()), 0.0f);
    EXPECT_LT(display->AlphaOf(near->transform()), 0.2f) << "fades in, not at once";
    Step(60);
    EXPECT_EQ(display->AlphaOf(near->transform()), 1.0f);
    // At 60 units the alpha settles part way and stays there; the limits leave room to tune the
    // distance curve.
    EXPECT_GT(display->AlphaOf(middle->transform()), 0.2f);
    EXPECT_LT(display->AlphaOf(middle->transform()), 0.8f);
    EXPECT_EQ(display->AlphaOf(far->transform()), 0.0f);
    EXPECT_NEAR(NameOf(middle)->color.a, display->AlphaOf(middle->transform()), 1e-6f);
}

TEST_F(RacerTagsTest, OverlappingTagsLeaveOnlyTheNearestCarsTag) {
    GameObject* front = Car("Front", {0, 0, 25});
    // Sideways offset over depth is about 0.01 here, 0 for the front car and about -0.46 for the
    // one aside, so just the first two tags collide.
    GameObject* behind = Car("Behind", {0.4f, 0, 28});  // right behind it on screen
    GameObject* aside = Car("Aside", {-12, 0, 26});     // well to the side
    Step(60);
    EXPECT_EQ(display->AlphaOf(front->transform()), 1.0f);
    EXPECT_EQ(display->AlphaOf(behind->transform()), 0.0f);
    EXPECT_EQ(display->AlphaOf(aside->transform()), 1.0f);
    // The front car pulls away to the side: the other tag comes back.
    front->transform().SetPosition({14, 0, 25});
    // At 14/25 = 0.56 the front tag no longer overlaps, and one second is enough for the hidden
    // tag to fade in fully.
    Step(60);
    EXPECT_EQ(display->AlphaOf(behind->transform()), 1.0f);
}

TEST_F(RacerTagsTest, CarsPlacedLaterAreShownToo) {
    // The display has already run for five frames without a car, so a list of tags gathered just
    // once at the start would miss this one.
    Step(5);
    GameObject* late = Car("Late", {0, 0, 20});
    Step(90);
    EXPECT_EQ(display->AlphaOf(late->transform()), 1.0f);
}

}  // namespace
