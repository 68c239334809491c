/*
 * Sorts pieces of geometry into a map keyed by material, layer and patch, then by smaller part
 * square, and later turns each map entry into one mesh object. Callers first get a material index,
 * then write triangles straight into the builders that At or PieceAt hands back. Build is the last
 * step: it runs Merge on each chunk, which joins the parts into one vertex list and works out
 * which triangles each part shows from afar. Build and ChunkCount are const, so the collected
 * geometry stays as it was.
 */
#include "content/tracks/scenery_chunks.hpp"

#include <cmath>

#include "content/tracks/track_materials.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace content {

// The index is the position in the list, and since nothing is removed it stays good for the life
// of the set. Names aren't checked for duplicates; MaterialNamed finds the first.
int SceneryChunks::AddMaterial(std::shared_ptr<engine::render::Material> material, const std::string& name) {
    materials_.push_back({std::move(material), name});
    return static_cast<int>(materials_.size()) - 1;
}

int SceneryChunks::MaterialNamed(const std::string& name) {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i].name == name) return static_cast<int>(i);
    return AddMaterial(VertexColourMaterial(name), name);
}

MeshBuilder& SceneryChunks::At(int material, int layer, const engine::Vec3& at) {
    return PieceAt(material, layer, at).near;
}

SceneryChunks::Piece SceneryChunks::PieceAt(int material, int layer, const engine::Vec3& at) {
    // Floor, not a plain cast, keeps squares the same size across zero: x = -10 falls in patch -1,
    // where a cast would put it in patch 0 along with x = 10.
    const int x = static_cast<int>(std::floor(at.x / kPatchMetres));
    const int z = static_cast<int>(std::floor(at.z / kPatchMetres));
    // Part squares are counted from the world origin, not the patch corner: x = 430 is patch 2,
    // part 8.
    const int px = static_cast<int>(std::floor(at.x / kPartMetres)), pz = static_cast<int>(std::floor(at.z / kPartMetres));
    Part& part = chunks_[{material, layer, x, z}][{px, pz}];
    // The counts are taken before the caller adds anything, so they mark where this piece begins.
    // Finish one piece before asking for the next in the same square, or its later triangles count
    // as the next one's.
    part.pieces.emplace_back(part.near.TriangleCount(), part.far.TriangleCount());
    return {part.near, part.far};
}

MeshBuilder SceneryChunks::Merge(const Chunk& chunk, std::vector<engine::render::Mesh::PartLayout>& layout,
                                 std::vector<int>& farTriangles) {
    MeshBuilder all;
    bool anyFar = false;
    for (const auto& [square, part] : chunk) {
        // A part without near geometry is dropped, along with anything in its far builder.
        if (part.near.Empty()) continue;
        engine::render::Mesh::PartLayout l;
        l.firstTriangle = all.TriangleCount();
        l.farFirstTriangle = static_cast<int>(farTriangles.size() / 3);
        const int nearBase = all.VertexCount();
        all.Append(part.near);
        const int farBase = all.VertexCount();
        // Far vertices go in without their triangles, so the mesh's own triangle list holds near
        // geometry only.
        all.Append(MeshBuilder{part.far.vertices, part.far.normals, part.far.colors, part.far.uv, {}});
        // Each piece from afar: its far triangles, or its near ones where it has none.
        for (size_t k = 0; k < part.pieces.size(); ++k) {
            const auto [nearFirst, farFirst] = part.pieces[k];
            const int nearEnd = k + 1 < part.pieces.size() ? part.pieces[k + 1].first : part.near.TriangleCount();
            const int farEnd = k + 1 < part.pieces.size() ? part.pieces[k + 1].second : part.far.TriangleCount();
            const bool hasFar = farEnd > farFirst;
            anyFar = anyFar || hasFar;
            const std::vector<int>& from = hasFar ? part.far.triangles : part.near.triangles;
            // Indices in a part start from zero, so they are shifted to where its near or far
            // vertices landed in the merged list.
            const int base = hasFar ? farBase : nearBase;
            // With pieces at (0,0) and (40,12), 70 near and 12 far triangles, the first gives far
            // triangles 0 to 11 and the second, having none, near 40 to 69: 42 in all.
            for (int i = (hasFar ? farFirst : nearFirst) * 3; i < (hasFar ? farEnd : nearEnd) * 3; ++i)
                farTriangles.push_back(base + from[i]);
        }
        l.triangleCount = all.TriangleCount() - l.firstTriangle;
        l.farTriangleCount = static_cast<int>(farTriangles.size() / 3) - l.farFirstTriangle;
        layout.push_back(l);
    }
    if (!anyFar) {
        // Nothing is cheaper from afar: the parts the renderer works out are as good.
        layout.clear();
        farTriangles.clear();
    }
    return all;
}

int SceneryChunks::Build(engine::World& world, engine::GameObject& parent,
                         const std::function<void(int, engine::GameObject&)>& made) const {
    int triangles = 0;
    for (const auto& [key, chunk] : chunks_) {
        const auto& [material, layer, x, z] = key;
        const std::string name = materials_[material].name + " " + std::to_string(x) + "," + std::to_string(z);
        std::vector<engine::render::Mesh::PartLayout> layout;
        std::vector<int> far;
        const MeshBuilder mesh = Merge(chunk, layout, far);
        if (engine::GameObject* o = AddMeshObject(world, parent, name, mesh, materials_[material].material, triangles)) {
            o->layer = layer;
            if (!layout.empty())
                o->GetComponent<engine::MeshRenderer>()->mesh->SetPartLayout(std::move(layout), std::move(far));
            // Called last, so the callback sees the object with its layer and part layout already
            // set.
            if (made) made(material, *o);
        }
    }
    return triangles;
}

int SceneryChunks::ChunkCount() const {
    int n = 0;
    for (const auto& [key, chunk] : chunks_) {
        // PieceAt creates a chunk even if nothing is then added, so the map's size could count too
        // many.
        bool drawn = false;
        for (const auto& [square, part] : chunk) drawn = drawn || !part.near.Empty();
        n += drawn ? 1 : 0;
    }
    return n;
}

}  // namespace content
