/*
 * Turns a string into a mesh of textured quads, one per glyph, and submits it as a draw item.
 * CollectDrawItems compares the text, sizes, anchor and font with the values recorded at the last
 * build and calls Rebuild when one differs. Colour and pose are applied on every call instead, so
 * changing them needs no new mesh.
 */
#include "engine/render/text_mesh.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"

namespace engine {

Vec2 TextMesh::size() const {
    const auto& f = font ? font : render::Font::Default();
    const float unitsPerPixel = characterSize / 10.0f;
    return f->Measure(text, static_cast<float>(fontSize)) * unitsPerPixel;
}

void TextMesh::Rebuild() {
    const auto& f = font ? font : render::Font::Default();
    builtText_ = text;
    builtSize_ = characterSize;
    builtFontSize_ = fontSize;
    builtAnchor_ = anchor;
    // Held only to compare addresses with the font in use; it does not keep the font alive.
    builtFont_ = f.get();
    if (!mesh_) {
        mesh_ = render::Mesh::Create();
        mesh_->name = "text:" + text;
    }
    if (!material_) {
        material_ = render::Material::Create(render::ShaderKind::VertexColorAlpha);
        material_->cull = render::CullMode::Off;
    }
    std::vector<render::Font::Glyph> glyphs;
    const float px = static_cast<float>(std::max(1, fontSize));
    const render::Texture* atlas = f->Layout(text, px, Vec2(0), glyphs);
    // The material needs shared ownership of the atlas; the font keeps it alive
    // for its own life, so borrow it with an empty deleter.
    material_->mainTexture = atlas ? std::shared_ptr<render::Texture>(std::shared_ptr<render::Texture>{},
                                                                      const_cast<render::Texture*>(atlas))
                                   : nullptr;
    const Vec2 extent = f->Measure(text, px);
    // The anchors are numbered row by row, three to a row: MiddleRight is 5, so column 2 and row
    // 1, which puts the origin at the full width and half the height.
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const Vec2 origin(extent.x * 0.5f * column, extent.y * 0.5f * row);  // anchor point in layout pixels
    const float k = characterSize / 10.0f;  // world units per layout pixel
    std::vector<Vec3> verts;
    std::vector<Vec2> uvs;
    std::vector<int> tris;
    for (const auto& g : glyphs) {
        // Layout pixels run y down; the object's y runs up.
        const float x0 = (g.topLeft.x - origin.x) * k, x1 = (g.topLeft.x + g.size.x - origin.x) * k;
        // With characterSize 0.1, k is 0.01; a glyph top at 4 with the origin at 10 gives y0 =
        // 0.06, above the anchor.
        const float y0 = -(g.topLeft.y - origin.y) * k, y1 = -(g.topLeft.y + g.size.y - origin.y) * k;
        const int base = static_cast<int>(verts.size());
        verts.insert(verts.end(), {Vec3(x0, y1, 0), Vec3(x0, y0, 0), Vec3(x1, y0, 0), Vec3(x1, y1, 0)});
        // The mesh shader flips v (uv v runs up); atlas rows run down, so pre-flip.
        uvs.insert(uvs.end(), {Vec2(g.uv.x, 1 - g.uv.w), Vec2(g.uv.x, 1 - g.uv.y), Vec2(g.uv.z, 1 - g.uv.y),
                               Vec2(g.uv.z, 1 - g.uv.w)});
        // Corners were added bottom left, top left, top right, bottom right; the second glyph has
        // base 4 and gets triangles 4, 5, 6 and 4, 6, 7.
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_->Clear();
    mesh_->SetVertices(std::move(verts));
    mesh_->SetUV(std::move(uvs));
    mesh_->SetTriangles(std::move(tris));
}

void TextMesh::CollectDrawItems(const Camera& camera, std::vector<DrawItem>& out) {
    if (text.empty()) return;
    const auto& f = font ? font : render::Font::Default();
    if (!mesh_ || text != builtText_ || characterSize != builtSize_ || fontSize != builtFontSize_ ||
        anchor != builtAnchor_ || f.get() != builtFont_)
        Rebuild();
    // Text that is not empty can still lay out to no glyphs, which leaves nothing to draw.
    if (mesh_->vertexCount() == 0) return;
    material_->color = color;
    Mat4 model = transform().localToWorldMatrix();
    if (billboard) {
        const Transform& cam = camera.transform();
        // The camera's rotation replaces the object's own, while position and scale stay. The
        // product applies right to left: scale, then rotate, then move.
        model = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(cam.rotation()) *
                glm::scale(Mat4(1.0f), transform().lossyScale());
    }
    out.push_back(Item(*mesh_, *material_, model));
}

}  // namespace engine
