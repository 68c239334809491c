// SceneryBuilder — low-poly scenery from the layout's scenery spots.
//
// Every piece is a handful of boxes, prisms and cones in vertex colours,
// written into one merged mesh, so a few hundred trees cost one draw. Only
// what later gets animated has its own object: each stand's crowd, each arrow
// panel (its own material, whose texture offset scrolls), each turning
// object's rotor and the start lights.
//
// Heights: a piece on the verge (just past the barrier) stands on the road's
// height, anything farther out on the drawn terrain; legs, trunks and walls
// reach 0.5-1.5 m below that point so a slope never shows a gap.

#include "content/tracks/scenery_builder.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/tracks/mesh_builder.hpp"
#include "content/tracks/sample_grid.hpp"
#include "content/tracks/track_builder.hpp"
#include "content/tracks/track_materials.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace content {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr Vec3 kUp{0, 1, 0};

/// A local frame: +z the piece's front, +y up.
struct Frame {
    Vec3 origin;
    Quat rotation = engine::IdentityQuat();
    Vec3 P(const Vec3& local) const { return origin + rotation * local; }
    Vec3 D(const Vec3& local) const { return rotation * local; }
};

Frame FrameAt(const Vec3& p, float yawDegrees) { return Frame{p, engine::Euler(0, yawDegrees, 0)}; }

