#include "engine/ui/RichText.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/Utf8.h"

namespace engine {

namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A tag value: bare, or in matching double or single quotes. Nothing may follow the closing quote.
std::optional<std::string_view> TagValue(std::string_view s) {
    s = Trim(s);
    if (s.empty()) return std::nullopt;
    if (s.front() == '"' || s.front() == '\'') {
        char quote = s.front();
        if (s.size() < 2 || s.back() != quote) return std::nullopt;
        s = s.substr(1, s.size() - 2);
        if (s.find(quote) != std::string_view::npos) return std::nullopt;
    } else {
        for (char c : s)
            if (IsBlank(c) || c == '"' || c == '\'') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    return s;
}

// "key = value" with the key already matched: returns what follows the '='.
std::optional<std::string_view> AfterEquals(std::string_view s) {
    s = Trim(s);
    if (s.empty() || s.front() != '=') return std::nullopt;
    return s.substr(1);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Color> ParseColorValue(std::string_view v) {
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        float ch[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); i += 2) {
            int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            ch[i / 2] = (hi * 16 + lo) / 255.0f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    struct Named {
        std::string_view name;
        uint32_t rgb;
    };
    static constexpr Named kNamed[] = {
        {"black", 0x000000}, {"blue", 0x0000ff},   {"green", 0x00ff00},  {"grey", 0x808080},
        {"gray", 0x808080},  {"orange", 0xffa500}, {"purple", 0xa020f0}, {"red", 0xff0000},
        {"white", 0xffffff}, {"yellow", 0xffff00},
    };
    for (const Named& n : kNamed)
        if (EqualsNoCase(v, n.name)) return Color::Hex(n.rgb);
    return std::nullopt;
}

std::optional<float> ParsePositive(std::string_view v) {
    float f = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f) || f <= 0 || f > 10000)
        return std::nullopt;
    return f;
}

class Parser {
  public:
    explicit Parser(Color base) : base_(base) {}

    std::vector<RichRun> Run(std::string_view s) {
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\n' || c == '\r') {
                Newline();
                i += (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
            } else if (c == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
                Newline();
                i += 2;
            } else if (c == '<') {
                size_t close = s.find('>', i + 1);
                if (close != std::string_view::npos && Tag(s.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                } else {
                    Text(s.substr(i, 1));
                    ++i;
                }
            } else {
                size_t next = s.find_first_of("\n\r\\<", i + 1);
                if (next == std::string_view::npos) next = s.size();
                Text(s.substr(i, next - i));
                i = next;
            }
        }
        return std::move(runs_);
    }

  private:
    struct SizeFrame {
        float size, scale;
    };

    RichRun Look(RichRunKind kind) const {
        RichRun r;
        r.kind = kind;
        r.color = colors_.empty() ? base_ : colors_.back();
        r.baseColor = colors_.empty();
        r.bold = bold_ > 0;
        if (!sizes_.empty()) {
            r.size = sizes_.back().size;
            r.sizeScale = sizes_.back().scale;
        }
        return r;
    }

    void Text(std::string_view t) {
        RichRun look = Look(RichRunKind::Text);
        if (!runs_.empty()) {
            RichRun& last = runs_.back();
            if (last.kind == RichRunKind::Text && last.color == look.color &&
                last.baseColor == look.baseColor && last.bold == look.bold && last.size == look.size &&
                last.sizeScale == look.sizeScale) {
                last.text.append(t);
                return;
            }
        }
        look.text = std::string(t);
        runs_.push_back(std::move(look));
    }

    void Newline() { runs_.push_back(Look(RichRunKind::Newline)); }

