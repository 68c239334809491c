#pragma once
// A text label in its rectangle: font size in canvas units, nine alignments,
// word wrapping to the rectangle's width, an optional outline and best fit
// (the largest size between min and max that fits).

#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.hpp"
#include "engine/render/text_mesh.hpp"  // TextAnchor
#include "engine/ui/graphic.hpp"

namespace engine::ui {

enum class FontStyle { Normal, Bold };

class Text : public Graphic {
public:
    std::string text;
    /// Null: the default font (bold by fontStyle).
    std::shared_ptr<render::Font> font;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    /// Wrap words at the rectangle's width (else lines run on).
    bool wrap = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool outline = false;
    Vec4 outlineColor{0, 0, 0, 0.5f};
    /// Outline offset in canvas units.
    Vec2 outlineDistance{1, -1};

    const render::Font& ResolvedFont() const;
    /// The size used after best fit, canvas units.
    float EffectiveFontSize() const;
    /// The lines as drawn at `size` within `width` (canvas units; < 0: no limit).
    std::vector<std::string> Lines(float size, float width) const;
    /// Width and height of the whole text, unwrapped, at fontSize (canvas units).
    Vec2 PreferredSize() const;

    void Draw(DrawContext& context) override;
};

}  // namespace engine::ui
