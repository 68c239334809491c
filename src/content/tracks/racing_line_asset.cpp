/*
 * Carries a racing-line mesh between memory, JSON text and the scene. Writing flattens the vertex
 * arrays into rounded decimals, and reading checks the text against a layout of quads, so the
 * caller gets either a whole mesh or nothing. Drawing loads the stored text, turns it into an
 * engine mesh and hangs that on a new object. Authoring runs a RacingLineManager on a temporary
 * object and copies out the mesh it leaves on the renderer. Writer and reader must agree on key
 * names and on the numbers per vertex, so a change to one needs the same change in the other.
 */
#include "content/tracks/racing_line_asset.hpp"

#include <climits>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "content/tracks/track_layers.hpp"
#include "content/tracks/track_materials.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/world.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "velmora/helpers/spline_interpolator.hpp"
#include "velmora/racingline/racing_line_manager.hpp"

namespace content {

using nlohmann::json;

std::string RacingLineAssetName(int trackNumber) {
    return "tracks/track" + std::to_string(trackNumber) + "_racing_line.json";
}

// --- writing -----------------------------------------------------------------

namespace {

/// `v` with `decimals` places, trailing zeros and a negative zero dropped.
void AppendNumber(std::string& out, float v, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
    std::string s = buffer;
    // Zeros are trimmed only behind a decimal point, else 100 printed with no places would shrink
    // to 1. The point also stops the loop: 1.600 becomes 1.6, and 10.000 becomes 10. and then 10.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative such as -0.0004 at three places prints as -0.000 and is trimmed to -0.
    if (s == "-0") s = "0";
    out += s;
}

// Opens with a comma, so it can only follow a member already written. `components` must not exceed
// the length of Vec, as it is used to index each value.
template <class Vec>
void AppendArray(std::string& out, const char* key, const std::vector<Vec>& values, int components, int decimals) {
    out += ",\n\"";
    out += key;
    out += "\": [";
    // Spans both loops, so commas fall between numbers across vector borders and an empty list
    // gives [].
    bool first = true;
    for (const Vec& v : values)
        for (int c = 0; c < components; ++c) {
            if (!first) out += ',';
            first = false;
            AppendNumber(out, v[c], decimals);
        }
    out += ']';
}

}  // namespace

std::string RacingLineToJson(const RacingLineMesh& m) {
    std::string out = "{\"track\": " + std::to_string(m.track) + ", \"sections\": " + std::to_string(m.sections) +
                      ", \"width\": ";
    AppendNumber(out, m.width, 3);
    out += ", \"textureTile\": " + std::to_string(m.textureTile);
    AppendArray(out, "vertices", m.vertices, 3, 3);
    AppendArray(out, "normals", m.normals, 3, 4);
    AppendArray(out, "tangents", m.tangents, 4, 4);
    AppendArray(out, "colors", m.colors, 4, 3);
    AppendArray(out, "uv", m.uv, 2, 3);
    out += ",\n\"triangles\": [";
    for (size_t i = 0; i < m.triangles.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(m.triangles[i]);
    }
    out += "]}\n";
    return out;
}

// --- reading -----------------------------------------------------------------

namespace {

// Thrown by the checks below and caught in RacingLineFromJson, which puts the source name in
// front. It is no std::exception, so it needs a catch of its own beside the JSON library's.
struct BadFile {
    std::string what;
};

/// A whole number of int range under `key` (0 when missing); anything else is refused.
int ReadWhole(const json& root, const char* key) {
    auto it = root.find(key);
    if (it == root.end()) return 0;
    // The parser keeps non-negative integers as unsigned, so each kind is compared in its own
    // type; a huge unsigned value read as signed could turn negative and slip past the upper
    // limit. 2147483648 is refused, and so is 3.0, which is a float to the parser.
    const bool fits = it->is_number_integer() &&
                      (it->is_number_unsigned() ? it->get<uint64_t>() <= uint64_t(INT_MAX)
                                                : it->get<int64_t>() >= INT_MIN && it->get<int64_t>() <= INT_MAX);
    if (!fits) throw BadFile{std::string("\"") + key + "\" must be a whole number"};
    return it->get<int>();
}

// Rebuilds `count` vectors from a flat array of count × N numbers. Any failed check throws, so a
// short array is never padded.
template <int N>
std::vector<glm::vec<N, float>> ReadVectors(const json& root, const char* key, size_t count) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array()) throw BadFile{std::string("\"") + key + "\" is missing"};
    // Has to come before the loop, which indexes the array without a bounds check of its own.
    if (it->size() != count * N)
        throw BadFile{std::string("\"") + key + "\" holds " + std::to_string(it->size()) + " numbers, want " +
                      std::to_string(count * N)};
    std::vector<glm::vec<N, float>> out(count);
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < N; ++c) {
            // With N = 4, component 1 of vector 2 is element 9.
            const json& v = (*it)[i * N + c];
            if (!v.is_number()) throw BadFile{std::string("\"") + key + "\" holds a value that is not a number"};
            out[i][c] = v.get<float>();
            // Tested after narrowing: 1e39 is finite as a double but too large for a float.
            if (!std::isfinite(out[i][c])) throw BadFile{std::string("\"") + key + "\" holds a value that is not finite"};
        }
    return out;
}

}  // namespace

