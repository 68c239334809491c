#pragma once
// A track's racing line as it is stored with the track:
// assets/tracks/track<N>_racing_line.json, written by the authoring command
// (korvanta-author racing-line) and drawn by the track scene as an ordinary
// textured mesh when the track or the player's settings show it.
//
// The strip is built by the racing package's RacingLineManager from the
// track's waypoints, laid on the road's collider (AuthorRacingLine); the
// file holds its mesh arrays as they came out, flattened, rounded to a
// millimetre (positions, texture coordinates) or 1e-4 (directions):
//
//   {"track": 1, "sections": 1023, "width": 1.6, "textureTile": 10,
//    "vertices": [x, y, z, ...], "normals": [...], "tangents": [x, y, z, w, ...],
//    "colors": [r, g, b, a, ...], "uv": [u, v, ...], "triangles": [i, ...]}

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
class GameObject;
class World;
namespace render {
class Mesh;
}
}  // namespace engine

namespace content {

/// The arrays of a stored racing-line mesh.
struct RacingLineMesh {
    int track = 0;
    int sections = 0;
    float width = 0;
    int textureTile = 0;
    std::vector<engine::Vec3> vertices, normals;
    std::vector<engine::Vec4> tangents, colors;
    std::vector<engine::Vec2> uv;
    std::vector<int> triangles;
};

/// "tracks/track<N>_racing_line.json", below the assets folder.
std::string RacingLineAssetName(int trackNumber);

/// The file's text for `mesh`.
std::string RacingLineToJson(const RacingLineMesh& mesh);
/// Reads a file's text; on bad data logs "Tracks: <source>: <what>" and gives nothing.
/// Arrays must agree (4 vertices and 6 indices a quad, every index in range).
std::optional<RacingLineMesh> RacingLineFromJson(const std::string& text, const std::string& source);
/// Reads track N's stored racing line; nothing (logged as a warning) when it is missing or bad.
std::optional<RacingLineMesh> LoadRacingLine(int trackNumber);

/// The drawable mesh: the stored arrays, with the colours' intensity (alpha)
/// over white, so a vertex-coloured material shows the strip's texture.
std::shared_ptr<engine::render::Mesh> ToDrawableMesh(const RacingLineMesh& stored);

/// Draws track N's stored racing line as "RacingLine" below `parent` (layer
/// Track): a see-through strip in the racing line's texture. Null, after a
/// warning, when the track has none stored.
engine::GameObject* AddRacingLine(engine::World& world, engine::GameObject& parent, int trackNumber);

/// Authoring: builds the racing line of the track scene in `world` (built
/// headless, before any frame, so only the road and terrain colliders are
/// there) from its "Waypoints": a RacingLineManager at the origin copies the
/// waypoints as nodes, lifted `nodeLift` metres so the sphere cast starts
/// clear of the road, and lays a closed strip on the road. Returns nothing
/// (logged) when the scene has no waypoints.
std::optional<RacingLineMesh> AuthorRacingLine(engine::World& world, int trackNumber, float nodeLift = 0.5f);

}  // namespace content
