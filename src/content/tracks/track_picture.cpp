// The track picture: the track's own geometry rebuilt coarsely (terrain grid,
// road rows, supports, scenery as simple shapes, the landmark as its bulk),
// lit by the theme's sun and ambient light, fogged toward the theme's fog
// colour over distances scaled to the whole circuit, in front of the theme's
// sky gradient and backdrop. The camera stands off one side of the circuit,
// up high, looking toward the sun when it is low (the glow of a sunset or
// dawn is then in the picture) and away from it otherwise (the lit faces).
//
// Rasterising: triangles are flat-coloured, projected, clipped to the screen
// and filled with edge functions against a depth buffer at twice the size in
// each direction; four samples are averaged into each pixel.

#include "content/tracks/track_picture.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/procedural/procedural_assets.hpp"
#include "content/tracks/mesh_builder.hpp"
#include "content/tracks/road_rows.hpp"
#include "content/tracks/road_supports.hpp"
#include "content/tracks/terrain_field.hpp"
#include "content/tracks/track_layouts.hpp"
#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"

namespace content {

using engine::Vec3;
using engine::Vec4;

namespace {

constexpr Vec3 kUp{0, 1, 0};

/// The average colour of a procedural texture (what it reads as from far away).
Vec3 AverageColour(const std::string& name) {
    static std::map<std::string, Vec3> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    const TextureData t = ProceduralAssets::Make(name);
    Vec3 sum{0};
    const size_t n = t.pixels.size() / 4;
    for (size_t i = 0; i < n; ++i) sum += Vec3{t.pixels[i * 4], t.pixels[i * 4 + 1], t.pixels[i * 4 + 2]};
    // Dividing the byte sums by 255 n gives an average in 0..1: two pixels with red 51 and 153
    // make 204 / 510 = 0.4. Alpha is skipped, and a texture without pixels counts as mid grey.
    const Vec3 average = n ? sum / (255.0f * static_cast<float>(n)) : Vec3(0.5f);
    cache.emplace(name, average);
    return average;
}

Vec4 Surface(const std::string& texture, const Vec4& tint) { return Vec4(AverageColour(texture) * Vec3(tint), 1); }

// --- the geometry --------------------------------------------------------------

void AddTerrain(MeshBuilder& m, const TerrainField& g, const TrackTheme& theme) {
    const Vec4 ground = Surface(theme.groundTexture, theme.groundTint);
    const int first = m.VertexCount();
    for (int j = 0; j <= g.nz; ++j)
        for (int i = 0; i <= g.nx; ++i) {
            const float x = g.x0 + static_cast<float>(i) * g.cell, z = g.z0 + static_cast<float>(j) * g.cell;
            // The height change across two cells in each direction, summed. With 10 m cells the
            // rock test below needs more than 9 m in total. At the border this asks for indices
            // one outside the grid, which Vertex has to accept.
            const float slope = std::fabs(g.Vertex(i + 1, j) - g.Vertex(i - 1, j)) + std::fabs(g.Vertex(i, j + 1) - g.Vertex(i, j - 1));
            Vec4 c = ground;
            if (theme.hillHeight > 20 && slope > 0.9f * g.cell) c = Vec4(Vec3(theme.rock) * 1.3f, 1);
            m.AddVertex({x, g.Vertex(i, j), z}, kUp, c);
        }
    for (int j = 0; j < g.nz; ++j)
        for (int i = 0; i < g.nx; ++i) {
            // Each row holds nx + 1 vertices. With nx = 3 and first = 0, the cell i = 2, j = 1 has
            // a = 6, b = 7, c = 10 and d = 11; its two triangles share the diagonal from a to d.
            const int a = first + j * (g.nx + 1) + i, b = a + 1, c = a + (g.nx + 1), d = c + 1;
            m.AddTriangle(a, c, d, kUp);
            m.AddTriangle(a, d, b, kUp);
        }
    if (theme.sea) {
        // One flat sheet reaching 4000 m past the terrain on each side. It runs under the land
        // too, and the depth buffer hides it where the ground stands higher.
        const float far = 4000.0f, y = g.seaLevel;
        m.AddQuad({g.x0 - far, y, g.z0 - far}, {g.x0 - far, y, g.z0 + far + g.nz * g.cell},
                  {g.x0 + far + g.nx * g.cell, y, g.z0 + far + g.nz * g.cell}, {g.x0 + far + g.nx * g.cell, y, g.z0 - far}, kUp,
                  theme.seaColor);
    }
}

// Works on neighbouring rows and draws nothing from the last row back to the first, so the rows
// must themselves come round to the start for the lap to close. plan.rows has to match rows index
// for index.
void AddRoad(MeshBuilder& m, const TrackLayout& t, const std::vector<RoadRow>& rows, const SupportPlan& plan,
             const TrackTheme& theme) {
    const Vec4 asphalt = Surface("asphalt", theme.asphaltTint);
    const Vec4 shoulder = Surface(theme.shoulderTexture, theme.shoulderTint);
    const Vec4 ground = Surface(theme.groundTexture, theme.groundTint);
    const float runoff = t.def.road.runoff;
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        const RoadRow& a = rows[r];
        const RoadRow& b = rows[r + 1];
        m.AddQuad(a.At(-a.half, 0.05f), b.At(-b.half, 0.05f), b.At(b.half, 0.05f), a.At(a.half, 0.05f), kUp, asphalt);
        for (int k = 0; k < 2; ++k) {
            const float s = k ? 1.0f : -1.0f;
            // The shoulder runs past the barrier by the verge: with a half width of 5, a runoff of
            // 3 and a verge of 1 it ends at 9, while the barrier stands at 8. k = 0 is the left
            // side.
            const float oa = a.half + runoff + a.Verge(k ? 1 : -1), ob = b.half + runoff + b.Verge(k ? 1 : -1);
            m.AddQuad(a.At(s * a.half, 0.04f), b.At(s * b.half, 0.04f), b.At(s * ob, 0.04f), a.At(s * oa, 0.04f), kUp,
                      shoulder);
            // The barrier as a low wall in its first colour.
            const float ba = a.half + runoff, bb = b.half + runoff;
            m.AddQuad(a.At(s * ba), b.At(s * bb), b.At(s * bb, 1.0f), a.At(s * ba, 1.0f), -a.right * s,
                      t.def.road.barrier == "guardrail" ? Vec4{0.72f, 0.74f, 0.78f, 1} : theme.barrier[1]);
            const SideSupport& sa = plan.rows[r].sides[k];
            const SideSupport& sb = plan.rows[r + 1].sides[k];
            // A wall at either end makes the whole span a wall, even if the other end has an
            // embankment. Spans with neither kind get no side surface.
            const bool wall = sa.kind == SupportKind::Wall || sb.kind == SupportKind::Wall;
            if (wall) m.AddQuad(sa.top, sb.top, sb.base, sa.base, a.right * s, theme.masonry);
            else if (sa.kind == SupportKind::Embankment || sb.kind == SupportKind::Embankment)
                m.AddQuad(sa.top, sb.top, sb.foot, sa.foot, a.right * s + kUp, ground);
        }
    }
}

void AddScenery(MeshBuilder& m, const TrackLayout& t, const TrackTheme& theme, const TerrainField& g) {
    const engine::Quat none = engine::IdentityQuat();
    for (const SceneryPlacement& s : t.scenery) {
        Vec3 p = s.position;
        // The layout's own height gives way to that of this coarser terrain grid, so that pieces
        // stand on the ground as it is drawn here.
        p.y = g.HeightAt(p.x, p.z);
        const engine::Quat turn = engine::Euler(0, s.yawDegrees, 0);
        switch (s.kind) {
            case SceneryKind::Tree: {
                const float k = s.scale * 2.2f;  // drawn larger than life, to read at this distance
                if (theme.trees == TreeStyle::Palm) {
                    m.AddFrustum(p, 0.3f * k, 0.2f * k, 7 * k, 4, none, theme.trunk, false);
                    m.AddFrustum(p + Vec3{0, 6.5f * k, 0}, 3.2f * k, 0, 1.2f * k, 5, none, theme.foliage, true);
                } else if (theme.trees == TreeStyle::Cactus) {
                    m.AddFrustum(p, 0.4f * k, 0.35f * k, 3.2f * k, 4, none, theme.foliage, true);
                } else {
                    const float h = theme.trees == TreeStyle::Cypress ? 8.0f : (theme.trees == TreeStyle::DwarfPine ? 3.5f : 6.5f);
                    const float r = theme.trees == TreeStyle::Cypress ? 1.0f : 2.2f;
                    m.AddFrustum(p, r * k, 0, h * k, 5, none, theme.foliage, true);
                }
                break;
            }
            case SceneryKind::Rock: m.AddBox(p, Vec3{2.2f * s.scale}, turn, theme.rock); break;
            case SceneryKind::Building:
                // For a building, scale is the height and length the width. The window band covers
                // 0.35 to 0.85 of the height and stands 0.1 m proud of the walls, so it wins the
                // depth test. Draw still multiplies its colour by the light, hence values above 1:
                // in light of 0.5, red 1.6 becomes 0.8.
                m.AddBox(p + Vec3{0, s.scale * 0.5f, 0}, {s.length, s.scale, s.length * 0.7f}, turn, {0.20f, 0.20f, 0.26f, 1});
                // Lit windows, as a band that glows whatever the light.
                m.AddBox(p + Vec3{0, s.scale * 0.6f, 0}, {s.length + 0.2f, s.scale * 0.5f, s.length * 0.7f + 0.2f}, turn,
                         {1.6f, 1.3f, 0.8f, 1});
                break;
            case SceneryKind::Stand:
                m.AddBox(p + Vec3{0, 3, 0}, {s.length, 6, 8}, turn, {0.70f, 0.70f, 0.68f, 1});
                m.AddBox(p + Vec3{0, 7.5f, 0}, {s.length + 1, 0.4f, 9}, turn, theme.barrier[0]);
                break;
            case SceneryKind::TurningObject:
                m.AddFrustum(p, 1.5f, 0.8f, s.variant == "turbine" ? 32.0f : 14.0f, 6, none, {0.92f, 0.92f, 0.90f, 1}, true);
                break;
            case SceneryKind::Landmark: {
                // Its bulk: what reads as that landmark from a kilometre away.
                const std::string& kind = s.variant;
                if (kind == "tvtower") {
                    m.AddFrustum(p, 4, 2.2f, 80, 6, none, {0.58f, 0.58f, 0.62f, 1}, true);
                    m.AddFrustum(p + Vec3{0, 70, 0}, 9, 9, 6, 8, none, {0.20f, 0.20f, 0.25f, 1}, true);
                } else if (kind == "lighthouse") {
                    m.AddFrustum(p, 3.4f, 2.2f, 28, 6, none, {0.92f, 0.92f, 0.90f, 1}, true);
                    m.AddFrustum(p + Vec3{0, 28, 0}, 2.2f, 0, 3, 6, none, {0.82f, 0.12f, 0.10f, 1}, true);
                } else if (kind == "mesa") {
                    // Offsets multiplied by turn lie in the landmark's own frame, so its parts
                    // stay together at any yaw.
                    m.AddFrustum(p + turn * Vec3{0, 0, -20}, 20, 16, 42, 7, none, theme.rock, true);
                    m.AddFrustum(p + turn * Vec3{26, 0, -30}, 14, 12, 52, 7, none, theme.rock, true);
                } else if (kind == "barn") {
                    m.AddBox(p + Vec3{0, 5, 0}, {14, 10, 22}, turn, {0.62f, 0.14f, 0.10f, 1});
                    m.AddFrustum(p + turn * Vec3{-10.5f, 0, -4}, 3, 3, 18, 6, none, {0.76f, 0.77f, 0.80f, 1}, true);
                } else if (kind == "skijump") {
                    // The 32 degree tilt is applied before the yaw. Half the length, 31 m, times
                    // sin 32° is about 16.4 m, so around its centre at 17 m the slab climbs from
                    // about 0.6 m to 33.4 m above the ground.
                    m.AddBox(p + turn * Vec3{0, 17, -25}, {5, 2, 62}, turn * engine::Euler(32, 0, 0), {0.94f, 0.95f, 0.97f, 1});
                } else if (kind == "firetower") {
                    m.AddFrustum(p, 4, 2.4f, 27, 4, none, {0.42f, 0.30f, 0.20f, 1}, true);
                } else if (kind == "villa") {
                    m.AddBox(p + turn * Vec3{0, 5, -6}, {20, 10, 13}, turn, {0.88f, 0.70f, 0.48f, 1});
                    m.AddBox(p + turn * Vec3{13, 12, -9}, {5, 24, 5}, turn, {0.84f, 0.66f, 0.45f, 1});
                } else if (kind == "observatory") {
                    m.AddFrustum(p + turn * Vec3{0, 0, -6}, 7.5f, 7.5f, 6, 8, none, {0.60f, 0.60f, 0.64f, 1}, false);
                    m.AddFrustum(p + turn * Vec3{0, 6, -6}, 7.5f, 0.5f, 7, 8, none, {0.90f, 0.91f, 0.94f, 1}, true);
                } else {
                    m.AddBox(p + Vec3{0, 6, 0}, {12, 12, 12}, turn, theme.masonry);
                }
                break;
            }
            case SceneryKind::Prop:
                if (s.prop == PropKind::VineRow) m.AddBox(p + Vec3{0, 1, 0}, {7, 1.2f, 14}, turn, theme.foliageAlt);
                break;
            // Lamps, arrow panels and the gantry end here and are left out of the picture, as are
            // props other than vine rows.
            default: break;
        }
    }
}

void AddBackdrop(MeshBuilder& m, const TrackTheme& theme, const Vec3& centre, float radius, float height) {
    if (theme.backdrop == Backdrop::None) return;
    const int segments = 120;
    for (int k = 0; k < segments; ++k) {
        const float a0 = 2.0f * engine::kPi * static_cast<float>(k) / segments;
        const float a1 = 2.0f * engine::kPi * static_cast<float>(k + 1) / segments;
        // Rolling heights for every kind: at this distance their character is in the colour.
        auto h = [&](float a) {
            // The angle is multiplied by whole numbers, so the height at a full turn equals that
            // at zero and the ring closes without a step. v stays between -0.2 and 0.9.
            const float v = 0.35f + 0.3f * std::sin(3 * a + 1.0f) * std::sin(2 * a) + 0.25f * std::sin(7 * a + 0.4f);
            // Squaring deepens the dips between peaks: v = 0.35 gives 0.245, v = 0.7 gives 0.98.
            // The clamp leaves at least a twentieth of the height standing.
            return height * std::clamp(theme.backdrop == Backdrop::Peaks ? v * v * 2.0f : v, 0.05f, 1.0f);
        };
        const Vec3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
        m.AddQuad(centre + d0 * radius - Vec3{0, height, 0}, centre + d1 * radius - Vec3{0, height, 0},
                  centre + d1 * radius + Vec3{0, h(a1), 0}, centre + d0 * radius + Vec3{0, h(a0), 0}, -(d0 + d1),
                  theme.backdropColor);
    }
}

// --- the rasteriser ------------------------------------------------------------

struct Raster {
    // Both arrays hold w * h samples, row by row from the top. Depth 1 is the far plane and
    // smaller is nearer; colours may exceed 1 until they are averaged into pixels.
    int w = 0, h = 0;
    std::vector<Vec3> colour;
    std::vector<float> depth;
};

struct View {
    engine::Mat4 viewProj{1};
    Vec3 eye{0};
    Vec3 lightTo{0, -1, 0};  ///< the way the light travels
    Vec3 sun{1}, ambient{0.4f};
    Vec3 fog{0.7f};
    float fogStart = 0, fogEnd = 1;
};

/// Fills one screen triangle (x, y in pixels, z depth; its corners' distances
/// from the eye for the fog) with `colour`.
void FillScreen(Raster& r, const View& v, const Vec3 (&s)[3], const float (&dist)[3], const Vec3& colour) {
    // Twice the signed area. Corners may come in either order, which the sign flip below evens
    // out; slivers are dropped before inv divides by the area.
    const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[1].y - s[0].y) * (s[2].x - s[0].x);
    if (std::fabs(area) < 1e-8f) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int x1 = std::min(r.w - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int y1 = std::min(r.h - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    const float inv = 1.0f / std::fabs(area);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Each w is twice the area facing one corner, and the three add up to area. For
            // corners (0,0), (4,0), (0,4) and pixel (0,0), sampled at (0.5, 0.5), they are 12, 2
            // and 2 of 16, so the corners weigh 0.75, 0.125 and 0.125.
            float w0 = (s[1].x - px) * (s[2].y - py) - (s[1].y - py) * (s[2].x - px);
            float w1 = (s[2].x - px) * (s[0].y - py) - (s[2].y - py) * (s[0].x - px);
            float w2 = (s[0].x - px) * (s[1].y - py) - (s[0].y - py) * (s[1].x - px);
            if (area < 0) w0 = -w0, w1 = -w1, w2 = -w2;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            w0 *= inv, w1 *= inv, w2 *= inv;
            const float z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
            const size_t i = static_cast<size_t>(y) * r.w + x;
            // On equal depth the triangle drawn first stays. Depths below -1 can come from the
            // stretch between Fill's clip at 1 m and the camera's near plane at 2 m, and are
            // dropped here.
            if (z >= r.depth[i] || z < -1.0f) continue;
            r.depth[i] = z;
            const float d = w0 * dist[0] + w1 * dist[1] + w2 * dist[2];
            // f is the share of its own colour a sample keeps: with fog from 100 to 300, a
            // distance of 250 leaves 50 / 200 = 0.25. The lower bound of 1 prevents division by
            // zero.
            const float f = std::clamp((v.fogEnd - d) / std::max(v.fogEnd - v.fogStart, 1.0f), 0.0f, 1.0f);
            r.colour[i] = v.fog + (colour - v.fog) * f;
        }
}

/// Fills one world triangle of `colour` (lit already), clipped to what lies in front of the eye.
void Fill(Raster& r, const View& v, const Vec3 (&p)[3], const Vec3& colour) {
    constexpr float kNear = 1.0f;  // clip-space w: metres in front of the eye
    struct Corner {
        engine::Vec4 clip;
        float dist;
    };
    Corner in[3];
    for (int k = 0; k < 3; ++k) in[k] = {v.viewProj * engine::Vec4(p[k], 1), glm::length(p[k] - v.eye)};
    // Clip against w >= kNear: a triangle gives up to four corners.
    Corner poly[4];
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        const Corner& a = in[k];
        const Corner& b = in[(k + 1) % 3];
        const bool aIn = a.clip.w >= kNear, bIn = b.clip.w >= kNear;
        // Corners come out in order round the polygon, which the fan below relies on. One corner
        // in front gives 3 points, two give 4, none gives 0.
        if (aIn) poly[n++] = a;
        if (aIn != bIn) {
            // The fraction of the edge at which w reaches kNear: from w = 3 to w = -1 it is -2 /
            // -4 = 0.5. The ends lie on different sides, so the divisor is not zero.
            const float f = (kNear - a.clip.w) / (b.clip.w - a.clip.w);
            poly[n++] = {a.clip + (b.clip - a.clip) * f, a.dist + (b.dist - a.dist) * f};
        }
    }
    if (n < 3) return;
    Vec3 s[4];
    float dist[4];
    for (int k = 0; k < n; ++k) {
        const engine::Vec4& c = poly[k].clip;
        // Dividing by w is possible because clipping left w at 1 or more. Clip y points up while
        // rows count downward, so y is flipped: +1 lands on row 0, -1 on r.h.
        s[k] = Vec3{(c.x / c.w * 0.5f + 0.5f) * r.w, (0.5f - c.y / c.w * 0.5f) * r.h, c.z / c.w};
        dist[k] = poly[k].dist;
    }
    for (int k = 1; k + 1 < n; ++k) {
        const Vec3 tri[3] = {s[0], s[k], s[k + 1]};
        const float d[3] = {dist[0], dist[k], dist[k + 1]};
        FillScreen(r, v, tri, d, colour);
    }
}

