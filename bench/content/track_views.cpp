// Pictures of a track from chosen places, to look at (not a test):
//
//   korvanta_track_views --track N [--view race|under|grid|picture] [--seconds S]
//                        [--size WxH] --out FILE.png
//
//   race   mid-race: the player's car on the autopilot, seen from a chase
//          position S seconds (default 30) of real time after the start
//   under  from the ground beside the deepest thing holding the road up
//          (wall or embankment), looking up at the road
//   grid   the track scene's own view of the grid
//   picture  the track's carousel picture (content::RenderTrackPicture), no window
//
// Runs the real game loop in a window (Xvfb works) at a fixed 1/60 s a frame,
// and prints the last frame's draw calls and triangles.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/scenes/autopilot.hpp"
#include "content/scenes/scene_registry.hpp"
#include "content/scenes/track_scene.hpp"
#include "content/tracks/road_rows.hpp"
#include "content/tracks/road_supports.hpp"
#include "content/tracks/sample_grid.hpp"
#include "content/tracks/terrain_field.hpp"
#include "content/tracks/track_picture.hpp"
#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_theme.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"

namespace {

using engine::Vec3;

struct Pose {
    Vec3 eye{0};
    Vec3 target{0, 0, 1};
};

/// A place on the ground beside the deepest support of the track, looking up at the road.
Pose UnderView(const content::TrackLayout& t) {
    const content::TerrainField terrain = content::TerrainField::Make(t, content::ThemeFor(t.def));
    const auto rows = content::PickRoadRows(t);
    const content::SupportPlan plan = content::PlanSupports(t, rows, terrain);
    const content::SampleGrid grid(t);
    float deepest = -1;
    Pose pose;
    for (size_t r = 0; r < rows.size(); ++r) {
        const content::RowSupport& s = plan.rows[r];
        for (int k = 0; k < 2; ++k) {
            const int side = k ? 1 : -1;
            const float depth = s.sides[k].top.y - s.sides[k].base.y;
            if (depth <= deepest) continue;
            // Out from the road on that side, on the ground, a little up; look at the road's edge.
            const Vec3 out = rows[r].right * static_cast<float>(side);
            Vec3 eye = s.sides[k].top + out * 28.0f;
            eye.y = terrain.HeightAt(eye.x, eye.z) + 1.5f;
            if (eye.y > rows[r].centre.y - 4.0f) continue;  // not well below the road there
            if (grid.Clearance(eye) < 2.0f) continue;  // standing on another road
            deepest = depth;
            pose.eye = eye;
            pose.target = s.sides[k].top + Vec3{0, 1.5f, 0};
        }
    }
    std::printf("under: support %.1f m deep, eye at (%.0f, %.1f, %.0f)\n", deepest, pose.eye.x, pose.eye.y, pose.eye.z);
    return pose;
}

int Usage(const char* what) {
    std::fprintf(stderr,
                 "korvanta_track_views: %s\nusage: korvanta_track_views --track N [--view race|under|grid|picture] "
                 "[--seconds S] [--size WxH] --out FILE.png\n",
                 what);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int track = 0, width = 1280, height = 720;
    double seconds = 30;
    std::string view = "race", out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage(("missing value after " + a).c_str());
        const std::string v = argv[++i];
        if (a == "--track") track = std::atoi(v.c_str());
        else if (a == "--view") view = v;
        else if (a == "--seconds") seconds = std::atof(v.c_str());
        else if (a == "--out") out = v;
        else if (a == "--size") {
            if (std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2) return Usage("--size wants WxH");
        } else return Usage(("unknown option " + a).c_str());
    }
    if (track < 1 || track > 9) return Usage("--track wants 1 to 9");
    if (out.empty()) return Usage("--out is needed");
    if (view != "race" && view != "under" && view != "grid" && view != "picture")
        return Usage("--view wants race, under, grid or picture");
    if (view == "picture") {
        engine::Application::SetHeadless(true);
        const auto layout = content::TrackLayoutFor(track);
        if (!layout) return 1;
        const content::TextureData picture = content::RenderTrackPicture(*layout, content::ThemeFor(layout->def), width, height);
        if (!engine::platform::WritePng(out, picture.width, picture.height, picture.pixels)) return 1;
        std::printf("%s\n", out.c_str());
        return 0;
    }

    engine::Prefs::Open("");
    engine::Random::InitState(1);  // the same race every time
    engine::World world;
    content::RegisterGameScenes(world);
    content::StartGame(world, content::TrackScene(track));
    const auto layout = content::TrackLayoutFor(track);
    if (!layout) return 1;
    const Pose under = view == "under" ? UnderView(*layout) : Pose{};

    engine::platform::RunOptions options;
    options.width = width;
    options.height = height;
    options.windowFrameSeconds = 1.0 / 60.0;
    options.frames = view == "race" ? static_cast<int>(seconds * 60) : 90;
    options.screenshotPath = out;
    engine::platform::Hooks hooks;
    int frame = 0;
    hooks.beforeFrame = [&](engine::World& w) {
        ++frame;
        engine::GameObject* camera = w.Find("_GameCamera");
        if (!camera) return;
        if (view == "race") {
            if (frame == 2) content::EngageAutopilot(w);
            engine::GameObject* car = w.FindWithTag("Player");
            if (!car) return;
            const engine::Transform& c = car->transform();
            Vec3 flat = c.forward();
            flat.y = 0;
            flat = glm::normalize(flat);
            const Vec3 eye = c.position() - flat * 7.0f + Vec3{0, 2.6f, 0};
            camera->transform().SetPositionAndRotation(
                eye, engine::LookRotation(c.position() + flat * 8.0f + Vec3{0, 0.6f, 0} - eye, engine::vec3::up));
        } else if (view == "under") {
            camera->transform().SetPositionAndRotation(under.eye,
                                                       engine::LookRotation(under.target - under.eye, engine::vec3::up));
        }
    };
    // What the last frame drew, for comparing the tracks' cost.
    engine::Renderer::Stats last;
    hooks.afterFrame = [&](engine::World& w) { last = w.GetSubsystem<engine::Renderer>().stats(); };
    const int code = engine::platform::Run(world, options, hooks);
    if (code == 0) std::printf("%s: %d draw calls, %d triangles drawn\n", out.c_str(), last.drawCalls, last.triangles);
    return code;
}
