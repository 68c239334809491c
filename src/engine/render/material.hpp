#pragma once
// How a surface is drawn: a shader kind, a main colour and texture with its
// offset and scale, and named float / colour properties. Materials are shared
// (std::shared_ptr<Material>); changing one changes every renderer using it,
// as a scene's shared materials do.
//
// Named properties the shaders read:
//   "_Intensity"      float, emission strength (0 by default; brake lights raise it)
//   "_EmissionColor"  colour of the emission (the main colour when not set)
//   "_Cutoff"         float, alpha below which Lit/Unlit pixels are discarded (0: off)
// Every other name is stored and read back for the game's own use.

#include <map>
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace engine::render {

enum class ShaderKind {
    Lit,               ///< opaque, lit by the directional light and the ambient colour
    Unlit,             ///< opaque, colour × texture
    Transparent,       ///< lit, alpha-blended, drawn after the opaque pass, back to front
    VertexColorAlpha,  ///< unlit, vertex colour × colour × texture, alpha-blended (skid marks, lines)
};

enum class CullMode { Back, Front, Off };

class Material {
public:
    explicit Material(ShaderKind kind = ShaderKind::Lit, Vec4 color = Vec4(1)) : shader(kind), color(color) {}
    static std::shared_ptr<Material> Create(ShaderKind kind = ShaderKind::Lit, Vec4 color = Vec4(1)) {
        return std::make_shared<Material>(kind, color);
    }
    /// A copy with its own properties (the per-renderer material instance).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    ShaderKind shader;
    /// Main colour, 0..1 RGBA; alpha matters for the blended kinds.
    Vec4 color;
    /// Main texture; none draws as white.
    std::shared_ptr<Texture> mainTexture;
    /// UV offset and scale of the main texture (scrolling arrow panels move the offset).
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    CullMode cull = CullMode::Back;
    /// Added to the order inside the pass: lower draws first (ties keep the sort).
    int renderQueueOffset = 0;

    bool isTransparent() const { return shader == ShaderKind::Transparent || shader == ShaderKind::VertexColorAlpha; }

    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    /// The named float, or `fallback` when it was never set.
    float GetFloat(const std::string& property, float fallback = 0.0f) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? fallback : it->second;
    }
    void SetColor(const std::string& property, Vec4 value) {
        if (property == "_Color") color = value;
        else colors_[property] = value;
    }
    Vec4 GetColor(const std::string& property, Vec4 fallback = Vec4(0)) const {
        if (property == "_Color") return color;
        auto it = colors_.find(property);
        return it == colors_.end() ? fallback : it->second;
    }
    bool HasProperty(const std::string& property) const {
        return property == "_Color" || floats_.count(property) || colors_.count(property);
    }
    void SetTextureOffset(const std::string& /*property*/, Vec2 offset) { mainTextureOffset = offset; }
    Vec2 GetTextureOffset(const std::string& /*property*/) const { return mainTextureOffset; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> colors_;
};

}  // namespace engine::render
namespace engine { using render::Material; using render::ShaderKind; using render::CullMode; }