Vec4 Shade(const Vec4& c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

struct Context {
    engine::World& world;
    GameObject& parent;
    const TrackLayout& t;
    const TrackTheme& theme;
    const TerrainField& terrain;
    engine::Rng rng;
    MeshBuilder solid, glow, pools;
    int triangles = 0;
    const SampleGrid grid{t};  ///< the layout's NearestSample, bucketed

    /// Height of the ground under (x, z): the verge's road height just past the barrier, else the terrain.
    float GroundAt(const Vec3& p) const {
        float lateral = 0;
        int i = grid.NearestSample(p, &lateral);
        float past = std::fabs(lateral) - t.HalfPlayableWidth(i);
        if (past < kVergeWidth) return t.samples[i].position.y;
        return terrain.HeightAt(p.x, p.z);
    }
};

// --- vegetation and rocks ------------------------------------------------------

void AddTree(Context& c, const SceneryPlacement& s) {
    const float k = s.scale;
    Vec3 base = s.position;
    base.y = c.GroundAt(base) - 0.3f;
    const Quat up = engine::IdentityQuat();
    const TrackTheme& th = c.theme;
    const Vec4 leaf = c.rng.Value() < 0.5f ? th.foliage : th.foliageAlt;
    switch (th.trees) {
        case TreeStyle::Broadleaf:
            c.solid.AddFrustum(base, 0.28f * k, 0.18f * k, 2.6f * k, 5, up, th.trunk, false);
            c.solid.AddFrustum(base + Vec3{0, 2.0f * k, 0}, 1.5f * k, 2.3f * k, 1.6f * k, 6, up, leaf, true);
            c.solid.AddFrustum(base + Vec3{0, 3.6f * k, 0}, 2.3f * k, 0, 2.6f * k, 6, up, Shade(leaf, 1.1f), false);
            break;
        case TreeStyle::Conifer:
        case TreeStyle::SnowConifer: {
            const Vec4 top = th.trees == TreeStyle::SnowConifer ? th.foliageAlt : Shade(th.foliage, 1.15f);
            c.solid.AddFrustum(base, 0.25f * k, 0.18f * k, 1.6f * k, 5, up, th.trunk, false);
            c.solid.AddFrustum(base + Vec3{0, 1.3f * k, 0}, 2.1f * k, 0, 4.6f * k, 7, up, th.foliage, true);
            c.solid.AddFrustum(base + Vec3{0, 3.8f * k, 0}, 1.5f * k, 0, 4.0f * k, 7, up, top, true);
            break;
        }
        case TreeStyle::Palm: {
            const Vec3 lean{c.rng.Range(-0.8f, 0.8f), 0, c.rng.Range(-0.8f, 0.8f)};
            const float height = 7.0f * k;
            Quat tilt = engine::FromToRotation(kUp, glm::normalize(Vec3{lean.x, height, lean.z}));
            c.solid.AddFrustum(base, 0.28f * k, 0.18f * k, height, 5, tilt, th.trunk, false);
            Vec3 crown = base + tilt * Vec3{0, height, 0};
            for (int l = 0; l < 6; ++l) {
                float yaw = 60.0f * static_cast<float>(l) + c.rng.Range(-10.0f, 10.0f);
                Quat r = engine::Euler(25, yaw, 0);
                c.solid.AddBox(crown + r * Vec3{0, 0, 1.6f * k}, {0.9f * k, 0.08f, 3.2f * k}, r, leaf);
            }
            break;
        }
        case TreeStyle::Cactus: {
            const float height = 3.2f * k;
            c.solid.AddFrustum(base, 0.35f * k, 0.3f * k, height, 6, up, leaf, true);
            for (int side : {-1, 1}) {
                float at = c.rng.Range(1.0f, 1.8f) * k;
                float reach = 0.7f * k * static_cast<float>(side);
                c.solid.AddBox(base + Vec3{reach * 0.6f, at, 0}, {std::fabs(reach) + 0.2f, 0.38f * k, 0.38f * k},
                               up, leaf);
                c.solid.AddFrustum(base + Vec3{reach, at, 0}, 0.2f * k, 0.18f * k, 1.1f * k, 5, up, leaf, true);
            }
            break;
        }
    }
}

void AddRock(Context& c, const SceneryPlacement& s) {
    Vec3 base = s.position;
    base.y = c.GroundAt(base);
    const float k = s.scale * c.rng.Range(0.8f, 2.2f);
    Quat r = engine::Euler(c.rng.Range(-12.0f, 12.0f), s.yawDegrees, c.rng.Range(-12.0f, 12.0f));
    c.solid.AddBox(base + Vec3{0, 0.25f * k, 0}, {1.8f * k, 1.3f * k, 1.4f * k}, r, c.theme.rock);
    Quat r2 = engine::Euler(c.rng.Range(-20.0f, 20.0f), s.yawDegrees + 40, 0);
    c.solid.AddBox(base + r * Vec3{0.7f * k, 0.2f * k, 0.4f * k}, {1.0f * k, 0.9f * k, 0.9f * k}, r2,
                   Shade(c.theme.rock, 0.85f));
}

// --- city ------------------------------------------------------------------------

void AddBuilding(Context& c, const SceneryPlacement& s) {
    Frame f = FrameAt(s.position, s.yawDegrees);
    f.origin.y = c.GroundAt(s.position);
    const float width = s.length, depth = s.length * 0.7f, height = s.scale;
    const Vec4 walls[4] = {{0.16f, 0.17f, 0.22f, 1}, {0.22f, 0.20f, 0.24f, 1}, {0.12f, 0.14f, 0.18f, 1},
                           {0.26f, 0.26f, 0.30f, 1}};
    const Vec4 wall = walls[c.rng.Range(0, 4)];
    // The front (+z) faces the road; the box reaches 1.5 m into the ground.
    c.solid.AddBox(f.P({0, (height - 1.5f) * 0.5f, -depth * 0.5f}), {width, height + 1.5f, depth}, f.rotation, wall);
    c.solid.AddBox(f.P({0, height + 0.4f, -depth * 0.5f}), {width * 0.6f, 0.8f, depth * 0.5f}, f.rotation,
                   Shade(wall, 0.8f));
    // Lit window bands on the front, floor by floor, some dark.
    const Vec4 lit[3] = {{1.0f, 0.86f, 0.55f, 1}, {0.70f, 0.88f, 1.0f, 1}, {1.0f, 0.95f, 0.80f, 1}};
    const Vec4 tone = lit[c.rng.Range(0, 3)];
    const Vec3 front = f.D({0, 0, 1});
    for (float y = 3.0f; y + 1.2f < height; y += 3.4f) {
        for (float x = -width * 0.5f + 1.0f; x + 2.2f < width * 0.5f; x += 3.2f) {
            if (c.rng.Value() < 0.3f) continue;
            Vec3 a = f.P({x, y, 0.03f}), b = f.P({x, y + 1.5f, 0.03f}), d = f.P({x + 2.2f, y, 0.03f});
            Vec3 e = f.P({x + 2.2f, y + 1.5f, 0.03f});
            c.glow.AddQuad(a, b, e, d, front, tone);
        }
    }
}

void AddLamp(Context& c, const SceneryPlacement& s) {
    Frame f = FrameAt(s.position, s.yawDegrees);  // +z towards the road
    f.origin.y = c.GroundAt(s.position);
    const Vec4 pole{0.30f, 0.32f, 0.36f, 1};
    c.solid.AddFrustum(f.P({0, -1.0f, 0}), 0.14f, 0.09f, 8.5f, 4, f.rotation, pole, false);
    c.solid.AddBox(f.P({0, 7.4f, 1.0f}), {0.14f, 0.14f, 2.2f}, f.rotation, pole);
    c.glow.AddBox(f.P({0, 7.25f, 2.0f}), {0.5f, 0.18f, 0.9f}, f.rotation, {1.0f, 0.90f, 0.62f, 1});
    // A soft pool of light on the road under the lamp.
    Vec3 centre = f.P({0, 0, 5.0f});
    centre.y = c.GroundAt(centre) + 0.04f;
    // Bright in the middle, fading to nothing at the rim.
    const int rim = 10;
    const int middle = c.pools.AddVertex(centre, kUp, {1.0f, 0.85f, 0.55f, 0.22f});
    for (int k = 0; k < rim; ++k) {
        float a = 2.0f * engine::kPi * static_cast<float>(k) / rim;
        c.pools.AddVertex(centre + f.D({std::cos(a) * 5.0f, 0, std::sin(a) * 4.0f}), kUp, {1.0f, 0.85f, 0.55f, 0.0f});
    }
    for (int k = 0; k < rim; ++k) c.pools.AddTriangle(middle, middle + 1 + k, middle + 1 + (k + 1) % rim, kUp);
}

// --- grandstands -------------------------------------------------------------------

void AddStand(Context& c, const SceneryPlacement& s, int index) {
    Frame f = FrameAt(s.position, s.yawDegrees);  // +z faces the road; tiers rise away from it
    f.origin.y = c.GroundAt(s.position);
    const float length = s.length;
    const int tiers = 5;
    const float step = 1.6f, rise = 0.75f, floor = 0.6f;
    const Vec4 concrete{0.72f, 0.72f, 0.70f, 1}, seat{0.20f, 0.36f, 0.66f, 1};
    for (int k = 0; k < tiers; ++k) {
        float top = floor + rise * static_cast<float>(k + 1);
        c.solid.AddBox(f.P({0, (top - 1.0f) * 0.5f, -(static_cast<float>(k) + 0.5f) * step}),
                       {length, top + 1.0f, step}, f.rotation, k % 2 ? concrete : seat);
    }
    const float back = -static_cast<float>(tiers) * step;
    const float roof = floor + rise * tiers + 3.2f;
    c.solid.AddBox(f.P({0, (roof - 1.0f) * 0.5f, back - 0.2f}), {length, roof + 1.0f, 0.4f}, f.rotation, concrete);
    c.solid.AddBox(f.P({0, roof + 0.15f, back * 0.5f + 0.3f}), {length + 1.0f, 0.3f, -back + 1.6f},
                   f.rotation * engine::Euler(-4, 0, 0), {0.85f, 0.18f, 0.15f, 1});
    for (float x = -length * 0.5f; x <= length * 0.5f + 0.1f; x += length / 4.0f)
        c.solid.AddBox(f.P({x, (roof - 0.5f) * 0.5f, 0.4f}), {0.25f, roof + 0.5f, 0.25f}, f.rotation, concrete);

    // People on the seats: a body in a bright shirt and a head on top, some seats left empty.
    MeshBuilder crowd;
    const Vec4 shirts[7] = {{0.85f, 0.15f, 0.12f, 1}, {0.95f, 0.85f, 0.20f, 1}, {0.15f, 0.35f, 0.80f, 1},
                            {0.95f, 0.95f, 0.95f, 1}, {0.20f, 0.60f, 0.25f, 1}, {0.95f, 0.50f, 0.10f, 1},
                            {0.10f, 0.10f, 0.12f, 1}};
    const Vec4 skins[3] = {{0.95f, 0.78f, 0.62f, 1}, {0.70f, 0.50f, 0.36f, 1}, {0.45f, 0.30f, 0.22f, 1}};
    for (int k = 0; k < tiers - 1; ++k) {
        float y = floor + rise * static_cast<float>(k + 1);
        float z = -(static_cast<float>(k) + 0.55f) * step;
        for (float x = -length * 0.5f + 0.6f; x < length * 0.5f - 0.5f; x += 0.95f) {
            if (c.rng.Value() < 0.25f) continue;
            float jitter = c.rng.Range(-0.2f, 0.2f);
            float h = c.rng.Range(0.55f, 0.75f);
            crowd.AddBox(f.P({x + jitter, y + h * 0.5f, z}), {0.45f, h, 0.32f}, f.rotation, shirts[c.rng.Range(0, 7)]);
            crowd.AddBox(f.P({x + jitter, y + h + 0.14f, z}), {0.24f, 0.26f, 0.24f}, f.rotation,
                         skins[c.rng.Range(0, 3)]);
        }
    }
    GameObject* stand = c.world.CreateGameObject("Stand" + std::to_string(index), &c.parent.transform());
    AddMeshObject(c.world, *stand, "Crowd", crowd, VertexColourMaterial("crowd"), c.triangles);
}

// --- arrow panels ------------------------------------------------------------------

void AddArrowPanel(Context& c, const SceneryPlacement& s, int index) {
    Frame f = FrameAt(s.position, s.yawDegrees);  // +z faces the cars coming in
    f.origin.y = c.GroundAt(s.position);
    const float length = s.length > 0 ? s.length : 6.0f;
    const float bottom = 0.5f, height = 1.3f;
    const Vec4 leg{0.35f, 0.35f, 0.38f, 1};
    for (float x : {-length * 0.35f, length * 0.35f})
        c.solid.AddBox(f.P({x, (bottom + 0.2f) * 0.5f - 0.5f, -0.1f}), {0.15f, bottom + 1.2f, 0.15f}, f.rotation, leg);
    c.solid.AddBox(f.P({0, bottom + height * 0.5f, -0.12f}), {length, height, 0.08f}, f.rotation, {0.15f, 0.15f, 0.16f, 1});

    // The chevrons point the way the corner turns: to the driver's right
    // (the board's -x) for a right-hander.
    MeshBuilder board;
    const float repeats = std::max(1.0f, std::round(length / (2.0f * height)));
    const float u0 = s.direction > 0 ? repeats : 0.0f, u1 = s.direction > 0 ? 0.0f : repeats;
    Vec3 a = f.P({-length * 0.5f, bottom, -0.07f}), b = f.P({-length * 0.5f, bottom + height, -0.07f});
    Vec3 d = f.P({length * 0.5f, bottom, -0.07f}), e = f.P({length * 0.5f, bottom + height, -0.07f});
    board.AddQuadUV(a, b, e, d, {u0, 1}, {u0, 0}, {u1, 0}, {u1, 1}, f.D({0, 0, 1}), {1, 1, 1, 1});
    auto m = SurfaceMaterial("arrow panel", "arrow_panel", {1, 1, 1, 1}, 1.0f);
    m->shader = engine::render::ShaderKind::Unlit;
    AddMeshObject(c.world, c.parent, "ArrowPanel" + std::to_string(index), board, m, c.triangles);
}

// --- turning objects ---------------------------------------------------------------

void AddTurning(Context& c, const SceneryPlacement& s, int index) {
    Frame f = FrameAt(s.position, s.yawDegrees);  // +z faces the road
    f.origin.y = c.GroundAt(s.position);
    GameObject* holder = c.world.CreateGameObject("Turning" + std::to_string(index), &c.parent.transform());
    holder->transform().SetPositionAndRotation(f.origin, f.rotation);
    GameObject* rotor = c.world.CreateGameObject("Rotor", &holder->transform());
    MeshBuilder blades;  // in the rotor's own frame: it turns about its z axis
    const Quat none = engine::IdentityQuat();
    if (s.variant == "sign") {
        const Vec4 pole{0.55f, 0.56f, 0.60f, 1};
        c.solid.AddFrustum(f.P({0, -1.0f, 0}), 0.35f, 0.25f, 10.0f, 6, f.rotation, pole, true);
        rotor->transform().SetLocalPosition({0, 9.0f, 0});
        rotor->transform().SetLocalRotation(engine::Euler(-90, 0, 0));  // z up: the board spins about the pole
        blades.AddBox({0, 0, 2.0f}, {7.0f, 0.35f, 3.2f}, none, {0.95f, 0.80f, 0.10f, 1});
        blades.AddBox({0, 0.2f, 2.0f}, {6.2f, 0.05f, 1.0f}, none, {0.85f, 0.12f, 0.10f, 1});
        blades.AddBox({0, -0.2f, 2.0f}, {6.2f, 0.05f, 1.0f}, none, {0.10f, 0.20f, 0.70f, 1});
    } else if (s.variant == "wheel") {
        const float radius = 11.0f, hub = radius + 2.5f;
        const Vec4 frame{0.90f, 0.90f, 0.92f, 1};
        for (int side : {-1, 1})
            for (int leg : {-1, 1}) {
                Vec3 foot = f.P({static_cast<float>(leg) * 6.0f, -1.0f, static_cast<float>(side) * 1.6f});
                Vec3 top = f.P({0, hub, static_cast<float>(side) * 1.2f});
                Vec3 along = top - foot;
                Quat r = engine::FromToRotation(kUp, glm::normalize(along));
                c.solid.AddFrustum(foot, 0.3f, 0.22f, glm::length(along), 5, r, frame, false);
            }
        rotor->transform().SetLocalPosition({0, hub, 0});
        const int segments = 16;
        const Vec4 cabins[4] = {{0.85f, 0.15f, 0.15f, 1}, {0.15f, 0.45f, 0.85f, 1}, {0.95f, 0.80f, 0.15f, 1},
                                {0.20f, 0.70f, 0.30f, 1}};
        for (int k = 0; k < segments; ++k) {
            float a0 = 2.0f * engine::kPi * static_cast<float>(k) / segments;
            float a1 = 2.0f * engine::kPi * static_cast<float>(k + 1) / segments;
            Vec3 p0{std::cos(a0) * radius, std::sin(a0) * radius, 0}, p1{std::cos(a1) * radius, std::sin(a1) * radius, 0};
            Vec3 mid = 0.5f * (p0 + p1);
            float len = glm::length(p1 - p0);
            Quat along = engine::LookRotation(Vec3{0, 0, 1}, glm::normalize(p1 - p0));
            blades.AddBox(mid, {0.35f, len + 0.1f, 0.35f}, along, frame);
            if (k % 2 == 0) {
                Quat spoke = engine::LookRotation(Vec3{0, 0, 1}, glm::normalize(p0));
                blades.AddBox(p0 * 0.5f, {0.15f, radius, 0.15f}, spoke, frame);
                blades.AddBox(p0 + Vec3{0, -1.0f, 0}, {1.3f, 1.3f, 1.3f}, none, cabins[(k / 2) % 4]);
            }
        }
        blades.AddBox({}, {1.2f, 1.2f, 3.0f}, none, frame);
    } else {  // windmill
        const Vec4 tower{0.92f, 0.90f, 0.85f, 1};
        c.solid.AddFrustum(f.P({0, -1.0f, 0}), 2.4f, 1.3f, 15.0f, 8, f.rotation, tower, true);
        c.solid.AddFrustum(f.P({0, 14.0f, 0}), 1.6f, 0, 2.8f, 8, f.rotation, {0.45f, 0.22f, 0.15f, 1}, false);
        rotor->transform().SetLocalPosition({0, 13.0f, 1.9f});
        blades.AddBox({}, {0.8f, 0.8f, 0.8f}, none, {0.30f, 0.20f, 0.14f, 1});
        for (int k = 0; k < 4; ++k) {
            Quat r = engine::Euler(0, 0, 90.0f * static_cast<float>(k) + 20.0f);
            blades.AddBox(r * Vec3{0, 4.4f, 0.1f}, {1.5f, 7.6f, 0.08f}, r, {0.96f, 0.96f, 0.94f, 1});
            blades.AddBox(r * Vec3{0, 4.4f, 0.0f}, {0.18f, 8.0f, 0.18f}, r, {0.40f, 0.28f, 0.18f, 1});
        }
    }
    auto* r = rotor->AddComponent<engine::MeshRenderer>();
    r->mesh = blades.ToMesh("Rotor");
    r->SetMaterial(VertexColourMaterial("rotor"));
    r->castShadow = false;
    c.triangles += blades.TriangleCount();
}

// --- start gantry ------------------------------------------------------------------

void AddGantry(Context& c, const SceneryPlacement& s) {
    Frame f = FrameAt(s.position, s.yawDegrees);  // +z along the road; the grid lies behind (-z)
    const float half = s.length * 0.5f;
    const float beam = 6.5f;
    const Vec4 steel{0.25f, 0.26f, 0.30f, 1};
    GameObject* gantry = c.world.CreateGameObject("_StartGantry");
    gantry->transform().SetPositionAndRotation(f.origin, f.rotation);
    MeshBuilder body;  // in the gantry's own frame
    const Quat none = engine::IdentityQuat();
    for (float x : {-half, half}) body.AddBox({x, (beam + 1.5f) * 0.5f - 1.5f, 0}, {0.7f, beam + 2.2f, 0.7f}, none, steel);
    body.AddBox({0, beam, 0}, {s.length + 0.7f, 0.9f, 0.7f}, none, steel);
    body.AddBox({0, beam + 1.2f, 0}, {s.length * 0.6f, 1.5f, 0.2f}, none, {0.90f, 0.90f, 0.92f, 1});
    body.AddBox({0, beam + 1.2f, -0.11f}, {s.length * 0.45f, 0.6f, 0.02f}, none, {0.80f, 0.10f, 0.10f, 1});
    body.AddBox({0, beam - 0.8f, -0.3f}, {5.6f, 0.9f, 0.4f}, none, {0.06f, 0.06f, 0.07f, 1});
    AddMeshObject(c.world, *gantry, "Frame", body, VertexColourMaterial("gantry"), c.triangles);
    // Five start lights facing the grid; the start sequence drives their glow.
    for (int k = 0; k < 5; ++k) {
        MeshBuilder lamp;
        lamp.AddBox({0, 0, 0}, {0.7f, 0.6f, 0.1f}, none, {1, 1, 1, 1});
        auto m = engine::render::Material::Create(engine::render::ShaderKind::Lit, {0.35f, 0.04f, 0.03f, 1});
        m->name = "start light";
        m->SetColor("_EmissionColor", {1.0f, 0.08f, 0.04f, 1});
        m->SetFloat("_Intensity", 0.0f);
        GameObject* light = AddMeshObject(c.world, *gantry, "Light" + std::to_string(k), lamp, m, c.triangles);
        light->transform().SetLocalPosition({(static_cast<float>(k) - 2.0f) * 1.05f, beam - 0.8f, -0.55f});
    }
}

}  // namespace

