// TrackBuilder — road, run-off, kerbs, barriers, terrain and markers.
//
// Rows. Every strip along the road (asphalt, edge lines, run-off, barriers,
// supports) is built on one shared set of cross-section rows (road_rows.hpp),
// so the strips' edges lie on top of each other and no strip pokes through
// its neighbour.
//
// Heights. The road is the only surface cars drive on: the run-off lies at road
// height beside it (same collider), and the terrain runs kTerrainBelowRoad
// under the whole playable area, rising to the land's own height a few tens of
// metres out. The land has no collider of its own: a flat floor lies under
// everything (BuildTerrain). Kerbs are raised 3 cm and the grid marks 2 cm so they never
// fight the road for depth.
//
// Verge. The run-off continues a little past the barrier (so the barrier
// stands on ground) and then drops to the terrain as a short skirt; the
// verge is cut back on the inside of tight corners (road_rows.cpp).

#include "content/tracks/track_builder.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/tracks/barrier_walls.hpp"
#include "content/tracks/road_rows.hpp"
#include "content/tracks/road_stretches.hpp"
#include "content/tracks/road_supports.hpp"
#include "content/tracks/sample_grid.hpp"
#include "content/tracks/scenery_builder.hpp"
#include "content/tracks/scenery_chunks.hpp"
#include "content/tracks/track_layers.hpp"
#include "content/tracks/terrain_blocks.hpp"
#include "content/tracks/terrain_field.hpp"
#include "content/tracks/track_materials.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "velmora/helpers/spline_interpolator.hpp"
#include "velmora/markers/check_point_item.hpp"
#include "velmora/markers/check_point_manager.hpp"
#include "velmora/markers/finish_point_item.hpp"
#include "velmora/markers/spawn_point_item.hpp"
#include "velmora/markers/spawn_point_manager.hpp"
#include "velmora/markers/start_point_item.hpp"
#include "velmora/markers/way_point_item.hpp"
#include "velmora/markers/way_point_manager.hpp"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr Vec3 kUp{0, 1, 0};
constexpr float kKerbLift = 0.03f;
constexpr float kMarkLift = 0.02f;
constexpr float kLineWidth = 0.25f;     ///< white edge lines, metres
constexpr float kLineInset = 0.35f;
constexpr float kBarrierThickness = 0.45f;
constexpr float kAsphaltTile = 9.0f;    ///< metres per asphalt texture repeat
constexpr float kRunOffTile = 7.0f;
constexpr float kKerbBlock = 6.0f;      ///< metres per kerb texture repeat (two red, two white blocks)

using Row = RoadRow;

/// Point at `offset` metres right of the centre line (negative: left), `lift` above the road.
Vec3 At(const Row& r, float offset, float lift = 0) { return r.At(offset, lift); }

// --- road, run-off, kerbs, marks ---------------------------------------------