void Draw(Raster& r, const View& v, const MeshBuilder& m) {
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const Vec3 p[3] = {m.vertices[m.triangles[t]], m.vertices[m.triangles[t + 1]], m.vertices[m.triangles[t + 2]]};
        Vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
        const float len = glm::length(n);
        if (len < 1e-9f) continue;
        n /= len;
        // The normal comes from the corners, not from the builder, and is turned toward the eye.
        // Both sides of a surface are therefore drawn and lit, whatever the order of its corners.
        if (glm::dot(n, v.eye - p[0]) < 0) n = -n;  // the side we see
        const float diffuse = std::max(0.0f, glm::dot(n, -v.lightTo));
        // The first corner's colour stands for the whole triangle; vertex colours do not blend
        // across it.
        const Vec3 albedo = Vec3(m.colors[m.triangles[t]]);
        Fill(r, v, p, albedo * (v.ambient + v.sun * diffuse));
    }
}

}  // namespace

// Takes its measures from the circuit: the farthest sample sets reach, and camera distance, fog
// and backdrop are multiples of it, so small and large tracks are framed alike. Sky, backdrop and
// scene go into one raster, which is then averaged down. A layout that is not ok gives a plain
// white picture.
TextureData RenderTrackPicture(const TrackLayout& t, const TrackTheme& theme, int width, int height) {
    TextureData out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
    if (!t.ok || width <= 0 || height <= 0) return out;

    // The circuit's middle and reach.
    Vec3 centre{0};
    for (const TrackSample& s : t.samples) centre += s.position;
    centre /= static_cast<float>(t.SampleCount());
    float reach = 0;
    for (const TrackSample& s : t.samples)
        reach = std::max(reach, glm::length(engine::Vec2{s.position.x - centre.x, s.position.z - centre.z}));
    reach += t.def.road.width + t.def.road.runoff;

    // The camera: up and off to one side, toward the sun when it is low.
    View v;
    const engine::Quat light = engine::Euler(theme.sunPitchDegrees, theme.sunYawDegrees, 0);
    v.lightTo = light * Vec3{0, 0, 1};
    Vec3 toSun = -v.lightTo;
    toSun.y = 0;
    // With the sun straight overhead nothing level is left to normalize, so +z stands in.
    toSun = glm::length(toSun) > 1e-4f ? glm::normalize(toSun) : Vec3{0, 0, 1};
    const Vec3 look = theme.sunPitchDegrees < 20 ? toSun : -toSun;  // the way the camera faces, level
    const float fov = 42.0f, aspect = static_cast<float>(width) / static_cast<float>(height);
    const float distance = reach * 2.25f, rise = 34.0f * engine::kDeg2Rad;
    // With a reach of 400 the eye is 900 m from the centre: about 746 m back and 503 m up. Aiming
    // a quarter of the reach beyond the centre sets the circuit a little below the middle.
    v.eye = centre - look * (distance * std::cos(rise)) + kUp * (distance * std::sin(rise));
    const Vec3 target = centre + look * (reach * 0.25f);
    const engine::Mat4 view = glm::lookAt(v.eye, target, kUp);
    const engine::Mat4 proj = glm::perspective(fov * engine::kDeg2Rad, aspect, 2.0f, 20000.0f);
    v.viewProj = proj * view;
    v.sun = theme.sunColor * theme.sunIntensity;
    v.ambient = theme.ambient;
    // A night picture is taken with a longer exposure, so the city still shows.
    if (theme.night) v.ambient *= 2.2f, v.sun *= 1.8f;
    v.fog = theme.fogColor;
    // With a reach of 400 and a distance of 900, fog runs from 630 to 2900, so the circuit's
    // centre keeps about 88% of its colour.
    v.fogStart = distance * 0.7f;
    v.fogEnd = distance + reach * 5.0f;

    // The geometry.
    const TerrainField terrain = TerrainField::Make(t, theme, 420.0f, 4000);
    const std::vector<RoadRow> rows = PickRoadRows(t);
    // Must be planned from the same rows that AddRoad gets, since it looks both up by one index.
    const SupportPlan plan = PlanSupports(t, rows, terrain);
    // Sky first, then the scene, at twice the size each way.
    Raster r;
    r.w = width * 2;
    r.h = height * 2;
    r.colour.resize(static_cast<size_t>(r.w) * r.h);
    r.depth.assign(r.colour.size(), 1.0f);
    const engine::Mat4 inverse = glm::inverse(v.viewProj);
    for (int y = 0; y < r.h; ++y) {
        const float ny = 1.0f - 2.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(r.h);
        // A far-plane point in the middle column, taken back to world space, gives the row's view
        // direction; its sky colour is used for the whole row.
        const engine::Vec4 far = inverse * engine::Vec4(0, ny, 1, 1);
        const float up = glm::normalize(Vec3(far) / far.w - v.eye).y;
        // The square root makes the colour change fastest near the horizon: up = 0.25 is already
        // halfway to the zenith. Below the horizon the fog colour takes over fully at up = -1/6.
        const Vec3 sky = up >= 0 ? glm::mix(theme.skyHorizon, theme.skyZenith, std::sqrt(up))
                                 : glm::mix(theme.skyHorizon, theme.fogColor, std::clamp(-up * 6.0f, 0.0f, 1.0f));
        for (int x = 0; x < r.w; ++x) r.colour[static_cast<size_t>(y) * r.w + x] = sky;
    }
    // The backdrop is drawn unlit, in its own colours, before the rest.
    View flat = v;
    // No sun and an ambient of 1 make Draw's light factor 1; fog still applies.
    flat.sun = Vec3(0);
    flat.ambient = Vec3(1);
    MeshBuilder backdrop;
    // The ring's radius must exceed the eye's level distance from the centre, about 1.87 times
    // reach, or its near side would stand between camera and circuit.
    AddBackdrop(backdrop, theme, centre, reach * 3.2f, reach * 0.35f);
    Draw(r, flat, backdrop);
    MeshBuilder scene;
    AddTerrain(scene, terrain, theme);
    AddRoad(scene, t, rows, plan, theme);
    AddScenery(scene, t, theme, terrain);
    Draw(r, v, scene);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Vec3 c{0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) c += r.colour[static_cast<size_t>(2 * y + dy) * r.w + 2 * x + dx];
            // Averaging comes before the clamp, so a bright sample counts in full: 1.6 with three
            // of 0.4 gives 0.7, and 0.7 * 255 + 0.5 = 179. The added half rounds to nearest.
            c *= 0.25f;
            uint8_t* p = out.At(x, y);
            for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = 255;
        }
    return out;
}

// Draws each track's picture on first request and keeps it. A track without a layout is kept as
// null, so its error is logged once.
std::shared_ptr<engine::render::Texture> TrackPicture(int trackNumber) {
    static std::map<int, std::shared_ptr<engine::render::Texture>> cache;
    auto it = cache.find(trackNumber);
    if (it != cache.end()) return it->second;
    std::shared_ptr<engine::render::Texture> texture;
    if (auto layout = TrackLayoutFor(trackNumber)) {
        const TextureData picture = RenderTrackPicture(*layout, ThemeFor(layout->def));
        texture = engine::render::Texture::FromPixels(picture.width, picture.height, picture.pixels.data());
        texture->filterMode = engine::render::FilterMode::Bilinear;
    } else {
        engine::Log::Error("Tracks: there is no picture of track " + std::to_string(trackNumber));
    }
    cache[trackNumber] = texture;
    return texture;
}

}  // namespace content
