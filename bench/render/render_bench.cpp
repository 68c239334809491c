// Frame time of a race-sized scene — 20,000 lit triangles, a few transparent
// panes, 50 elements of 2D UI — at 1280×720, and the time from process start
// to the first presented frame.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bin/render_bench [frames [scene|baseline [last.png]]]
//   SDL_VIDEODRIVER=offscreen build/bin/render_bench
//
// Vsync is switched off (KORVANTA_VSYNC=0) so the figure is what the machine
// can draw, not the display's rate.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/batch2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

/// Seconds since this process started, from the kernel's start time.
double SecondsSinceProcessStart() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The command name sits in parentheses and may itself hold spaces or a closing parenthesis, so
    // fields are counted from the last ")" in the line. Skipping two characters, the parenthesis
    // and the space, leaves the stream at field 3.
    const size_t close = stat.rfind(')');
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22; ++i) rest >> field;  // fields 3..21
    // Field 22 is the start time in clock ticks since boot. /proc/uptime counts seconds since
    // boot, so dividing the ticks by the tick rate lets the two be subtracted; the result is no
    // finer than one tick.
    unsigned long long startTicks = 0;
    rest >> startTicks;
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// A bumpy ground grid of `n` × `n` cells (2 triangles each).
std::shared_ptr<render::Mesh> Ground(int n, float size) {
    auto mesh = render::Mesh::Create();
    std::vector<Vec3> v;
    std::vector<Vec4> c;
    std::vector<int> t;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            // Centres the grid on the origin. With n = 50 and size = 140, x = 0 gives -70, x = 50
            // gives 70, and each cell is 2.8 wide.
            const float fx = (x / float(n) - 0.5f) * size, fz = (z / float(n) - 0.5f) * size;
            // The height uses the cosine of z, which is the same at -70 and 70, so a copy of the
            // mesh moved 140 along z meets this one without a step.
            v.push_back({fx, 0.6f * std::sin(fx * 0.15f) * std::cos(fz * 0.11f), fz});
            c.push_back((x + z) % 2 ? Vec4(0.35f, 0.55f, 0.3f, 1) : Vec4(0.4f, 0.6f, 0.33f, 1));
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Each row holds n + 1 vertices, not n. For n = 50 the first cell yields 0, 51, 52 and
            // 0, 52, 1; this winding makes the edge cross products point up, which matters for
            // normals computed from the triangles.
            const int i = z * (n + 1) + x;
            t.insert(t.end(), {i, i + n + 1, i + n + 2, i, i + n + 2, i + 1});
        }
    mesh->SetVertices(v);
    mesh->SetColors(c);
    mesh->SetTriangles(t);
    mesh->RecalculateNormals();
    return mesh;
}

/// A UV sphere with `rings` × `segments` × 2 triangles.
std::shared_ptr<render::Mesh> Sphere(int rings, int segments) {
    auto mesh = render::Mesh::Create();
    std::vector<Vec3> v;
    std::vector<int> t;
    // Both loops run to their end value inclusive, so the last vertex of a ring repeats the
    // position of the first. The index code can then use i + 1 without wrapping at the seam.
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float theta = kPi * r / rings, phi = 2 * kPi * s / segments;
            v.push_back({std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)});
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int i = r * (segments + 1) + s;
            // Wound so that the edge cross products point outwards, in keeping with the ground's
            // upward winding.
            t.insert(t.end(), {i, i + 1, i + segments + 1, i + 1, i + segments + 2, i + segments + 1});
        }
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    mesh->RecalculateNormals();
    return mesh;
}