void BuildRoad(engine::World& world, GameObject& root, const TrackLayout& t, const std::vector<Row>& rows,
               const TrackTheme& theme, TrackObjects& out) {
    const Vec4 white{1, 1, 1, 1};
    MeshBuilder road, runOff, lines, skirt;
    const int spans = static_cast<int>(rows.size());  // a quad per span and strip (two strips a side)
    road.Reserve(4 * spans, 2 * spans);
    for (MeshBuilder* m : {&runOff, &lines, &skirt}) m->Reserve(8 * spans, 4 * spans);
    // The strips between two rows: asphalt, run-off, the verge's skirt and the edge lines.
    auto span = [&](int from, int to, const std::vector<MeshBuilder*>& into, bool) {
        const Row& a = rows[from];
        const Row& b = rows[to];
        into[0]->AddQuadUV(At(a, -a.half), At(b, -b.half), At(b, b.half), At(a, a.half), {-a.half, a.distance},
                           {-b.half, b.distance}, {b.half, b.distance}, {a.half, a.distance}, kUp, white);
        const float runoff = t.def.road.runoff;
        for (int side : {-1, 1}) {
            float s = static_cast<float>(side);
            float va = side < 0 ? a.innerVergeLeft : a.innerVergeRight;
            float vb = side < 0 ? b.innerVergeLeft : b.innerVergeRight;
            Vec3 a0 = At(a, s * a.half), b0 = At(b, s * b.half);
            Vec3 a1 = At(a, s * (a.half + runoff + va)), b1 = At(b, s * (b.half + runoff + vb));
            float ua0 = s * a.half, ub0 = s * b.half, ua1 = s * (a.half + runoff + va), ub1 = s * (b.half + runoff + vb);
            into[1]->AddQuadUV(a0, b0, b1, a1, {ua0, a.distance}, {ub0, b.distance}, {ub1, b.distance},
                               {ua1, a.distance}, kUp, white);
            // Skirt down to the terrain, facing out and up.
            Vec3 a2 = At(a, s * (a.half + runoff + va + kSkirtWidth), -kSkirtDrop);
            Vec3 b2 = At(b, s * (b.half + runoff + vb + kSkirtWidth), -kSkirtDrop);
            Vec3 outward = glm::normalize(a.right * s + kUp);
            into[2]->AddQuadUV(a1, b1, b2, a2, {ua1, a.distance}, {ub1, b.distance},
                               {ub1 + s * kSkirtWidth, b.distance}, {ua1 + s * kSkirtWidth, a.distance}, outward, white);
            // White edge line just inside the road edge.
            float l0 = s * (a.half - kLineInset), l1 = s * (a.half - kLineInset - kLineWidth);
            float m0 = s * (b.half - kLineInset), m1 = s * (b.half - kLineInset - kLineWidth);
            into[3]->AddQuad(At(a, l0, 0.01f), At(b, m0, 0.01f), At(b, m1, 0.01f), At(a, l1, 0.01f), kUp,
                             {0.92f, 0.92f, 0.90f, 1});
        }
    };
    std::vector<StripParts> parts = BuildInStretches(rows, {&road, &runOff, &skirt, &lines}, span);

    // One collider for everything a car can drive on: road, run-off and verge.
    MeshBuilder drivable;
    drivable.Reserve(road.VertexCount() + runOff.VertexCount(), road.TriangleCount() + runOff.TriangleCount());
    drivable.Append(road);
    drivable.Append(runOff);

    MeshBuilder* strips[] = {&road, &runOff, &skirt, &lines};
    for (size_t k = 0; k < parts.size(); ++k) AttachFar(*strips[k], parts[k]);
    auto laidOut = [&](GameObject* o, StripParts& p) {
        if (o) SetStripParts(*o->GetComponent<engine::MeshRenderer>()->mesh, p);
        return o;
    };
    auto asphalt = SurfaceMaterial("asphalt", "asphalt", theme.asphaltTint, kAsphaltTile);
    GameObject* roadObject = laidOut(AddMeshObject(world, root, "Road", road, asphalt, out.triangles), parts[0]);
    laidOut(AddMeshObject(world, *roadObject, "EdgeLines", lines, VertexColourMaterial("road lines"), out.triangles),
            parts[3]);
    auto runOffMaterial = SurfaceMaterial("run-off", theme.shoulderTexture, theme.shoulderTint, kRunOffTile);
    GameObject* runOffObject =
        laidOut(AddMeshObject(world, root, "RunOff", runOff, runOffMaterial, out.triangles), parts[1]);
    laidOut(AddMeshObject(world, *runOffObject, "Verge", skirt, runOffMaterial, out.triangles), parts[2]);
    AddMeshCollider(*roadObject, drivable, 1.0f);
}

void BuildKerbs(engine::World& world, GameObject& root, const TrackLayout& t, const TrackTheme& theme, TrackObjects& out) {
    const float w = t.def.road.kerbWidth;
    if (w <= 0 || t.kerbs.empty()) return;
    MeshBuilder kerbs;
    for (const KerbStrip& k : t.kerbs) {
        const float s = static_cast<float>(k.side);
        for (int d = 0; d < k.count; ++d) {
            const TrackSample& a = t.samples[t.Wrap(k.first + d)];
            const TrackSample& b = t.samples[t.Wrap(k.first + d + 1)];
            float da = a.distance, db = t.Wrap(k.first + d + 1) == 0 ? t.length : b.distance;
            // Inner edge on the road edge, the outer edge `w` out; both raised a little.
            Vec3 a0 = a.position + a.right * (s * a.width * 0.5f) + Vec3{0, kKerbLift, 0};
            Vec3 b0 = b.position + b.right * (s * b.width * 0.5f) + Vec3{0, kKerbLift, 0};
            Vec3 a1 = a0 + a.right * (s * w), b1 = b0 + b.right * (s * w);
            kerbs.AddQuadUV(a0, b0, b1, a1, {da / kKerbBlock, 0}, {db / kKerbBlock, 0}, {db / kKerbBlock, 1},
                            {da / kKerbBlock, 1}, kUp, {1, 1, 1, 1});
        }
    }
    auto m = SurfaceMaterial("kerb", theme.kerbTexture, {1, 1, 1, 1}, 1.0f);
    AddMeshObject(world, root, "Kerbs", kerbs, m, out.triangles);
}

