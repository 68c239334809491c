// One track's race drawn in a window, measured: the game's own track scene
// with eight cars, the player's car on the computer driver from the start,
// the chase camera following it. After the start and a warm-up it counts
// frames at each buffer swap for the given seconds and prints one JSON
// object: fps (median), p50/p95 frame times, draw calls, triangles, shaded-
// pixel overdraw (per group of what is drawn), peak memory, where a frame's
// time goes (the game's work, the renderer's pass, the GUI pass, presenting
// the frame) and, with --breakdown, what each group costs to draw (the same
// frame drawn again with that group left out, the GPU waited for each time).
//
//   KORVANTA_VSYNC=0 xvfb-run -a -s "-screen 0 1280x720x24" build/bin/render_race_bench --track 5 --seconds 30
//
// bench/render/race_fps runs it for every track on a given number of cores
// and prints the table; this program measures one race per process, so the
// peak memory is the race's own.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include "content/scenes/autopilot.hpp"
#include "content/scenes/scene_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui_system.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/batch2d.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/quality.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/event_system.hpp"
#include "game/progress/game_options.hpp"
#include "velmora/race/race_manager.hpp"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// --- what is drawn, by group ---

enum Group { kSky, kTerrain, kRoad, kScenery, kCars, kParticles, kTransparent, kOther, kGroupCount };
const char* kGroupNames[kGroupCount] = {"sky",  "terrain",   "road",        "scenery",
                                        "cars", "particles", "transparent", "other"};

int GroupOf(const DrawItem& item) {
    const Component* source = item.source;
    if (!source) return kOther;
    if (dynamic_cast<const ParticleSystem*>(source)) return kParticles;
    // Walk up to the root, remembering the child of "_Track" on the way.
    const Transform* t = &source->transform();
    std::string trackChild;
    while (t->parent()) {
        if (t->parent()->gameObject().name == "_Track") trackChild = t->gameObject().name;
        t = t->parent();
    }
    const GameObject& root = t->gameObject();
    if (root.name == "_Track") {
        if (trackChild == "Terrain" || trackChild == "Sea") return kTerrain;
        if (trackChild == "Road" || trackChild == "RunOff" || trackChild == "Kerbs" || trackChild == "GridBoxes" ||
            trackChild == "FinishLine" || trackChild == "GridMarks")
            return item.material->isTransparent() ? kTransparent : kRoad;
        return item.material->isTransparent() ? kTransparent : kScenery;
    }
    if (root.CompareTag("Player") || root.layer == 8) return item.material->isTransparent() ? kTransparent : kCars;
    if (item.material->isTransparent()) return kTransparent;
    if (root.name.rfind("_Start", 0) == 0) return kScenery;
    return kOther;
}

// --- the run ---

struct Options {
    int track = 5;
    double seconds = 30;
    double warmup = 3;
    int width = 1280, height = 720;
    bool breakdown = false;
    bool hud = true;
    std::string quality;  // "", low, medium, high
    bool adaptive = false;
    float scale = 0;  // > 0: this render scale, fixed
    std::string screenshot;
    std::string frameTimes;  // a file for every measured frame's time, ms, one a line
    /// Every second measured frame leaves this out ("hud", "3d" or a group:
    /// sky, terrain, ...): the two kinds of frame, drawn in turns, show what
    /// it costs with the machine's load falling on both alike.
    std::string alternate;
    uint32_t alternateGroups = 0;  // the groups it stands for (0: the HUD)
    /// > 0: every frame advances the game by this much (the race then plays the
    /// same however fast frames draw, so screenshots of two builds match) and the
    /// warm-up and measured stretch count game frames, not the wall clock.
    double frameSeconds = 0;
};

/// CPU time this process has used, all threads (the software GPU's too), ms.
/// On a shared machine it shows the frame's cost better than the wall clock:
/// time the core spent on other processes does not count.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

long PeakMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

