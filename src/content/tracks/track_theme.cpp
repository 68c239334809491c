#include "content/tracks/track_theme.hpp"

#include <algorithm>

namespace content {

TrackTheme ThemeFor(const TrackDef& def) {
    TrackTheme t;
    const std::string& theme = def.theme;
    if (theme == "countryside") {
        t.hillHeight = 7;
        if (def.seed % 2 == 0) {
            // Late summer: golden fields, autumn trees and a warmer, lower sun in a wider valley.
            t.groundTint = {1.0f, 0.92f, 0.62f, 1};
            t.shoulderTint = {0.95f, 0.95f, 0.80f, 1};
            t.foliage = {0.72f, 0.42f, 0.12f, 1};
            t.foliageAlt = {0.55f, 0.55f, 0.16f, 1};
            t.skyHorizon = {0.90f, 0.84f, 0.74f};
            t.fogColor = {0.88f, 0.83f, 0.74f};
            t.sunColor = {1.0f, 0.88f, 0.70f};
            t.sunPitchDegrees = 32;
            t.hillHeight = 16;
        }
    } else if (theme == "coast") {
        t.groundTexture = "grass";
        t.shoulderTexture = "sand";
        t.groundTint = {0.95f, 1.0f, 0.85f, 1};
        t.skyHorizon = {0.78f, 0.87f, 0.94f};
        t.skyZenith = {0.18f, 0.45f, 0.85f};
        t.fogColor = {0.78f, 0.86f, 0.93f};
        t.hillHeight = 5;
        t.sea = true;
        t.trees = TreeStyle::Palm;
        t.foliage = {0.22f, 0.52f, 0.20f, 1};
        t.foliageAlt = {0.32f, 0.60f, 0.22f, 1};
        t.trunk = {0.55f, 0.42f, 0.28f, 1};
    } else if (theme == "desert") {
        t.groundTexture = "sand";
        t.shoulderTexture = "gravel";
        t.shoulderTint = {1.0f, 0.92f, 0.80f, 1};
        t.skyHorizon = {0.93f, 0.86f, 0.72f};
        t.skyZenith = {0.30f, 0.52f, 0.82f};
        t.skyGround = {0.80f, 0.68f, 0.48f};
        t.fogColor = {0.92f, 0.84f, 0.70f};
        t.sunColor = {1.0f, 0.93f, 0.80f};
        t.sunIntensity = 1.1f;
        t.sunPitchDegrees = 60;
        t.hillHeight = 10;
        t.trees = TreeStyle::Cactus;
        t.foliage = {0.32f, 0.52f, 0.26f, 1};
        t.foliageAlt = {0.40f, 0.58f, 0.30f, 1};
        t.rock = {0.72f, 0.50f, 0.34f, 1};
    } else if (theme == "forest") {
        t.groundTexture = "grass";
        t.shoulderTexture = "dirt";
        t.groundTint = {0.78f, 0.90f, 0.72f, 1};
        t.skyHorizon = {0.70f, 0.76f, 0.80f};
        t.skyZenith = {0.36f, 0.46f, 0.58f};
        t.fogColor = {0.62f, 0.68f, 0.70f};
        t.fogStart = 60;
        t.fogEnd = 420;
        t.ambient = {0.40f, 0.42f, 0.46f};
        t.sunIntensity = 0.75f;
        t.hillHeight = 9;
        t.trees = TreeStyle::Conifer;
        t.foliage = {0.12f, 0.32f, 0.14f, 1};
        t.foliageAlt = {0.16f, 0.40f, 0.18f, 1};
    } else if (theme == "snow") {
        t.groundTexture = "snow";
        t.shoulderTexture = "snow";
        t.shoulderTint = {0.90f, 0.92f, 0.96f, 1};
        t.skyHorizon = {0.84f, 0.88f, 0.94f};
        t.skyZenith = {0.42f, 0.56f, 0.76f};
        t.skyGround = {0.85f, 0.88f, 0.92f};
        t.fogColor = {0.86f, 0.89f, 0.94f};
        t.fogStart = 90;
        t.fogEnd = 560;
        t.ambient = {0.50f, 0.53f, 0.60f};
        t.sunColor = {1.0f, 0.98f, 0.95f};
        t.sunIntensity = 0.85f;
        t.sunPitchDegrees = 30;
        t.hillHeight = 14;
        t.trees = TreeStyle::SnowConifer;
        t.foliage = {0.14f, 0.30f, 0.20f, 1};
        t.foliageAlt = {0.93f, 0.95f, 0.98f, 1};
        t.rock = {0.45f, 0.46f, 0.50f, 1};
    } else if (theme == "night_city") {
        t.groundTexture = "gravel";
        t.shoulderTexture = "gravel";
        t.groundTint = {0.45f, 0.45f, 0.50f, 1};
        t.shoulderTint = {0.55f, 0.55f, 0.60f, 1};
        t.hillHeight = 0;
        t.rock = {0.30f, 0.30f, 0.34f, 1};
    } else if (theme == "mountain") {
        t.groundTexture = "grass";
        t.shoulderTexture = "gravel";
        t.groundTint = {0.80f, 0.88f, 0.74f, 1};
        t.skyHorizon = {0.76f, 0.84f, 0.92f};
        t.skyZenith = {0.20f, 0.40f, 0.78f};
        t.fogColor = {0.74f, 0.80f, 0.88f};
        t.fogEnd = 800;
        t.hillHeight = 38;
        t.trees = TreeStyle::Conifer;
        t.foliage = {0.14f, 0.34f, 0.16f, 1};
        t.foliageAlt = {0.20f, 0.42f, 0.20f, 1};
        t.rock = {0.50f, 0.49f, 0.47f, 1};
    }

    if (def.environment.night || theme == "night_city") {
        t.night = true;
        t.skyHorizon = {0.10f, 0.12f, 0.22f};
        t.skyZenith = {0.01f, 0.02f, 0.06f};
        t.skyGround = {0.05f, 0.05f, 0.08f};
        t.fogColor = {0.07f, 0.08f, 0.14f};
        t.fogStart = 80;
        t.fogEnd = 520;
        t.ambient = {0.22f, 0.24f, 0.32f};
        t.sunColor = {0.55f, 0.62f, 0.85f};
        t.sunIntensity = 0.45f;
        t.sunPitchDegrees = 55;
    }
    if (def.environment.rain) {
        // Overcast: a grey sky, flat light and closer fog.
        auto grey = [](engine::Vec3 c, float k) { return c * (1 - k) + engine::Vec3(0.5f * (c.r + c.g + c.b) / 1.5f) * k; };
        t.skyHorizon = grey(t.skyHorizon, 0.6f);
        t.skyZenith = grey(t.skyZenith, 0.6f) * 0.85f;
        t.fogColor = grey(t.fogColor, 0.6f);
        t.fogEnd *= 0.75f;
        t.sunIntensity *= 0.7f;
    }
    if (def.environment.fogDensity > 0) {
        // Exponential density to a linear range with the same 95 % point.
        t.fogStart = 10;
        t.fogEnd = std::min(t.fogEnd, 3.0f / def.environment.fogDensity);
    }
    return t;
}

}  // namespace content
