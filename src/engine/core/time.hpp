#pragma once
// Game time. The world advances it once a frame; game time is real time times
// the time scale (the game runs at 1.5), capped at maximumDeltaTime per frame.
// Inside FixedUpdate and physics callbacks, deltaTime is the fixed step and
// time is the fixed-step clock.

namespace engine {

struct TimeState {
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;          ///< game seconds per fixed step
    float maximumDeltaTime = 1.0f / 3.0f;  ///< cap on one frame's game time
    float deltaTime = 0.0f;                ///< game seconds of this frame
    float unscaledDeltaTime = 0.0f;        ///< real seconds of this frame
    double time = 0.0;                     ///< game seconds since start-up
    double fixedTime = 0.0;                ///< game time of the last fixed step
    double unscaledTime = 0.0;             ///< real seconds since start-up
    double timeSinceLevelLoad = 0.0;
    double levelLoadTime = 0.0;
    int frameCount = 0;
    int fixedStepCount = 0;
    bool inFixedTimeStep = false;
    int targetFrameRate = -1;  ///< -1: as fast as the display allows
};

/// Reads the current world's time (see World::Current).
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedTime();
    static float timeSinceLevelLoad();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    static float maximumDeltaTime();
    static bool inFixedTimeStep();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
