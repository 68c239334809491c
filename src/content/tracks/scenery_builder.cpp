// SceneryBuilder — low-poly scenery from the layout's scenery spots.
//
// Every piece is a handful of boxes, prisms and cones in vertex colours,
// written into the patch meshes of its material and layer
// (scenery_chunks.hpp), so a few hundred trees cost a few draws and far
// patches can be left out. Only what gets animated has its own object: each
// stand's crowd groups, each arrow panel (its own material, whose texture
// offset scrolls), each turning object's rotor, the start lights and the sky.
//
// Heights: a piece on the verge (just past the barrier) stands on the road's
// height, anything farther out on the drawn terrain; legs, trunks and walls
// reach 0.5-1.5 m below that point so a slope never shows a gap.
//
// Sections: context, trees and rocks, props, city, stands and crowds, arrow
// panels, turning objects, landmarks, gantry, sky.

#include "content/tracks/scenery_builder.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/tracks/mesh_builder.hpp"
#include "content/tracks/sample_grid.hpp"
#include "content/tracks/scenery_chunks.hpp"
#include "content/tracks/track_builder.hpp"
#include "content/tracks/track_layers.hpp"
#include "content/tracks/track_materials.hpp"
#include "engine/animation/animation.hpp"
#include "engine/animation/animation_clip.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/scenery/arrow_panel_animation.hpp"
#include "game/scenery/random_crowd_animation.hpp"
#include "game/scenery/rotate.hpp"
#include "game/scenery/sky_backdrop.hpp"