std::optional<RacingLineMesh> RacingLineFromJson(const std::string& text, const std::string& source) {
    try {
        const json root = json::parse(text);
        if (!root.is_object()) throw BadFile{"the file must hold one JSON object"};
        RacingLineMesh m;
        m.track = ReadWhole(root, "track");
        m.sections = ReadWhole(root, "sections");
        // A missing width reads as 0; one that is not a number makes the library throw, which the
        // second catch below turns into a logged error.
        m.width = root.value("width", 0.0f);
        if (!std::isfinite(m.width)) throw BadFile{"\"width\" must be a finite number"};
        m.textureTile = ReadWhole(root, "textureTile");
        auto vertices = root.find("vertices");
        // An empty array passes, giving a mesh with no quads, provided the other arrays are empty
        // too.
        if (vertices == root.end() || !vertices->is_array() || vertices->size() % 12 != 0)
            throw BadFile{"\"vertices\" must hold 4 points (12 numbers) a quad"};
        // The vertex count sets the size of everything after it: 24 numbers are 8 vertices, so 2
        // quads, 32 tangent numbers, 16 texture coordinates and 12 indices.
        const size_t count = vertices->size() / 3;
        m.vertices = ReadVectors<3>(root, "vertices", count);
        m.normals = ReadVectors<3>(root, "normals", count);
        m.tangents = ReadVectors<4>(root, "tangents", count);
        m.colors = ReadVectors<4>(root, "colors", count);
        m.uv = ReadVectors<2>(root, "uv", count);
        auto triangles = root.find("triangles");
        if (triangles == root.end() || !triangles->is_array() || triangles->size() != count / 4 * 6)
            throw BadFile{"\"triangles\" must hold 6 indices a quad"};
        for (const json& i : *triangles) {
            // The integer test comes first because reading a string or an array as a number would
            // throw. The last valid index is count - 1.
            if (!i.is_number_integer() || i.get<long long>() < 0 || i.get<long long>() >= static_cast<long long>(count))
                throw BadFile{"\"triangles\" holds an index that is not a vertex"};
            m.triangles.push_back(i.get<int>());
        }
        return m;
    } catch (const BadFile& e) {
        engine::Log::Error("Tracks: " + source + ": " + e.what);
    } catch (const json::exception& e) {
        engine::Log::Error("Tracks: " + source + ": " + e.what());
    }
    return std::nullopt;
}

// A missing file is only a warning here; text that is present but bad is logged as an error by
// RacingLineFromJson. Both give nothing.
std::optional<RacingLineMesh> LoadRacingLine(int trackNumber) {
    const std::string name = RacingLineAssetName(trackNumber);
    auto text = engine::Resources::ReadFile(name);
    if (!text) {
        engine::Log::Warning("Tracks: " + name + " is missing; build it with: korvanta-author racing-line --track " +
                             std::to_string(trackNumber));
        return std::nullopt;
    }
    return RacingLineFromJson(*text, name);
}