    // True when the tag was understood and applied.
    bool Tag(std::string_view t) {
        if (EqualsNoCase(t, "b")) {
            ++bold_;
            return true;
        }
        if (EqualsNoCase(t, "/b")) {
            if (bold_ == 0) return false;
            --bold_;
            return true;
        }
        if (EqualsNoCase(t, "/color")) {
            if (colors_.empty()) return false;
            colors_.pop_back();
            return true;
        }
        if (EqualsNoCase(t, "/size")) {
            if (sizes_.empty()) return false;
            sizes_.pop_back();
            return true;
        }
        if (StartsWithNoCase(t, "color")) {
            auto rest = AfterEquals(t.substr(5));
            if (!rest) return false;
            auto value = TagValue(*rest);
            if (!value) return false;
            auto color = ParseColorValue(*value);
            if (!color) return false;
            color->a *= base_.a;
            colors_.push_back(*color);
            return true;
        }
        if (StartsWithNoCase(t, "size")) {
            auto rest = AfterEquals(t.substr(4));
            if (!rest) return false;
            auto value = TagValue(*rest);
            if (!value) return false;
            SizeFrame frame = sizes_.empty() ? SizeFrame{0, 1} : sizes_.back();
            if (value->back() == '%') {
                auto pct = ParsePositive(value->substr(0, value->size() - 1));
                if (!pct) return false;
                frame.scale *= *pct / 100.0f;
            } else {
                auto size = ParsePositive(*value);
                if (!size) return false;
                frame = {*size, 1};
            }
            sizes_.push_back(frame);
            return true;
        }
        if (StartsWithNoCase(t, "sprite") && t.size() > 6 && IsBlank(t[6])) {
            std::string_view rest = Trim(t.substr(6));
            if (!StartsWithNoCase(rest, "name")) return false;
            auto after = AfterEquals(rest.substr(4));
            if (!after) return false;
            auto name = TagValue(*after);
            if (!name) return false;
            RichRun r = Look(RichRunKind::Sprite);
            r.text = std::string(*name);
            runs_.push_back(std::move(r));
            return true;
        }
        return false;
    }

    Color base_;
    std::vector<Color> colors_;
    int bold_ = 0;
    std::vector<SizeFrame> sizes_;
    std::vector<RichRun> runs_;
};

size_t CodePointLength(std::string_view s, size_t i) {
    return utf8::Decode(s, i).length;
}

// A word, a run of spaces or a single code point: text of one run, or an icon.
struct Piece {
    size_t run;
    std::string text;
    bool icon;
};

class Layouter {
  public:
    Layouter(const std::vector<RichRun>& runs, const TextStyle& style, float maxWidth, bool wrap,
             ITextMeasurer& measurer, float lineSpacing)
        : runs_(runs),
          base_(style),
          maxWidth_(maxWidth),
          wrap_(wrap && maxWidth > 0),
          measurer_(measurer),
          lineSpacing_(lineSpacing) {
        styles_.reserve(runs.size());
        heights_.reserve(runs.size());
        for (const RichRun& r : runs) {
            styles_.push_back(RunStyle(r, style));
            heights_.push_back(measurer.LineHeight(styles_.back()));
        }
    }

    RichLayout Run() {
        if (runs_.empty()) return {};
        for (size_t r = 0; r < runs_.size(); ++r) {
            const RichRun& run = runs_[r];
            switch (run.kind) {
                case RichRunKind::Newline:
                    FlushWord();
                    EndLine(heights_[r]);
                    spaces_.clear();
                    break;
                case RichRunKind::Sprite:
                    word_.push_back({r, run.text, true});
                    break;
                case RichRunKind::Text:
                    for (size_t i = 0; i < run.text.size();) {
                        size_t n = CodePointLength(run.text, i);
                        std::string_view cp(run.text.data() + i, n);
                        if (n == 1 && IsBlank(cp[0])) {
                            FlushWord();
                            Append(spaces_, r, cp);
                        } else {
                            Append(word_, r, cp);
                        }
                        i += n;
                    }
                    break;
            }
        }
        FlushWord();
        EndLine(measurer_.LineHeight(base_));
        for (const RichLine& l : layout_.lines)
            layout_.width = std::max(layout_.width, l.width);
        const RichLine& last = layout_.lines.back();
        layout_.height = last.top + last.height;
        return std::move(layout_);
    }

  private:
    static void Append(std::vector<Piece>& pieces, size_t run, std::string_view text) {
        if (!pieces.empty() && !pieces.back().icon && pieces.back().run == run)
            pieces.back().text.append(text);
        else
            pieces.push_back({run, std::string(text), false});
    }

    float IconSize(size_t run) const { return heights_[run]; }
    float Advance(const Piece& p) {
        if (p.icon) return IconSize(p.run) * (1 + 2 * kRichIconGap);
        return measurer_.Width(p.text, styles_[p.run]);
    }
    float Advance(const std::vector<Piece>& pieces) {
        float w = 0;
        for (const Piece& p : pieces)
            w += Advance(p);
        return w;
    }
    bool Fits(float width) const { return !wrap_ || width <= maxWidth_ + maxWidth_ * 1e-5f; }