void BuildGridMarks(engine::World& world, GameObject& root, const TrackLayout& t, TrackObjects& out) {
    // A grid box under each slot, the bracket at its front.
    MeshBuilder boxes;
    for (const TrackPose& p : t.spawnPoints) {
        Vec3 f = p.rotation * Vec3{0, 0, 1};
        Vec3 r = p.rotation * Vec3{1, 0, 0};
        Vec3 c = p.position;
        c.y = t.samples[p.sample].position.y + kMarkLift;
        const float hw = 1.7f, front = 3.0f, back = 2.5f;
        boxes.AddQuadUV(c - r * hw - f * back, c - r * hw + f * front, c + r * hw + f * front, c + r * hw - f * back,
                        {0, 1}, {0, 0}, {1, 0}, {1, 1}, kUp, {1, 1, 1, 1});
    }
    AddMeshObject(world, root, "GridBoxes", boxes, SurfaceMaterial("start grid", "start_grid", {1, 1, 1, 1}, 1.0f),
                  out.triangles);

    // The chequered start/finish line across the road, 1.5 m deep.
    const TrackSample& s = t.samples[0];
    Vec3 f = glm::normalize(Vec3{s.forward.x, 0, s.forward.z});
    Vec3 c = s.position + Vec3{0, kMarkLift, 0};
    float hw = s.width * 0.5f;
    float across = s.width / 1.5f;  // squares of ~0.19 m: the texture has 8 across
    MeshBuilder line;
    line.AddQuadUV(c - s.right * hw - f * 0.75f, c - s.right * hw + f * 0.75f, c + s.right * hw + f * 0.75f,
                   c + s.right * hw - f * 0.75f, {0, 0}, {0, 1}, {across, 1}, {across, 0}, kUp, {1, 1, 1, 1});
    AddMeshObject(world, root, "FinishLine", line, SurfaceMaterial("finish line", "checker", {1, 1, 1, 1}, 1.0f),
                  out.triangles);
}

// --- barriers ------------------------------------------------------------------

