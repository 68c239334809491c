#pragma once
// Stretches of road for drawing. The strips along the road (asphalt, edge
// lines, run-off, verge, barriers) are built stretch by stretch, runs of
// spans about kStretchMetres long: each stretch is one part of every strip's
// mesh, so the view leaves out the stretches behind it, and each also has a
// far version over every second row of the stretch, drawn in its place
// beyond the renderer's far distance. A stretch keeps its first and last rows
// from afar, so stretches meet exactly, and every strip's far version uses
// the same rows, so the strips still lie on each other's edges.

#include <functional>
#include <vector>

#include "content/tracks/mesh_builder.hpp"
#include "content/tracks/road_rows.hpp"
#include "engine/render/mesh.hpp"

namespace content {

struct RoadStretch {
    static constexpr float kStretchMetres = 60.0f;
    int firstRow = 0, lastRow = 0;  ///< spans firstRow..lastRow-1
    std::vector<int> farRows;       ///< the rows the far version is built over, first and last included
};

/// The stretches of `rows` (consecutive, covering every span).
std::vector<RoadStretch> PlanStretches(const std::vector<RoadRow>& rows);

/// A strip's parts: per stretch its triangles near and (appended to the
/// strip's builder by BuildInStretches) from afar.
struct StripParts {
    std::vector<engine::render::Mesh::PartLayout> parts;
    std::vector<int> farTriangles;
    MeshBuilder far;  ///< the far geometry, until AttachFar moves it into the strip
};

/// Builds strips stretch by stretch: `span(a, b, strips, far)` adds what
/// lies between rows a and b to each of `strips` (as many as `near`); called
/// for every span of a stretch into `near`, then for the far version into the
/// far builders: between the stretch's far rows, or (`everyRow` false, for
/// strips whose far version differs in other ways) over every span again.
/// Returns each strip's parts.
using StripSpan = std::function<void(int a, int b, const std::vector<MeshBuilder*>& into, bool far)>;
std::vector<StripParts> BuildInStretches(const std::vector<RoadRow>& rows, const std::vector<MeshBuilder*>& near,
                                         const StripSpan& span, bool farRows = true);

/// Moves a strip's far geometry into its builder (after what is there, which
/// its far triangles then point past); the builder's own triangles stay as they are.
void AttachFar(MeshBuilder& strip, StripParts& parts);

/// Gives the mesh drawn from `strip` its parts (nothing when there are none).
void SetStripParts(engine::render::Mesh& mesh, StripParts& parts);

}  // namespace content
