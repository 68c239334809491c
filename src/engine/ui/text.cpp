/*
 * Breaks a label into lines, picks a font size, and draws the glyphs as textured quads. Draw takes
 * its size from EffectiveFontSize, which itself tries sizes through Lines, then calls Lines once
 * more for the final breaks. Measuring is done in canvas units; positions and glyph sizes are
 * scaled to pixels just before layout.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <sstream>

#include "engine/render/batch2d.hpp"

namespace engine::ui {

namespace {

// Relies on the anchors being numbered row by row from the upper left: value 5 is column 2, row 1,
// the middle right.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

const render::Font& Text::ResolvedFont() const {
    if (font) return *font;
    // The style chooses between the default fonts only; an assigned font is used as it is.
    return fontStyle == FontStyle::Bold ? *render::Font::DefaultBold() : *render::Font::Default();
}

std::vector<std::string> Text::Lines(float size, float width) const {
    const render::Font& f = ResolvedFont();
    std::vector<std::string> lines;
    std::stringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        if (!wrap || width < 0 || f.Measure(paragraph, size).x <= width) {
            lines.push_back(paragraph);
            continue;
        }
        // Greedy word wrap; a word wider than the line stands alone.
        std::string line;
        size_t i = 0;
        // Running up to and including size() takes in the empty word after a trailing space. Where
        // seven characters fit, "one two three" becomes "one two" and "three".
        while (i <= paragraph.size()) {
            size_t end = paragraph.find(' ', i);
            if (end == std::string::npos) end = paragraph.size();
            const std::string word = paragraph.substr(i, end - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // The check for an empty line keeps an overlong word from pushing out a blank line
            // before it.
            if (!line.empty() && f.Measure(candidate, size).x > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = end + 1;
        }
        lines.push_back(line);
    }
    // getline reports no empty last line after a final newline, so it is added here: "a\n" gives
    // two lines.
    if (!text.empty() && text.back() == '\n') lines.push_back("");
    return lines;
}

float Text::EffectiveFontSize() const {
    if (!resizeTextForBestFit) return static_cast<float>(fontSize);
    const RectTransform* rt = rectTransform();
    if (!rt) return static_cast<float>(fontSize);
    const Rect r = rt->rect();
    const render::Font& f = ResolvedFont();
    // Tries sizes from the largest down, wrapping afresh at each, since a smaller size can need
    // fewer lines. With 10 and 40 it tests 40 to 11.
    for (int s = resizeTextMaxSize; s > resizeTextMinSize; --s) {
        const auto lines = Lines(static_cast<float>(s), r.width);
        float w = 0;
        for (auto& l : lines) w = std::max(w, f.Measure(l, static_cast<float>(s)).x);
        const float h = static_cast<float>(lines.size()) * f.LineHeight(static_cast<float>(s)) * lineSpacing;
        if (w <= r.width && h <= r.height) return static_cast<float>(s);
    }
    // The minimum is returned without a test, so the text may still overflow. Taking the smaller
    // value also covers a maximum set below the minimum.
    return static_cast<float>(std::min(resizeTextMinSize, resizeTextMaxSize));
}

Vec2 Text::PreferredSize() const { return ResolvedFont().Measure(text, static_cast<float>(fontSize)); }

void Text::Draw(DrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    const Vec4 c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    const Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const render::Font& f = ResolvedFont();
    const float size = EffectiveFontSize();
    const auto lines = Lines(size, r.width);
    const ScreenBox box = Project(r, ctx.screenHeight);
    // A rectangle 200 units wide covering 300 pixels gives 1.5, so size 20 is laid out at 30
    // pixels.
    const float k = box.size.x / r.width;  // pixels per canvas unit
    const float lineHeight = f.LineHeight(size) * lineSpacing;
    const float total = lineHeight * static_cast<float>(lines.size());
    // Measured downwards from the top edge. Two lines of 20 in a height of 100 start at 30 when
    // centred; text that is too tall gets a negative start and overflows both ends equally.
    const float top = Row(alignment) == 0 ? 0 : Row(alignment) == 1 ? (r.height - total) * 0.5f : r.height - total;
    const Vec2 pivotPx = box.topLeft + box.pivot * box.size;

    std::vector<render::Font::Glyph> glyphs;
    auto drawPass = [&](Vec2 offsetUnits, Vec4 color) {
        for (size_t i = 0; i < lines.size(); ++i) {
            // Nothing to draw, but the index still counts, so blank lines keep their height.
            if (lines[i].empty()) continue;
            const float w = f.Measure(lines[i], size).x;
            const float left = Column(alignment) == 0 ? 0 : Column(alignment) == 1 ? (r.width - w) * 0.5f : r.width - w;
            const Vec2 at = box.topLeft + (Vec2(left, top + lineHeight * static_cast<float>(i)) + offsetUnits) * k;
            glyphs.clear();
            const render::Texture* atlas = f.Layout(lines[i], size * k, at, glyphs);
            if (!atlas) continue;
            for (const auto& g : glyphs) {
                if (g.size.x <= 0 || g.size.y <= 0) continue;
                // The pivot is given as a fraction of each glyph's own size, so the glyphs turn
                // together about the element's pivot. A glyph at x 100, 10 wide, with the pivot at
                // 150 gets 5. The size check above keeps this division valid.
                ctx.batch.Quad(g.topLeft, g.size, color, atlas, g.uv, box.rotationCw, (pivotPx - g.topLeft) / g.size);
            }
        }
    };
    if (outline) {
        Vec4 oc = outlineColor;
        // Fades the outline together with the label.
        oc.a *= ctx.alpha * tint.a;
        const Vec2 d{outlineDistance.x, -outlineDistance.y};  // y up in canvas units, down on screen
        // Four diagonal copies go down first, so the text itself is drawn over them.
        for (Vec2 o : {Vec2(d.x, d.y), Vec2(-d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, -d.y)}) drawPass(o, oc);
    }
    drawPass({0, 0}, c);
}

}  // namespace engine::ui