int BuildScenery(engine::World& world, GameObject& root, const TrackLayout& layout, const TrackTheme& theme,
                 const TerrainField& terrain) {
    GameObject* holder = world.CreateGameObject("_Scenery", &root.transform());
    Context c{world, *holder, layout, theme, terrain,
              engine::Rng(0x5ce7e11ull ^ (static_cast<uint64_t>(layout.def.seed) * 0x2545f4914f6cdd1dull)), {}, {}, {}, 0};
    int stands = 0, panels = 0, turning = 0;
    for (const SceneryPlacement& s : layout.scenery) {
        switch (s.kind) {
            case SceneryKind::Tree: AddTree(c, s); break;
            case SceneryKind::Rock: AddRock(c, s); break;
            case SceneryKind::Building: AddBuilding(c, s); break;
            case SceneryKind::Lamp: AddLamp(c, s); break;
            case SceneryKind::Stand: AddStand(c, s, stands++); break;
            case SceneryKind::ArrowPanel: AddArrowPanel(c, s, panels++); break;
            case SceneryKind::TurningObject: AddTurning(c, s, turning++); break;
            case SceneryKind::Gantry: AddGantry(c, s); break;
        }
    }
    AddMeshObject(world, *holder, "Static", c.solid, VertexColourMaterial("scenery"), c.triangles);
    AddMeshObject(world, *holder, "Glow", c.glow, GlowMaterial("lights"), c.triangles);
    auto pool = engine::render::Material::Create(engine::render::ShaderKind::VertexColorAlpha, {1, 1, 1, 1});
    pool->name = "light pools";
    AddMeshObject(world, *holder, "LightPools", c.pools, pool, c.triangles);
    return c.triangles;
}

}  // namespace content