void BuildBarriers(engine::World& world, GameObject& root, const TrackLayout& t, const std::vector<Row>& rows,
                   const TrackTheme& theme, TrackObjects& out) {
    const std::string& kind = t.def.road.barrier;
    const float h = t.def.road.barrierHeight;
    const float runoff = t.def.road.runoff;
    MeshBuilder looks, wall;
    const int spans = static_cast<int>(rows.size());  // per span and side: a wall, up to three faces and a post
    looks.Reserve(2 * 3 * 4 * spans, 2 * 3 * 2 * spans);
    float nextPost[2][2] = {{0, 0}, {0, 0}};  // near and far: where each side's next post goes
    // One span of both sides; from afar the barrier has no top face (a pixel
    // thin there), a guard rail's posts are flat, and no collider is made again.
    auto span = [&](int from, int to, const std::vector<MeshBuilder*>& into, bool far) {
        const Row& a = rows[from];
        const Row& b = rows[to];
        const int segment = from;
        MeshBuilder& m = *into[0];
        for (int side : {-1, 1}) {
            const float s = static_cast<float>(side);
            const float oa = a.half + runoff, ob = b.half + runoff;
            const Vec3 inward = -glm::normalize(a.right + b.right) * s;
            // The collider: a tall wall on the barrier line, reaching below the ground.
            if (!far) AddBarrierWall(wall, {At(a, s * oa), At(b, s * ob), inward}, -1.0f, kBarrierColliderHeight);

            Vec4 face, top;
            float bottom = -0.2f, height = h;
            const bool corner = std::fabs(t.samples[a.sample].curvature) > 1.0f / 90.0f;
            if (kind == "wall") {
                face = theme.barrier[1];
                top = Vec4(Vec3(theme.barrier[1]) * 0.8f, 1);
                // Bands in the theme's accent painted on the inner face every few metres near corners.
                if (segment % 2 == 0 && corner) face = theme.barrierAccent;
            } else if (kind == "guardrail") {
                face = {0.74f, 0.76f, 0.80f, 1};
                top = {0.60f, 0.62f, 0.66f, 1};
                bottom = 0.45f;
                height = std::min(h, 0.95f);
            } else {  // tyres: stacks in the theme's colours in turn
                face = theme.barrier[segment % 3];
                if (corner && segment % 3 == 1) face = theme.barrierAccent;
                top = {0.12f, 0.12f, 0.13f, 1};
            }
            const float th = kind == "guardrail" ? 0.08f : kBarrierThickness;
            Vec3 ia0 = At(a, s * oa, bottom), ib0 = At(b, s * ob, bottom);
            Vec3 ia1 = At(a, s * oa, height), ib1 = At(b, s * ob, height);
            Vec3 oa0 = At(a, s * (oa + th), bottom), ob0 = At(b, s * (ob + th), bottom);
            Vec3 oa1 = At(a, s * (oa + th), height), ob1 = At(b, s * (ob + th), height);
            m.AddQuad(ia0, ib0, ib1, ia1, inward, face);
            if (kind != "guardrail" && !far) m.AddQuad(ia1, ib1, ob1, oa1, kUp, top);
            m.AddQuad(oa0, ob0, ob1, oa1, -inward, top);
            float& next = nextPost[far ? 1 : 0][side > 0];
            if (kind == "guardrail" && a.distance >= next) {
                // A post about every 6 m, from the ground to the rail; from afar
                // its two broad faces only, one towards the road, one away.
                next = a.distance + 6.0f;
                const Vec3 foot = At(a, s * (oa + th + 0.08f), -0.4f);
                const Vec4 grey{0.45f, 0.46f, 0.48f, 1};
                if (far) {
                    const Vec3 along = glm::normalize(b.centre - a.centre) * 0.08f, up{0, height + 0.4f, 0};
                    for (const Vec3& facing : {inward, -inward})
                        m.AddQuad(foot - along, foot + along, foot + along + up, foot - along + up, facing, grey);
                } else {
                    m.AddFrustum(foot, 0.08f, 0.08f, height + 0.4f, 4, engine::IdentityQuat(), grey, false);
                }
            }
        }
    };
    std::vector<StripParts> parts = BuildInStretches(rows, {&looks}, span, false);
    AttachFar(looks, parts[0]);
    GameObject* barriers = AddMeshObject(world, root, "Barriers", looks, VertexColourMaterial("barriers"), out.triangles);
    if (barriers && !parts.empty()) SetStripParts(*barriers->GetComponent<engine::MeshRenderer>()->mesh, parts[0]);
    if (!barriers) barriers = world.CreateGameObject("Barriers", &root.transform());
    GameObject* walls = world.CreateGameObject("BarrierWalls", &barriers->transform());
    AddMeshCollider(*walls, wall, kBarrierFriction);
}

// --- terrain -------------------------------------------------------------------