namespace content {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;

namespace {

// Frustums in this code stand along their own +y, so legs and leaning trunks are aimed by turning
// kUp onto the wanted direction; light pools use it as their flat normal.
constexpr Vec3 kUp{0, 1, 0};

/// A local frame: +z the piece's front, +y up.
struct Frame {
    // The piece's foot. FrameAt takes it straight from the placement, and most pieces then
    // overwrite its y with the ground height before adding geometry.
    Vec3 origin;
    Quat rotation = engine::IdentityQuat();
    // Turns the point first and shifts it after, so offsets stay in the piece's own axes. With
    // origin (10, 2, 5) and no turn, the local point (0, 0, 3) lands at (10, 2, 8).
    Vec3 P(const Vec3& local) const { return origin + rotation * local; }
    // For normals and offsets: turned but not shifted. In the same frame (0, 0, 3) stays (0, 0,
    // 3), where P would have moved it by the origin.
    Vec3 D(const Vec3& local) const { return rotation * local; }
};

// Turns about the vertical axis alone, so a piece stays upright however the ground slopes. That is
// why footings must reach below the origin.
Frame FrameAt(const Vec3& p, float yawDegrees) { return Frame{p, engine::Euler(0, yawDegrees, 0)}; }

// A factor above 1 brightens, with each channel capped at 1, and one below 1 darkens; alpha is
// kept. For example 0.95 at 1.1 would be 1.045 and becomes 1, so strong shades of pale colours
// drift towards white.
Vec4 Shade(const Vec4& c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// --- context ---------------------------------------------------------------------

struct Context {
    engine::World& world;
    GameObject& parent;
    const TrackLayout& t;
    const TrackTheme& theme;
    const TerrainField& terrain;
    // One stream shared by all pieces in the order of the layout's placements. Adding, removing or
    // reordering a draw in one piece changes the look of the pieces after it.
    engine::Rng rng;
    SceneryChunks& chunks;
    // Material handles of the chunks, which mean nothing until BuildScenery has set them; no piece
    // may be added before that.
    int solid = 0, glow = 0, pools = 0, panels = 0;
    // Counts what is drawn by separate objects while pieces are added; the patches' own triangles
    // join it in one sum when the chunks are built.
    int triangles = 0;
    // Built from `t` by its default initializer, so `t` has to stay declared above it. The grid
    // refers to the layout, which therefore has to outlive this context.
    const SampleGrid grid{t};  ///< the layout's NearestSample, bucketed

    // The position chooses the patch, so a piece asks once with its origin and puts all its
    // geometry there, even parts reaching beyond the patch. Landmarks hold this builder while
    // asking for the glow one, so a builder handed out must stay valid when another is requested.
    MeshBuilder& Solid(int layer, const Vec3& at) { return chunks.At(solid, layer, at); }
    MeshBuilder& Glow(int layer, const Vec3& at) { return chunks.At(glow, layer, at); }
    MeshBuilder& Pools(const Vec3& at) { return chunks.At(pools, layers::kOther, at); }

    /// Height of the ground under (x, z): the verge's road height just past the barrier, else the terrain.
    float GroundAt(const Vec3& p) const {
        // The nearest sample gives the signed sideways offset; its size less the half playable
        // width is the distance past the playable edge. With a half width of 8 and an offset of
        // -9.5, `past` is 1.5.
        float lateral = 0;
        int i = grid.NearestSample(p, &lateral);
        float past = std::fabs(lateral) - t.HalfPlayableWidth(i);
        // On the road itself `past` is negative, so this branch covers the road as well as the
        // verge. The height is the nearest sample's own, not blended between samples, and the y of
        // `p` plays no part.
        if (past < kVergeWidth) return t.samples[i].position.y;
        return terrain.HeightAt(p.x, p.z);
    }
    /// The lowest drawn ground under a footprint of `radius` round `p` (so a big piece on a slope reaches it all).
    float LowestGround(const Vec3& p, float radius) const {
        // Looks at the centre and at eight points 45 degrees apart on the rim. For a radius of 12
        // the rim points are about 9.2 m from each other, and a dip between them goes unseen.
        float lowest = GroundAt(p);
        for (int k = 0; k < 8; ++k) {
            const float a = engine::kPi * 0.25f * static_cast<float>(k);
            lowest = std::min(lowest, GroundAt(p + Vec3{std::cos(a) * radius, 0, std::sin(a) * radius}));
        }
        return lowest;
    }
};

/// A dome of `rings` bands from the equator at `base` up to the top.
void AddDome(MeshBuilder& m, const Vec3& base, float radius, int rings, int sides, const Vec4& colour) {
    // Splits the quarter turn from equator to top into equal angles; each edge has height sin(a)
    // and radius cos(a) times `radius`. With radius 3 and 3 rings the edges lie at heights 0, 1.5,
    // 2.6 and 3 with radii 3, 2.6, 1.5 and 0. The underside stays open, so the base has to sit on
    // or in something.
    for (int r = 0; r < rings; ++r) {
        const float a0 = 0.5f * engine::kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float a1 = 0.5f * engine::kPi * static_cast<float>(r + 1) / static_cast<float>(rings);
        const float y0 = std::sin(a0) * radius, y1 = std::sin(a1) * radius;
        // The top radius is set to exactly 0 for the last band, because the float cosine of a
        // quarter turn is not quite zero and would leave a tiny hole.
        m.AddFrustum(base + Vec3{0, y0, 0}, std::cos(a0) * radius, r + 1 == rings ? 0 : std::cos(a1) * radius, y1 - y0,
                     sides, engine::IdentityQuat(), colour, false);
    }
}

/// A pitched roof over a w × d footprint at height `eaves`, ridge along the frame's z, `rise` high.
void AddGableRoof(MeshBuilder& m, const Frame& f, float w, float d, float eaves, float rise, const Vec4& colour) {
    // The roof stands out 0.4 m past the walls on all four sides, so a 14 by 22 footprint gets a
    // roof 14.8 wide and 22.8 long.
    const float half = 0.5f * w + 0.4f, len = 0.5f * d + 0.4f;
    const Vec3 l0 = f.P({-half, eaves, -len}), l1 = f.P({-half, eaves, len});
    const Vec3 r0 = f.P({half, eaves, -len}), r1 = f.P({half, eaves, len});
    const Vec3 t0 = f.P({0, eaves + rise, -len}), t1 = f.P({0, eaves + rise, len});
    // The slope climbs `rise` over `half`, so (-rise, half) is at right angles to it and points
    // outward. The other side mirrors the x and is shaded a little darker, so the two slopes stay
    // distinct.
    m.AddQuad(l0, l1, t1, t0, f.D({-rise, half, 0}), colour);
    m.AddQuad(r0, t0, t1, r1, f.D({rise, half, 0}), Shade(colour, 0.85f));
    // Gable ends in the wall colour would need a second colour; the roof colour reads fine.
    for (float z : {-len, len}) {
        // Both ends use the same corner order and differ in the direction passed along, which
        // tells the builder which way each triangle faces. The ends are as wide as the walls and
        // drawn in by 5 percent under the overhang.
        const float s = z < 0 ? -1.0f : 1.0f;
        const int a = m.AddVertex(f.P({-half + 0.4f, eaves, z * 0.95f}), f.D({0, 0, s}), Shade(colour, 0.7f));
        const int b = m.AddVertex(f.P({half - 0.4f, eaves, z * 0.95f}), f.D({0, 0, s}), Shade(colour, 0.7f));
        // The peak stops 0.3 below the ridge, so the gable stays under the two slopes instead of
        // cutting through them.
        const int c = m.AddVertex(f.P({0, eaves + rise - 0.3f, z * 0.95f}), f.D({0, 0, s}), Shade(colour, 0.7f));
        m.AddTriangle(a, b, c, f.D({0, 0, s}));
    }
}

// --- trees and rocks -----------------------------------------------------------

/// One tree into `m`: in full, or (`far`) with three-sided trunks, no caps
/// that face down or hide inside the crown, and flat leaves, for a camera
/// 70 m and more away (the crowns keep their sides: fewer would light
/// differently). Both draw the same random numbers from `c.rng`.
void AddTreeShape(Context& c, const SceneryPlacement& s, const Vec3& base, MeshBuilder& m, bool far) {
    const float k = s.scale;
    const Quat up = engine::IdentityQuat();
    const TrackTheme& th = c.theme;
    // Only trunks go through this. A cactus uses neither this nor `capped`, so it is the same near
    // and far.
    auto sides = [&](int n) { return far ? 3 : n; };  // a trunk's
    auto capped = [&](bool caps) { return caps && !far; };
    // Style and leaf colour are drawn one after the other for every tree, even where the style
    // ignores the leaf colour. Skipping the second draw for such styles would shift all the
    // numbers that follow.
    const TreeStyle style = c.rng.Value() < th.secondTreeShare ? th.secondTrees : th.trees;
    const Vec4 leaf = c.rng.Value() < 0.5f ? th.foliage : th.foliageAlt;
    switch (style) {
        case TreeStyle::Broadleaf: {
            // Olive-like and smaller where it is the second style beside cypresses.
            const float h = style == th.trees ? 1.0f : 0.7f;
            const Vec4 crown = style == th.trees ? leaf : th.foliageAlt;
            // The parts overlap so no gap shows: at scale 1 the trunk ends at 2.6, inside the
            // lower crown that runs from 2.0 to 3.6, and the top cone closes at 6.2. As the second
            // style the heights are multiplied by 0.7, for 4.34 in all, while the widths stay.
            m.AddFrustum(base, 0.28f * k, 0.18f * k, 2.6f * k * h, sides(5), up, th.trunk, capped(false));
            m.AddFrustum(base + Vec3{0, 2.0f * k * h, 0}, 1.5f * k, 2.3f * k, 1.6f * k * h, 6, up, crown, capped(true));
            m.AddFrustum(base + Vec3{0, 3.6f * k * h, 0}, 2.3f * k, 0, 2.6f * k * h, 6, up, Shade(crown, 1.1f), capped(false));
            break;
        }
        case TreeStyle::Conifer:
        case TreeStyle::SnowConifer: {
            // On a snow conifer the alternate foliage colour is the snow, put on the upper cone
            // alone; the leaf colour drawn above is then unused. Other conifers get a brightened
            // foliage colour on top.
            const Vec4 top = style == TreeStyle::SnowConifer ? th.foliageAlt : Shade(th.foliage, 1.15f);
            const Vec4 body = style == TreeStyle::SnowConifer ? th.foliage : leaf;
            // Six-sided cones; the upper one's underside is inside the lower one and left out.
            m.AddFrustum(base, 0.25f * k, 0.18f * k, 1.6f * k, sides(4), up, th.trunk, capped(false));
            m.AddFrustum(base + Vec3{0, 1.3f * k, 0}, 2.1f * k, 0, 4.6f * k, 6, up, body, capped(true));
            m.AddFrustum(base + Vec3{0, 3.8f * k, 0}, 1.5f * k, 0, 4.0f * k, 6, up, top, capped(false));
            break;
        }
        case TreeStyle::DwarfPine: {
            m.AddFrustum(base, 0.18f * k, 0.12f * k, 0.9f * k, sides(5), up, th.trunk, capped(false));
            m.AddFrustum(base + Vec3{0, 0.7f * k, 0}, 1.6f * k, 0, 2.2f * k, 6, up, leaf, capped(true));
            m.AddFrustum(base + Vec3{0, 1.8f * k, 0}, 1.0f * k, 0, 1.6f * k, 6, up, Shade(leaf, 1.15f), capped(true));
            break;
        }
        case TreeStyle::Cypress: {
            // At scale 1 the trunk ends at 1.2 within the crown that starts at 0.9; the crown
            // widens up to 3.4, where the cone takes over with the same radius of 0.95 and closes
            // at 9.4.
            m.AddFrustum(base, 0.22f * k, 0.16f * k, 1.2f * k, sides(5), up, th.trunk, capped(false));
            m.AddFrustum(base + Vec3{0, 0.9f * k, 0}, 0.75f * k, 0.95f * k, 2.5f * k, 6, up, th.foliage, capped(true));
            m.AddFrustum(base + Vec3{0, 3.4f * k, 0}, 0.95f * k, 0, 6.0f * k, 6, up, Shade(th.foliage, 1.1f), capped(false));
            break;
        }
        case TreeStyle::Palm: {
            // The braces make the two draws happen from left to right, so x always takes the first
            // number. The lean is in metres and not scaled, so a small palm leans more: at scale 1
            // it is at most about 9 degrees.
            const Vec3 lean{c.rng.Range(-0.8f, 0.8f), 0, c.rng.Range(-0.8f, 0.8f)};
            const float height = 7.0f * k;
            Quat tilt = engine::FromToRotation(kUp, glm::normalize(Vec3{lean.x, height, lean.z}));
            m.AddFrustum(base, 0.28f * k, 0.18f * k, height, sides(5), tilt, th.trunk, capped(false));
            // The tip of the leaning trunk. Leaves hang from here, so it must use the same tilt
            // and height as the trunk above.
            Vec3 crown = base + tilt * Vec3{0, height, 0};
            for (int l = 0; l < 6; ++l) {
                // Six leaves 60 degrees apart, each up to 10 degrees off. The draw stands ahead of
                // the near and far branches so both versions of the palm get the same yaw.
                float yaw = 60.0f * static_cast<float>(l) + c.rng.Range(-10.0f, 10.0f);
                Quat r = engine::Euler(25, yaw, 0);
                if (far) {
                    // Both sides of the leaf, without its edges.
                    const Vec3 c0 = crown + r * Vec3{-0.45f * k, 0, 0}, c1 = crown + r * Vec3{0.45f * k, 0, 0};
                    const Vec3 c2 = crown + r * Vec3{0.45f * k, 0, 3.2f * k}, c3 = crown + r * Vec3{-0.45f * k, 0, 3.2f * k};
                    // Two quads share the same four corners with opposite normals, so the thin
                    // leaf shows and is lit from above and from below.
                    m.AddQuad(c0, c1, c2, c3, r * Vec3{0, 1, 0}, leaf);
                    m.AddQuad(c0, c1, c2, c3, r * Vec3{0, -1, 0}, leaf);
                } else {
                    // The box is centred half its length out, so it starts at the trunk's tip and
                    // reaches 3.2 times the scale along the drooping direction, as the far leaf
                    // does.
                    m.AddBox(crown + r * Vec3{0, 0, 1.6f * k}, {0.9f * k, 0.08f, 3.2f * k}, r, leaf);
                }
            }
            break;
        }
        case TreeStyle::Cactus: {
            const float height = 3.2f * k;
            m.AddFrustum(base, 0.35f * k, 0.3f * k, height, 6, up, leaf, true);  // its top shows
            for (int side : {-1, 1}) {
                float at = c.rng.Range(1.0f, 1.8f) * k;
                float reach = 0.7f * k * static_cast<float>(side);
                // The arm's stub is centred at 0.6 of the reach and made a little longer than it,
                // so it starts inside the trunk and ends past the upright. At scale 1 it covers
                // about -0.03 to 0.87, with the upright at 0.7.
                m.AddBox(base + Vec3{reach * 0.6f, at, 0}, {std::fabs(reach) + 0.2f, 0.38f * k, 0.38f * k}, up, leaf);
                m.AddFrustum(base + Vec3{reach, at, 0}, 0.2f * k, 0.18f * k, 1.1f * k, 5, up, leaf, true);
            }
            break;
        }
    }
}

// Builds each tree twice, near and far, into the two builders of one patch piece. The placement's
// own height is replaced by the ground's, less 0.3 so the trunk's foot is buried on a slope.
void AddTree(Context& c, const SceneryPlacement& s) {
    Vec3 base = s.position;
    base.y = c.GroundAt(base) - 0.3f;
    SceneryChunks::Piece piece = c.chunks.PieceAt(c.solid, layers::kTrees, base);
    // A copy of the generator's state, not a reference, so the near tree can draw on and the far
    // one can start again from the same point.
    const engine::Rng start = c.rng;
    AddTreeShape(c, s, base, piece.near, false);
    const engine::Rng end = c.rng;
    c.rng = start;  // the far tree makes the same choices
    AddTreeShape(c, s, base, piece.far, true);
    // Carries on from where the near tree stopped, so later pieces do not depend on how many
    // numbers the far version used.
    c.rng = end;
}

void AddRock(Context& c, const SceneryPlacement& s) {
    Vec3 base = s.position;
    base.y = c.GroundAt(base);
    MeshBuilder& m = c.Solid(layers::kTrees, base);
    // The random factor widens the range of sizes beyond the placement's scale: at scale 1 the
    // main block is between about 1.4 and 4 m wide.
    const float k = s.scale * c.rng.Range(0.8f, 2.2f);
    Quat r = engine::Euler(c.rng.Range(-12.0f, 12.0f), s.yawDegrees, c.rng.Range(-12.0f, 12.0f));
    // The centre is 0.25 of `k` up and the half height 0.65 of it, so before tilting 0.4 of `k`
    // lies underground, which hides the lower edges when the block is tipped by up to 12 degrees.
    m.AddBox(base + Vec3{0, 0.25f * k, 0}, {1.8f * k, 1.3f * k, 1.4f * k}, r, c.theme.rock);
    Quat r2 = engine::Euler(c.rng.Range(-20.0f, 20.0f), s.yawDegrees + 40, 0);
    m.AddBox(base + r * Vec3{0.7f * k, 0.2f * k, 0.4f * k}, {1.0f * k, 0.9f * k, 0.9f * k}, r2, Shade(c.theme.rock, 0.85f));
    // Snow lies on the rocks of snowy themes.
    if (c.theme.groundTexture == "snow")
        m.AddBox(base + Vec3{0, 0.92f * k, 0}, {1.5f * k, 0.12f * k, 1.1f * k}, r, {0.95f, 0.96f, 0.99f, 1});
}

// --- props ---------------------------------------------------------------------------

void AddProp(Context& c, const SceneryPlacement& s) {
    Frame f = FrameAt(s.position, s.yawDegrees);
    f.origin.y = c.GroundAt(s.position);
    const float k = s.scale;
    const Quat none = engine::IdentityQuat();
    const Quat turn = f.rotation;
    MeshBuilder& m = c.Solid(layers::kTrees, f.origin);  // props are small: they go with the trees
    const TrackTheme& th = c.theme;
    switch (s.prop) {
        case PropKind::HayBale: {
            const Vec4 straw{0.86f, 0.72f, 0.38f, 1};
            // One to three bales: the upper end of an integer Range is left out, which the
            // four-entry colour tables below, picked with Range(0, 4), rely on too.
            const int count = 1 + c.rng.Range(0, 3);
            for (int b = 0; b < count; ++b) {
                const Quat lie = turn * engine::Euler(0, 0, 90);
                // A bale is a drum laid on its side, and its frustum grows from one end, so the
                // start is moved back by half the 1.3 length to centre it. The row is centred as
                // well: three bales at scale 1 stand at -1.9, 0 and 1.9 along z.
                const Vec3 at = f.P({0.0f, 0.8f * k, (static_cast<float>(b) - 0.5f * (count - 1)) * 1.9f * k}) -
                                lie * Vec3{0, 0.65f * k, 0};
                m.AddFrustum(at, 0.8f * k, 0.8f * k, 1.3f * k, 8, lie, b % 2 ? Shade(straw, 0.92f) : straw, true);
            }
            break;
        }
        case PropKind::Bush:
            m.AddFrustum(f.P({0, -0.2f, 0}), 1.1f * k, 1.3f * k, 0.8f * k, 6, turn, Shade(th.foliage, 0.9f), false);
            m.AddFrustum(f.P({0, 0.6f * k, 0}), 1.3f * k, 0, 1.0f * k, 6, turn, th.foliageAlt, false);
            break;
        case PropKind::Umbrella: {
            const Vec4 canopies[4] = {{0.90f, 0.20f, 0.18f, 1}, {0.98f, 0.85f, 0.20f, 1}, {0.15f, 0.55f, 0.85f, 1},
                                      {0.96f, 0.96f, 0.94f, 1}};
            m.AddFrustum(f.P({0, -0.3f, 0}), 0.05f, 0.05f, 2.5f, 4, none, {0.9f, 0.9f, 0.9f, 1}, false);
            m.AddFrustum(f.P({0, 1.9f, 0}), 1.6f * k, 0, 0.7f * k, 8, none, canopies[c.rng.Range(0, 4)], true);
            m.AddBox(f.P({1.4f, 0.2f, 0.3f}), {0.7f, 0.3f, 1.9f}, turn, {0.95f, 0.95f, 0.92f, 1});
            break;
        }
        case PropKind::BeachHut: {
            const Vec4 paints[4] = {{0.35f, 0.65f, 0.85f, 1}, {0.95f, 0.60f, 0.55f, 1}, {0.55f, 0.80f, 0.55f, 1},
                                    {0.98f, 0.88f, 0.45f, 1}};
            const Vec4 paint = paints[c.rng.Range(0, 4)];
            // The walls run from 0.5 m below ground to 2.3, just where the roof's eaves are set in
            // the next call; change one and the other has to follow.
            m.AddBox(f.P({0, 0.9f, 0}), {2.6f, 2.8f, 2.4f}, turn, paint);
            AddGableRoof(m, f, 2.6f, 2.4f, 2.3f, 1.0f, {0.92f, 0.92f, 0.90f, 1});
            // The front wall is at 1.2, and this thin box spans 1.19 to 1.23, so the door stands 3
            // cm proud and does not flicker against the wall.
            m.AddBox(f.P({0, 0.95f, 1.21f}), {0.9f, 1.7f, 0.04f}, turn, Shade(paint, 0.55f));
            break;
        }
        case PropKind::Shrub: {
            const Vec4 dry{0.58f, 0.50f, 0.34f, 1};
            m.AddFrustum(f.P({0, -0.1f, 0}), 0.6f * k, 0.75f * k, 0.45f * k, 6, turn, dry, false);
            m.AddFrustum(f.P({0, 0.35f * k, 0}), 0.75f * k, 0, 0.5f * k, 6, turn, Shade(dry, 1.1f), false);
            break;
        }
        case PropKind::SnowPole:
            for (int b = 0; b < 4; ++b)
                m.AddBox(f.P({0, 0.3f + 0.5f * static_cast<float>(b), 0}), {0.08f, 0.5f, 0.08f}, turn,
                         b % 2 ? Vec4{0.95f, 0.95f, 0.95f, 1} : Vec4{0.88f, 0.12f, 0.10f, 1});
            break;
        case PropKind::Snowman: {
            const Vec4 snow{0.95f, 0.96f, 0.99f, 1};
            AddDome(m, f.P({0, -0.2f, 0}), 0.75f * k, 3, 8, snow);
            AddDome(m, f.P({0, 0.45f * k, 0}), 0.5f * k, 3, 8, snow);
            AddDome(m, f.P({0, 0.9f * k, 0}), 0.35f * k, 3, 8, snow);
            // A quarter turn about x points the cone's axis to the front, so the nose sticks out
            // of the head instead of standing up.
            m.AddFrustum(f.P({0, 1.05f * k, 0.3f * k}), 0.05f, 0, 0.3f, 4, turn * engine::Euler(90, 0, 0),
                         {0.95f, 0.45f, 0.10f, 1}, true);
            m.AddFrustum(f.P({0, 1.22f * k, 0}), 0.28f * k, 0.24f * k, 0.35f * k, 6, none, {0.10f, 0.10f, 0.12f, 1}, true);
            break;
        }
        case PropKind::Billboard: {
            const Vec4 pole{0.25f, 0.26f, 0.30f, 1};
            for (float x : {-2.8f, 2.8f}) m.AddBox(f.P({x, 2.5f, -0.2f}), {0.3f, 6.0f, 0.3f}, turn, pole);
            m.AddBox(f.P({0, 5.0f, -0.25f}), {8.4f, 3.4f, 0.3f}, turn, {0.12f, 0.12f, 0.15f, 1});
            const Vec4 neons[4] = {{1.0f, 0.20f, 0.65f, 1}, {0.20f, 0.90f, 1.0f, 1}, {1.0f, 0.85f, 0.20f, 1},
                                   {0.45f, 1.0f, 0.35f, 1}};
            // Two separate draws, a first, so both halves of the sign can come out in the same
            // colour.
            const Vec4 a = neons[c.rng.Range(0, 4)], b = neons[c.rng.Range(0, 4)];
            MeshBuilder& g = c.Glow(layers::kTowers, f.origin);
            // The board's front face is at z -0.10 and the neon boxes start at -0.075, clear of
            // it. The two panels cover x from -3.9 to 0.7 and from 0.9 to 3.9, leaving a dark
            // strip between them.
            g.AddBox(f.P({-1.6f, 5.0f, -0.05f}), {4.6f, 2.8f, 0.05f}, turn, a);
            g.AddBox(f.P({2.4f, 5.0f, -0.05f}), {3.0f, 2.8f, 0.05f}, turn, b);
            g.AddBox(f.P({0, 3.2f, -0.05f}), {8.0f, 0.15f, 0.05f}, turn, b);
            break;
        }
        case PropKind::LogPile: {
            const Vec4 bark{0.40f, 0.28f, 0.18f, 1};
            const Quat lie = turn * engine::Euler(90, 0, 0);
            int logs = 0;
            for (int row = 0; row < 3; ++row)
                for (int l = 0; l < 3 - row; ++l, ++logs) {
                    // Centres each layer of 3, 2 and 1 logs: x is -0.62, 0, 0.62, then -0.31,
                    // 0.31, then 0. Layers rise 0.55 while a log is 0.6 thick, so the upper logs
                    // settle into the gaps. `logs` counts on through the layers to alternate the
                    // shades.
                    const float x = (static_cast<float>(l) - 0.5f * (2 - row)) * 0.62f;
                    m.AddFrustum(f.P({x, 0.3f + 0.55f * row, -2.0f}), 0.3f, 0.3f, 4.0f, 6, lie,
                                 logs % 2 ? bark : Shade(bark, 1.15f), true);
                }
            break;
        }
        case PropKind::Stump:
            m.AddFrustum(f.P({0, -0.3f, 0}), 0.55f * k, 0.45f * k, 0.8f * k, 7, none, {0.38f, 0.27f, 0.18f, 1}, false);
            m.AddFrustum(f.P({0, 0.5f * k, 0}), 0.45f * k, 0.45f * k, 0.02f, 7, none, {0.78f, 0.66f, 0.46f, 1}, true);
            break;
        case PropKind::VineRow: {
            // A block of three rows along the road: a post at each end and the leaves between.
            const Vec4 post{0.45f, 0.36f, 0.26f, 1};
            for (int row = -1; row <= 1; ++row) {
                const float x = 2.3f * static_cast<float>(row);
                for (float z : {-7.2f, 7.2f}) m.AddBox(f.P({x, 0.5f, z}), {0.12f, 2.0f, 0.12f}, turn, post);
                m.AddBox(f.P({x, 1.0f, 0}), {0.55f, 1.1f, 14.0f}, turn, row == 0 ? th.foliageAlt : Shade(th.foliageAlt, 0.85f));
            }
            break;
        }
        case PropKind::Barrel: {
            const Vec4 wood{0.52f, 0.34f, 0.20f, 1}, hoop{0.20f, 0.20f, 0.22f, 1};
            for (int b = 0; b < 3; ++b) {
                const Vec3 at = f.P({(static_cast<float>(b) - 1.0f) * 1.0f, -0.05f, 0.2f * static_cast<float>(b % 2)});
                // The barrel's belly comes from two mirrored frustums that meet at radius 0.48
                // half way up; the hoop, 1 cm wider, covers that seam.
                m.AddFrustum(at, 0.42f, 0.48f, 0.55f, 8, none, wood, false);
                m.AddFrustum(at + Vec3{0, 0.55f, 0}, 0.48f, 0.42f, 0.55f, 8, none, wood, true);
                m.AddFrustum(at + Vec3{0, 0.5f, 0}, 0.49f, 0.49f, 0.1f, 8, none, hoop, false);
            }
            break;
        }
        case PropKind::Cairn: {
            float y = -0.1f, w = 1.4f * k;
            for (int stone = 0; stone < 5; ++stone) {
                // Each stone is 0.45 of its width high, but the next one starts only 0.42 higher,
                // so they overlap slightly and no daylight shows. The turn of 37 degrees per stone
                // keeps their edges from lining up.
                m.AddBox(f.P({0, y + 0.22f * w, 0}), {w, 0.45f * w, w * 0.85f},
                         turn * engine::Euler(0, 37.0f * static_cast<float>(stone), 0), Shade(th.rock, 0.9f + 0.05f * stone));
                // The height has to advance before the width shrinks, since the step belongs to
                // the stone just placed. At scale 1 the widths are 1.4, 1.09, 0.85, 0.66 and 0.52.
                y += 0.42f * w;
                w *= 0.78f;
            }
            break;
        }
        case PropKind::Heather: {
            const Vec4 bloom = c.rng.Value() < 0.6f ? Vec4{0.56f, 0.30f, 0.46f, 1} : Vec4{0.46f, 0.34f, 0.28f, 1};
            m.AddFrustum(f.P({0, -0.15f, 0}), 1.0f * k, 1.2f * k, 0.35f * k, 6, turn, bloom, false);
            m.AddFrustum(f.P({0, 0.2f * k, 0}), 1.2f * k, 0.2f, 0.35f * k, 6, turn, Shade(bloom, 1.15f), true);
            break;
        }
        case PropKind::None: break;
    }
}

// --- city ------------------------------------------------------------------------

void AddBuilding(Context& c, const SceneryPlacement& s) {
    Frame f = FrameAt(s.position, s.yawDegrees);
    f.origin.y = c.GroundAt(s.position);
    MeshBuilder& m = c.Solid(layers::kTowers, f.origin);
    // For a building the placement's scale is the height in metres, not a factor, and the length
    // is the width of the front. The origin is the middle of the front wall's foot, and the body
    // extends behind it.
    const float width = s.length, depth = s.length * 0.7f, height = s.scale;
    const Vec4 walls[4] = {{0.16f, 0.17f, 0.22f, 1}, {0.22f, 0.20f, 0.24f, 1}, {0.12f, 0.14f, 0.18f, 1},
                           {0.26f, 0.26f, 0.30f, 1}};
    const Vec4 wall = walls[c.rng.Range(0, 4)];
    // The front (+z) faces the road; the box reaches 1.5 m into the ground.
    m.AddBox(f.P({0, (height - 1.5f) * 0.5f, -depth * 0.5f}), {width, height + 1.5f, depth}, f.rotation, wall);
    m.AddBox(f.P({0, height + 0.4f, -depth * 0.5f}), {width * 0.6f, 0.8f, depth * 0.5f}, f.rotation, Shade(wall, 0.8f));
    // Lit window bands on the front, floor by floor, some dark.
    MeshBuilder& g = c.Glow(layers::kTowers, f.origin);
    const Vec4 lit[3] = {{1.0f, 0.86f, 0.55f, 1}, {0.70f, 0.88f, 1.0f, 1}, {1.0f, 0.95f, 0.80f, 1}};
    const Vec4 tone = lit[c.rng.Range(0, 3)];
    const Vec3 front = f.D({0, 0, 1});
    // Floors are 3.4 m apart from 3 m up, and a floor is left out once it would come too near the
    // roof: a height of 21 gives floors at 3, 6.4, 9.8, 13.2 and 16.6. A building of 4.2 m or less
    // has no windows.
    for (float y = 3.0f; y + 1.2f < height; y += 3.4f) {
        // Windows 2.2 wide every 3.2 m, starting 1 m in from the edge. For a width of 18 they
        // start at -8, -4.8, -1.6, 1.6 and 4.8; one at 8 would pass the wall's end at 9.
        for (float x = -width * 0.5f + 1.0f; x + 2.2f < width * 0.5f; x += 3.2f) {
            // About three in ten windows stay dark. There is one draw per window, so a change in a
            // building's size also alters the random choices of the pieces after it.
            if (c.rng.Value() < 0.3f) continue;
            // The panes are single quads 3 cm in front of the wall, which keeps them from
            // flickering against it. The corners are passed going round the pane, a, b, e, d.
            Vec3 a = f.P({x, y, 0.03f}), b = f.P({x, y + 1.5f, 0.03f}), d = f.P({x + 2.2f, y, 0.03f});
            Vec3 e = f.P({x + 2.2f, y + 1.5f, 0.03f});
            g.AddQuad(a, b, e, d, front, tone);
        }
    }
    // A red light on the roof of the tall ones.
    if (height > 28) g.AddBox(f.P({0, height + 1.0f, -depth * 0.5f}), {0.5f, 0.5f, 0.5f}, f.rotation, {1.0f, 0.15f, 0.1f, 1});
}

void AddLamp(Context& c, const SceneryPlacement& s) {
    Frame f = FrameAt(s.position, s.yawDegrees);  // +z towards the road
    f.origin.y = c.GroundAt(s.position);
    // With the other lights and the posts beside them: one mesh each per patch.
    MeshBuilder& m = c.Solid(layers::kTrees, f.origin);
    const Vec4 pole{0.30f, 0.32f, 0.36f, 1};
    m.AddFrustum(f.P({0, -1.0f, 0}), 0.14f, 0.09f, 8.5f, 4, f.rotation, pole, false);
    // The arm reaches from just behind the pole to 2.1 m towards the road, and the lamp's head
    // hangs under its end.
    m.AddBox(f.P({0, 7.4f, 1.0f}), {0.14f, 0.14f, 2.2f}, f.rotation, pole);
    c.Glow(layers::kTowers, f.origin).AddBox(f.P({0, 7.25f, 2.0f}), {0.5f, 0.18f, 0.9f}, f.rotation, {1.0f, 0.90f, 0.62f, 1});
    // A soft pool of light on the road under the lamp: bright in the middle, fading to nothing at the rim.
    Vec3 centre = f.P({0, 0, 5.0f});
    // The pool lies 5 m out, where the ground can be higher or lower than at the pole, so its
    // height is looked up again. The 4 cm lift keeps it from flickering against the surface; the
    // disc itself is flat.
    centre.y = c.GroundAt(centre) + 0.04f;
    MeshBuilder& pools = c.Pools(f.origin);
    const int rim = 10;
    // The middle's index anchors the fan below: the ten rim vertices have to follow it directly,
    // with nothing else added to this builder in between.
    const int middle = pools.AddVertex(centre, kUp, {1.0f, 0.85f, 0.55f, 0.22f});
    for (int k = 0; k < rim; ++k) {
        float a = 2.0f * engine::kPi * static_cast<float>(k) / rim;
        // The rim has the middle's colour with alpha 0, so blending between the vertices makes the
        // fade. The pool is an oval, 5 m to each side and 4 m along the lamp's direction.
        pools.AddVertex(centre + f.D({std::cos(a) * 5.0f, 0, std::sin(a) * 4.0f}), kUp, {1.0f, 0.85f, 0.55f, 0.0f});
    }
    // The remainder closes the ring: the last triangle, k = 9, joins rim vertex 10 back to rim
    // vertex 1.
    for (int k = 0; k < rim; ++k) pools.AddTriangle(middle, middle + 1 + k, middle + 1 + (k + 1) % rim, kUp);
}

// --- grandstands and crowds ------------------------------------------------------

/// The crowd's clips, looping: standing still, jumping, swaying, bobbing.
std::vector<std::shared_ptr<engine::AnimationClip>> CrowdClips() {
    using engine::AnimatedProperty;
    // Each looping clip ends on the same key it starts with, so it repeats without a jump. Keep
    // first and last keys equal when changing one.
    auto loop = [](const std::string& name) {
        auto clip = engine::AnimationClip::Create(name);
        clip->wrapMode = engine::AnimationWrapMode::Loop;
        return clip;
    };
    auto idle = loop("idle");
    idle->SetVectorKeys("", AnimatedProperty::LocalPosition, {{0, {0, 0, 0, 0}}, {1.5f, {0, 0.03f, 0, 0}}, {3, {0, 0, 0, 0}}});
    auto cheer = loop("cheer");
    cheer->SetVectorKeys("", AnimatedProperty::LocalPosition,
                         {{0, {0, 0, 0, 0}}, {0.22f, {0, 0.22f, 0, 0}}, {0.45f, {0, 0, 0, 0}}});
    auto wave = loop("wave");
    // The only one of the four that turns instead of moving: 2.5 degrees to either side about the
    // group's z axis, which passes through the group's middle because its mesh is centred there.
    wave->SetVectorKeys("", AnimatedProperty::LocalEuler, {{0, {0, 0, -2.5f, 0}}, {0.7f, {0, 0, 2.5f, 0}}, {1.4f, {0, 0, -2.5f, 0}}});
    auto bounce = loop("bounce");
    bounce->SetVectorKeys("", AnimatedProperty::LocalPosition,
                          {{0, {0, 0, 0, 0}}, {0.35f, {0, 0.08f, 0.04f, 0}}, {0.7f, {0, 0, 0, 0}}});
    return {idle, cheer, wave, bounce};
}

void AddStand(Context& c, const SceneryPlacement& s, int index) {
    Frame f = FrameAt(s.position, s.yawDegrees);  // +z faces the road; tiers rise away from it
    f.origin.y = c.GroundAt(s.position);
    MeshBuilder& m = c.Solid(layers::kTowers, f.origin);
    const float length = s.length;
    const int tiers = 5;
    const float step = 1.6f, rise = 0.75f, floor = 0.6f;
    const Vec4 concrete{0.72f, 0.72f, 0.70f, 1};
    const Vec4 seat = c.theme.barrierAccent;
    // Each tier is a solid block from 1 m below ground up to its own top, so no undersides need
    // closing. The tops are at 1.35, 2.1, 2.85, 3.6 and 4.35, each tier 1.6 m farther back.
    for (int k = 0; k < tiers; ++k) {
        float top = floor + rise * static_cast<float>(k + 1);
        m.AddBox(f.P({0, (top - 1.0f) * 0.5f, -(static_cast<float>(k) + 0.5f) * step}), {length, top + 1.0f, step},
                 f.rotation, k % 2 ? concrete : seat);
    }
    const float back = -static_cast<float>(tiers) * step;
    const float roof = floor + rise * tiers + 3.2f;
    m.AddBox(f.P({0, (roof - 1.0f) * 0.5f, back - 0.2f}), {length, roof + 1.0f, 0.4f}, f.rotation, concrete);
    m.AddBox(f.P({0, roof + 0.15f, back * 0.5f + 0.3f}), {length + 1.0f, 0.3f, -back + 1.6f},
             f.rotation * engine::Euler(-4, 0, 0), c.theme.barrier[0]);
    // Five posts a quarter of the length apart; the extra 0.1 keeps the last one when rounding
    // pushes x just past the end. The length has to be above zero, as the loop steps by a quarter
    // of it.
    for (float x = -length * 0.5f; x <= length * 0.5f + 0.1f; x += length / 4.0f)
        m.AddBox(f.P({x, (roof - 0.5f) * 0.5f, 0.4f}), {0.25f, roof + 0.5f, 0.25f}, f.rotation, concrete);

    // People on the seats in three groups along the stand, each group its own object
    // (in the stand's frame) so the groups cheer and wave apart.
    GameObject* stand = c.world.CreateGameObject("Stand" + std::to_string(index), &c.parent.transform());
    // Gives the stand's object the same frame the solid parts were built in, so the crowd can use
    // plain local coordinates and still sit on the tiers.
    stand->transform().SetPositionAndRotation(f.origin, f.rotation);
    const Vec4 shirts[7] = {{0.85f, 0.15f, 0.12f, 1}, {0.95f, 0.85f, 0.20f, 1}, {0.15f, 0.35f, 0.80f, 1},
                            {0.95f, 0.95f, 0.95f, 1}, {0.20f, 0.60f, 0.25f, 1}, {0.95f, 0.50f, 0.10f, 1},
                            {0.10f, 0.10f, 0.12f, 1}};
    const Vec4 skins[3] = {{0.95f, 0.78f, 0.62f, 1}, {0.70f, 0.50f, 0.36f, 1}, {0.45f, 0.30f, 0.22f, 1}};
    // Made once per stand and shared by its three groups, so altering a clip through one group
    // would alter it for the others.
    const auto clips = CrowdClips();
    const int groups = 3;
    for (int gi = 0; gi < groups; ++gi) {
        const float x0 = -length * 0.5f + length * static_cast<float>(gi) / groups;
        const float x1 = x0 + length / groups;
        const float cx = 0.5f * (x0 + x1);
        // Positions are written relative to `cx`, and the object is moved to `cx` further down.
        // Both have to agree, or the people would sit beside their third of the stand.
        MeshBuilder crowd;  // in the group's own frame, centred on the group
        const Quat none = engine::IdentityQuat();
        // The highest tier is left without people. `y` is the top of tier k, by the same sum as in
        // the tier loop above, so the bodies rest on the seats.
        for (int k = 0; k < tiers - 1; ++k) {
            float y = floor + rise * static_cast<float>(k + 1);
            float z = -(static_cast<float>(k) + 0.55f) * step;
            for (float x = x0 + 0.6f; x < x1 - 0.5f; x += 0.95f) {
                // Leaves about a quarter of the seats empty. A skipped seat draws one number and a
                // filled one five, so the stand's length affects the draws of later pieces.
                if (c.rng.Value() < 0.25f) continue;
                float jitter = c.rng.Range(-0.2f, 0.2f);
                float h = c.rng.Range(0.55f, 0.75f);
                crowd.AddBox({x - cx + jitter, y + h * 0.5f, z}, {0.45f, h, 0.32f}, none, shirts[c.rng.Range(0, 7)]);
                crowd.AddBox({x - cx + jitter, y + h + 0.14f, z}, {0.24f, 0.26f, 0.24f}, none, skins[c.rng.Range(0, 3)]);
            }
        }
        GameObject* group = AddMeshObject(c.world, *stand, "Crowd" + std::to_string(gi), crowd,
                                          VertexColourMaterial("crowd"), c.triangles);
        // Without an object there is nothing to place or animate, so the group is passed over and
        // the others go on.
        if (!group) continue;
        group->layer = layers::kOther;
        group->transform().SetLocalPosition({cx, 0, 0});
        auto* animation = group->AddComponent<engine::Animation>();
        animation->playAutomatically = false;
        for (const auto& clip : clips) animation->AddClip(clip);
        group->AddComponent<game::RandomCrowdAnimation>();
    }
}

// --- arrow panels ------------------------------------------------------------------

void AddArrowPanel(Context& c, const SceneryPlacement& s) {
    Frame f = FrameAt(s.position, s.yawDegrees);  // +z faces the cars coming in
    f.origin.y = c.GroundAt(s.position);
    MeshBuilder& m = c.Solid(layers::kObstacles, f.origin);
    // A placement without a usable length gets a board of 6 m.
    const float length = s.length > 0 ? s.length : 6.0f;
    const float bottom = 0.5f, height = 1.3f;
    const Vec4 leg{0.35f, 0.35f, 0.38f, 1};
    // The legs run from 1 m below ground to 0.2 m above the board's lower edge, so they stay
    // rooted on a slope and join the board.
    for (float x : {-length * 0.35f, length * 0.35f})
        m.AddBox(f.P({x, (bottom + 0.2f) * 0.5f - 0.5f, -0.1f}), {0.15f, bottom + 1.2f, 0.15f}, f.rotation, leg);
    m.AddBox(f.P({0, bottom + height * 0.5f, -0.12f}), {length, height, 0.08f}, f.rotation, {0.15f, 0.15f, 0.16f, 1});

    // The chevrons point the way the corner turns: to the driver's right
    // (the board's -x) for a right-hander. Their texture runs toward +u, and
    // scrolling "to the left" moves them that way. Every board scrolls alike
    // (the offset is the engine time's), so they share one material and go
    // into their patch's mesh, each patch scrolled by its ArrowPanelAnimation.
    MeshBuilder board;
    // One picture covers twice the board's height, 2.6 m, and the count is rounded to a whole
    // number so the pattern is not cut off. A 6 m board gives 2.31, so 2 repeats; a very short one
    // still gets one.
    const float repeats = std::max(1.0f, std::round(length / (2.0f * height)));
    // Swapping the two ends mirrors the picture: for a positive direction u grows towards the
    // board's -x, otherwise towards +x. Scrolling follows u, so the motion turns round with it.
    const float u0 = s.direction > 0 ? repeats : 0.0f, u1 = s.direction > 0 ? 0.0f : repeats;
    Vec3 a = f.P({-length * 0.5f, bottom, -0.07f}), b = f.P({-length * 0.5f, bottom + height, -0.07f});
    Vec3 d = f.P({length * 0.5f, bottom, -0.07f}), e = f.P({length * 0.5f, bottom + height, -0.07f});
    // The board's front is at z -0.08 and this quad at -0.07, 1 cm before it. Here v is 1 at the
    // bottom edge and 0 at the top.
    board.AddQuadUV(a, b, e, d, {u0, 1}, {u0, 0}, {u1, 0}, {u1, 1}, f.D({0, 0, 1}), {1, 1, 1, 1});
    c.chunks.At(c.panels, layers::kObstacles, f.origin).Append(board);
}

// --- turning objects ---------------------------------------------------------------

void AddTurning(Context& c, const SceneryPlacement& s, int index) {
    Frame f = FrameAt(s.position, s.yawDegrees);  // +z faces the road
    f.origin.y = c.GroundAt(s.position);
    MeshBuilder& m = c.Solid(layers::kTowers, f.origin);
    GameObject* holder = c.world.CreateGameObject("Turning" + std::to_string(index), &c.parent.transform());
    // The holder carries the piece's frame and the rotor hangs under it, so the rotor's local
    // position matches the f.P coordinates of the fixed parts, which go into the patch mesh.
    holder->transform().SetPositionAndRotation(f.origin, f.rotation);
    GameObject* rotor = c.world.CreateGameObject("Rotor", &holder->transform());
    MeshBuilder blades;  // in the rotor's own frame: it turns about its z axis
    const Quat none = engine::IdentityQuat();
    float turnSpeed = 40;
    if (s.variant == "sign") {
        const Vec4 pole{0.55f, 0.56f, 0.60f, 1};
        m.AddFrustum(f.P({0, -1.0f, 0}), 0.35f, 0.25f, 10.0f, 6, f.rotation, pole, true);
        rotor->transform().SetLocalPosition({0, 9.0f, 0});
        // After this turn the rotor's local z is the world's up, so the boxes below are laid out
        // with height in z: the board covers 0.4 to 3.6 above the pole's top at 9.
        rotor->transform().SetLocalRotation(engine::Euler(-90, 0, 0));  // z up: the board spins about the pole
        blades.AddBox({0, 0, 2.0f}, {7.0f, 0.35f, 3.2f}, none, {0.95f, 0.80f, 0.10f, 1});
        blades.AddBox({0, 0.2f, 2.0f}, {6.2f, 0.05f, 1.0f}, none, {0.85f, 0.12f, 0.10f, 1});
        blades.AddBox({0, -0.2f, 2.0f}, {6.2f, 0.05f, 1.0f}, none, {0.10f, 0.20f, 0.70f, 1});
        turnSpeed = 35;
    } else if (s.variant == "wheel") {
        // The hub height leaves the rim 2.5 m above the ground at its lowest. The cabins hang
        // about 1.65 below the rim's corners and still clear the ground as the wheel turns.
        const float radius = 11.0f, hub = radius + 2.5f;
        const Vec4 frame{0.90f, 0.90f, 0.92f, 1};
        for (int side : {-1, 1})
            for (int leg : {-1, 1}) {
                Vec3 foot = f.P({static_cast<float>(leg) * 6.0f, -1.0f, static_cast<float>(side) * 1.6f});
                Vec3 top = f.P({0, hub, static_cast<float>(side) * 1.2f});
                Vec3 along = top - foot;
                // Turns the frustum's upright axis onto the line from foot to top, and the
                // measured length makes the leg end exactly at the hub.
                Quat r = engine::FromToRotation(kUp, glm::normalize(along));
                m.AddFrustum(foot, 0.3f, 0.22f, glm::length(along), 5, r, frame, false);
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
            // The up direction passed is the chord's, so the box's long y side runs from corner to
            // corner. Chords are about 4.29 m long, and the extra 0.1 closes the joints.
            Quat along = engine::LookRotation(Vec3{0, 0, 1}, glm::normalize(p1 - p0));
            blades.AddBox(mid, {0.35f, len + 0.1f, 0.35f}, along, frame);
            // Every second corner gets a spoke and a cabin, eight of each, with the four colours
            // going round twice. The cabins are part of the rotor's mesh and so turn with it
            // instead of staying level.
            if (k % 2 == 0) {
                Quat spoke = engine::LookRotation(Vec3{0, 0, 1}, glm::normalize(p0));
                blades.AddBox(p0 * 0.5f, {0.15f, radius, 0.15f}, spoke, frame);
                blades.AddBox(p0 + Vec3{0, -1.0f, 0}, {1.3f, 1.3f, 1.3f}, none, cabins[(k / 2) % 4]);
            }
        }
        blades.AddBox({}, {1.2f, 1.2f, 3.0f}, none, frame);
        turnSpeed = 6;
    } else if (s.variant == "turbine") {
        const Vec4 white{0.93f, 0.94f, 0.95f, 1};
        const float hub = 32.0f;
        m.AddFrustum(f.P({0, -1.0f, 0}), 1.3f, 0.7f, hub + 1.0f, 10, f.rotation, white, false);
        m.AddBox(f.P({0, hub + 0.6f, -0.8f}), {1.6f, 1.6f, 4.2f}, f.rotation, white);
        // The housing ends at z 1.3, and the rotor sits 0.2 in front of that so the blades turn
        // clear of it.
        rotor->transform().SetLocalPosition({0, hub + 0.6f, 1.5f});
        blades.AddFrustum({0, 0, -0.4f}, 0.7f, 0, 1.2f, 8, engine::Euler(90, 0, 0), white, true);
        for (int k = 0; k < 3; ++k) {
            Quat r = engine::Euler(0, 0, 120.0f * static_cast<float>(k));
            // Each blade reaches from 0.5 to 15.5 out from the hub. The roll by r places it round
            // the hub, and the inner turn of 12 degrees twists it about its own length; the order
            // of the two matters.
            blades.AddBox(r * Vec3{0, 8.0f, 0}, {1.1f, 15.0f, 0.2f}, r * engine::Euler(0, 12, 0), white);
            blades.AddBox(r * Vec3{0, 15.2f, 0}, {0.6f, 0.6f, 0.22f}, r, {0.85f, 0.15f, 0.12f, 1});  // red tips
        }
        turnSpeed = 55;
    } else {  // windmill
        // The fallback: a variant other than sign, wheel or turbine, a misspelt one included,
        // becomes a windmill.
        const Vec4 tower{0.92f, 0.90f, 0.85f, 1};
        m.AddFrustum(f.P({0, -1.0f, 0}), 2.4f, 1.3f, 15.0f, 8, f.rotation, tower, true);
        m.AddFrustum(f.P({0, 14.0f, 0}), 1.6f, 0, 2.8f, 8, f.rotation, {0.45f, 0.22f, 0.15f, 1}, false);
        rotor->transform().SetLocalPosition({0, 13.0f, 1.9f});
        blades.AddBox({}, {0.8f, 0.8f, 0.8f}, none, {0.30f, 0.20f, 0.14f, 1});
        for (int k = 0; k < 4; ++k) {
            // The extra 20 degrees keep the four sails from standing as an upright cross at the
            // start. They reach 8.4 m from a hub at 13, so their tips pass 4.6 m above the ground.
            Quat r = engine::Euler(0, 0, 90.0f * static_cast<float>(k) + 20.0f);
            blades.AddBox(r * Vec3{0, 4.4f, 0.1f}, {1.5f, 7.6f, 0.08f}, r, {0.96f, 0.96f, 0.94f, 1});
            blades.AddBox(r * Vec3{0, 4.4f, 0.0f}, {0.18f, 8.0f, 0.18f}, r, {0.40f, 0.28f, 0.18f, 1});
        }
    }
    auto* r = rotor->AddComponent<engine::MeshRenderer>();
    r->mesh = blades.ToMesh("Rotor");
    r->SetMaterial(VertexColourMaterial("rotor"));
    r->castShadow = false;
    rotor->layer = layers::kTowers;
    rotor->AddComponent<game::Rotate>()->turnSpeed = turnSpeed;
    // The rotor's renderer is set up here by hand and not through AddMeshObject, so its triangles
    // have to be counted here too.
    c.triangles += blades.TriangleCount();
}

// --- landmarks -------------------------------------------------------------------

void AddLandmark(Context& c, const SceneryPlacement& s) {
    Frame f = FrameAt(s.position, s.yawDegrees);  // +z faces the road
    // A landmark is wide and takes the lowest ground within 12 m, so its downhill side does not
    // hang in the air. The uphill side sinks in instead.
    f.origin.y = c.LowestGround(s.position, 12.0f);
    MeshBuilder& m = c.Solid(layers::kTowers, f.origin);
    MeshBuilder& g = c.Glow(layers::kTowers, f.origin);
    const Quat turn = f.rotation, none = engine::IdentityQuat();
    const TrackTheme& th = c.theme;
    const std::string& kind = s.variant;
    if (kind == "barn") {
        const Vec4 red{0.62f, 0.14f, 0.10f, 1}, roof{0.26f, 0.26f, 0.28f, 1}, trim{0.94f, 0.93f, 0.90f, 1};
        // A centre at 3 with height 8 puts the walls from -1 to 7, where the roof's eaves begin.
        // Most buildings below are sized the same way, with about a metre in the ground.
        m.AddBox(f.P({0, 3.0f, 0}), {14, 8, 22}, turn, red);
        AddGableRoof(m, f, 14, 22, 7.0f, 5.0f, roof);
        m.AddBox(f.P({0, 2.6f, 11.02f}), {5.2f, 5.2f, 0.1f}, turn, trim);
        m.AddBox(f.P({0, 2.6f, 11.08f}), {4.4f, 4.4f, 0.1f}, turn, Shade(red, 0.7f));
        for (float x : {-10.5f, -16.0f}) {
            m.AddFrustum(f.P({x, -1.0f, -4.0f}), 3.0f, 3.0f, 17.0f, 10, none, {0.76f, 0.77f, 0.80f, 1}, false);
            AddDome(m, f.P({x, 16.0f, -4.0f}), 3.0f, 3, 10, {0.66f, 0.67f, 0.70f, 1});
        }
    } else if (kind == "lighthouse") {
        const Vec4 red{0.82f, 0.12f, 0.10f, 1}, white{0.95f, 0.95f, 0.93f, 1};
        for (int band = 0; band < 5; ++band) {
            const float y0 = -1.0f + 5.4f * static_cast<float>(band);
            // A band's upper radius is the next one's lower, so the tapering tower has no steps.
            // The five bands end at height 26 with radius 2.2, where the gallery is set.
            const float r0 = 3.4f - 0.24f * static_cast<float>(band), r1 = r0 - 0.24f;
            m.AddFrustum(f.P({0, y0, 0}), r0, r1, 5.4f, 12, none, band % 2 ? white : red, false);
        }
        m.AddFrustum(f.P({0, 26.0f, 0}), 2.9f, 2.9f, 0.5f, 12, none, {0.15f, 0.15f, 0.17f, 1}, true);
        g.AddFrustum(f.P({0, 26.5f, 0}), 1.6f, 1.6f, 2.4f, 10, none, {1.0f, 0.95f, 0.70f, 1}, false);
        m.AddFrustum(f.P({0, 28.9f, 0}), 2.0f, 0, 2.2f, 10, none, red, true);
        m.AddBox(f.P({6.5f, 1.2f, 0}), {7, 4.5f, 6}, turn, white);
        AddGableRoof(m, Frame{f.P({6.5f, 0, 0}), turn}, 7, 6, 3.4f, 2.0f, red);
        for (int k = 0; k < 6; ++k)
            m.AddBox(f.P({c.rng.Range(-7.0f, 9.0f), -0.2f, c.rng.Range(-6.0f, 6.0f)}),
                     Vec3{c.rng.Range(1.5f, 3.0f), c.rng.Range(1.0f, 2.0f), c.rng.Range(1.5f, 3.0f)},
                     turn * engine::Euler(0, c.rng.Range(0.0f, 90.0f), 0), th.rock);
    } else if (kind == "mesa") {
        // Red buttes with flat tops and a darker band, and a rock arch in front.
        const Vec4 band = Shade(th.rock, 0.78f), top = Shade(th.rock, 1.12f);
        struct Butte { Vec3 at; float r, h; };
        const Butte buttes[3] = {{{0, 0, -20}, 18, 42}, {{-34, 0, -6}, 11, 30}, {{26, 0, -30}, 13, 52}};
        for (const Butte& b : buttes) {
            // Three stacked frustums take 0.55, 0.12 and 0.33 of the height, together the whole,
            // starting 2 m below ground. The butte of height 42 therefore tops out at 40, with a
            // thin lighter cap on it. Changing one share means moving the parts above.
            m.AddFrustum(f.P(b.at + Vec3{0, -2, 0}), b.r * 1.15f, b.r, b.h * 0.55f, 9, turn, th.rock, false);
            m.AddFrustum(f.P(b.at + Vec3{0, b.h * 0.55f - 2, 0}), b.r, b.r * 0.96f, b.h * 0.12f, 9, turn, band, false);
            m.AddFrustum(f.P(b.at + Vec3{0, b.h * 0.67f - 2, 0}), b.r * 0.96f, b.r * 0.9f, b.h * 0.33f, 9, turn, th.rock, true);
            m.AddFrustum(f.P(b.at + Vec3{0, b.h - 2, 0}), b.r * 0.9f, b.r * 0.9f, 0.05f, 9, turn, top, true);
        }
        for (float x : {-6.0f, 6.0f}) m.AddBox(f.P({x, 6.0f, 12.0f}), {4, 14, 5}, turn, th.rock);
        m.AddBox(f.P({0, 14.5f, 12.0f}), {17, 4, 5}, turn, band);
    } else if (kind == "chalet") {
        const Vec4 wood{0.45f, 0.28f, 0.16f, 1}, roof{0.35f, 0.16f, 0.12f, 1}, white{0.92f, 0.90f, 0.86f, 1};
        m.AddBox(f.P({0, 0.8f, 0}), {12, 4.5f, 9}, turn, th.masonry);
        m.AddBox(f.P({0, 4.8f, 0}), {12, 3.5f, 9}, turn, wood);
        // The roof helper runs its ridge along z, so the frame is given a quarter turn to lay the
        // ridge along the chalet's longer x side. That is why width and depth are passed as 9 and
        // 12, swapped from the walls.
        AddGableRoof(m, Frame{f.origin, turn * engine::Euler(0, 90, 0)}, 9, 12, 6.5f, 4.0f, roof);
        m.AddBox(f.P({0, 3.4f, 5.0f}), {12.5f, 0.25f, 1.2f}, turn, wood);
        for (int k = 0; k < 4; ++k)
            g.AddBox(f.P({-4.5f + 3.0f * k, 5.0f, 4.52f}), {1.2f, 1.4f, 0.05f}, turn, {1.0f, 0.85f, 0.55f, 1});
        // The chapel beside it, white with a grey spire.
        const Frame chapel{f.P({16, 0, -4}), turn};
        m.AddBox(chapel.P({0, 2.0f, 0}), {6, 7, 10}, turn, white);
        AddGableRoof(m, chapel, 6, 10, 5.5f, 3.0f, {0.40f, 0.40f, 0.44f, 1});
        m.AddBox(chapel.P({0, 5.0f, 5.5f}), {3, 10, 3}, turn, white);
        m.AddFrustum(chapel.P({0, 10.0f, 5.5f}), 2.0f, 0, 8.0f, 4, turn * engine::Euler(0, 45, 0), {0.40f, 0.40f, 0.44f, 1}, false);
    } else if (kind == "skijump") {
        const Vec4 white{0.94f, 0.95f, 0.97f, 1}, red{0.82f, 0.14f, 0.12f, 1}, steel{0.45f, 0.47f, 0.52f, 1};
        // The inrun: a long ramp falling toward the road from a tower.
        const float pitch = 32.0f, len = 60.0f;
        const Vec3 topAt{0, 34.0f, -44.0f};
        const Quat slope = turn * engine::Euler(pitch, 0, 0);
        // The ramp is a box centred half its length down the slope from its top. From height 34 at
        // z -44, 60 m at 32 degrees end near height 2.2 and z 6.9, by the landing hill.
        const Vec3 mid = f.P(topAt) + slope * Vec3{0, 0, len * 0.5f};
        m.AddBox(mid, {4.0f, 1.2f, len}, slope, white);
        m.AddBox(mid + slope * Vec3{0, 0.9f, 0}, {4.4f, 0.6f, len}, slope, red);
        m.AddBox(f.P(topAt + Vec3{0, -16.5f, -2.0f}), {7, 36, 7}, turn, steel);
        m.AddBox(f.P(topAt + Vec3{0, 2.5f, -2.0f}), {8, 5, 8}, turn, red);
        for (float z : {-30.0f, -18.0f})
            m.AddFrustum(f.P({0, -1.0f, z}), 0.7f, 0.5f, 34.0f + z * 0.55f, 6, none, steel, false);
        // The landing hill below it.
        m.AddBox(f.P({0, 1.0f, 6.0f}), {18, 4, 26}, turn * engine::Euler(-14, 0, 0), white);
        m.AddBox(f.P({12, 4.0f, 2.0f}), {4, 9, 4}, turn, {0.55f, 0.38f, 0.24f, 1});
    } else if (kind == "tvtower") {
        const Vec4 concrete{0.58f, 0.58f, 0.62f, 1};
        m.AddFrustum(f.P({0, -1.0f, 0}), 4.0f, 2.2f, 72.0f, 10, none, concrete, false);
        m.AddFrustum(f.P({0, 68.0f, 0}), 4.0f, 9.0f, 3.0f, 12, none, Shade(concrete, 0.8f), false);
        m.AddFrustum(f.P({0, 71.0f, 0}), 9.0f, 9.0f, 5.0f, 12, none, {0.12f, 0.12f, 0.16f, 1}, false);
        // The lit ring is 5 cm wider than the dark drum it circles; at the same radius the two
        // surfaces would flicker.
        g.AddFrustum(f.P({0, 72.5f, 0}), 9.05f, 9.05f, 1.6f, 12, none, {0.55f, 0.85f, 1.0f, 1}, false);
        m.AddFrustum(f.P({0, 76.0f, 0}), 9.0f, 2.0f, 3.0f, 12, none, Shade(concrete, 0.8f), true);
        for (int k = 0; k < 4; ++k)
            m.AddFrustum(f.P({0, 79.0f + 9.0f * k, 0}), 0.8f - 0.15f * k, 0.65f - 0.15f * k, 9.0f, 6, none,
                         k % 2 ? Vec4{0.95f, 0.95f, 0.95f, 1} : Vec4{0.85f, 0.15f, 0.12f, 1}, false);
        g.AddBox(f.P({0, 115.5f, 0}), {1.0f, 1.0f, 1.0f}, turn, {1.0f, 0.15f, 0.10f, 1});
        g.AddBox(f.P({0, 96.0f, 0}), {1.6f, 0.6f, 1.6f}, turn, {1.0f, 0.15f, 0.10f, 1});
    } else if (kind == "firetower") {
        const Vec4 wood{0.42f, 0.30f, 0.20f, 1}, roof{0.30f, 0.22f, 0.16f, 1};
        const float h = 24.0f;
        for (int a : {-1, 1})
            for (int b : {-1, 1}) {
                const Vec3 foot = f.P({4.0f * a, -1.0f, 4.0f * b}), top = f.P({2.2f * a, h, 2.2f * b});
                const Vec3 along = top - foot;
                m.AddFrustum(foot, 0.3f, 0.25f, glm::length(along), 4, engine::FromToRotation(kUp, glm::normalize(along)),
                             wood, false);
            }
        for (float y = 4.0f; y < h; y += 5.0f) {
            // The braces shorten with height as the legs lean in from 4 m to 2.2 m off the centre:
            // at y = 4 the width is 2 × (4 - 0.3) = 7.4.
            const float w = 2.0f * (4.0f - 1.8f * y / h);
            for (int side = 0; side < 4; ++side)
                m.AddBox(f.P(engine::Euler(0, 90.0f * side, 0) * Vec3{0, y, 0.5f * w}), {w, 0.25f, 0.25f},
                         turn * engine::Euler(0, 90.0f * side, 0), wood);
        }
        m.AddBox(f.P({0, h + 1.6f, 0}), {5.4f, 3.4f, 5.4f}, turn, wood);
        g.AddBox(f.P({0, h + 2.0f, 0}), {5.5f, 1.2f, 5.5f}, turn, {0.85f, 0.80f, 0.55f, 1});
        m.AddFrustum(f.P({0, h + 3.3f, 0}), 4.4f, 0, 2.6f, 4, turn * engine::Euler(0, 45, 0), roof, true);
        // Sheds of the sawmill and stacked timber at its foot.
        m.AddBox(f.P({-14, 1.2f, 2}), {10, 4.5f, 7}, turn, Shade(wood, 1.2f));
        AddGableRoof(m, Frame{f.P({-14, 0, 2}), turn}, 10, 7, 3.4f, 2.0f, roof);
    } else if (kind == "villa") {
        const Vec4 ochre{0.88f, 0.70f, 0.48f, 1}, terracotta{0.72f, 0.32f, 0.20f, 1};
        m.AddBox(f.P({0, 3.5f, -6}), {20, 10, 13}, turn, ochre);
        m.AddFrustum(f.P({0, 8.5f, -6}), 15.0f, 2.0f, 3.2f, 4, turn * engine::Euler(0, 45, 0), terracotta, true);
        for (int k = 0; k < 5; ++k)
            for (float y : {2.0f, 5.6f})
                m.AddBox(f.P({-7.5f + 3.75f * k, y, 0.52f}), {1.2f, 1.9f, 0.05f}, turn, {0.30f, 0.22f, 0.18f, 1});
        // A frame of its own for the tower, so its parts are placed from the tower's foot. The
        // walls end at 22.5, where its roof starts.
        const Frame tower{f.P({13, 0, -9}), turn};
        m.AddBox(tower.P({0, 10.5f, 0}), {5, 24, 5}, turn, Shade(ochre, 0.95f));
        m.AddBox(tower.P({0, 20.0f, 2.53f}), {2.0f, 3.0f, 0.05f}, turn, {0.15f, 0.12f, 0.10f, 1});
        m.AddFrustum(tower.P({0, 22.5f, 0}), 3.9f, 0, 3.0f, 4, turn * engine::Euler(0, 45, 0), terracotta, true);
        // An avenue of cypresses from the villa to the road.
        for (int k = 0; k < 5; ++k)
            for (float x : {-4.0f, 4.0f}) {
                const Vec3 base = f.P({x, -0.3f, 4.0f + 6.0f * k});
                // Trees with less than 3 m to the edge of a road's playable area are dropped, so
                // the avenue ends before the road however close the villa stands. The check covers
                // the whole layout, not just the nearest leg.
                if (c.grid.Clearance(base) < 3.0f) continue;
                m.AddFrustum(base, 0.8f, 0.95f, 2.5f, 6, none, th.foliage, false);
                m.AddFrustum(base + Vec3{0, 2.5f, 0}, 0.95f, 0, 6.5f, 6, none, Shade(th.foliage, 1.1f), false);
            }
    } else if (kind == "observatory") {
        const Vec4 white{0.90f, 0.91f, 0.94f, 1}, base{0.60f, 0.60f, 0.64f, 1};
        struct Dome { Vec3 at; float r; };
        for (const Dome& d : {Dome{{0, 0, -6}, 7.5f}, Dome{{-16, 0, 2}, 4.5f}}) {
            m.AddFrustum(f.P(d.at + Vec3{0, -1.0f, 0}), d.r, d.r, 6.0f, 14, none, base, false);
            AddDome(m, f.P(d.at + Vec3{0, 5.0f, 0}), d.r, 4, 14, white);
            m.AddBox(f.P(d.at + Vec3{0, 5.0f + d.r * 0.55f, d.r * 0.55f}), {d.r * 0.35f, d.r * 1.1f, 0.3f},
                     turn * engine::Euler(-45, 0, 0), {0.12f, 0.12f, 0.16f, 1});
            g.AddBox(f.P(d.at + Vec3{0, 2.0f, d.r + 0.02f}), {1.4f, 1.2f, 0.05f}, turn, {1.0f, 0.85f, 0.55f, 1});
        }
        m.AddBox(f.P({-7, 1.0f, 6}), {12, 4, 6}, turn, base);
        // A dish on a pylon.
        m.AddFrustum(f.P({14, -1.0f, 4}), 0.6f, 0.4f, 9.0f, 6, none, base, false);
        m.AddFrustum(f.P({14, 8.0f, 4}), 0.5f, 5.0f, 1.8f, 12, turn * engine::Euler(-40, 0, 0), white, true);
    }
}

// --- start gantry ------------------------------------------------------------------

void AddGantry(Context& c, const SceneryPlacement& s) {
    // The height is taken from the placement as it stands, without asking for the ground, unlike
    // the pieces beside the road.
    Frame f = FrameAt(s.position, s.yawDegrees);  // +z along the road; the grid lies behind (-z)
    const float half = s.length * 0.5f;
    const float beam = 6.5f;
    const Vec4 steel{0.25f, 0.26f, 0.30f, 1};
    // Created without a parent, so it is not under the scenery holder like the stands and turning
    // objects. Code that clears or moves the holder does not reach it.
    GameObject* gantry = c.world.CreateGameObject("_StartGantry");
    gantry->layer = layers::kTowers;
    gantry->transform().SetPositionAndRotation(f.origin, f.rotation);
    MeshBuilder body;  // in the gantry's own frame
    const Quat none = engine::IdentityQuat();
    for (float x : {-half, half}) body.AddBox({x, (beam + 1.5f) * 0.5f - 1.5f, 0}, {0.7f, beam + 2.2f, 0.7f}, none, steel);
    body.AddBox({0, beam, 0}, {s.length + 0.7f, 0.9f, 0.7f}, none, steel);
    // The banner takes 72 percent of the span but at most 26 m, so it stops growing once the posts
    // are about 36 m apart.
    const float bannerH = 2.2f, bannerW = std::min(s.length * 0.72f, 26.0f);
    body.AddBox({0, beam + 0.45f + bannerH * 0.5f, 0}, {bannerW + 0.3f, bannerH + 0.3f, 0.25f}, none, steel);
    body.AddBox({0, beam - 0.8f, -0.3f}, {5.6f, 0.9f, 0.4f}, none, {0.06f, 0.06f, 0.07f, 1});
    AddMeshObject(c.world, *gantry, "Frame", body, VertexColourMaterial("gantry"), c.triangles);
    // The game's banner on both faces, its picture repeated to keep its shape.
    MeshBuilder banner;
    // One picture is four times as wide as high, 8.8 m here. A 26 m banner gives 2.95 and so 3
    // repeats; rounding keeps whole pictures at the cost of a slight stretch.
    const float repeats = std::max(1.0f, std::round(bannerW / (4.0f * bannerH)));
    const float y0 = beam + 0.45f, y1 = y0 + bannerH, x = bannerW * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        const float z = side * 0.14f;
        // From the front face x runs the opposite way to the eye than from the back, so u is
        // reversed on one of them; otherwise one side would read mirrored.
        const float ul = side < 0 ? 0.0f : repeats, ur = side < 0 ? repeats : 0.0f;  // reads left to right from either side
        banner.AddQuadUV({-x, y0, z}, {-x, y1, z}, {x, y1, z}, {x, y0, z}, {ul, 0}, {ul, 1}, {ur, 1}, {ur, 0},
                         {0, 0, side}, {1, 1, 1, 1});
    }
    auto bannerMaterial = SurfaceMaterial("banner", "banner", {1, 1, 1, 1}, 1.0f);
    bannerMaterial->shader = engine::render::ShaderKind::Unlit;
    AddMeshObject(c.world, *gantry, "Banner", banner, bannerMaterial, c.triangles);
    // Five start lights facing the grid; the start sequence drives their glow.
    for (int k = 0; k < 5; ++k) {
        MeshBuilder lamp;
        lamp.AddBox({0, 0, 0}, {0.7f, 0.6f, 0.1f}, none, {1, 1, 1, 1});
        // A material of its own for each lamp, so the lights can be switched one by one. They
        // begin dark, with the intensity at 0.
        auto m = engine::render::Material::Create(engine::render::ShaderKind::Lit, {0.35f, 0.04f, 0.03f, 1});
        m->name = "start light";
        m->SetColor("_EmissionColor", {1.0f, 0.08f, 0.04f, 1});
        m->SetFloat("_Intensity", 0.0f);
        GameObject* light = AddMeshObject(c.world, *gantry, "Light" + std::to_string(k), lamp, m, c.triangles);
        // The lights sit 1.05 m apart, from -2.1 to 2.1, and on the -z side. Their backs touch the
        // front of the dark housing at z -0.5, so both have to move together.
        light->transform().SetLocalPosition({(static_cast<float>(k) - 2.0f) * 1.05f, beam - 0.8f, -0.55f});
    }
}

// --- sky ---------------------------------------------------------------------------

/// Height of the backdrop at angle `a` (radians round the horizon), 0..1 of its tallest.
float BackdropProfile(Backdrop kind, float a, unsigned seed) {
    // Shifts the pattern by the seed, in 13 steps: seed 20 leaves 7 and gives 4.9. The skyline
    // uses the seed itself instead.
    const float p = static_cast<float>(seed % 13) * 0.7f;
    // Runs from 0 to 1. The frequencies passed are whole numbers, so the wave comes back to its
    // start after a full circle and the ring has no seam; a fractional one would leave a jump.
    auto wave = [&](float f, float phase) { return 0.5f + 0.5f * std::sin(a * f + phase + p); };
    switch (kind) {
        case Backdrop::Hills: return 0.25f + 0.45f * wave(3, 0) * wave(2, 1.3f) + 0.2f * wave(7, 0.4f);
        case Backdrop::Ridges: return 0.30f + 0.35f * wave(5, 0.2f) + 0.2f * wave(11, 2.0f) + 0.1f * wave(23, 0.7f);
        case Backdrop::Peaks: {
            // Sharp peaks: the tent of several saw waves.
            auto saw = [&](float f, float phase) { return 1.0f - std::fabs(std::fmod(a * f / engine::kPi + phase + p + 100.0f, 2.0f) - 1.0f); };
            // The clamp keeps a low strip of mountains between the peaks and cuts the highest
            // sums, which could reach 1.05, to 1.
            return std::clamp(0.15f + 0.55f * saw(4, 0.1f) * saw(9, 0.6f) + 0.35f * saw(13, 0.3f) * wave(2, 0.5f), 0.05f, 1.0f);
        }
        case Backdrop::Mesas: {
            // Flat tops with steep sides.
            const float v = wave(5, 0.3f) * 0.6f + wave(3, 1.7f) * 0.4f;
            // A steep ramp between two flats: 0 up to v = 0.45, 1 from 0.575 on, and 0.4 at v =
            // 0.5. That makes the mesa's sides; the last factor varies the heights of the tops a
            // little.
            const float step = std::clamp((v - 0.45f) * 8.0f, 0.0f, 1.0f);
            return 0.12f + 0.7f * step * (0.8f + 0.2f * wave(2, 0.9f));
        }
        case Backdrop::Skyline: {
            // Blocks of towers: the height steps every few degrees.
            const int block = static_cast<int>(std::floor(a * 60.0f / engine::kPi));
            // Mixes the block's number with the seed so neighbouring blocks get unrelated heights.
            // The multiplication is unsigned and may wrap round. A block covers 3 degrees, two
            // segments of the ring as AddSky cuts it.
            const uint32_t h = static_cast<uint32_t>(block * 2654435761u) ^ seed;
            const float v = static_cast<float>((h >> 8) % 1000) / 1000.0f;
            // Squaring favours low blocks: v = 0.5 gives 0.325, not 0.5. About one block in 17
            // gets a further 0.3 as a tall tower.
            return 0.15f + 0.7f * v * v + (((h >> 4) % 17) == 0 ? 0.3f : 0.0f);
        }
        case Backdrop::None: return 0;
    }
    return 0;
}

void AddSky(Context& c) {
    const TrackTheme& th = c.theme;
    GameObject* sky = c.world.CreateGameObject("_Sky");
    sky->layer = layers::kForest;
    float lowest = 1e9f;
    for (const TrackSample& s : c.t.samples) lowest = std::min(lowest, s.position.y);
    sky->transform().SetPosition({0, lowest, 0});

    // The backdrop: a ring round the camera, inside the fog's reach so it shows as a far silhouette.
    if (th.backdrop != Backdrop::None) {
        GameObject* ring = c.world.CreateGameObject("Backdrop", &sky->transform());
        ring->layer = layers::kForest;
        ring->AddComponent<game::SkyBackdrop>();
        // The distance follows the fog's end, and the sun below uses 0.78 of it. The ring's share
        // has to stay the smaller one for the hills to stand in front of the sun.
        const float radius = 0.62f * th.fogEnd;
        const int segments = th.backdrop == Backdrop::Skyline ? 240 : 144;
        MeshBuilder m;
        const Vec4 low = Vec4(Vec3(th.backdropColor) * 0.8f, 1);
        // Snow is added for pale peaks only, judged by the red channel of the backdrop's colour.
        const bool snowcaps = th.backdrop == Backdrop::Peaks && th.backdropColor.r > 0.6f;
        for (int k = 0; k < segments; ++k) {
            const float a0 = 2.0f * engine::kPi * static_cast<float>(k) / segments;
            const float a1 = 2.0f * engine::kPi * static_cast<float>(k + 1) / segments;
            const float h0 = th.backdropHeight * BackdropProfile(th.backdrop, a0, c.t.def.seed);
            const float h1 = th.backdropHeight * BackdropProfile(th.backdrop, a1, c.t.def.seed);
            const Vec3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
            // The wall goes 80 m below the sky's origin, which is level with the lowest road
            // sample, so its lower edge is hidden from a camera looking down from higher road.
            const Vec3 b0 = d0 * radius - Vec3{0, 80, 0}, b1 = d1 * radius - Vec3{0, 80, 0};
            const Vec3 t0 = d0 * radius + Vec3{0, h0, 0}, t1 = d1 * radius + Vec3{0, h1, 0};
            const Vec3 inward = -(d0 + d1);
            // Each top corner is judged by its own height, so white caps start above 55 percent of
            // the full height. Vertex colours blend across the segment, which gives a soft snow
            // line.
            const Vec4 top0 = snowcaps && h0 > 0.55f * th.backdropHeight ? Vec4{0.97f, 0.97f, 1.0f, 1} : th.backdropColor;
            const Vec4 top1 = snowcaps && h1 > 0.55f * th.backdropHeight ? Vec4{0.97f, 0.97f, 1.0f, 1} : th.backdropColor;
            const int i0 = m.AddVertex(b0, inward, low), i1 = m.AddVertex(b1, inward, low);
            const int i2 = m.AddVertex(t1, inward, top1), i3 = m.AddVertex(t0, inward, top0);
            m.AddTriangle(i0, i1, i2, inward);
            m.AddTriangle(i0, i2, i3, inward);
        }
        auto material = engine::render::Material::Create(engine::render::ShaderKind::Unlit, {1, 1, 1, 1});
        material->name = "backdrop";
        material->renderQueueOffset = 100;  // after everything else opaque: what stands in front hides it
        AddMeshObject(c.world, *ring, "Hills", m, material, c.triangles);
        // The path has to match the names given to the three objects above; if one is renamed, the
        // hills quietly keep the layer they were created with.
        if (GameObject* hills = c.world.Find("_Sky/Backdrop/Hills")) hills->layer = layers::kForest;
    }

    // The sun (or moon) where the light comes from, farther than the backdrop.
    if (th.sunDisc.a > 0) {
        GameObject* sun = c.world.CreateGameObject("Sun", &sky->transform());
        sun->layer = layers::kForest;
        sun->AddComponent<game::SkyBackdrop>()->followHeight = true;
        const Quat light = engine::Euler(th.sunPitchDegrees, th.sunYawDegrees, 0);
        // The light travels along the turned +z axis, so the sun stands the opposite way. Both use
        // the theme's same angles, which keeps shadows and disc in agreement.
        const Vec3 toSun = -(light * Vec3{0, 0, 1});
        const float distance = 0.78f * th.fogEnd;
        // Turns the wanted angular width into a radius at this distance. With a fog end of 1000
        // the distance is 780, and a disc of 4 degrees gets a radius of 780 × tan(2°), about 27 m.
        const float r = distance * std::tan(0.5f * th.sunDiscDegrees * engine::kDeg2Rad);
        const Vec3 centre = toSun * distance;
        // Two directions across the line of sight, spanning the disc. They need a sun that is not
        // straight overhead: there the cross product with kUp is zero and cannot be normalized.
        const Vec3 side = glm::normalize(glm::cross(toSun, kUp)), upward = glm::cross(side, toSun);
        MeshBuilder disc;
        const int middle = disc.AddVertex(centre, -toSun, {1, 1, 1, 1});
        const int rim = 20;
        for (int k = 0; k < rim; ++k) {
            const float a = 2.0f * engine::kPi * static_cast<float>(k) / rim;
            disc.AddVertex(centre + (side * std::cos(a) + upward * std::sin(a)) * r, -toSun, {1, 1, 1, 1});
        }
        for (int k = 0; k < rim; ++k) disc.AddTriangle(middle, middle + 1 + k, middle + 1 + (k + 1) % rim, -toSun);
        // Bright enough to stay bright through the fog in front of it.
        auto material = engine::render::Material::Create(engine::render::ShaderKind::Unlit,
                                                         Vec4(Vec3(th.sunDisc) * 2.6f, 1));
        material->name = th.night ? "moon" : "sun";
        material->renderQueueOffset = 100;
        // Drawn from both sides, so the order of the fan's corners does not decide whether the
        // disc shows.
        material->cull = engine::render::CullMode::Off;
        if (GameObject* o = AddMeshObject(c.world, *sun, "Disc", disc, material, c.triangles)) o->layer = layers::kForest;
    }
}

}  // namespace

// Sets up the materials, adds each placement in layout order, turns the filled patches into
// objects, then adds the sky. Returns the triangles of all of these together; the order matters
// because patches must be full before they are built.
int BuildScenery(engine::World& world, GameObject& root, const TrackLayout& layout, const TrackTheme& theme,
                 const TerrainField& terrain, SceneryChunks& chunks) {
    GameObject* holder = world.CreateGameObject("_Scenery", &root.transform());
    // The generator is seeded from the layout's seed alone, so a track gets the same scenery each
    // time it is loaded.
    Context c{world, *holder, layout, theme, terrain,
              engine::Rng(0x5ce7e11ull ^ (static_cast<uint64_t>(layout.def.seed) * 0x2545f4914f6cdd1dull)), chunks};
    // Looked up by name, while the glow, pool and panel materials are added here. The solid parts
    // therefore share a material that the chunks know under "Scenery".
    c.solid = c.chunks.MaterialNamed("Scenery");
    c.glow = c.chunks.AddMaterial(GlowMaterial("lights"), "Glow");
    auto pool = engine::render::Material::Create(engine::render::ShaderKind::VertexColorAlpha, {1, 1, 1, 1});
    pool->name = "light pools";
    c.pools = c.chunks.AddMaterial(pool, "LightPools");
    auto panel = SurfaceMaterial("arrow panel", "arrow_panel", {1, 1, 1, 1}, 1.0f);
    panel->shader = engine::render::ShaderKind::Unlit;
    c.panels = c.chunks.AddMaterial(panel, "ArrowPanels");
    // These number the objects' names, Stand0, Stand1 and so on, in the order the placements come.
    int stands = 0, turning = 0;
    for (const SceneryPlacement& s : layout.scenery) {
        switch (s.kind) {
            case SceneryKind::Tree: AddTree(c, s); break;
            case SceneryKind::Rock: AddRock(c, s); break;
            case SceneryKind::Building: AddBuilding(c, s); break;
            case SceneryKind::Lamp: AddLamp(c, s); break;
            case SceneryKind::Stand: AddStand(c, s, stands++); break;
            case SceneryKind::ArrowPanel: AddArrowPanel(c, s); break;
            case SceneryKind::TurningObject: AddTurning(c, s, turning++); break;
            case SceneryKind::Gantry: AddGantry(c, s); break;
            case SceneryKind::Prop: AddProp(c, s); break;
            case SceneryKind::Landmark: AddLandmark(c, s); break;
        }
    }
    // The callback sees each object made from a patch with its material handle, and only arrow
    // panel patches get the scrolling component. They all have the same speed and direction, so
    // boards in neighbouring patches keep in step.
    c.triangles += c.chunks.Build(world, *holder, [&](int material, GameObject& o) {
        if (material != c.panels) return;
        auto* scroll = o.AddComponent<game::ArrowPanelAnimation>();
        scroll->StartAnimation = true;
        scroll->AnimationSpeed = 0.6f;
        scroll->ToLeft = true;
    });
    // The sky makes its own objects and uses neither patches nor random numbers, so it can follow
    // the build; its triangles still reach the count because the sum is read afterwards.
    AddSky(c);
    return c.triangles;
}

}  // namespace content