std::shared_ptr<engine::render::Mesh> ToDrawableMesh(const RacingLineMesh& stored) {
    auto mesh = engine::render::Mesh::Create();
    mesh->name = "RacingLine";
    std::vector<engine::Vec4> colors;
    colors.reserve(stored.colors.size());
    // Only the alpha of the stored colour survives; red, green and blue become 1.
    for (const engine::Vec4& c : stored.colors) colors.emplace_back(1, 1, 1, c.a);
    mesh->SetVertices(stored.vertices);
    mesh->SetNormals(stored.normals);
    mesh->SetTangents(stored.tangents);
    mesh->SetTriangles(stored.triangles);
    mesh->SetColors(std::move(colors));
    mesh->SetUV(stored.uv);
    return mesh;
}

engine::GameObject* AddRacingLine(engine::World& world, engine::GameObject& parent, int trackNumber) {
    // Loaded before anything is created, so a failure leaves the world as it was.
    const std::optional<RacingLineMesh> stored = LoadRacingLine(trackNumber);
    if (!stored) return nullptr;
    engine::GameObject* o = world.CreateGameObject("RacingLine", &parent.transform());
    o->layer = layers::kTrack;
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    renderer->mesh = ToDrawableMesh(*stored);
    auto material = engine::render::Material::Create(engine::render::ShaderKind::VertexColorAlpha,
                                                      {0.45f, 1.0f, 0.55f, 0.85f});
    material->name = "racing line";
    material->mainTexture = SurfaceTexture("racing_line");
    renderer->SetMaterial(std::move(material));
    renderer->castShadow = false;
    renderer->receiveShadows = false;
    return o;
}

// --- authoring ---------------------------------------------------------------

std::optional<RacingLineMesh> AuthorRacingLine(engine::World& world, int trackNumber, float nodeLift) {
    // Looked up by name in the world. Fewer than two children cannot make a line, and this is
    // checked before the temporary object exists.
    engine::GameObject* waypoints = world.Find("Waypoints");
    if (!waypoints || waypoints->transform().childCount() < 2) {
        engine::Log::Error("Tracks: track " + std::to_string(trackNumber) + " has no waypoints to lay a racing line on");
        return std::nullopt;
    }
    // Lives only for this call: every return from here on must destroy it first, or it stays in
    // the track scene.
    engine::GameObject* holder = world.CreateGameObject("_RacingLineAuthoring");
    auto* renderer = holder->AddComponent<engine::MeshRenderer>();
    holder->AddComponent<Velmora::Helpers::SplineInterpolator>();
    auto* line = holder->AddComponent<Velmora::RacingLineManager>();
    line->WaypointContainer = waypoints;
    line->enableCopyMode = true;
    // The nodes must exist before the next line can lift them, and the switches and lifted
    // positions must be set before CreateRacingLine builds from them.
    line->CopyWaypointItemsAsNode();
    for (engine::Transform* node : line->GetTransforms()) node->SetPosition(node->position() + engine::Vec3{0, nodeLift, 0});
    line->ClosedRacingLine = true;
    line->StickToGround = true;
    line->CreateRacingLine();
    // The manager's result is read from the renderer on the same object, so no mesh or no vertices
    // there means nothing was laid.
    if (!renderer->mesh || renderer->mesh->vertexCount() == 0) {
        engine::Log::Error("Tracks: track " + std::to_string(trackNumber) + ": the racing line came out empty");
        world.DestroyImmediate(holder);
        return std::nullopt;
    }
    // A reference into the temporary object's mesh, so the arrays are copied into `m` before the
    // holder is destroyed.
    const engine::render::Mesh& built = *renderer->mesh;
    RacingLineMesh m;
    m.track = trackNumber;
    // One more than the softness factor: 1022 is stored as 1023.
    m.sections = line->LineSoftnessFactor + 1;
    m.width = line->RacingLineWidth;
    m.textureTile = line->TextureTile;
    m.vertices = built.vertices();
    m.normals = built.normals();
    m.tangents = built.tangents();
    m.colors = built.colors();
    m.uv = built.uv();
    m.triangles = built.GetTriangles(0);
    world.DestroyImmediate(holder);
    return m;
}

}  // namespace content
