#pragma once
// The land's grid drawn in blocks. Each block of kBlockCells x kBlockCells
// cells is one part of the terrain mesh, so the camera leaves out the blocks
// out of view; and a block whose ground cells twice as wide would follow
// within kFarError also gets those as its far version, drawn in its place
// beyond the renderer's far distance (most of the land a race camera sees is
// far: a quarter of the triangles there). A rougher block's far version, up
// to kMostFarError away from its land, is drawn from proportionally farther
// on (its farScale), where it strays as little on screen: mountain tracks
// keep most of their blocks fine otherwise. Far corners on a block's edge are
// lowered where a far edge would pass above the finer edge of a near
// neighbour, so no gap opens between them.

#include <vector>

#include "content/tracks/mesh_builder.hpp"
#include "engine/render/mesh.hpp"

namespace content {

struct GroundBlocks {
    static constexpr int kBlockCells = 4;
    /// How far (metres, up or down) a far block may lie from the land it stands for.
    static constexpr float kFarError = 2.0f;
    /// A far version straying further than this is left out.
    static constexpr float kMostFarError = 8.0f;

    std::vector<engine::render::Mesh::PartLayout> parts;
    std::vector<int> farTriangles;
};

/// Adds the triangles of an nx x nz cell grid whose vertex (i, j) is
/// `ground`'s vertex j * (nx + 1) + i (two a cell, showing upwards), block by
/// block, plus the vertices the far blocks' skirts need; returns the parts
/// and the far triangles for the mesh made from `ground`.
GroundBlocks AddGroundBlocks(MeshBuilder& ground, int nx, int nz);

}  // namespace content
