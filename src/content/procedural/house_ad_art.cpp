/*
 * Paints three cars and three places from signed distance shapes and serves the pictures by name,
 * first as pixels and then as textures. CarOnTrack() and Splash() compose a scene back to front
 * with DrawPlace() and DrawCar(), and Registry() keeps their makers. Picture() runs a maker on the
 * first request and keeps the pixels, while the source set by InstallServiceArtwork() keeps the
 * uploaded textures. Both stores are filled without a lock, so requests have to come one at a
 * time.
 */
#include "content/procedural/house_ad_art.hpp"

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "content/procedural/canvas.hpp"
#include "content/procedural/procedural_assets.hpp"
#include "engine/render/texture.hpp"
#include "engine/services/service_artwork.hpp"

namespace content::house_ads {
namespace {

// --- the cars, side on, facing right ---
// Car-local units: length 1 from x -0.5 to 0.5, y up from the ground.

enum class Style { Hatchback, Coupe, Supercar };

struct CarArt {
    Style style;
    Rgba body, accent;
};

// CarOnTrack() uses one index for this table and for kPlaces, so the order here decides which car
// appears at which place.
const CarArt kCars[3] = {
    {Style::Hatchback, Hex(0xEB9E14), Hex(0x1F1F24)},
    {Style::Coupe, Hex(0x1A52D9), Hex(0xF2F2F7)},
    {Style::Supercar, Hex(0xCC0F14), Hex(0x141417)},
};

// The outline starts at the rear sill, runs over the roof to the nose and closes along the bottom.
// Some points pass 0.5 a little, so a car comes out slightly longer than its nominal length.
std::vector<V2> BodyShape(Style s) {
    switch (s) {
        case Style::Hatchback:
            return {{-0.50f, 0.10f}, {-0.51f, 0.30f}, {-0.45f, 0.35f}, {-0.38f, 0.53f}, {0.06f, 0.55f},
                    {0.22f, 0.37f}, {0.46f, 0.33f}, {0.51f, 0.24f}, {0.50f, 0.10f}};
        case Style::Coupe:
            return {{-0.50f, 0.10f}, {-0.51f, 0.28f}, {-0.30f, 0.33f}, {-0.13f, 0.47f}, {0.08f, 0.47f},
                    {0.28f, 0.32f}, {0.50f, 0.27f}, {0.53f, 0.13f}};
        case Style::Supercar:
            return {{-0.50f, 0.09f}, {-0.51f, 0.26f}, {-0.22f, 0.31f}, {-0.04f, 0.40f}, {0.12f, 0.39f},
                    {0.33f, 0.26f}, {0.53f, 0.20f}, {0.53f, 0.09f}};
    }
    // Reached just for a value outside the enum; it gives an outline without points.
    return {};
}

std::vector<V2> GlassShape(Style s) {
    switch (s) {
        case Style::Hatchback: return {{-0.36f, 0.36f}, {-0.33f, 0.50f}, {0.04f, 0.51f}, {0.18f, 0.37f}};
        case Style::Coupe: return {{-0.25f, 0.34f}, {-0.12f, 0.44f}, {0.07f, 0.44f}, {0.23f, 0.33f}};
        case Style::Supercar: return {{-0.17f, 0.31f}, {-0.03f, 0.37f}, {0.11f, 0.36f}, {0.27f, 0.27f}};
    }
    return {};
}

/// Draws a car with its ground centre at `at` (canvas units), `length` long.
void DrawCar(Canvas& cv, const CarArt& car, V2 at, float length) {
    // Moves a canvas point into car units and flips y, which points down on the canvas. With the
    // ground at 0.235 and a length of 0.72, a canvas y of 0.019 becomes 0.216 / 0.72 = 0.3.
    // Distances measured in car units must be multiplied by length again, as the shapes below do.
    auto local = [=](V2 p) { return V2((p.x - at.x) / length, (at.y - p.y) / length); };
    const std::vector<V2> body = BodyShape(car.style), glass = GlassShape(car.style);
    const float wheelR = 0.11f, wheelX = 0.32f;
    // Taking off 0.012 * length pushes the outline outward by that much and rounds its corners.
    auto bodyD = [&](V2 p) { return sdf::Polygon(local(p), body) * length - 0.012f * length; };
    // Shadow on the road.
    cv.Draw([&](V2 p) { return sdf::Ellipse(p, at + V2(0, 0.004f), V2(0.56f, 0.045f) * length); },
            [](V2, float) { return Rgba{0, 0, 0, 0.45f}; }, 0.02f * length);
    // Body: lit from above, darker toward the sill, a highlight along the shoulder.
    cv.Draw(bodyD, [&](V2 p, float) {
        const V2 q = local(p);
        // Brightness climbs from 0.72 at the sill (y 0.1) to 1.27 at y 0.5, and the clamp holds it
        // level beyond.
        const float k = 0.72f + 0.55f * std::clamp((q.y - 0.1f) / 0.4f, 0.0f, 1.0f);
        // A narrow bell curve around y 0.30, which has dropped to about a third of its peak 0.025
        // above or below.
        const float shine = std::exp(-std::pow((q.y - 0.30f) / 0.025f, 2.0f)) * 0.35f;
        Rgba c = Scale(car.body, k);
        return Rgba{c.r + shine, c.g + shine, c.b + shine, 1};
    });
    // Accent stripe along the side, and the wing of the supercar.
    cv.Draw([&](V2 p) { return sdf::Intersect(bodyD(p), std::abs(local(p).y - 0.2f) * length - 0.018f * length); },
            [&](V2, float) { return car.accent; });
    if (car.style == Style::Supercar) {
        cv.Fill([&](V2 p) { return sdf::Box(local(p), V2(-0.44f, 0.37f), V2(0.09f, 0.018f), 0.01f) * length; },
                car.accent);
        // The strut reaches from y 0.26, inside the body, to 0.36, inside the wing blade, so it
        // joins both without a gap.
        cv.Fill([&](V2 p) { return sdf::Box(local(p), V2(-0.42f, 0.31f), V2(0.012f, 0.05f), 0.0f) * length; },
                car.accent);
    }
    // Glass with a diagonal reflection.
    cv.Draw([&](V2 p) { return sdf::Polygon(local(p), glass) * length; }, [&](V2 p, float) {
        const V2 q = local(p);
        // The stripe's centre is at x = 0.8 * (0.4 - y), so it leans toward the rear as it rises.
        const float band = std::abs(q.x + (q.y - 0.4f) * 0.8f) < 0.03f ? 0.25f : 0.0f;
        return Rgba{0.10f + band, 0.14f + band, 0.20f + band, 1};
    });
    // Lights.
    cv.Fill([&](V2 p) { return sdf::Box(local(p), V2(0.49f, 0.26f), V2(0.025f, 0.02f), 0.01f) * length; },
            Hex(0xFFF4C8));
    cv.Fill([&](V2 p) { return sdf::Box(local(p), V2(-0.495f, 0.27f), V2(0.015f, 0.025f), 0.008f) * length; },
            Hex(0xE01818));
    // Wheels: tyre, rim, spokes, hub.
    for (float wx : {-wheelX, wheelX}) {
        // The centre is one radius above the ground, which puts the tyre's lowest point at y 0.
        // Wheels come after the body so that they cover the sill.
        const V2 c = V2(wx, wheelR);
        cv.Fill([&](V2 p) { return sdf::Circle(local(p), c, wheelR) * length; }, Hex(0x16171A));
        cv.Draw([&](V2 p) { return sdf::Circle(local(p), c, wheelR * 0.62f) * length; }, [&](V2 p, float) {
            const V2 q = local(p) - c;
            const float a = std::atan2(q.y, q.x);
            // cos(5a) peaks five times a turn, which makes five spokes, each about 21 degrees
            // wide.
            const float spoke = std::cos(a * 5.0f) > 0.6f ? 0.25f : 0.0f;
            return Rgba{0.62f + spoke, 0.64f + spoke, 0.68f + spoke, 1};
        });
        cv.Fill([&](V2 p) { return sdf::Circle(local(p), c, wheelR * 0.18f) * length; }, Hex(0x2A2C31));
    }
}

// --- the places ---

struct Place {
    // near is the colour of the hills, or of the water when sea is set. snow makes the far range
    // taller and whitens its tops; sunset moves the sun and leaves the colours alone.
    Rgba skyTop, skyLow, far, near, ground;
    bool sea = false, snow = false, trees = false, sunset = false;
};

const Place kPlaces[3] = {
    // Greenfield Loop: green hills and trees under a blue sky.
    {Hex(0x2F6FD0), Hex(0xBFDDF2), Hex(0x7FA7C2), Hex(0x4E9A42), Hex(0x3F7F35), false, false, true, false},
    // Harbour Hairpin: the sea behind the quay.
    {Hex(0x2C8AD8), Hex(0xD3ECF8), Hex(0x94B4C8), Hex(0x1F6FA8), Hex(0x8A9A6A), true, false, false, false},
    // Summit Ring: snowy peaks at sunset.
    {Hex(0x3A2C6E), Hex(0xF2A15C), Hex(0x6C5A8C), Hex(0x4A4266), Hex(0xC9D3E0), false, true, false, true},
};

void DrawPlace(Canvas& cv, const Place& pl, float roadTop) {
    // The short side is 1, so this is 0.6 for a 600 x 500 canvas and about 0.89 for 1024 x 576.
    const float halfW = 0.5f * cv.width() * cv.pixel();
    // A constant negative distance counts as inside at every point, so the sky fills the whole
    // canvas.
    auto everywhere = [](V2) { return -1.0f; };
    cv.Draw(everywhere, [&](V2 p, float) { return Mix(pl.skyTop, pl.skyLow, std::clamp(p.y + 0.5f, 0.0f, 1.0f)); });
    // The sun and its glow.
    const V2 sun = pl.sunset ? V2(0.22f, roadTop - 0.22f) : V2(-0.45f, -0.3f);
    cv.Draw([&](V2 p) { return sdf::Circle(p, sun, 0.09f); }, [](V2, float) { return Rgba{1, 0.93f, 0.7f, 0.35f}; },
            0.12f);
    cv.Fill([&](V2 p) { return sdf::Circle(p, sun, 0.06f); }, Rgba{1, 0.97f, 0.85f, 1});
    // Far range, then the near hills (or the sea).
    auto ridge = [&](float base, float height, float freq, float phase) {
        // The polygon starts and ends 0.1 beyond the sides and 0.1 below the road's top edge, so
        // its straight edges fall outside the picture or behind the ground painted later.
        std::vector<V2> pts{{-halfW - 0.1f, roadTop + 0.1f}};
        for (int i = 0; i <= 24; ++i) {
            const float x = -halfW - 0.1f + (2 * halfW + 0.2f) * i / 24.0f;
            // Height is subtracted because y points down. The second sine runs 2.7 times as fast,
            // which keeps the peaks from looking evenly spaced.
            const float y = base - height * (0.5f + 0.5f * std::sin(x * freq + phase)) -
                            height * 0.35f * std::sin(x * freq * 2.7f + phase * 1.7f);
            pts.push_back({x, y});
        }
        pts.push_back({halfW + 0.1f, roadTop + 0.1f});
        return pts;
    };
    const auto far = ridge(roadTop - 0.12f, pl.snow ? 0.26f : 0.14f, pl.snow ? 7.0f : 4.0f, 0.7f);
    cv.Draw([&](V2 p) { return sdf::Polygon(p, far); }, [&](V2 p, float) {
        // The snow line is a fixed height, 0.27 above the road's top edge, so just the peaks that
        // rise past it turn white.
        if (pl.snow && p.y < roadTop - 0.27f) return Mix(pl.far, Rgba{0.96f, 0.97f, 1, 1}, 0.85f);
        return pl.far;
    });
    if (pl.sea) {
        // The water reaches from 0.12 above the road's top edge to 0.04 below it; the ground and
        // road drawn later hide the lower part.
        cv.Draw([&](V2 p) { return sdf::Box(p, V2(0, roadTop - 0.04f), V2(halfW + 0.1f, 0.08f), 0); },
                [&](V2 p, float) {
                    // y counts more than x here, so the bright streaks lie almost level.
                    const float wave = std::sin(p.x * 60.0f + p.y * 200.0f) > 0.85f ? 0.18f : 0.0f;
                    Rgba c = Mix(pl.near, Hex(0x0E3F66), std::clamp((p.y - roadTop + 0.12f) / 0.1f, 0.0f, 1.0f));
                    return Rgba{c.r + wave, c.g + wave, c.b + wave, 1};
                });
    } else {
        const auto near = ridge(roadTop - 0.02f, 0.08f, 6.5f, 2.1f);
        cv.Fill([&](V2 p) { return sdf::Polygon(p, near); }, pl.near);
    }
    if (pl.trees)
        for (int i = 0; i < 9; ++i) {
            // Nine trees spread evenly between the margins; the sine shifts them by up to 0.03, so
            // they look scattered yet come out the same every time.
            const float x = -halfW + 0.1f + i * (2 * halfW - 0.2f) / 8.0f + 0.03f * std::sin(i * 2.3f);
            const float y = roadTop - 0.075f - 0.02f * std::cos(i * 1.7f);
            // The trunk runs from the crown's centre down 0.06, and the crown drawn next covers
            // its upper part.
            cv.Fill([&](V2 p) { return sdf::Box(p, V2(x, y + 0.03f), V2(0.006f, 0.03f), 0); }, Hex(0x5A3C22));
            cv.Draw([&](V2 p) { return sdf::Circle(p, V2(x, y), 0.038f); },
                    [&](V2 p, float) { return Scale(Hex(0x2E7A32), 0.8f + 0.6f * (y - p.y) / 0.04f * 0.5f); });
        }
    // The road: kerb, asphalt with its dashed line, verge.
    cv.Fill([&](V2 p) { return sdf::Box(p, V2(0, roadTop + 0.3f), V2(halfW + 0.1f, 0.3f), 0); }, pl.ground);
    cv.Draw([&](V2 p) { return sdf::Box(p, V2(0, roadTop + 0.09f), V2(halfW + 0.1f, 0.09f), 0); },
            [&](V2 p, float) { return Scale(Hex(0x3B3E44), 0.85f + 0.3f * (p.y - roadTop) / 0.18f); });
    // Adding 10 keeps fmod's argument positive. Without it, fmod would turn negative left of the
    // middle, the test would always hold, and that half of the kerb would be solid red.
    cv.Draw([&](V2 p) { return sdf::Box(p, V2(0, roadTop + 0.008f), V2(halfW + 0.1f, 0.008f), 0); },
            [](V2 p, float) { return std::fmod(p.x + 10.0f, 0.08f) < 0.04f ? Hex(0xD42A2A) : Hex(0xF4F4F4); });
    cv.Draw([&](V2 p) { return sdf::Box(p, V2(0, roadTop + 0.12f), V2(halfW + 0.1f, 0.006f), 0); },
            [](V2 p, float) { return Rgba{1, 1, 1, std::fmod(p.x + 10.0f, 0.16f) < 0.09f ? 0.85f : 0.0f}; });
}

/// Lines streaming behind a car going fast.
void SpeedLines(Canvas& cv, V2 tail, float length) {
    for (int i = 0; i < 5; ++i) {
        const float y = tail.y - length * (0.08f + 0.08f * i);
        const float x0 = tail.x - length * (0.15f + 0.12f * (i % 3)), x1 = x0 - length * (0.35f + 0.1f * (i % 2));
        cv.Draw([&](V2 p) { return sdf::Segment(p, V2(x1, y), V2(x0, y), 0.004f); },
                [](V2, float) { return Rgba{1, 1, 1, 0.55f}; });
    }
}

/// One car speeding along its track: the road's top edge and the car's size
/// in canvas units (the short side is 1).
TextureData CarOnTrack(int w, int h, int index, float roadTop, float carLength, float carX) {
    // index must be 0 to 2; it isn't checked.
    Canvas cv(w, h);
    DrawPlace(cv, kPlaces[index], roadTop);
    // The wheels stand 0.115 below the road's top edge, within the asphalt's 0.18.
    const V2 at(carX, roadTop + 0.115f);
    // Drawn before the car, so the car covers any overlap.
    SpeedLines(cv, at - V2(0.5f * carLength, 0), carLength);
    DrawCar(cv, kCars[index], at, carLength);
    return cv.ToTexture();
}

TextureData Splash() {
    Canvas cv(1024, 576);
    // Works on a copy, so the changes below leave the Summit poster and banner as they are.
    Place evening = kPlaces[2];
    evening.snow = false;
    evening.far = Hex(0x54487A);
    evening.near = Hex(0x3B3558);
    evening.ground = Hex(0x2E3340);
    // The road runs through the middle: the screen's caption band covers the bottom third.
    const float roadTop = 0.02f;
    DrawPlace(cv, evening, roadTop);
    // The start line across the road, and the three cars lined up on it.
    cv.Draw([&](V2 p) { return sdf::Box(p, V2(0.22f, roadTop + 0.09f), V2(0.03f, 0.09f), 0); }, [](V2 p, float) {
        // For negative odd sums % 2 gives -1, which still converts to true, so the squares
        // alternate correctly across zero.
        const bool check = (static_cast<int>(std::floor(p.x / 0.015f)) + static_cast<int>(std::floor(p.y / 0.015f))) % 2;
        return check ? Hex(0x111111) : Hex(0xF2F2F2);
    });
    // Nominal spans of -0.76 to -0.36, -0.27 to 0.15 and 0.26 to 0.70 keep the cars apart.
    DrawCar(cv, kCars[0], V2(-0.56f, roadTop + 0.1f), 0.40f);
    DrawCar(cv, kCars[1], V2(-0.06f, roadTop + 0.1f), 0.42f);
    DrawCar(cv, kCars[2], V2(0.48f, roadTop + 0.1f), 0.44f);
    return cv.ToTexture();
}

struct Entry {
    std::function<TextureData()> make;
    // Kept apart from data so that a maker that returns an empty picture isn't run again.
    bool made = false;
    TextureData data;
};

// Built on the first call. Entries in a std::map don't move, so the references that Picture()
// returns stay valid.
std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> r = [] {
        std::map<std::string, Entry> m;
        // The makers copy i because they run long after the loop has ended. The banner's road top
        // of 0.12 plus 0.18 of asphalt ends at 0.30, exactly where the bottom fifth begins.
        for (int i = 0; i < 3; ++i) {
            // The banner keeps its bottom fifth for the caption band: the road runs above it.
            m["house_banner_" + std::to_string(i + 1)].make = [i] { return CarOnTrack(600, 500, i, 0.12f, 0.72f, 0.0f); };
            m["house_poster_" + std::to_string(i + 1)].make = [i] { return CarOnTrack(1024, 576, i, 0.22f, 0.9f, 0.08f); };
        }
        m["house_splash"].make = [] { return Splash(); };
        return m;
    }();
    return r;
}

}  // namespace

