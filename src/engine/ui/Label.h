#pragma once
// A rich-text label (markup in RichText.h) laid out inside the widget's rectangle.
#include <set>
#include <string>

#include "engine/ui/Render.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label : public Widget {
  public:
    enum class Align { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    std::string text;
    // Off: the text is shown exactly as it stands, tags, "\n" and all, in the base look (a name typed by
    // some player is never markup that could recolour, resize or break another player's screen).
    bool richText = true;
    // The base look; <color>, <b> and <size> tags change it for parts of the text. Only the colour may
    // change every frame (fades) without a new layout.
    TextStyle style;
    Align align = Align::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    // At the rectangle's width, between words; a word breaks inside only where nothing else fits
    // (RichText.h: hyphenation points first, then anywhere).
    bool wrap = true;
    // Shrinks the font a unit at a time, down to minSize, until the text fits the rectangle, its words
    // whole; then tries again letting them break at their hyphenation points. Text that does not fit
    // even then is drawn at minSize and overflows.
    bool autoSize = false;
    float minSize = 12;
    float lineSpacing = 0;  // extra canvas units between lines
    // Canvas units per unit of this label where it stands at rest (inside a slide drawn larger): its
    // text is measured at the size it is drawn, not at the small size of its own units.
    float measureScale = 1;

    // Text runs go to IRenderer::DrawText, icons to DrawSprite from DrawContext::sprites. An icon that is
    // not there leaves its space empty and is logged once per name by this label.
    void Draw(DrawContext& ctx) override;

    // The size the text takes at style.size: one line per paragraph, or wrapped at maxWidth when wrap is
    // on and maxWidth > 0.
    Vec2 PreferredSize(ITextMeasurer& measurer, float maxWidth = 0) const;

    // The layout Draw uses, relative to its own top-left; rebuilt only when the text, the style (but its
    // colour), the size or the options changed.
    const RichLayout& Layout(ITextMeasurer& measurer);
    // The font size of the current layout (style.size unless autoSize shrank it).
    float fittedSize() const { return fittedSize_; }
    // Where the layout's top-left sits in the widget's local space.
    Vec2 LayoutOrigin() const;

  private:
    // The runs of the text: its markup parsed, or the whole text as one plain run.
    std::vector<RichRun> Runs() const;

    struct Key {
        std::string text;
        bool richText = true;
        float size = 0;
        bool bold = false;
        FontFace face = FontFace::Ui;
        Vec2 rect{};
        bool wrap = false, autoSize = false;
        float minSize = 0, lineSpacing = 0, measureScale = 1;
        const ITextMeasurer* measurer = nullptr;
    };
    // Compared field by field so an unchanged label costs no copy of its text per frame.
    bool KeyMatches(const ITextMeasurer& measurer) const;

    bool cached_ = false;
    Key key_;
    RichLayout layout_;
    float fittedSize_ = 0;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
