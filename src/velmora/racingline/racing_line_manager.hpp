#pragma once
// RacingLineManager: builds a track's racing line — a flat strip laid on the
// road along a smooth path through a row of nodes — as a mesh on its own
// object. It is an authoring tool: the track's author (the authoring command,
// assets/tracks/authoring) calls its operations while the track is made, and
// the mesh it builds is stored with the track and drawn as an ordinary
// textured mesh in the race. Nothing in the running game calls it.
//
// The path is the waypoints' Catmull-Rom spline (SplineInterpolator); the
// strip is a ribbon: one cross-section per path sample, one quad per pair of
// consecutive sections, texture coordinates repeating every TextureTile
// world units along its length. Sections are kept in a ring of
// MeshResolution slots, as skid marks are, so the strip could be laid a piece
// at a time; a build fills it once from the start.
//
// The object must carry a MeshRenderer and a SplineInterpolator. Mesh
// vertices are world positions: keep the object at the origin.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora {

namespace Helpers {
class SplineInterpolator;
}

class RacingLineManager : public engine::Component {
public:
    /// One cross-section of the strip. A new section is all zeros.
    struct MarkSection {
        engine::Vec3 pos{0};      ///< centre, lifted GroundOffset along the normal
        engine::Vec3 normal{0};
        engine::Vec4 tangent{0};  ///< the unit side direction and 1
        engine::Vec3 posl{0};     ///< left edge point
        engine::Vec3 posr{0};     ///< right edge point
        float intensity = 0;      ///< 0..1, the strip's opacity here (colour alpha)
        int lastIndex = 0;        ///< the previous section's index, -1 for none
    };

    /// Where a surface projection landed.
    struct SurfaceProperties {
        engine::Vec3 Position{0};
        engine::Vec3 Normal{0, 1, 0};
    };

    /// Authoring view: icons of the nodes.
    bool ShowHelperIcons = true;
    /// Authoring view: draw the path.
    bool ShowHelperSpline = true;
    engine::Vec4 HelperSplineColor{0, 1, 0, 1};
    /// The path is a closed loop (a circuit).
    bool ClosedRacingLine = false;
    /// Strip width, world units.
    float RacingLineWidth = 1.6f;
    /// Project each sample onto the surface below (a sphere cast straight down).
    bool StickToGround = false;
    /// Height of the strip above the surface, along the surface normal, world units.
    float GroundOffset = 0.02f;
    /// Capacity of the section ring; the path is sampled at MeshResolution - 1 points.
    int MeshResolution = 1024;
    /// Running texture coordinate along the strip during a build.
    float textureOffset = 0;
    /// World length covered by one texture repeat.
    int TextureTile = 10;
    /// Optional source of nodes: a waypoint container (its waypoints are the nodes).
    engine::Ref<engine::GameObject> WaypointContainer;
    /// Path pieces (samples - 1); a build sets it to MeshResolution - 2.
    int LineSoftnessFactor = 10;
    /// Index of the previously added section during a build (-1: none).
    int lastindex = -1;
    /// Sphere radius of the surface projection, world units.
    float ColliRadius = 0.2f;
    /// Sections added in the current build.
    int numMarks = 0;
    /// The section ring (MeshResolution slots once prepared).
    std::vector<MarkSection> RacingLineParts;
    /// Spline time from the first to the last node (closed: back to the first).
    float Duration = 1;
    /// A section was added since the last mesh update.
    bool updateMesh = false;
    /// Copying the waypoints as nodes is pending.
    bool enableCopyMode = false;

    // --- operations the author invokes ---
    /// Builds the strip from the nodes (see the steps in the .cpp).
    void CreateRacingLine();
    /// The same as CreateRacingLine.
    void UpdateRacingLine() { CreateRacingLine(); }
    /// With WaypointContainer set: copies every waypoint, in order, as a node
    /// below this object (same name, position and rotation, with a
    /// RacingLineItem); then the copies are the nodes (the container is dropped).
    void CopyWaypointItemsAsNode();
    /// Sets ShowIconGizmo of every node.
    void ShowHideChildIcons(bool ShowIcons);
    /// Adds a section at `pos` (lifted GroundOffset along `normal`) after section
    /// `lastIndex` (-1: none); returns its index, or -1 when `intensity` is below 0.
    int AddLineNode(const engine::Vec3& pos, const engine::Vec3& normal, float intensity, int lastIndex);

    // --- the build's steps ---
    /// The nodes: descendants of WaypointContainer when set, else of this object,
    /// in the order of the numbers in their names.
    std::vector<engine::Transform*> GetTransforms() const;
    /// A fresh ring of MeshResolution sections; an empty mesh for the renderer when it has none.
    void CheckIfMeshAlreadyCreated();
    /// Projects `fromPos` onto the surface along `forward` (see the .cpp).
    SurfaceProperties CastToCollider(float groundOffset, const engine::Vec3& fromPos, const engine::Vec3& forward,
                                     float minDistance, float maxDistance) const;
    /// Loads the nodes into `interp` (reset first), evenly over Duration.
    void SetupSplineInterpolator(Helpers::SplineInterpolator& interp,
                                 const std::vector<engine::Transform*>& nodes) const;
    /// Rebuilds the renderer's mesh from the ring.
    void UpdateMeshFilter();

    /// The authoring view's drawing of the path: line pieces (from, to) from the
    /// first node through LineSoftnessFactor path points; empty without
    /// ShowHelperSpline or with fewer than two nodes.
    std::vector<std::pair<engine::Vec3, engine::Vec3>> HelperSplineLines();
};

}  // namespace Velmora
