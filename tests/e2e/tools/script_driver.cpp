// Writes a scripted-input file that drives the player's car of a track
// scene to the finish, by keys alone (--mode keys) or by fingers on the
// race screen's wheel and pedals (--mode touch).
//
// It runs the same headless game the script will run in (same seed, save,
// screen size and 1/60 s frames), decides each frame what a player would
// press, feeds it to the input exactly as the script runner will, and
// writes each change as the runner's own commands with the waits between
// them. Played back with the same frame time, in a window or headless, the
// script repeats this drive frame for frame. The decisions look at the race
// (the path ahead, the car's speed); the script holds only input.
//
//   script_driver --mode keys|touch --scene N --seed N --prefs-dir DIR --out FILE [--max-seconds S] [--size WxH]
//
// Exit 0 when the player's car finished within the time, steered at least
// half of full lock each way; 1 otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "carvex/car_controller.hpp"
#include "content/scenes/scene_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui_system.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "velmora/markers/way_point_item.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;
/// The window the script is made for (and played back in), pixels.
int screenWidth = 1280, screenHeight = 720;

/// The commands written so far and the frame the next one would start in.
class ScriptWriter {
public:
    explicit ScriptWriter(int frame0 = 0) : cursor_(frame0) {}
    /// True when a command can be issued in `frame` (one per frame).
    bool Free(int frame) const { return frame >= cursor_; }
    /// Issues `command` in `frame`, taking `frames` frames (1, or 2 for a key press).
    void Issue(int frame, const std::string& command, int frames = 1) {
        if (frame > cursor_) {
            // A wait started in frame `cursor_` ends in `frame`, where the command then runs.
            std::ostringstream w;
            w.precision(10);
            w << "wait " << (frame - cursor_ - 0.5) * kFrame;
            lines_.push_back(w.str());
        }
        lines_.push_back(command);
        cursor_ = frame + frames;
    }
    void Line(const std::string& text) { lines_.push_back(text); }
    bool Write(const std::string& path, const std::string& header) const {
        std::ofstream out(path);
        out << header;
        for (const auto& l : lines_) out << l << "\n";
        return static_cast<bool>(out);
    }
    size_t size() const { return lines_.size(); }

private:
    int cursor_;
    std::vector<std::string> lines_;
};

/// The waypoint path: positions in order and each waypoint's brake speed (km/h, 0 none).
struct Path {
    std::vector<Vec3> points;
    std::vector<float> brakeSpeeds;

    /// Nearest segment's start index and the point `ahead` metres further along.
    Vec3 Ahead(const Vec3& p, float ahead, int& nearest) const {
        const int n = static_cast<int>(points.size());
        float best = 1e30f;
        nearest = 0;
        for (int i = 0; i < n; ++i) {
            const float d = engine::Distance(points[i], p);
            if (d < best) best = d, nearest = i;
        }
        // Start from the projection on the segment after the nearest point.
        int i = nearest;
        Vec3 at = points[i];
        float left = ahead;
        for (int k = 0; k < n && left > 0; ++k) {
            const Vec3 next = points[(i + 1) % n];
            const float len = engine::Distance(at, next);
            if (len >= left) return at + (next - at) * (left / std::max(len, 1e-3f));
            left -= len;
            at = next;
            i = (i + 1) % n;
        }
        return at;
    }
    /// The lowest brake speed over the next `metres` from waypoint `from` (km/h), or `none`.
    float SlowestAhead(int from, float metres, float none) const {
        const int n = static_cast<int>(points.size());
        float slowest = none, run = 0;
        for (int k = 0; k < n && run < metres; ++k) {
            const int i = (from + k) % n;
            if (brakeSpeeds[i] > 0) slowest = std::min(slowest, brakeSpeeds[i] + run * 0.35f);
            run += engine::Distance(points[i], points[(i + 1) % n]);
        }
        return slowest;
    }
};

