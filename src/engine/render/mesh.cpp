#include "engine/render/mesh.hpp"

#include "engine/core/log.hpp"
#include "engine/render/gl.hpp"

namespace engine::render {

namespace {
// Interleaved vertex: position, normal, tangent, colour, uv.
struct GpuVertex {
    float position[3];
    float normal[3];
    float tangent[4];
    float color[4];
    float uv[2];
};
}  // namespace

Mesh::~Mesh() { Release(); }

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    static const std::vector<int> none;
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return submeshes_[submesh];
}

void Mesh::SetTriangles(std::vector<int> indices, int submesh) {
    if (submesh < 0) return;
    if (submesh >= subMeshCount()) submeshes_.resize(submesh + 1);
    indices.resize(indices.size() / 3 * 3);
    submeshes_[submesh] = std::move(indices);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    submeshes_.resize(std::max(1, count));
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    submeshes_.assign(1, {});
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> n(vertices_.size(), Vec3(0));
    const int count = vertexCount();
    for (const auto& s : submeshes_) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            int a = s[i], b = s[i + 1], c = s[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
            // Clockwise front faces: (b - a) x (c - a) points out of the front.
            Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (auto& v : n) v = Normalized(v);
    normals_ = std::move(n);
    dirty_ = true;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
    } else {
        Vec3 lo = vertices_[0], hi = vertices_[0];
        for (const auto& v : vertices_) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    boundsDirty_ = false;
}

const Bounds& Mesh::bounds() const {
    if (boundsDirty_) const_cast<Mesh*>(this)->RecalculateBounds();
    return bounds_;
}

int Mesh::triangleCount() const {
    int total = 0;
    const int count = vertexCount();
    for (const auto& s : submeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3)
            if (s[i] >= 0 && s[i + 1] >= 0 && s[i + 2] >= 0 && s[i] < count && s[i + 1] < count && s[i + 2] < count)
                ++total;
    return total;
}

void Mesh::Release() const {
    if (gpu_.vao && gl::Available() && gpu_.generation == gl::ContextGeneration()) {
        GLuint vao = gpu_.vao, buffers[2] = {gpu_.vbo, gpu_.ibo};
        gl::DeleteVertexArrays(1, &vao);
        gl::DeleteBuffers(2, buffers);
    }
    gpu_ = Gpu{};
}

bool Mesh::Prepare() const {
    if (!gl::Available()) return false;
    if (gpu_.vao && gpu_.generation != gl::ContextGeneration()) {
        gpu_ = Gpu{};  // the context it lived in is gone
        dirty_ = true;
    }
    if (dirty_) {
        const size_t n = vertices_.size();
        std::vector<GpuVertex> data(n);
        const bool hasNormals = normals_.size() == n, hasTangents = tangents_.size() == n;
        const bool hasColors = colors_.size() == n, hasUv = uv_.size() == n;
        for (size_t i = 0; i < n; ++i) {
            GpuVertex& v = data[i];
            const Vec3 p = vertices_[i];
            const Vec3 nr = hasNormals ? normals_[i] : Vec3(0, 1, 0);
            const Vec4 t = hasTangents ? tangents_[i] : Vec4(1, 0, 0, 1);
            const Vec4 c = hasColors ? colors_[i] : Vec4(1);
            const Vec2 uv = hasUv ? uv_[i] : Vec2(0);
            v = GpuVertex{{p.x, p.y, p.z}, {nr.x, nr.y, nr.z}, {t.x, t.y, t.z, t.w}, {c.x, c.y, c.z, c.w}, {uv.x, uv.y}};
        }
        std::vector<uint32_t> indices;
        gpu_.ranges.clear();
        bool dropped = false;
        for (const auto& s : submeshes_) {
            const int first = static_cast<int>(indices.size());
            for (size_t i = 0; i + 2 < s.size(); i += 3) {
                int a = s[i], b = s[i + 1], c = s[i + 2];
                const int count = static_cast<int>(n);
                if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
                    dropped = true;
                    continue;
                }
                indices.push_back(a);
                indices.push_back(b);
                indices.push_back(c);
            }
            gpu_.ranges.emplace_back(first, static_cast<int>(indices.size()) - first);
        }
        if (dropped) Log::Warning("Render: mesh '" + name + "' has triangles with indices out of range; they are skipped");

        if (!gpu_.vao) {
            GLuint vao = 0, buffers[2] = {0, 0};
            gl::GenVertexArrays(1, &vao);
            gl::GenBuffers(2, buffers);
            gpu_.vao = vao;
            gpu_.vbo = buffers[0];
            gpu_.ibo = buffers[1];
            gpu_.generation = gl::ContextGeneration();
            gl::BindVertexArray(vao);
            gl::BindBuffer(GL_ARRAY_BUFFER, gpu_.vbo);
            gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu_.ibo);
            const GLsizei stride = sizeof(GpuVertex);
            auto attrib = [&](GLuint index, GLint size, size_t offset) {
                gl::EnableVertexAttribArray(index);
                gl::VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
            };
            attrib(0, 3, offsetof(GpuVertex, position));
            attrib(1, 3, offsetof(GpuVertex, normal));
            attrib(2, 4, offsetof(GpuVertex, tangent));
            attrib(3, 4, offsetof(GpuVertex, color));
            attrib(4, 2, offsetof(GpuVertex, uv));
        } else {
            gl::BindVertexArray(gpu_.vao);
            gl::BindBuffer(GL_ARRAY_BUFFER, gpu_.vbo);
        }
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(GpuVertex)), data.data(),
                       GL_DYNAMIC_DRAW);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                       indices.data(), GL_DYNAMIC_DRAW);
        dirty_ = false;
    }
    return !gpu_.ranges.empty();
}

void Mesh::DrawSubmesh(int submesh) const {
    if (!gpu_.vao || submesh < 0 || submesh >= static_cast<int>(gpu_.ranges.size())) return;
    auto [first, count] = gpu_.ranges[submesh];
    if (count <= 0) return;
    gl::BindVertexArray(gpu_.vao);
    gl::DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(uint32_t)));
}

}  // namespace engine::render