void BuildTerrain(engine::World& world, GameObject& root, const TrackLayout& t, const TrackTheme& theme,
                  const TerrainField& g, TrackObjects& out) {
    MeshBuilder ground;
    ground.Reserve((g.nx + 1) * (g.nz + 1), 2 * g.nx * g.nz);
    auto H = [&](int i, int j) { return g.Vertex(i, j); };
    for (int j = 0; j <= g.nz; ++j)
        for (int i = 0; i <= g.nx; ++i) {
            float x = g.x0 + static_cast<float>(i) * g.cell, z = g.z0 + static_cast<float>(j) * g.cell;
            Vec3 normal = glm::normalize(Vec3{H(i - 1, j) - H(i + 1, j), 2.0f * g.cell, H(i, j - 1) - H(i, j + 1)});
            // Slight light and dark patches so the land does not look printed.
            float shade = 0.90f + 0.10f * TerrainRelief(x * 3.1f, z * 2.7f, t.def.seed + 7);
            // Steep ground shows as bare rock on mountain themes.
            Vec4 c{shade, shade, shade, 1};
            if (theme.hillHeight > 20 && normal.y < 0.8f) c = Vec4(Vec3(theme.rock) * 1.5f, 1);
            ground.AddVertex({x, H(i, j), z}, normal, c, {x, z});
        }
    // In blocks, each with a cheaper version for the far land where that follows it closely.
    GroundBlocks blocks = AddGroundBlocks(ground, g.nx, g.nz);
    auto material = SurfaceMaterial("terrain", theme.groundTexture, theme.groundTint, theme.groundTileMetres);
    GameObject* terrain = AddMeshObject(world, root, "Terrain", ground, material, out.triangles);
    if (terrain) terrain->GetComponent<engine::MeshRenderer>()->mesh->SetPartLayout(std::move(blocks.parts),
                                                                                   std::move(blocks.farTriangles));
    if (!terrain) terrain = world.CreateGameObject("Terrain", &root.transform());
    // No car reaches the ground: the road's collider runs out past the
    // barriers, whose walls stand far above a car. So the land is drawn
    // only, and a flat floor under all of it and under the road catches a car
    // that ever got out. (A collider of the land's thousands of triangles
    // cost every car's body a search of them every physics step, an eighth
    // of a race's time.)
    float lowest = 0;
    for (float h : g.heights) lowest = std::min(lowest, h);
    for (const TrackSample& s : t.samples) lowest = std::min(lowest, s.position.y - kTerrainBelowRoad);
    // The floor is flat triangles of at most kFloorCell: level, so no car
    // above it overlaps any part of its collider's tree, and small enough
    // for steady contacts (a box or triangles kilometres across are not).
    constexpr float kFloorBelow = 2.0f, kFloorCell = 50.0f;
    const float y = lowest - kFloorBelow;
    const float w = static_cast<float>(g.nx) * g.cell, d = static_cast<float>(g.nz) * g.cell;
    const int nx = std::max(1, static_cast<int>(std::ceil(w / kFloorCell)));
    const int nz = std::max(1, static_cast<int>(std::ceil(d / kFloorCell)));
    MeshBuilder flat;
    flat.Reserve((nx + 1) * (nz + 1), 2 * nx * nz);
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i)
            flat.AddVertex({g.x0 + w * static_cast<float>(i) / static_cast<float>(nx), y,
                            g.z0 + d * static_cast<float>(j) / static_cast<float>(nz)},
                           kUp, {1, 1, 1, 1}, {0, 0});
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i, b = a + 1, c = a + (nx + 1), e = c + 1;
            flat.AddTriangle(a, c, e, kUp);
            flat.AddTriangle(a, e, b, kUp);
        }
    AddMeshCollider(*world.CreateGameObject("Floor", &terrain->transform()), flat, 0.8f);

    if (theme.sea) {
        MeshBuilder water;
        const float y = g.seaLevel;
        float x1 = g.x0 + g.nx * g.cell, z1 = g.z0 + g.nz * g.cell;
        const float far = 2500.0f;
        water.AddQuad({g.x0 - far, y, g.z0 - far}, {g.x0 - far, y, z1 + far}, {x1 + far, y, z1 + far},
                      {x1 + far, y, g.z0 - far}, kUp, {1, 1, 1, 1});
        auto sea = engine::render::Material::Create(engine::render::ShaderKind::Lit, theme.seaColor);
        sea->name = "sea";
        AddMeshObject(world, root, "Sea", water, sea, out.triangles);
    }
}

// --- supports --------------------------------------------------------------------