Path ReadPath(engine::World& world) {
    Path path;
    auto* manager = world.FindObjectOfType<Velmora::Race_Manager>();
    engine::GameObject* container = manager ? manager->Waypoints.Get() : nullptr;
    if (!container) return path;
    container->transform().ForEachDescendant([&](engine::Transform& t) {
        if (!t.gameObject().activeInHierarchy()) return;
        auto* item = t.gameObject().GetComponent<Velmora::WayPointItem>();
        path.points.push_back(t.position());
        path.brakeSpeeds.push_back(item ? item->SoftBrakeSpeed : 0.0f);
    });
    return path;
}

/// Signed angle (degrees, right positive) from the car's nose to `target`, on the ground.
float BearingTo(const engine::Transform& car, const Vec3& target) {
    const Vec3 local = car.InverseTransformPoint(target);
    return std::atan2(local.x, local.z) * engine::kRad2Deg;
}

/// A pixel position for the script: window pixels, y from the top.
std::string Pixels(Vec2 screenUp) {
    const int x = static_cast<int>(std::lround(screenUp.x));
    const int y = static_cast<int>(std::lround(screenHeight - screenUp.y));
    return std::to_string(x) + " " + std::to_string(y);
}

Vec2 Centre(engine::World& world, const std::string& path) {
    engine::GameObject* o = world.Find(path);
    auto* r = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
    return r ? r->screenRect().center() : Vec2(0);
}

/// On-screen width of the element at `path`, pixels (0 when missing).
float Width(engine::World& world, const std::string& path) {
    engine::GameObject* o = world.Find(path);
    auto* r = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
    return r ? r->screenRect().width : 0.0f;
}

/// Injects a command the way the script runner does.
void Inject(const std::string& command) {
    std::istringstream in(command);
    std::string op, a, b, c, d;
    in >> op >> a >> b >> c >> d;
    if (op == "key") engine::Input::OnKey(a, b == "down");
    if (op == "touch") {
        const engine::TouchPhase phase =
            a == "down" ? engine::TouchPhase::Began : a == "up" ? engine::TouchPhase::Ended : engine::TouchPhase::Moved;
        engine::Input::OnTouch(std::atoi(b.c_str()), phase, std::strtof(c.c_str(), nullptr), std::strtof(d.c_str(), nullptr));
    }
}