// Draws the 2D load of the scene: 20 quads, 20 rounded rectangles and 10 text lines, all in one
// Begin/End batch. The total of 50 is repeated by hand in the printed summary, so change both
// together.
class HudPass : public Subsystem {
public:
    explicit HudPass(World&) {}
    void Render(World&) override {
        auto& b = render::Batch2D::Get();
        const auto& font = *render::Font::Default();
        b.Begin(Application::screenWidth(), Application::screenHeight());
        for (int i = 0; i < 20; ++i) b.Quad({20.0f + i * 60, 640}, {50, 50}, {0.1f, 0.1f, 0.1f, 0.6f});
        for (int i = 0; i < 20; ++i) b.RoundedRect({20.0f + i * 60, 20}, {50, 30}, 8, {1, 1, 1, 0.8f});
        // Five labels to a row: i = 7 is column 2, row 1, so "P8 00:41:07" lands at x = 510, y =
        // 120.
        for (int i = 0; i < 10; ++i) b.Text(font, "P" + std::to_string(i + 1) + " 00:41:0" + std::to_string(i), {30.0f + (i % 5) * 240, 80.0f + (i / 5) * 40}, 28, {1, 1, 0.2f, 1});
        b.End();
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Taken before any other work, because the process age here is later added to the steady-clock
    // time from mainStart to the first frame.
    const double startedAt = SecondsSinceProcessStart();
    const auto mainStart = Clock::now();
    // Text that is not a number becomes 0 and is raised to 20. Twenty frames give 19 intervals, of
    // which 9 remain after the warm-up is dropped.
    const int frames = argc > 1 ? std::max(20, std::atoi(argv[1])) : 600;
    // "baseline": the same window with nothing in it (clear, sky, present), to
    // tell the scene's cost from the cost of getting a frame on screen.
    const bool baseline = argc > 2 && std::string(argv[2]) == "baseline";
    // The final 0 keeps a value already set in the environment, so vsync can still be turned on
    // from outside.
    setenv("KORVANTA_VSYNC", "0", 0);
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    World world;
    auto& renderer = world.GetSubsystem<Renderer>();
    if (!baseline) world.GetSubsystem<HudPass>();
    renderer.settings.fog = true;
    renderer.settings.fogStartDistance = 60;
    renderer.settings.fogEndDistance = 220;

    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>()->farClipPlane = 400;
    world.CreateGameObject("Sun")->transform().SetForward(Normalized(Vec3(0.3f, -1, 0.4f)));
    world.Find("Sun")->AddComponent<Light>();

    // 100 × 50 cells = 10,000 triangles of ground, 50 spheres of 200 = 10,000 more.
    auto ground = world.CreateGameObject("Ground")->AddComponent<MeshRenderer>();
    ground->mesh = Ground(50, 140);
    // Two 50 × 50 grids side by side make the 100 × 50 cells.
    auto ground2 = world.CreateGameObject("Ground2")->AddComponent<MeshRenderer>();
    ground2->mesh = ground->mesh;
    ground2->transform().SetPosition({0, 0, 140});
    auto lit = render::Material::Create(render::ShaderKind::Lit);
    ground->SetMaterial(lit);
    ground2->SetMaterial(lit);
    auto sphere = Sphere(10, 10);
    auto glass = render::Material::Create(render::ShaderKind::Transparent, {0.6f, 0.8f, 1.0f, 0.4f});
    for (int i = 0; i < 50; ++i) {
        if (baseline) break;
        auto* r = world.CreateGameObject("Ball")->AddComponent<MeshRenderer>();
        // Ten columns by five rows: i = 23 is column 3, row 2, giving x = -12 and z = 40.
        r->transform().SetPosition({(i % 10 - 4.5f) * 8, 2, 10.0f + (i / 10) * 15});
        r->transform().SetLocalScale(Vec3(1.5f));
        r->mesh = sphere;
        // Balls 0, 10, 20, 30 and 40 share the one glass material. The other 45 each get a
        // material of their own with a slightly different green.
        r->SetMaterial(i % 10 == 0 ? glass : render::Material::Create(render::ShaderKind::Lit, {0.8f, 0.2f + i * 0.01f, 0.1f, 1}));
    }
    if (baseline) ground->SetEnabled(false), ground2->SetEnabled(false);
    // Two grids of 5,000 and 50 spheres of 200 make 20,000.
    int triangles = baseline ? 0 : 2 * ground->mesh->triangleCount() + 50 * sphere->triangleCount();

    std::vector<double> frameMs;
    frameMs.reserve(frames);
    double firstFrameSinceStart = -1, firstFrameSinceMain = -1;
    auto last = Clock::now();
    platform::RunOptions options;
    options.width = 1280;
    options.height = 720;
    options.frames = frames;
    if (argc > 3) options.screenshotPath = argv[3];  // the last frame, to look at
    platform::Hooks hooks;
    hooks.beforeFrame = [&](World& w) {
        // Orbit so culling and sorting change every frame.
        const float t = w.time.frameCount * 0.01f;
        // One orbit takes about 628 frames, so the default 600 cover nearly the whole circle.
        camGo->transform().SetPosition({std::sin(t) * 30, 12, -20 + std::cos(t) * 10});
        camGo->transform().LookAt({0, 0, 40});
    };
    hooks.afterFrame = [&](World&) {
        const auto now = Clock::now();
        if (firstFrameSinceStart < 0) {
            firstFrameSinceMain = std::chrono::duration<double>(now - mainStart).count();
            firstFrameSinceStart = startedAt + firstFrameSinceMain;
        } else {
            // Measured from the end of one frame to the end of the next, so it includes whatever
            // the loop does in between. The first frame has no predecessor and goes to the startup
            // figures instead.
            frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        }
        last = now;
    };
    const int code = platform::Run(world, options, hooks);
    if (code == platform::kExitNoDisplay || frameMs.size() < 10) {
        std::fprintf(stderr, "render_bench: no window could be opened\n");
        return 1;
    }
    frameMs.erase(frameMs.begin(), frameMs.begin() + 10);  // warm-up
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / frameMs.size();
    std::printf("scene: %d triangles, %d Batch2D elements, 1280x720, %zu frames measured\n", triangles, baseline ? 0 : 50,
                frameMs.size());
    // The default 600 frames leave 589 samples, so the median is sorted[294] and the 95th
    // percentile sorted[559]. The frame rate comes from the mean time: 2 ms would print 500.
    std::printf("frame_ms_mean %.2f\nframe_ms_median %.2f\nframe_ms_p95 %.2f\nfps_mean %.1f\n", mean,
                sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], 1000.0 / mean);
    std::printf("draw_calls %d\n", renderer.stats().drawCalls);
    std::printf("startup_to_first_frame_s %.3f (from main: %.3f)\n", firstFrameSinceStart, firstFrameSinceMain);
    return 0;
}
