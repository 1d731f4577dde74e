#include "engine/ui/Label.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine {

namespace {

// Sizes set with <size=N> shrink along with the label's own size.
std::vector<RichRun> ScaledRuns(std::vector<RichRun> runs, float factor) {
    // A run whose size is not above 0 has none of its own and is left alone. With a label shrunk
    // from 40 to 20, a run of size 60 becomes 30.
    for (RichRun& r : runs)
        if (r.size > 0) r.size *= factor;
    return runs;
}

constexpr float kSlack = 1e-3f;

// Widths and heights of a text drawn `scale` times larger, in the label's own units.
class ScaledMeasurer final : public ITextMeasurer {
  public:
    ScaledMeasurer(ITextMeasurer& inner, float scale) : inner_(inner), scale_(scale) {}
    float Width(std::string_view utf8, const TextStyle& style) override {
        return inner_.Width(utf8, Scaled(style)) / scale_;
    }
    float LineHeight(const TextStyle& style) override { return inner_.LineHeight(Scaled(style)) / scale_; }

  private:
    TextStyle Scaled(TextStyle s) const {
        s.size *= scale_;
        return s;
    }
    ITextMeasurer& inner_;
    float scale_;
};

bool FitsWidth(const RichLayout& l, Vec2 rect) {
    return l.width <= rect.x + kSlack;
}

bool Fits(const RichLayout& l, Vec2 rect) {
    return FitsWidth(l, rect) && l.height <= rect.y + kSlack;
}

}  // namespace

std::vector<RichRun> Label::Runs() const {
    // Parsed on white so the label's colour can change without a new layout (see Draw).
    if (richText) return ParseRichText(text, Color::White());
    RichRun plain;
    plain.text = text;
    return {plain};
}

bool Label::KeyMatches(const ITextMeasurer& measurer) const {
    const Key& k = key_;
    return cached_ && k.text == text && k.richText == richText && k.size == style.size &&
           k.bold == style.bold && k.face == style.face && k.rect == size && k.wrap == wrap &&
           k.autoSize == autoSize && k.minSize == minSize && k.lineSpacing == lineSpacing &&
           k.measureScale == measureScale && k.measurer == &measurer;
}

const RichLayout& Label::Layout(ITextMeasurer& measurer) {
    if (KeyMatches(measurer)) return layout_;
    ScaledMeasurer scaled(measurer, measureScale);
    ITextMeasurer& m = measureScale > 0 && measureScale != 1 ? scaled : measurer;

    // The text keeps its words whole as long as a size down to the floor lets it; then it may break at
    // its hyphenation points, again from the largest size; only when nothing fits is it drawn at the
    // floor, words split wherever they must, so nothing of it is lost (a fault the text walks report).
    const std::vector<RichRun> runs = Runs();
    const float floor =
        autoSize && style.size > 0 ? std::max(std::min(minSize, style.size), 1.0f) : style.size;
    auto lay = [&](float fs, RichBreaks breaks) {
        TextStyle s = style;
        s.size = fs;
        return LayoutRichText(fs == style.size ? runs : ScaledRuns(runs, fs / style.size), s, size.x, wrap, m,
                              lineSpacing, breaks);
    };
    auto sizes = [&](auto&& tryAt) {
        for (float fs = style.size;; fs = std::max(fs - 1, floor)) {
            if (tryAt(fs) || fs <= floor) return;
        }
    };
    bool fitted = false;
    std::vector<RichBreaks> ways{RichBreaks::Words};
    if (wrap && HasHyphenationPoint(text)) ways.push_back(RichBreaks::Hyphens);
    for (RichBreaks breaks : ways) {
        sizes([&](float fs) {
            layout_ = lay(fs, breaks);
            fittedSize_ = fs;
            return fitted = Fits(layout_, size);
        });
        if (fitted) break;
    }
    // Too tall but no word too wide: splitting words would change nothing.
    if (!fitted && wrap && size.x > 0 && !FitsWidth(layout_, size)) {
        layout_ = lay(floor, RichBreaks::Anywhere);
        fittedSize_ = floor;
    }
    key_ = {text, richText, style.size, style.bold,  style.face,   size,
            wrap, autoSize, minSize,    lineSpacing, measureScale, &measurer};
    cached_ = true;
    return layout_;
}

// Reads layout_ as it stands, so Layout has to run first. Text taller than the rectangle sticks
// out equally at both ends when aligned to the middle.
Vec2 Label::LayoutOrigin() const {
    Rect r = LocalRect();
    float y = r.y;
    if (verticalAlign == VerticalAlign::Middle) y = r.y + (r.h - layout_.height) / 2;
    if (verticalAlign == VerticalAlign::Bottom) y = r.y + r.h - layout_.height;
    return {r.x, y};
}

void Label::Draw(DrawContext& ctx) {
    if (text.empty()) return;
    const RichLayout& layout = Layout(ctx.renderer.measurer());
    Rect r = LocalRect();
    Vec2 origin = LayoutOrigin();
    for (const RichLine& line : layout.lines) {
        // Each line is aligned by its own width.
        float x = origin.x;
        if (align == Align::Center) x = r.x + (r.w - line.width) / 2;
        if (align == Align::Right) x = r.x + r.w - line.width;

        for (const RichGlyphRun& run : line.runs) {
            TextStyle s = run.style;
            // Text without a colour tag takes the label's colour; tagged text keeps its own and
            // only has its alpha multiplied, so a fade reaches both.
            s.color = run.baseColor ? style.color
                                    : Color{s.color.r, s.color.g, s.color.b, s.color.a * style.color.a};
            ctx.renderer.DrawText(run.text, s, ctx.world, {x + run.position.x, origin.y + run.position.y});
        }
        for (const RichIcon& icon : line.icons) {
            SpritePtr sprite = ctx.sprites ? ctx.sprites->Get(icon.name) : nullptr;
            if (!sprite || sprite->width <= 0 || sprite->height <= 0) {
                if (reportedMissing_.insert(icon.name).second)
                    Log::Warning("Label \"" + (gameObject ? gameObject->name : std::string()) +
                                 "\": no sprite \"" + icon.name + "\" for its text");
                continue;
            }
            // A sprite that is not square keeps its shape, centred in the icon's square.
            Rect dst{x + icon.rect.x, origin.y + icon.rect.y, icon.rect.w, icon.rect.h};
            // A 32 by 16 sprite in a 24 unit square has aspect 2: it is drawn 12 high and moved
            // down by 6.
            float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
            if (aspect > 1) {
                float h = dst.w / aspect;
                dst.y += (dst.h - h) / 2;
                dst.h = h;
            } else if (aspect < 1) {
                float w = dst.h * aspect;
                dst.x += (dst.w - w) / 2;
                dst.w = w;
            }
            Color tint{icon.tint.r, icon.tint.g, icon.tint.b, icon.tint.a * style.color.a};
            ctx.renderer.DrawSprite(*sprite, ctx.world, dst, {0, 0, 1, 1}, tint);
        }
    }
}

Vec2 Label::PreferredSize(ITextMeasurer& measurer, float maxWidth) const {
    RichLayout l = LayoutRichText(Runs(), style, maxWidth, wrap && maxWidth > 0, measurer, lineSpacing);
    return {l.width, l.height};
}

}  // namespace engine