/// Resident memory now by kind, MB: the heap, other anonymous memory, the
/// software GPU's compiler library and everything else mapped from files.
nlohmann::json ResidentMemory() {
    std::ifstream smaps("/proc/self/smaps");
    std::string line, name;
    double heap = 0, anon = 0, llvm = 0, files = 0;
    while (std::getline(smaps, line)) {
        std::istringstream in(line);
        std::string first;
        in >> first;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            std::string perms, offset, dev, inode;
            in >> perms >> offset >> dev >> inode;
            name.clear();
            std::getline(in, name);
            name.erase(0, name.find_first_not_of(' '));
        } else if (first == "Rss:") {
            double kb = 0;
            in >> kb;
            const double mb = kb / 1024.0;
            if (name == "[heap]") heap += mb;
            else if (name.empty() || name[0] == '[') anon += mb;
            else if (name.find("libLLVM") != std::string::npos) llvm += mb;
            else files += mb;
        }
    }
    return {{"heap", heap}, {"anonymous", anon}, {"llvm_library", llvm}, {"other_files", files}};
}

double Mean(const std::vector<double>& v) {
    double total = 0;
    for (double x : v) total += x;
    return v.empty() ? 0 : total / static_cast<double>(v.size());
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

/// The groups --alternate leaves out (0: the HUD instead); false for an unknown name.
bool AlternateMask(const std::string& part, uint32_t& mask) {
    mask = 0;
    if (part == "hud") return true;
    if (part == "3d") {
        mask = ~0u;
        return true;
    }
    for (int g = 0; g < kGroupCount; ++g)
        if (part == kGroupNames[g]) {
            mask = 1u << g;
            return true;
        }
    return false;
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--track" && (v = next())) o.track = std::atoi(v);
        else if (a == "--seconds" && (v = next())) o.seconds = std::atof(v);
        else if (a == "--warmup" && (v = next())) o.warmup = std::atof(v);
        else if (a == "--size" && (v = next())) {
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2) return false;
        } else if (a == "--breakdown") o.breakdown = true;
        else if (a == "--no-hud") o.hud = false;
        else if (a == "--quality" && (v = next())) o.quality = v;
        else if (a == "--adaptive") o.adaptive = true;
        else if (a == "--scale" && (v = next())) o.scale = static_cast<float>(std::atof(v));
        else if (a == "--screenshot" && (v = next())) o.screenshot = v;
        else if (a == "--frame-times" && (v = next())) o.frameTimes = v;
        else if (a == "--alternate" && (v = next())) {
            if (!AlternateMask(v, o.alternateGroups)) {
                std::fprintf(stderr, "render_race_bench: --alternate takes hud, 3d or a group (sky, terrain, road, scenery, "
                                     "cars, particles, transparent, other), not '%s'\n", v);
                return false;
            }
            o.alternate = v;
        }
        else if (a == "--frame-seconds" && (v = next())) o.frameSeconds = std::atof(v);
        else {
            std::fprintf(stderr,
                         "render_race_bench: cannot use '%s'\nusage: render_race_bench [--track 1-9] [--seconds S] "
                         "[--warmup S] [--size WxH] [--breakdown] [--no-hud] [--quality low|medium|high] "
                         "[--adaptive] [--scale S] [--screenshot FILE] [--frame-times FILE] [--alternate hud|3d|GROUP] [--frame-seconds S]\n",
                         a.c_str());
            return false;
        }
    }
    return o.track >= 1 && o.track <= 9 && o.seconds > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) return 2;
    setenv("KORVANTA_VSYNC", "0", 0);
    Log::SetQuiet(true);
    Random::InitState(1);
    // A save of its own, new each run: without --quality the game measures the
    // machine in the countdown and picks the preset, as on a first launch.
    char prefsTemplate[] = "/tmp/korvanta-render-bench-XXXXXX";
    const char* prefsDir = mkdtemp(prefsTemplate);
    Prefs::Open(prefsDir ? prefsDir : "/tmp");
    if (!o.quality.empty()) {
        const auto level = render::ParseQualityLevel(o.quality);
        if (!level) {
            std::fprintf(stderr, "render_race_bench: --quality wants low, medium or high, not '%s'\n", o.quality.c_str());
            return 2;
        }
        game::GameOptions::SetGraphicsQuality(static_cast<int>(*level));
    }

    World world;
    world.GetSubsystem<GuiSystem>();
    content::RegisterGameScenes(world);
    content::StartGame(world, content::TrackScene(o.track));
    auto& renderer = world.GetSubsystem<Renderer>();
    renderer.profiling.groupOf = GroupOf;
    renderer.profiling.skyGroup = kSky;
    auto& canvases = world.GetSubsystem<ui::EventSystem>();
    canvases.drawCanvases = o.hud;
    std::vector<double> withMs, withoutMs;  // --alternate: the frames drawn whole, and those without the part
    if (o.adaptive) render::Quality::SetAdaptiveScale(world, true);
    if (o.scale > 0) {  // for this run only: the preset stays stored
        render::QualitySettings q = renderer.quality();
        q.adaptiveScale = false;
        q.renderScale = o.scale;
        render::Quality::Apply(world, q);
    }

    nlohmann::json peakAt;  // the peak memory at moments of the run, MB
    peakAt["scene_built"] = static_cast<double>(PeakMemoryKb()) / 1024.0;
    bool engaged = false, started = false;
    Clock::time_point startTime, lastSwap;
    int phaseFrames = 0;  // frames since startTime
    auto phaseSeconds = [&](Clock::time_point now) {
        return o.frameSeconds > 0 ? phaseFrames * o.frameSeconds : std::chrono::duration<double>(now - startTime).count();
    };
    bool measuring = false, afterBreakdown = false, done = false;
    std::vector<double> frameMs, drawCalls, triangles, overdraw, scales;
    std::vector<std::vector<double>> groupOverdraw(kGroupCount);
    std::vector<double> groupDrawCalls(kGroupCount), groupTriangles(kGroupCount);
    int statFrames = 0, frameIndex = 0, cpuFrames = 0;
    World::PhaseTimes phases;  // the game's frame phases over the measured stretch
    double phasesWallMs = 0;
    double cpuStart = 0, cpuMs = 0, breakdownCpuMs = 0;
    nlohmann::json breakdown;

    auto breakdownNow = [&](World& w) {
        // The frame as it stands, drawn again whole and without each group in
        // turn; the GPU is waited for around every draw, and the CPU time of
        // the process (the software GPU's threads included) is what counts.
        auto timeDraw = [&](uint32_t skip) {
            std::vector<double> ms;
            for (int i = 0; i < 7; ++i) {
                renderer.profiling.skipGroups = skip;
                render::gl::Finish();
                const double t0 = ProcessCpuMs();
                renderer.RenderNow(w);
                render::gl::Finish();
                ms.push_back(ProcessCpuMs() - t0);
            }
            renderer.profiling.skipGroups = 0;
            return Percentile(ms, 0.5);
        };
        const double whole = timeDraw(0);
        const double nothing = timeDraw(~0u);
        nlohmann::json groups = nlohmann::json::object();
        for (int g = 0; g < kGroupCount; ++g) groups[kGroupNames[g]] = std::max(0.0, whole - timeDraw(1u << g));
        // The race screen's 2D pass alone (HUD, buttons, driving controls), over the drawn frame.
        std::vector<double> ui;
        for (int i = 0; i < 7; ++i) {
            render::gl::Finish();
            const double t0 = ProcessCpuMs();
            canvases.Draw();
            render::gl::Finish();
            ui.push_back(ProcessCpuMs() - t0);
        }
        groups["ui"] = Percentile(ui, 0.5);
        breakdown.push_back({{"whole_3d_ms", whole}, {"empty_3d_ms", nothing}, {"groups_ms", groups}});
    };

    platform::RunOptions run;
    run.width = o.width;
    run.height = o.height;
    run.maxFrameRate = -1;  // as fast as it draws
    run.windowFrameSeconds = o.frameSeconds;
    platform::Hooks hooks;
    hooks.beforeFrame = [&](World& w) {
        if (!engaged) engaged = content::EngageAutopilot(w);
        w.time.targetFrameRate = -1;  // the race camera asks for 60 frames a second; measured here is how fast they draw
        // Every 20th measured frame counts shaded pixels (and is left out of the timing).
        renderer.profiling.countShadedPixels = measuring && frameIndex % 20 == 0;
        if (!o.alternate.empty()) {
            const bool without = measuring && (frameIndex & 1);
            if (o.alternateGroups) renderer.profiling.skipGroups = without ? o.alternateGroups : 0u;
            else canvases.drawCanvases = o.hud && !without;
        }
    };
    hooks.afterFrame = [&](World& w) {
        const auto now = Clock::now();
        ++phaseFrames;
        const Renderer::Stats& s = renderer.stats();
        if (!started) {
            GameObject* m = w.Find("_RaceManager");
            auto* manager = m ? m->GetComponent<Velmora::Race_Manager>() : nullptr;
            if (!peakAt.contains("first_frame")) peakAt["first_frame"] = static_cast<double>(PeakMemoryKb()) / 1024.0;
            if (manager && manager->IsRaceStarted) {
                started = true;
                startTime = now;
                phaseFrames = 0;
                peakAt["race_started"] = static_cast<double>(PeakMemoryKb()) / 1024.0;
            }
        } else if (!measuring && phaseSeconds(now) >= o.warmup) {
            measuring = true;
            startTime = now;
            phaseFrames = 0;
            peakAt["measuring"] = static_cast<double>(PeakMemoryKb()) / 1024.0;
            cpuStart = ProcessCpuMs();
            w.phaseTimes.Reset();
        } else if (measuring) {
            const double ms = std::chrono::duration<double, std::milli>(now - lastSwap).count();
            if (renderer.profiling.countShadedPixels) {
                const double pixels = static_cast<double>(Application::screenWidth()) * Application::screenHeight();
                overdraw.push_back(static_cast<double>(s.shadedPixels) / pixels);
                for (int g = 0; g < kGroupCount; ++g)
                    groupOverdraw[g].push_back(static_cast<double>(s.groups[g].shadedPixels) / pixels);
            } else if (!afterBreakdown) {
                frameMs.push_back(ms);
                if (!o.alternate.empty()) ((frameIndex & 1) ? withoutMs : withMs).push_back(ms);
            }
            afterBreakdown = false;
            drawCalls.push_back(s.drawCalls);
            triangles.push_back(s.triangles);
            scales.push_back(renderer.renderScale());
            for (int g = 0; g < kGroupCount; ++g) {
                groupDrawCalls[g] += s.groups[g].drawCalls;
                groupTriangles[g] += s.groups[g].triangles;
            }
            ++statFrames;
            ++frameIndex;
            const double elapsed = phaseSeconds(now);
            if (o.breakdown && breakdown.size() < 3 && elapsed >= o.seconds * (static_cast<double>(breakdown.size()) + 0.5) / 3.0) {
                const double before = ProcessCpuMs();
                breakdownNow(w);
                breakdownCpuMs += ProcessCpuMs() - before;
                lastSwap = Clock::now();
                afterBreakdown = true;  // the next frame's time would hold the breakdown's
                return;
            }
            // A frame or two timed before the end, however slow the build (a
            // sanitizer build's first frames may take longer than a short run).
            const bool timed = renderer.profiling.countShadedPixels || frameMs.size() >= 2;
            if (elapsed >= o.seconds && timed && !done) {
                cpuMs = ProcessCpuMs() - cpuStart - breakdownCpuMs;
                cpuFrames = statFrames;
                phases = w.phaseTimes;
                phasesWallMs = std::chrono::duration<double, std::milli>(now - startTime).count();
                // The screenshot is read from the next frame before it is presented; quit after it.
                done = true;
                if (!o.screenshot.empty()) platform::SaveScreenshot(o.screenshot);
                else Application::Quit(0);
            } else if (done) {
                Application::Quit(0);
            }
        }
        lastSwap = Clock::now();
    };
    nlohmann::json residentAtEnd;
    const int code = platform::Run(world, run, hooks);
    residentAtEnd = ResidentMemory();
    if (code == platform::kExitNoDisplay) {
        std::fprintf(stderr, "render_race_bench: no display (run under xvfb-run)\n");
        return 4;
    }
    if (frameMs.empty()) {
        std::fprintf(stderr, "render_race_bench: track %d: no frames were measured (did the race start?)\n", o.track);
        return 1;
    }
    if (!o.frameTimes.empty()) {
        // In the order drawn, to see whether slow frames come alone or in runs.
        if (FILE* f = std::fopen(o.frameTimes.c_str(), "w")) {
            for (double ms : frameMs) std::fprintf(f, "%.3f\n", ms);
            std::fclose(f);
        } else {
            std::fprintf(stderr, "render_race_bench: cannot write %s\n", o.frameTimes.c_str());
        }
    }
    const double p50 = Percentile(frameMs, 0.5);
    nlohmann::json out;
    out["track"] = o.track;
    out["size"] = std::to_string(o.width) + "x" + std::to_string(o.height);
    out["frames"] = frameMs.size();
    out["fps_median"] = 1000.0 / p50;
    out["fps_mean"] = 1000.0 / std::max(1e-9, Mean(frameMs));
    out["frame_ms_p50"] = p50;
    out["frame_ms_p95"] = Percentile(frameMs, 0.95);
    out["frame_ms_max"] = Percentile(frameMs, 1.0);
    // CPU time per frame over the whole stretch (frames that counted pixels
    // included), and the frame rate an otherwise idle core would give.
    out["cpu_ms_per_frame"] = cpuFrames ? cpuMs / cpuFrames : 0.0;
    out["fps_cpu"] = cpuMs > 0 ? 1000.0 * cpuFrames / cpuMs : 0.0;
    if (cpuFrames > 0 && !o.breakdown) {
        // Where a frame's time goes, ms a frame: the game's own work (scripts,
        // physics, the computer drivers), the renderer's pass (the 3D pass, the
        // stretch, the race screen's 2D pass, and any wait for the software GPU
        // in between), the GUI pass, and outside the game's frame (presenting it:
        // the wait for the last of it to be drawn, the copy to the window).
        const double n = cpuFrames;
        const double game = phases.Total() - phases.render - phases.gui;
        out["frame_phases_ms"] = {{"game", game * 1000.0 / n},
                                  {"render", phases.render * 1000.0 / n},
                                  {"gui", phases.gui * 1000.0 / n},
                                  {"outside_frame", std::max(0.0, phasesWallMs - phases.Total() * 1000.0) / n}};
    }
    out["draw_calls"] = Percentile(drawCalls, 0.5);
    out["triangles"] = Percentile(triangles, 0.5);
    out["overdraw"] = Percentile(overdraw, 0.5);
    out["render_scale_median"] = Percentile(scales, 0.5);
    nlohmann::json groups = nlohmann::json::object();
    for (int g = 0; g < kGroupCount; ++g)
        groups[kGroupNames[g]] = {{"draw_calls", groupDrawCalls[g] / std::max(1, statFrames)},
                                  {"triangles", groupTriangles[g] / std::max(1, statFrames)},
                                  {"overdraw", Percentile(groupOverdraw[g], 0.5)}};
    out["groups"] = groups;
    if (!o.alternate.empty() && !withMs.empty() && !withoutMs.empty()) {
        out["alternate"] = {{"part", o.alternate},
                            {"frames", withMs.size() + withoutMs.size()},
                            {"mean_ms_with", Mean(withMs)},
                            {"mean_ms_without", Mean(withoutMs)},
                            {"cost_ms", Mean(withMs) - Mean(withoutMs)}};
    }
    out["ui_draw_calls"] = render::Batch2D::Get().drawCalls();
    out["peak_memory_mb"] = static_cast<double>(PeakMemoryKb()) / 1024.0;
    out["resident_at_end_mb"] = residentAtEnd;
    out["peak_memory_at_mb"] = peakAt;
    const int chosen = game::GameOptions::GraphicsQuality();
    out["quality"] = chosen == game::GameOptions::kQualityAuto ? "auto" : render::QualityLevelName(static_cast<render::QualityLevel>(chosen));
    out["quality_measured"] = o.quality.empty();
    if (prefsDir) {
        std::error_code ec;
        std::filesystem::remove_all(prefsDir, ec);
    }
    if (!breakdown.empty()) out["breakdown"] = breakdown;
    std::printf("%s\n", out.dump().c_str());
    return 0;
}