struct Options {
    std::string mode = "keys";
    int scene = 3;
    uint64_t seed = 1;
    std::string prefsDir;
    std::string out;
    double maxSeconds = 420;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--mode") o.mode = v;
        else if (a == "--scene") o.scene = std::atoi(v.c_str());
        else if (a == "--seed") o.seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--prefs-dir") o.prefsDir = v;
        else if (a == "--out") o.out = v;
        else if (a == "--max-seconds") o.maxSeconds = std::atof(v.c_str());
        else if (a == "--size" && std::sscanf(v.c_str(), "%dx%d", &screenWidth, &screenHeight) == 2) continue;
        else {
            std::fprintf(stderr, "script_driver: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (o.out.empty() || o.prefsDir.empty() || (o.mode != "keys" && o.mode != "touch")) {
        std::fprintf(stderr, "usage: script_driver --mode keys|touch --scene N --seed N --prefs-dir DIR --out FILE\n");
        return 2;
    }

    // The game's own start-up, as korvanta --headless does it.
    Log::SetStderrLevel(LogLevel::Warning);
    Random::InitState(o.seed);
    Prefs::Open(o.prefsDir);
    Application::SetHeadless(true);
    World world;
    world.GetSubsystem<GuiSystem>();
    content::RegisterGameScenes(world);
    content::StartGame(world, o.scene);
    Application::SetScreenSize(screenWidth, screenHeight);
    world.GetSubsystem<Renderer>();

    ScriptWriter script;
    Path path;
    const bool touch = o.mode == "touch";
    // Held inputs: keys Up, Down, Left, Right; fingers 1 throttle, 2 wheel, 3 brake.
    bool up = false, down = false, left = false, right = false;
    bool throttleFinger = false, brakeFinger = false, wheelFinger = false;
    float fingerAngle = 0;  // degrees clockwise from the wheel's top
    // The finger holds the wheel at this share of its on-screen width from
    // the centre: inside the wheel at any window size.
    constexpr float kFingerRadiusShare = 0.34f;
    double stuckSince = -1;
    bool finished = false;
    int finishFrame = -1;
    const int maxFrames = static_cast<int>(o.maxSeconds / kFrame);

    bool releaseReset = false;
    // How far the car's steering went each way, and how often it was put back.
    float steerLeftMost = 0, steerRightMost = 0;
    int resets = 0;
    for (int frame = 0; frame < maxFrames; ++frame) {
        Input::BeginFrame();
        if (releaseReset) {
            Input::OnKey("R", false);
            releaseReset = false;
        }
        GameObject* car = world.FindWithTag("Player");
        auto* manager = world.FindObjectOfType<Velmora::Race_Manager>();
        if (path.points.empty()) path = ReadPath(world);
        auto* record = car ? car->GetComponent<Velmora::Racer_Register>() : nullptr;
        if (record && record->IsRacerFinished && !finished) {
            finished = true;
            finishFrame = frame;
        }
        if (finished && frame > finishFrame + 120) break;

        std::vector<std::string> wanted;  // commands in order of priority
        if (car && manager && manager->IsRaceStarted && !finished && path.points.size() > 2) {
            auto* body = car->GetComponent<Rigidbody>();
            const float speed = body ? Magnitude(body->velocity()) * 3.6f : 0;
            int nearest = 0;
            const Vec3 aim = path.Ahead(car->transform().position(), 9.0f + speed * 0.12f, nearest);
            const float bearing = BearingTo(car->transform(), aim);
            const float steerWanted = Clamp(bearing / 22.0f, -1.0f, 1.0f);
            const float target = std::min(path.SlowestAhead(nearest, 25.0f + speed * 0.9f, 115.0f) * 0.78f, 105.0f);
            auto* controller = car->GetComponent<Carvex::CarController>();
            const float steerNow = controller ? controller->lastInput().steer : 0;
            steerLeftMost = std::min(steerLeftMost, steerNow);
            steerRightMost = std::max(steerRightMost, steerNow);

            // Stuck (against a wall, turned round): the reset key puts the car back.
            const double now = world.time.unscaledTime;
            if (speed < 4 && now > 8) {
                if (stuckSince < 0) stuckSince = now;
            } else {
                stuckSince = -1;
            }
            const bool reset = stuckSince >= 0 && now - stuckSince > 2.5;

            if (!touch) {
                const bool wantUp = speed < target - 2 && !reset;
                const bool wantDown = speed > target + 8;
                const bool wantRight = steerNow < steerWanted - 0.06f;
                const bool wantLeft = steerNow > steerWanted + 0.06f;
                if (reset) wanted.push_back("key R press");
                if (up && !wantUp) wanted.push_back("key Up up");
                if (down && !wantDown) wanted.push_back("key Down up");
                if (left && !wantLeft) wanted.push_back("key Left up");
                if (right && !wantRight) wanted.push_back("key Right up");
                if (!left && wantLeft) wanted.push_back("key Left down");
                if (!right && wantRight) wanted.push_back("key Right down");
                if (!up && wantUp) wanted.push_back("key Up down");
                if (!down && wantDown) wanted.push_back("key Down down");
            } else {
                const Vec2 wheelCentre = Centre(world, "_TouchControls/Wheel");
                const float fingerRadius = Width(world, "_TouchControls/Wheel") * kFingerRadiusShare;
                auto onWheel = [&](float degrees) {
                    const float r = degrees * kDeg2Rad;
                    return wheelCentre + Vec2(std::sin(r), std::cos(r)) * fingerRadius;
                };
                const bool wantThrottle = speed < target - 2 && !reset;
                const bool wantBrake = speed > target + 8;
                const float angleWanted = Clamp(steerWanted * 110.0f, -100.0f, 100.0f);
                if (reset) wanted.push_back("key R press");  // the reset button is not part of this drive
                if (throttleFinger && !wantThrottle)
                    wanted.push_back("touch up 1 " + Pixels(Centre(world, "_TouchControls/Pedals/Throttle")));
                if (brakeFinger && !wantBrake)
                    wanted.push_back("touch up 3 " + Pixels(Centre(world, "_TouchControls/Pedals/Brake")));
                if (!wheelFinger) wanted.push_back("touch down 2 " + Pixels(onWheel(0)));
                else if (std::abs(angleWanted - fingerAngle) > 3)
                    wanted.push_back("touch move 2 " + Pixels(onWheel(angleWanted)) + " " + std::to_string(angleWanted));
                if (!throttleFinger && wantThrottle)
                    wanted.push_back("touch down 1 " + Pixels(Centre(world, "_TouchControls/Pedals/Throttle")));
                if (!brakeFinger && wantBrake)
                    wanted.push_back("touch down 3 " + Pixels(Centre(world, "_TouchControls/Pedals/Brake")));
            }
        }
        if (!wanted.empty() && script.Free(frame)) {
            std::string c = wanted.front();
            if (c == "key R press") {
                Input::OnKey("R", true);  // released in the next frame, as the runner does
                releaseReset = true;
                ++resets;
                script.Issue(frame, c, 2);
                stuckSince = -1;
            } else {
                // A wheel move carries the finger's angle after the pixels (not written out).
                std::istringstream in(c);
                std::string op, a, id, x, y, angle;
                in >> op >> a >> id >> x >> y >> angle;
                if (op == "touch") c = op + " " + a + " " + id + " " + x + " " + y;
                Inject(c);
                script.Issue(frame, c);
                if (c == "key Up down") up = true;
                else if (c == "key Up up") up = false;
                else if (c == "key Down down") down = true;
                else if (c == "key Down up") down = false;
                else if (c == "key Left down") left = true;
                else if (c == "key Left up") left = false;
                else if (c == "key Right down") right = true;
                else if (c == "key Right up") right = false;
                else if (op == "touch" && id == "1") throttleFinger = a == "down";
                else if (op == "touch" && id == "3") brakeFinger = a == "down";
                else if (op == "touch" && id == "2") {
                    wheelFinger = true;
                    fingerAngle = angle.empty() ? 0.0f : std::strtof(angle.c_str(), nullptr);
                }
            }
        }
        world.Frame(kFrame);
    }
    std::ostringstream header;
    header << "# Drives the player's car of scene " << o.scene << " to the finish by "
           << (touch ? "fingers on the on-screen wheel and pedals" : "keys alone")
           << " (seed " << o.seed << ", 1/60 s frames). Written by script_driver; do not edit by hand.\n";
    script.Line("wait 1");
    script.Line("quit");
    if (!script.Write(o.out, header.str())) {
        std::fprintf(stderr, "script_driver: cannot write %s\n", o.out.c_str());
        return 1;
    }
    std::printf("script_driver: %s, %zu lines, %s; steering reached %.2f left and %.2f right, %d resets\n",
                o.out.c_str(), script.size(), finished ? "the player's car finished" : "the player's car did NOT finish",
                std::fabs(steerLeftMost), steerRightMost, resets);
    // A drive whose input never reached the steering (a finger beside the
    // wheel) may still finish by resets alone: that is no drive.
    constexpr float kSteeredAtLeast = 0.5f;
    if (-steerLeftMost < kSteeredAtLeast || steerRightMost < kSteeredAtLeast) {
        std::printf("script_driver: the car was never steered %.1f of full lock each way\n", kSteeredAtLeast);
        return 1;
    }
    return finished ? 0 : 1;
}