    void FlushWord() {
        if (word_.empty()) return;
        float w = Advance(word_);
        float s = Advance(spaces_);
        if (Fits(cursor_ + s + w)) {
            PlaceAll(spaces_);
            PlaceAll(word_);
        } else {
            if (empty_) {
                // Spaces the text starts a line with are its own; keep them.
                PlaceAll(spaces_);
            } else {
                EndLine(0);
            }
            if (Fits(cursor_ + w)) {
                PlaceAll(word_);
            } else {
                BreakWord();
            }
        }
        spaces_.clear();
        word_.clear();
    }

    // Longer than a line: as many code points on each line as fit, at least one.
    void BreakWord() {
        for (const Piece& p : word_) {
            if (p.icon) {
                if (!empty_ && !Fits(cursor_ + Advance(p))) EndLine(0);
                Place(p);
                continue;
            }
            for (size_t i = 0; i < p.text.size();) {
                size_t n = CodePointLength(p.text, i);
                Piece unit{p.run, p.text.substr(i, n), false};
                if (!empty_ && !Fits(cursor_ + Advance(unit))) EndLine(0);
                Place(unit);
                i += n;
            }
        }
    }

    void PlaceAll(const std::vector<Piece>& pieces) {
        for (const Piece& p : pieces)
            Place(p);
    }

    void Place(const Piece& p) {
        empty_ = false;
        if (p.icon) {
            float size = IconSize(p.run);
            float gap = size * kRichIconGap;
            Color tint{1, 1, 1, runs_[p.run].color.a};
            line_.icons.push_back({p.text, {cursor_ + gap, 0, size, size}, tint});
            iconHeights_.push_back(size);
            cursor_ += size + 2 * gap;
            lastTextRun_ = kNone;
            return;
        }
        if (lastTextRun_ == p.run && !line_.runs.empty()) {
            RichGlyphRun& g = line_.runs.back();
            g.text += p.text;
            g.width = measurer_.Width(g.text, g.style);
            cursor_ = g.position.x + g.width;
            return;
        }
        RichGlyphRun g;
        g.text = p.text;
        g.style = styles_[p.run];
        g.baseColor = runs_[p.run].baseColor;
        g.position = {cursor_, 0};
        g.width = measurer_.Width(g.text, g.style);
        line_.runs.push_back(std::move(g));
        runHeights_.push_back(heights_[p.run]);
        cursor_ += line_.runs.back().width;
        lastTextRun_ = p.run;
    }

    // emptyHeight: the height of the line when nothing was placed on it.
    void EndLine(float emptyHeight) {
        float h = 0;
        for (float x : runHeights_)
            h = std::max(h, x);
        for (float x : iconHeights_)
            h = std::max(h, x);
        if (empty_) h = emptyHeight > 0 ? emptyHeight : measurer_.LineHeight(base_);
        line_.top = nextTop_;
        line_.height = h;
        line_.width = cursor_;
        for (size_t i = 0; i < line_.runs.size(); ++i)
            line_.runs[i].position.y = line_.top + h - runHeights_[i];
        for (size_t i = 0; i < line_.icons.size(); ++i)
            line_.icons[i].rect.y = line_.top + h - iconHeights_[i];
        nextTop_ = line_.top + h + lineSpacing_;
        layout_.lines.push_back(std::move(line_));
        line_ = {};
        runHeights_.clear();
        iconHeights_.clear();
        cursor_ = 0;
        empty_ = true;
        lastTextRun_ = kNone;
    }

    static constexpr size_t kNone = static_cast<size_t>(-1);

    const std::vector<RichRun>& runs_;
    TextStyle base_;
    float maxWidth_;
    bool wrap_;
    ITextMeasurer& measurer_;
    float lineSpacing_;
    std::vector<TextStyle> styles_;
    std::vector<float> heights_;

    RichLayout layout_;
    RichLine line_;
    std::vector<float> runHeights_, iconHeights_;
    float cursor_ = 0;
    float nextTop_ = 0;
    bool empty_ = true;
    size_t lastTextRun_ = kNone;
    std::vector<Piece> word_, spaces_;
};

}  // namespace

std::vector<RichRun> ParseRichText(std::string_view text, Color base) {
    return Parser(base).Run(text);
}

TextStyle RunStyle(const RichRun& run, const TextStyle& style) {
    TextStyle s = style;
    s.color = run.color;
    s.bold = style.bold || run.bold;
    s.size = (run.size > 0 ? run.size : style.size) * run.sizeScale;
    return s;
}

RichLayout LayoutRichText(const std::vector<RichRun>& runs, const TextStyle& style, float maxWidth, bool wrap,
                          ITextMeasurer& measurer, float lineSpacing) {
    return Layouter(runs, style, maxWidth, wrap, measurer, lineSpacing).Run();
}

}  // namespace engine
