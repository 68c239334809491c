/*
 * Builds the look of a track from its definition. ThemeFor starts from the defaults in the
 * TrackTheme struct, hands the struct to one theme function chosen by name, then applies the
 * environment on top: night, then rain, then fog density. A theme function overwrites just the
 * fields it names, so a field it leaves out keeps the struct's default. The order of the
 * environment steps matters, because rain scales and fog density caps whatever values the steps
 * before them left. There is no shared state; a fresh theme is returned by value each time.
 */
#include "content/tracks/track_theme.hpp"

#include <algorithm>

namespace content {

namespace {

using Kind = ScatterShare::Kind;

// The share holds no tree style, just the kind and the distances past the barrier; the style is in
// the theme's own tree fields. Trees(0.70f, 6) means 70 % of the scenery, between 6 and 60 m out.
ScatterShare Trees(float share, float nearM = 4, float farM = 60) { return {Kind::Tree, share, PropKind::None, nearM, farM}; }
ScatterShare Rocks(float share, float nearM = 3, float farM = 60) { return {Kind::Rock, share, PropKind::None, nearM, farM}; }
// Unlike trees and rocks, props have no default distances, so each theme must state a range that
// suits the object: 12 to 70 m for hay bales, but 1.5 to 5 m for snow poles.
ScatterShare Props(PropKind prop, float share, float nearM, float farM) { return {Kind::Prop, share, prop, nearM, farM}; }

// Spring morning on farmland: fresh green fields, hay, hedges and wooden
// fences, a low sun from the east.
void Countryside(TrackTheme& t) {
    // These values also serve any theme name that ThemeFor does not know, so a change here shows
    // on those tracks too.
    t.timeOfDay = "spring morning";
    t.groundTint = {0.95f, 1.0f, 0.85f, 1};
    t.shoulderTint = {0.92f, 1.0f, 0.86f, 1};
    t.skyZenith = {0.28f, 0.52f, 0.88f};
    t.skyHorizon = {0.80f, 0.88f, 0.95f};
    t.fogColor = {0.78f, 0.86f, 0.93f};
    t.fogStart = 150;
    t.fogEnd = 760;
    t.sunColor = {1.0f, 0.95f, 0.84f};
    t.sunIntensity = 1.05f;
    t.sunPitchDegrees = 30;
    t.sunYawDegrees = 70;
    t.ambient = {0.44f, 0.47f, 0.52f};
    t.sunDisc = {1.0f, 0.97f, 0.86f, 1};
    t.hillHeight = 7;
    t.backdrop = Backdrop::Hills;
    t.backdropColor = {0.42f, 0.58f, 0.46f, 1};
    t.backdropHeight = 45;
    t.trees = TreeStyle::Broadleaf;
    t.foliage = {0.22f, 0.50f, 0.16f, 1};
    t.foliageAlt = {0.36f, 0.60f, 0.20f, 1};
    t.masonry = {0.64f, 0.58f, 0.50f, 1};
    // Assigning the list replaces it whole. The shares have to add to 1: here 0.70 + 0.04 + 0.16 +
    // 0.10. Raising one means lowering another.
    t.scatter = {Trees(0.70f, 6), Rocks(0.04f), Props(PropKind::HayBale, 0.16f, 12, 70), Props(PropKind::Bush, 0.10f, 3, 25)};
    t.fence = FenceStyle::Wooden;
}

// A harbour at midday: turquoise sea, sand, palms and beach huts, white walls.
void Coast(TrackTheme& t) {
    t.timeOfDay = "midday";
    t.shoulderTexture = "sand";
    t.shoulderTint = {0.86f, 0.82f, 0.72f, 1};
    t.kerbTexture = "kerb_blue";
    t.groundTint = {0.92f, 1.0f, 0.78f, 1};
    t.asphaltTint = {0.96f, 0.96f, 0.98f, 1};
    t.skyZenith = {0.10f, 0.36f, 0.82f};
    t.skyHorizon = {0.68f, 0.84f, 0.96f};
    t.fogColor = {0.72f, 0.85f, 0.95f};
    t.fogStart = 160;
    t.fogEnd = 850;
    t.sunColor = {1.0f, 1.0f, 0.95f};
    t.sunIntensity = 1.12f;
    t.sunPitchDegrees = 66;
    t.sunYawDegrees = 200;
    t.ambient = {0.46f, 0.50f, 0.56f};
    t.hillHeight = 5;
    // The one theme that turns the water plane on; seaColor matters only with it.
    t.sea = true;
    t.seaColor = {0.04f, 0.46f, 0.60f, 1};
    t.backdrop = Backdrop::Ridges;
    t.backdropColor = {0.46f, 0.58f, 0.66f, 1};
    t.backdropHeight = 35;
    t.trees = TreeStyle::Palm;
    t.foliage = {0.22f, 0.55f, 0.22f, 1};
    t.foliageAlt = {0.32f, 0.62f, 0.24f, 1};
    t.trunk = {0.58f, 0.45f, 0.30f, 1};
    t.masonry = {0.88f, 0.86f, 0.80f, 1};
    // Giving all three stripes one colour makes a plain wall, in place of the default dark and
    // light alternation; only the accent at corners still stands out.
    t.barrier[0] = t.barrier[1] = t.barrier[2] = {0.94f, 0.94f, 0.92f, 1};
    t.barrierAccent = {0.12f, 0.32f, 0.72f, 1};
    t.scatter = {Trees(0.50f), Rocks(0.20f), Props(PropKind::Umbrella, 0.15f, 4, 30), Props(PropKind::BeachHut, 0.15f, 8, 40)};
}

// Dunes in the heat of the afternoon: orange sand, red rock and mesas, cacti.
void Desert(TrackTheme& t) {
    t.timeOfDay = "hot afternoon";
    t.groundTexture = "sand";
    t.shoulderTexture = "gravel";
    t.kerbTexture = "kerb_yellow";
    t.groundTint = {1.0f, 0.86f, 0.68f, 1};
    t.shoulderTint = {1.0f, 0.85f, 0.70f, 1};
    // Red and green go above 1 here, unlike in the other tints, so code that takes a tint must not
    // assume a range of 0 to 1.
    t.asphaltTint = {1.06f, 1.02f, 0.95f, 1};
    t.skyZenith = {0.32f, 0.52f, 0.80f};
    t.skyHorizon = {0.97f, 0.88f, 0.70f};
    t.fogColor = {0.94f, 0.84f, 0.66f};
    t.fogStart = 130;
    t.fogEnd = 800;
    t.sunColor = {1.0f, 0.88f, 0.68f};
    t.sunIntensity = 1.15f;
    t.sunPitchDegrees = 34;
    t.sunYawDegrees = 250;
    t.ambient = {0.52f, 0.45f, 0.38f};
    t.sunDisc = {1.0f, 0.93f, 0.76f, 1};
    t.hillHeight = 10;
    t.backdrop = Backdrop::Mesas;
    t.backdropColor = {0.74f, 0.44f, 0.30f, 1};
    t.backdropHeight = 70;
    t.trees = TreeStyle::Cactus;
    t.foliage = {0.32f, 0.52f, 0.26f, 1};
    t.foliageAlt = {0.40f, 0.58f, 0.30f, 1};
    t.rock = {0.74f, 0.44f, 0.28f, 1};
    t.masonry = {0.80f, 0.62f, 0.45f, 1};
    // Only the middle stripe changes. The outer two keep their near-black default, so the barrier
    // runs black, yellow, black.
    t.barrier[1] = {0.96f, 0.78f, 0.12f, 1};
    t.scatter = {Trees(0.35f, 4, 50), Rocks(0.45f), Props(PropKind::Shrub, 0.20f, 3, 50)};
}

// A mountain pass in the crisp early morning: pines, grey rock, snow on the peaks.
void Mountain(TrackTheme& t) {
    t.timeOfDay = "early morning";
    t.shoulderTexture = "gravel";
    t.groundTint = {0.78f, 0.90f, 0.72f, 1};
    t.asphaltTint = {0.92f, 0.93f, 0.96f, 1};
    t.skyZenith = {0.18f, 0.38f, 0.76f};
    t.skyHorizon = {0.92f, 0.86f, 0.82f};
    t.fogColor = {0.82f, 0.82f, 0.86f};
    t.fogStart = 150;
    t.fogEnd = 900;
    t.sunColor = {1.0f, 0.84f, 0.66f};
    t.sunIntensity = 1.0f;
    t.sunPitchDegrees = 16;
    t.sunYawDegrees = 110;
    t.ambient = {0.40f, 0.45f, 0.56f};
    t.sunDisc = {1.0f, 0.90f, 0.72f, 1};
    // The highest relief of the themes, shared with Highland. ValidateLayout builds its terrain
    // from the theme and checks the road supports against it, so validate the tracks again after
    // changing the land.
    t.hillHeight = 38;
    t.backdrop = Backdrop::Peaks;
    t.backdropColor = {0.84f, 0.86f, 0.93f, 1};
    t.backdropHeight = 230;
    t.trees = TreeStyle::Conifer;
    t.foliage = {0.12f, 0.32f, 0.16f, 1};
    t.foliageAlt = {0.18f, 0.40f, 0.20f, 1};
    t.rock = {0.50f, 0.49f, 0.47f, 1};
    t.masonry = {0.56f, 0.54f, 0.51f, 1};
    t.scatter = {Trees(0.65f), Rocks(0.30f), Props(PropKind::Cairn, 0.05f, 6, 40)};
}

// Snowfields as the winter sun goes down: peach sky, blue shadows, snowy firs.
void Snow(TrackTheme& t) {
    t.timeOfDay = "winter sunset";
    // groundTint is left at its default white, so the terrain shows the snow texture untinted.
    t.groundTexture = "snow";
    t.shoulderTexture = "snow";
    t.shoulderTint = {0.90f, 0.92f, 0.96f, 1};
    t.asphaltTint = {0.82f, 0.84f, 0.90f, 1};
    t.skyZenith = {0.32f, 0.42f, 0.66f};
    t.skyHorizon = {0.98f, 0.80f, 0.68f};
    t.fogColor = {0.90f, 0.84f, 0.86f};
    t.fogStart = 110;
    t.fogEnd = 720;
    t.sunColor = {1.0f, 0.74f, 0.55f};
    t.sunIntensity = 0.95f;
    t.sunPitchDegrees = 10;
    t.sunYawDegrees = 235;
    t.ambient = {0.55f, 0.58f, 0.72f};
    t.sunDisc = {1.0f, 0.82f, 0.62f, 1};
    t.sunDiscDegrees = 3.5f;
    t.hillHeight = 14;
    t.backdrop = Backdrop::Peaks;
    t.backdropColor = {0.86f, 0.84f, 0.92f, 1};
    t.backdropHeight = 160;
    t.trees = TreeStyle::SnowConifer;
    t.foliage = {0.14f, 0.30f, 0.20f, 1};
    // Nearly white, where the other themes that set this field use a second shade of green.
    t.foliageAlt = {0.95f, 0.96f, 0.99f, 1};
    t.rock = {0.45f, 0.46f, 0.50f, 1};
    t.masonry = {0.62f, 0.62f, 0.66f, 1};
    // The first stripe keeps its near-black default, which makes the turn black, red, white.
    t.barrier[1] = {0.85f, 0.15f, 0.12f, 1};
    t.barrier[2] = {0.95f, 0.95f, 0.95f, 1};
    t.barrierAccent = {0.10f, 0.30f, 0.80f, 1};
    t.scatter = {Trees(0.60f), Rocks(0.12f), Props(PropKind::SnowPole, 0.20f, 1.5f, 5), Props(PropKind::Snowman, 0.08f, 8, 40)};
    t.fence = FenceStyle::SnowFence;
}

// The city by night: towers with lit windows, street lamps, neon boards.
void NightCity(TrackTheme& t) {
    // Sky, fog, sun and ambient are not set here because the night step in ThemeFor overwrites
    // them. The sun's yaw is not among the fields it writes, so that stays at the struct's 35
    // degrees.
    t.timeOfDay = "night";
    t.groundTexture = "gravel";
    t.shoulderTexture = "gravel";
    t.groundTint = {0.40f, 0.40f, 0.45f, 1};
    t.shoulderTint = {0.50f, 0.50f, 0.55f, 1};
    t.asphaltTint = {0.75f, 0.76f, 0.82f, 1};
    t.hillHeight = 0;
    t.backdrop = Backdrop::Skyline;
    t.backdropColor = {0.07f, 0.07f, 0.11f, 1};
    t.backdropHeight = 120;
    t.rock = {0.30f, 0.30f, 0.34f, 1};
    t.masonry = {0.34f, 0.35f, 0.40f, 1};
    t.barrier[0] = t.barrier[1] = t.barrier[2] = {0.22f, 0.22f, 0.26f, 1};
    t.barrierAccent = {1.0f, 0.80f, 0.10f, 1};
    // The only building share in the table, so it is written out in full rather than through a
    // helper. With no tree share in the list, the tree and foliage fields can stay at their
    // defaults.
    t.scatter = {{Kind::Building, 0.85f, PropKind::None, 10, 45}, Props(PropKind::Billboard, 0.15f, 6, 25)};
    // This alone triggers the night step in ThemeFor, even when the track's environment does not
    // ask for night.
    t.night = true;
}

// Deep forest on a grey, rainy day: dark firs, mist, logs by the road.
void Forest(TrackTheme& t) {
    t.timeOfDay = "rainy day";
    t.shoulderTexture = "dirt";
    t.groundTint = {0.70f, 0.84f, 0.66f, 1};
    t.asphaltTint = {0.82f, 0.84f, 0.86f, 1};
    t.skyZenith = {0.40f, 0.45f, 0.50f};
    t.skyHorizon = {0.64f, 0.68f, 0.68f};
    t.fogColor = {0.56f, 0.62f, 0.60f};
    t.fogStart = 40;
    // The shortest view of all the themes, and a rainy environment shortens it further, from 380
    // to 323 m.
    t.fogEnd = 380;
    t.sunColor = {0.85f, 0.88f, 0.92f};
    t.sunIntensity = 0.55f;
    t.sunPitchDegrees = 45;
    t.sunYawDegrees = 160;
    t.ambient = {0.46f, 0.50f, 0.50f};
    // Zero alpha means no disc is drawn. The night step assigns the whole colour, alpha included,
    // so a forest at night gets its moon back unless it also rains.
    t.sunDisc.a = 0;
    t.hillHeight = 9;
    t.backdrop = Backdrop::Ridges;
    t.backdropColor = {0.24f, 0.33f, 0.28f, 1};
    t.backdropHeight = 70;
    t.trees = TreeStyle::Conifer;
    t.secondTrees = TreeStyle::Broadleaf;
    // A fraction of the trees, not of all scenery: 0.2 of the 0.78 tree share is about 0.16 of the
    // total.
    t.secondTreeShare = 0.2f;
    t.foliage = {0.10f, 0.27f, 0.13f, 1};
    t.foliageAlt = {0.14f, 0.34f, 0.16f, 1};
    t.rock = {0.42f, 0.46f, 0.40f, 1};
    t.masonry = {0.48f, 0.48f, 0.45f, 1};
    t.scatter = {Trees(0.78f, 3), Rocks(0.08f), Props(PropKind::LogPile, 0.08f, 4, 20), Props(PropKind::Stump, 0.06f, 3, 30)};
}

// Vineyards in the golden evening: rows of vines, cypresses, olive trees and
// low stone walls under a sun going down in the west.
void Vineyard(TrackTheme& t) {
    t.timeOfDay = "golden sunset";
    t.shoulderTexture = "gravel";
    t.kerbTexture = "kerb_green";
    t.groundTint = {0.95f, 0.86f, 0.52f, 1};
    t.shoulderTint = {1.0f, 0.90f, 0.76f, 1};
    t.asphaltTint = {1.0f, 0.96f, 0.92f, 1};
    t.skyZenith = {0.24f, 0.24f, 0.50f};
    t.skyHorizon = {1.0f, 0.62f, 0.36f};
    t.fogColor = {0.96f, 0.68f, 0.48f};
    t.fogStart = 140;
    t.fogEnd = 800;
    t.sunColor = {1.0f, 0.62f, 0.34f};
    t.sunIntensity = 1.0f;
    t.sunPitchDegrees = 7;
    t.sunYawDegrees = 285;
    t.ambient = {0.54f, 0.46f, 0.46f};
    t.sunDisc = {1.0f, 0.72f, 0.40f, 1};
    t.sunDiscDegrees = 4;
    t.hillHeight = 16;
    t.backdrop = Backdrop::Hills;
    t.backdropColor = {0.50f, 0.36f, 0.46f, 1};
    t.backdropHeight = 70;
    t.trees = TreeStyle::Cypress;
    t.secondTrees = TreeStyle::Broadleaf;  // olive trees
    t.secondTreeShare = 0.4f;
    t.foliage = {0.14f, 0.30f, 0.14f, 1};
    t.foliageAlt = {0.46f, 0.52f, 0.32f, 1};
    t.trunk = {0.42f, 0.34f, 0.26f, 1};
    t.rock = {0.70f, 0.60f, 0.48f, 1};
    t.masonry = {0.82f, 0.66f, 0.48f, 1};
    t.barrier[0] = {0.85f, 0.15f, 0.12f, 1};
    t.barrier[1] = {0.95f, 0.95f, 0.95f, 1};
    t.barrier[2] = {0.12f, 0.55f, 0.22f, 1};
    // The shares still add to 1 with five entries: 0.40 + 0.40 + 0.08 + 0.04 + 0.08.
    t.scatter = {Props(PropKind::VineRow, 0.40f, 8, 60), Trees(0.40f, 5), Props(PropKind::Barrel, 0.08f, 4, 15),
                 Rocks(0.04f), Props(PropKind::Bush, 0.08f, 3, 25)};
    t.fence = FenceStyle::DryStone;
}

// A bare summit in the twilight after sunset: heather, boulders, cairns,
// dwarf pines and dark peaks against a rose horizon.
void Highland(TrackTheme& t) {
    t.timeOfDay = "twilight";
    t.shoulderTexture = "gravel";
    t.groundTint = {0.64f, 0.52f, 0.46f, 1};
    t.shoulderTint = {0.70f, 0.68f, 0.70f, 1};
    t.asphaltTint = {0.86f, 0.86f, 0.92f, 1};
    t.skyZenith = {0.08f, 0.10f, 0.28f};
    t.skyHorizon = {0.90f, 0.48f, 0.46f};
    t.fogColor = {0.46f, 0.36f, 0.48f};
    t.fogStart = 120;
    t.fogEnd = 760;
    t.sunColor = {0.92f, 0.60f, 0.62f};
    t.sunIntensity = 0.65f;
    t.sunPitchDegrees = 6;
    t.sunYawDegrees = 300;
    t.ambient = {0.42f, 0.40f, 0.54f};
    t.sunDisc = {1.0f, 0.56f, 0.46f, 1};
    t.hillHeight = 38;
    t.backdrop = Backdrop::Peaks;
    t.backdropColor = {0.20f, 0.18f, 0.30f, 1};
    t.backdropHeight = 200;
    t.trees = TreeStyle::DwarfPine;
    t.foliage = {0.14f, 0.24f, 0.16f, 1};
    t.foliageAlt = {0.20f, 0.28f, 0.18f, 1};
    t.rock = {0.36f, 0.34f, 0.36f, 1};
    t.masonry = {0.44f, 0.42f, 0.44f, 1};
    t.scatter = {Rocks(0.40f), Props(PropKind::Heather, 0.35f, 3, 50), Trees(0.18f), Props(PropKind::Cairn, 0.07f, 6, 40)};
    t.fence = FenceStyle::DryStone;
}

}  // namespace

TrackTheme ThemeFor(const TrackDef& def) {
    TrackTheme t;
    // Copied before the match below, so a track with an unknown theme keeps its own name while it
    // looks like Countryside.
    t.name = def.theme;
    const std::string& theme = def.theme;
    // The match is exact and case-sensitive, and a miss is not reported: "Coast" with a capital
    // would end in the Countryside branch.
    if (theme == "coast") Coast(t);
    else if (theme == "desert") Desert(t);
    else if (theme == "mountain") Mountain(t);
    else if (theme == "snow") Snow(t);
    else if (theme == "night_city") NightCity(t);
    else if (theme == "forest") Forest(t);
    else if (theme == "vineyard") Vineyard(t);
    else if (theme == "highland") Highland(t);
    else Countryside(t);

    // Either source is enough. The step replaces the daylight colours, fog range and sun height,
    // so no theme's daytime light shows through, while surfaces, land, scenery and the sun's yaw
    // remain the theme's.
    if (t.night || def.environment.night) {
        t.night = true;
        t.timeOfDay = "night";
        t.skyHorizon = {0.22f, 0.14f, 0.30f};
        t.skyZenith = {0.02f, 0.02f, 0.07f};
        t.skyGround = {0.05f, 0.05f, 0.08f};
        t.fogColor = {0.12f, 0.10f, 0.18f};
        t.fogStart = 60;
        t.fogEnd = 520;
        t.ambient = {0.20f, 0.22f, 0.32f};
        t.sunColor = {0.55f, 0.62f, 0.85f};
        t.sunIntensity = 0.42f;
        t.sunPitchDegrees = 55;
        t.sunDisc = {0.86f, 0.90f, 1.0f, 1};  // the moon
        t.sunDiscDegrees = 2;
    }
    // Has to follow the night step, which assigns fixed values and would undo the scaling. A rainy
    // night ends with a sun intensity of 0.42 × 0.85 = 0.357 and fog ending at 520 × 0.85 = 442 m.
    if (def.environment.rain) {
        // Rain clouds: no sun or moon to see, less light, closer fog.
        t.sunDisc.a = 0;
        t.sunIntensity *= 0.85f;
        t.fogEnd *= 0.85f;
    }
    // A density of zero means the track asks for no fog of its own; the test also keeps the
    // division below from dividing by zero.
    if (def.environment.fogDensity > 0) {
        // Exponential density to a linear range with the same 95 % point.
        t.fogStart = 10;
        // Exponential fog hides 1 - exp(-3), about 95 %, at a distance of 3 / density. A density
        // of 0.01 gives 300 m; 0.002 gives 1500 m, and the minimum then keeps the nearer end
        // already set, so this step never lengthens the view. Densities under 0.3 keep the end
        // beyond the 10 m start.
        t.fogEnd = std::min(t.fogEnd, 3.0f / def.environment.fogDensity);
    }
    return t;
}

}  // namespace content
