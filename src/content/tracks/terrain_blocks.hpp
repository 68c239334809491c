#pragma once
// The land's grid drawn in blocks. Each block of kBlockCells x kBlockCells
// cells is one part of the terrain mesh, so the camera leaves out the blocks
// out of view; and a block whose ground cells twice as wide would follow
// within kFarError also gets those as its far version, drawn in its place
// beyond the renderer's far distance (most of the land a race camera sees is
// far: a quarter of the triangles there). Where a far block's edge passes
// above the finer edge of a near neighbour, a short skirt hangs from it, so
// no gap opens between them.

#include <vector>

#include "content/tracks/mesh_builder.hpp"
#include "engine/render/mesh.hpp"

namespace content {

struct GroundBlocks {
    static constexpr int kBlockCells = 4;
    /// How far (metres, up or down) a far block may lie from the land it stands for.
    static constexpr float kFarError = 2.0f;

    std::vector<engine::render::Mesh::PartLayout> parts;
    std::vector<int> farTriangles;
};

/// Adds the triangles of an nx x nz cell grid whose vertex (i, j) is
/// `ground`'s vertex j * (nx + 1) + i (two a cell, showing upwards), block by
/// block, plus the vertices the far blocks' skirts need; returns the parts
/// and the far triangles for the mesh made from `ground`.
GroundBlocks AddGroundBlocks(MeshBuilder& ground, int nx, int nz);

}  // namespace content