/// Embankments (in the terrain's material) and retaining walls from the
/// support plan (road_supports.hpp). A wall gets a pilaster about every 9 m
/// and a coping course under the verge, and darkens toward its foot.
void BuildSupports(engine::World& world, GameObject& root, const std::vector<Row>& rows, const TrackTheme& theme,
                   const SupportPlan& plan, TrackObjects& out) {
    MeshBuilder banks, walls;
    const Vec4 earth{0.86f, 0.86f, 0.86f, 1};
    const Vec4 stone = theme.masonry, foot = Vec4(Vec3(theme.masonry) * 0.72f, 1), coping = Vec4(Vec3(theme.masonry) * 1.12f, 1);
    auto tex = [](const Vec3& p) { return Vec2{p.x, p.z}; };
    float nextPilaster[2] = {0, 0};
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        const RowSupport& a = plan.rows[r];
        const RowSupport& b = plan.rows[r + 1];
        const Vec3 along = rows[r + 1].centre - rows[r].centre;
        for (int k = 0; k < 2; ++k) {
            const SideSupport& sa = a.sides[k];
            const SideSupport& sb = b.sides[k];
            const Vec3 outward = rows[r].right * (k ? 1.0f : -1.0f);
            const bool wall = sa.kind == SupportKind::Wall || sb.kind == SupportKind::Wall;
            const bool bank = sa.kind == SupportKind::Embankment || sb.kind == SupportKind::Embankment;
            if (wall) {
                // The face, lighter at the top than at the foot; its stones are metres along and up.
                const float ua = rows[r].distance, ub = rows[r + 1].distance;
                const int i0 = walls.AddVertex(sa.top, outward, stone, {ua, sa.top.y});
                const int i1 = walls.AddVertex(sb.top, outward, stone, {ub, sb.top.y});
                const int i2 = walls.AddVertex(sb.base, outward, foot, {ub, sb.base.y});
                const int i3 = walls.AddVertex(sa.base, outward, foot, {ua, sa.base.y});
                walls.AddTriangle(i0, i1, i2, outward);
                walls.AddTriangle(i0, i2, i3, outward);
                walls.AddQuad(sa.top + outward * 0.25f, sb.top + outward * 0.25f, sb.top + outward * 0.25f - Vec3{0, 0.45f, 0},
                              sa.top + outward * 0.25f - Vec3{0, 0.45f, 0}, outward, coping);
                walls.AddQuad(sa.top, sb.top, sb.top + outward * 0.25f, sa.top + outward * 0.25f, kUp, coping);
                // Where a slope meets the wall, close the slope's end.
                for (const SideSupport* s : {&sa, &sb})
                    if (s->kind == SupportKind::Embankment) {
                        const Vec3 facing = s == &sa ? -along : along;
                        const int j0 = walls.AddVertex(s->top, facing, stone);
                        const int j1 = walls.AddVertex(s->foot, facing, foot);
                        const int j2 = walls.AddVertex(s->base, facing, foot);
                        walls.AddTriangle(j0, j1, j2, facing);
                    }
                if (rows[r].distance >= nextPilaster[k] && sa.top.y - sa.base.y > 2.0f) {
                    nextPilaster[k] = rows[r].distance + 9.0f;
                    const float height = sa.top.y - sa.base.y;
                    const Vec3 centre = sa.base + Vec3{0, height * 0.5f, 0} + outward * 0.2f;
                    walls.AddBox(centre, {0.9f, height, 0.4f}, engine::LookRotation(outward, kUp), coping);
                }
            } else if (bank) {
                const Vec3 n = glm::normalize(outward + kUp * 1.4f);
                banks.AddQuadUV(sa.top, sb.top, sb.foot, sa.foot, tex(sa.top), tex(sb.top), tex(sb.foot), tex(sa.foot), n,
                                earth);
            }
        }
    }
    auto bankMaterial = SurfaceMaterial("embankment", theme.groundTexture, theme.groundTint, theme.groundTileMetres);
    AddMeshObject(world, root, "Embankments", banks, bankMaterial, out.triangles);
    auto wallMaterial = SurfaceMaterial("retaining walls", "masonry", {1, 1, 1, 1}, 3.0f);
    wallMaterial->cull = engine::render::CullMode::Off;
    AddMeshObject(world, root, "RetainingWalls", walls, wallMaterial, out.triangles);
}

