#pragma once
// Text drawn in the 3D scene (racer name tags): glyph quads in the object's
// x-y plane, readable from the side its +z points away from (so a tag whose
// forward matches the camera's forward faces the camera), or turned to face
// the camera every frame with `billboard`.
//
// Size: one line is characterSize × fontSize / 10 world units tall
// (characterSize 0.1 and fontSize 48 give 0.48 units).

#include <memory>
#include <string>

#include "engine/render/font.hpp"
#include "engine/render/renderable.hpp"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class TextMesh : public Renderable {
public:
    std::string text;
    float characterSize = 0.1f;
    /// Pixel size the glyphs are baked at (sharpness, and the size factor above).
    int fontSize = 48;
    Vec4 color{1, 1, 1, 1};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool billboard = false;
    /// Font::Default() when not set.
    std::shared_ptr<render::Font> font;

    /// Size of the text in world units (before the object's scale).
    Vec2 size() const;
    void CollectDrawItems(const Camera& camera, std::vector<DrawItem>& out) override;

private:
    void Rebuild();
    std::shared_ptr<render::Mesh> mesh_;
    std::shared_ptr<render::Material> material_;
    std::string builtText_;
    float builtSize_ = -1;
    int builtFontSize_ = -1;
    TextAnchor builtAnchor_ = TextAnchor::MiddleCenter;
    const render::Font* builtFont_ = nullptr;
};

}  // namespace engine