const TextureData& Picture(const std::string& name) {
    static const TextureData kEmpty;
    // find() rather than [], so that an unknown name doesn't add an entry; it gets the shared
    // empty picture instead.
    auto it = Registry().find(name);
    if (it == Registry().end()) return kEmpty;
    if (!it->second.made) {
        it->second.data = it->second.make();
        // Set after the maker has returned: if it throws, the next request tries again.
        it->second.made = true;
    }
    return it->second.data;
}

std::vector<std::string> PictureNames() {
    std::vector<std::string> names;
    // Reads the keys alone, so listing the names draws nothing; they come out in alphabetical
    // order.
    for (const auto& [name, e] : Registry()) names.push_back(name);
    return names;
}

void InstallServiceArtwork() {
    engine::services::SetArtworkSource([](const std::string& name) -> std::shared_ptr<engine::Texture> {
        // Holds a reference to each texture, so they stay alive after callers have dropped theirs.
        static std::map<std::string, std::shared_ptr<engine::Texture>> uploaded;
        if (auto it = uploaded.find(name); it != uploaded.end()) return it->second;
        const TextureData* data = &Picture(name);
        // Names starting with "ui_" that have no picture here are looked up among the procedural
        // assets; rfind with position 0 tests the prefix.
        if (data->empty() && name.rfind("ui_", 0) == 0) data = &ProceduralAssets::Texture(name);
        std::shared_ptr<engine::Texture> texture;
        if (!data->empty()) texture = engine::Texture::FromPixels(data->width, data->height, data->pixels.data());
        // A null result is stored as well, so a name that wasn't found once stays null on later
        // requests.
        uploaded[name] = texture;
        return texture;
    });
}

}  // namespace content::house_ads