/// Fences or low walls along the road past the verge, in runs, where the
/// ground is the road's own (no slope or wall there), away from the grid,
/// other roads and the big pieces of scenery; into the scenery's patches.
void BuildFences(const TrackLayout& t, const std::vector<Row>& rows, const TrackTheme& theme, const TerrainField& terrain,
                 const SupportPlan& plan, SceneryChunks& chunks) {
    if (theme.fence == FenceStyle::None) return;
    const SampleGrid grid(t);
    const int material = chunks.MaterialNamed("Scenery");
    const Vec4 wood{0.48f, 0.34f, 0.22f, 1}, orange{0.95f, 0.45f, 0.10f, 1};
    const float spacing = theme.fence == FenceStyle::DryStone ? 6.0f : 4.0f;
    auto nearBig = [&](const Vec3& p) {
        for (const SceneryPlacement& s : t.scenery) {
            if (s.kind != SceneryKind::Stand && s.kind != SceneryKind::Building && s.kind != SceneryKind::TurningObject &&
                s.kind != SceneryKind::Landmark)
                continue;
            if (glm::length(Vec2{s.position.x - p.x, s.position.z - p.z}) < std::max(10.0f, s.length * 0.5f + 6.0f)) return true;
        }
        return false;
    };
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        const Row& a = rows[r];
        const Row& b = rows[r + 1];
        if (a.distance < 50.0f || b.distance > t.length - 90.0f) continue;  // the grid and the line
        for (int k = 0; k < 2; ++k) {
            const int side = k ? 1 : -1;
            if (plan.rows[r].sides[k].kind != SupportKind::None || plan.rows[r + 1].sides[k].kind != SupportKind::None) continue;
            // Runs of about 120 m, roughly every other one fenced.
            const int run = static_cast<int>(a.distance / 120.0f);
            if (((run * 2654435761u) ^ (side > 0 ? 0x9e37u : 0x7f4au)) % 100 >= 55) continue;
            const Vec3 pa = a.At(SkirtFootOffset(t, a, side) + 1.2f * static_cast<float>(side));
            const Vec3 pb = b.At(SkirtFootOffset(t, b, side) + 1.2f * static_cast<float>(side));
            const float len = glm::length(Vec2{pb.x - pa.x, pb.z - pa.z});
            const int pieces = std::max(1, static_cast<int>(std::round(len / spacing)));
            const Vec3 facing = -a.right * static_cast<float>(side);  // toward the road
            for (int i = 0; i < pieces; ++i) {
                Vec3 p0 = engine::Lerp(pa, pb, static_cast<float>(i) / pieces);
                Vec3 p1 = engine::Lerp(pa, pb, static_cast<float>(i + 1) / pieces);
                if (grid.Clearance(p0) < 4.0f || grid.Clearance(p1) < 4.0f || nearBig(p0)) continue;
                p0.y = terrain.HeightAt(p0.x, p0.z);
                p1.y = terrain.HeightAt(p1.x, p1.z);
                MeshBuilder& m = chunks.At(material, layers::kTrees, p0);
                const Vec3 up1{0, 1, 0};
                switch (theme.fence) {
                    case FenceStyle::Wooden:
                    case FenceStyle::SnowFence: {
                        const float height = theme.fence == FenceStyle::Wooden ? 1.15f : 1.25f;
                        m.AddFrustum(p0 - Vec3{0, 0.3f, 0}, 0.09f, 0.08f, height + 0.35f, 4, engine::IdentityQuat(), wood, false);
                        if (theme.fence == FenceStyle::Wooden) {
                            for (float y : {0.55f, 1.0f})
                                m.AddQuad(p0 + up1 * y, p1 + up1 * y, p1 + up1 * (y + 0.14f), p0 + up1 * (y + 0.14f), facing, wood);
                        } else {
                            m.AddQuad(p0 + up1 * 0.15f, p1 + up1 * 0.15f, p1 + up1 * height, p0 + up1 * height, facing, orange);
                        }
                        break;
                    }
                    case FenceStyle::DryStone: {
                        const Vec4 stone = Vec4(Vec3(theme.masonry) * (0.85f + 0.15f * static_cast<float>((r + i) % 3) / 2.0f), 1);
                        const Vec3 back = -facing * 0.6f;
                        m.AddQuad(p0 - up1 * 0.3f, p1 - up1 * 0.3f, p1 + up1 * 0.8f, p0 + up1 * 0.8f, facing, stone);
                        m.AddQuad(p0 + up1 * 0.8f, p1 + up1 * 0.8f, p1 + up1 * 0.8f + back, p0 + up1 * 0.8f + back, up1,
                                  Vec4(Vec3(stone) * 1.1f, 1));
                        break;
                    }
                    case FenceStyle::None: break;
                }
            }
        }
    }
}

// --- markers -------------------------------------------------------------------

GameObject* Marker(engine::World& world, GameObject& parent, const std::string& name, const TrackPose& pose) {
    GameObject* o = world.CreateGameObject(name, &parent.transform());
    o->transform().SetPositionAndRotation(pose.position, pose.rotation);
    return o;
}

void AddGateTrigger(GameObject& o, const TrackGate& gate) {
    auto* box = o.AddComponent<engine::BoxCollider>();
    box->size = {gate.width, gate.height, gate.depth};
    box->isTrigger = true;
}

void BuildMarkers(engine::World& world, const TrackLayout& t, TrackObjects& out) {
    // Waypoints: the container stays at the origin, so local and world positions agree.
    out.waypoints = world.CreateGameObject("Waypoints");
    out.waypoints->AddComponent<Velmora::Helpers::SplineInterpolator>();
    auto* manager = out.waypoints->AddComponent<Velmora::WayPointManager>();
    manager->CloseSpline = true;
    for (size_t i = 0; i < t.waypoints.size(); ++i) {
        const TrackWaypoint& w = t.waypoints[i];
        GameObject* o = Marker(world, *out.waypoints, std::to_string(i), w.pose);
        auto* item = o->AddComponent<Velmora::WayPointItem>();
        item->SeperatedWiders = true;
        item->LeftWide = w.LeftWide;
        item->RightWide = w.RightWide;
        item->SoftBrakeSpeed = w.SoftBrakeSpeed;
        item->HardBrakeSpeed = w.HardBrakeSpeed;
        Vec3 right = w.pose.rotation * Vec3{1, 0, 0};
        item->LeftLine = w.pose.position - right * w.LeftWide;
        item->RightLine = w.pose.position + right * w.RightWide;
        item->ShowIconGizmo = false;
    }

    out.spawnPoints = world.CreateGameObject("SpawnPoints");
    out.spawnPoints->AddComponent<Velmora::SpawnPointManager>();
    for (size_t i = 0; i < t.spawnPoints.size(); ++i) {
        GameObject* o = Marker(world, *out.spawnPoints, std::to_string(i), t.spawnPoints[i]);
        o->AddComponent<Velmora::SpawnPointItem>();
    }

    if (!t.checkpoints.empty()) {
        out.checkPoints = world.CreateGameObject("CheckPoints");
        out.checkPoints->AddComponent<Velmora::CheckPointManager>();
        for (size_t i = 0; i < t.checkpoints.size(); ++i) {
            const TrackGate& g = t.checkpoints[i];
            GameObject* o = Marker(world, *out.checkPoints, std::to_string(i), g.pose);
            o->tag = "CheckPoint";
            AddGateTrigger(*o, g);
            auto* item = o->AddComponent<Velmora::CheckPointItem>();
            item->CheckpointTime = g.CheckpointTime;
            item->CheckpointBonus = g.CheckpointBonus;
            item->ShowIcons = false;
        }
    }

    GameObject* gates = world.CreateGameObject("_Gates");
    out.startPoint = Marker(world, *gates, "StartPoint", t.startLine.pose);
    AddGateTrigger(*out.startPoint, t.startLine);
    out.startPoint->AddComponent<Velmora::StartPointItem>();
    out.finishPoint = Marker(world, *gates, "FinishPoint", t.finishLine.pose);
    AddGateTrigger(*out.finishPoint, t.finishLine);
    out.finishPoint->AddComponent<Velmora::FinishPointItem>();
}

}  // namespace

TrackObjects BuildTrack(engine::World& world, const TrackLayout& layout, const TrackTheme& theme) {
    TrackObjects out;
    if (!layout.ok) {
        engine::Log::Error("Tracks: " + layout.def.name + " has no road to build");
        return out;
    }
    out.root = world.CreateGameObject("_Track");
    const std::vector<Row> rows = PickRoadRows(layout);
    BuildRoad(world, *out.root, layout, rows, theme, out);
    BuildKerbs(world, *out.root, layout, theme, out);
    BuildGridMarks(world, *out.root, layout, out);
    BuildBarriers(world, *out.root, layout, rows, theme, out);
    const TerrainField terrain = TerrainField::Make(layout, theme);
    BuildTerrain(world, *out.root, layout, theme, terrain, out);
    const SupportPlan supports = PlanSupports(layout, rows, terrain);
    BuildSupports(world, *out.root, rows, theme, supports, out);
    SceneryChunks chunks;
    BuildFences(layout, rows, theme, terrain, supports, chunks);
    out.triangles += BuildScenery(world, *out.root, layout, theme, terrain, chunks);
    BuildMarkers(world, layout, out);
    return out;
}

}  // namespace content
