/*
 * Turns text with simple tags into styled runs, and lays such runs out as lines of positioned text
 * and icons. ParseRichText uses Parser, which tracks the open tags and emits runs carrying the
 * look in force; what is not a valid tag stays as text. LayoutRichText uses Layouter, which
 * collects words from the runs, places each when the next one or a line end shows that it is
 * complete, and closes lines as they fill. Run indices tie the pieces of a word to the styles and
 * heights computed up front. HasHyphenationPoint and WithoutSoftHyphens work on plain strings with
 * the same idea of a hyphen.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/Utf8.h"

namespace engine {

namespace {

// Changes ASCII letters only, whatever the locale, so bytes of UTF-8 sequences pass through
// unchanged.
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
        // The size test catches a lone quote, which is its own front and back.
        if (s.size() < 2 || s.back() != quote) return std::nullopt;
        s = s.substr(1, s.size() - 2);
        // A further quote inside means that text followed the closing one, as in "a" "b".
        if (s.find(quote) != std::string_view::npos) return std::nullopt;
    } else {
        for (char c : s)
            if (IsBlank(c) || c == '"' || c == '\'') return std::nullopt;
    }
    // Reached by an empty pair of quotes. Callers rely on a returned value not being empty: the
    // size tag reads its last character.
    if (s.empty()) return std::nullopt;
    return s;
}

// "key = value" with the key already matched: returns what follows the '='.
std::optional<std::string_view> AfterEquals(std::string_view s) {
    // Blanks before the '=' are dropped here and those after it by TagValue, so "color = red"
    // works.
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

// Takes '#' with six or eight hex digits, or one of the names below in any case. The length check
// comes first, so the digits pair up and v[i + 1] is always in range.
std::optional<Color> ParseColorValue(std::string_view v) {
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        // Alpha starts at 1 and is overwritten only when there is a fourth pair of digits.
        float ch[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); i += 2) {
            int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // For example "80" is 8 * 16 + 0 = 128, which gives about 0.502.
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

// The whole view must be a number above 0 and up to 10000. from_chars ignores the locale, so the
// decimal mark is a point. It also reads "nan", which would pass both range comparisons; isfinite
// is what stops it.
std::optional<float> ParsePositive(std::string_view v) {
    float f = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f) || f <= 0 || f > 10000)
        return std::nullopt;
    return f;
}

// Colours, sizes and bold are tracked separately, so tags of different kinds may overlap: in
// "<b><color=red></b></color>" each closing tag finds its own partner. Run moves the result out,
// so an object serves for one text.
class Parser {
  public:
    explicit Parser(Color base) : base_(base) {}

    std::vector<RichRun> Run(std::string_view s) {
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\n' || c == '\r') {
                Newline();
                // "\r\n" is one line break; a lone '\r' or '\n' is one as well.
                i += (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
            } else if (c == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
                // A backslash followed by the letter n, two characters in the text, also breaks
                // the line.
                Newline();
                i += 2;
            } else if (c == '<') {
                size_t close = s.find('>', i + 1);
                // If this is no valid tag, only the '<' becomes text and scanning resumes right
                // after it, so a real tag further on is still found. In "1 < 2 <b>x</b>" the first
                // try spans " 2 <b" and fails, and then "<b>" is read properly.
                if (close != std::string_view::npos && Tag(s.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                } else {
                    Text(s.substr(i, 1));
                    ++i;
                }
            } else {
                // The search starts at i + 1, so a backslash without an n after it is taken as
                // text and the loop always advances.
                size_t next = s.find_first_of("\n\r\\<", i + 1);
                if (next == std::string_view::npos) next = s.size();
                Text(s.substr(i, next - i));
                i = next;
            }
        }
        return std::move(runs_);
    }

  private:
    // size 0 stands for the size of the style given at layout; RunStyle combines the two and
    // applies scale.
    struct SizeFrame {
        float size, scale;
    };

    // The look in force, from the innermost open tags. baseColor records that no color tag is
    // open, which the colour value cannot tell, since a tag may name the base colour itself.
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

    // Extends the last run if the look is the same, so text cut up by the scan, such as "a<b",
    // ends as one run. Layouter joins text by run index, so needless runs would also split its
    // output.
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

    // A line break carries a look as well: its size sets the height of the line if nothing is on
    // it.
    void Newline() { runs_.push_back(Look(RichRunKind::Newline)); }

    // True when the tag was understood and applied.
    bool Tag(std::string_view t) {
        if (EqualsNoCase(t, "b")) {
            ++bold_;
            return true;
        }
        if (EqualsNoCase(t, "/b")) {
            // A closing tag with nothing open is refused, and so shows up as text; the same holds
            // for color and size below.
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
            // AfterEquals wants '=' as the next thing but blanks, so a longer word such as
            // "colors=red" is refused.
            auto rest = AfterEquals(t.substr(5));
            if (!rest) return false;
            auto value = TagValue(*rest);
            if (!value) return false;
            auto color = ParseColorValue(*value);
            if (!color) return false;
            // Scaled by the base alpha, so coloured parts fade along with the rest: #ff000080 on a
            // base of alpha 0.5 ends near 0.25. An enclosing color tag has no influence; the inner
            // one replaces it.
            color->a *= base_.a;
            colors_.push_back(*color);
            return true;
        }
        if (StartsWithNoCase(t, "size")) {
            auto rest = AfterEquals(t.substr(4));
            if (!rest) return false;
            auto value = TagValue(*rest);
            if (!value) return false;
            // Starts from the enclosing size, so percentages multiply: 50% inside 50% gives a
            // scale of 0.25. A plain number replaces both fields, and "<size=40><size=50%>" comes
            // to 20.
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
        // The test for a blank separates the word "sprite" from its attribute and makes sure that
        // t[6] exists.
        if (StartsWithNoCase(t, "sprite") && t.size() > 6 && IsBlank(t[6])) {
            std::string_view rest = Trim(t.substr(6));
            if (!StartsWithNoCase(rest, "name")) return false;
            auto after = AfterEquals(rest.substr(4));
            if (!after) return false;
            auto name = TagValue(*after);
            if (!name) return false;
            // The icon takes the current look: the size decides how large it is drawn, the
            // colour's alpha how opaque.
            RichRun r = Look(RichRunKind::Sprite);
            r.text = std::string(*name);
            runs_.push_back(std::move(r));
            return true;
        }
        return false;
    }

    Color base_;
    // Colours of the open color tags, innermost last, with the base alpha already multiplied in.
    std::vector<Color> colors_;
    // The number of open bold tags, so nested ones need as many closing tags.
    int bold_ = 0;
    std::vector<SizeFrame> sizes_;
    std::vector<RichRun> runs_;
};

size_t CodePointLength(std::string_view s, size_t i) {
    return utf8::Decode(s, i).length;
}

// U+00AD in UTF-8.
constexpr std::string_view kSoftHyphen = "\xC2\xAD";

// Letters of the scripts the game is written in; enough to tell "Gratis-Skarabäen" from "-15" or "x-2".
bool IsLetter(char32_t c) {
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented
    // letters.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// A word, a run of spaces or a single code point: text of one run, an icon, or a place the word may
// break at.
struct Piece {
    enum class Kind { Text, Icon, Break };
    // Index into runs_, styles_ and heights_ alike.
    size_t run;
    // The characters of a Text piece, or the sprite name of an Icon; empty for a Break.
    std::string text;
    Kind kind = Kind::Text;
    bool hyphen = false;  // a break that draws "-" (a soft hyphen); a hyphen between letters is its text
};

// Run feeds code points and icons into word_, FlushWord decides where the finished word goes,
// Place puts its pieces on line_, and EndLine moves line_ into layout_. The runs and the measurer
// are held by reference, so both must outlive the object, which is good for one Run.
class Layouter {
  public:
    Layouter(const std::vector<RichRun>& runs, const TextStyle& style, float maxWidth, bool wrap,
             ITextMeasurer& measurer, float lineSpacing, RichBreaks breaks)
        : runs_(runs),
          base_(style),
          maxWidth_(maxWidth),
          wrap_(wrap && maxWidth > 0),
          measurer_(measurer),
          lineSpacing_(lineSpacing),
          breaks_(breaks) {
        // Style and line height are worked out once per run; from then on everything refers to
        // them by run index.
        styles_.reserve(runs.size());
        heights_.reserve(runs.size());
        for (const RichRun& r : runs) {
            styles_.push_back(RunStyle(r, style));
            heights_.push_back(measurer.LineHeight(styles_.back()));
        }
    }

    RichLayout Run() {
        // No runs give a layout without lines. In all other cases the EndLine after the loop adds
        // at least one, so back() further down is valid.
        if (runs_.empty()) return {};
        for (size_t r = 0; r < runs_.size(); ++r) {
            const RichRun& run = runs_[r];
            switch (run.kind) {
                case RichRunKind::Newline:
                    FlushWord();
                    // The height is used only if the line is empty, so a blank line is as tall as
                    // the text size around its break.
                    EndLine(heights_[r]);
                    // Spaces next to a line break are never placed. FlushWord returns early
                    // without a word, so before_ may still hold those of a blank line.
                    before_.clear();
                    trail_.clear();
                    break;
                case RichRunKind::Sprite:
                    // Spaces before an icon bind it to the word before: an amount and its icon stay one.
                    if (!trail_.empty() && !word_.empty()) {
                        word_.insert(word_.end(), trail_.begin(), trail_.end());
                        trail_.clear();
                    }
                    StartWord();
                    word_.push_back({r, run.text, Piece::Kind::Icon});
                    // Forgets the letters before the icon, so that a hyphen beside an icon does
                    // not count as standing between letters.
                    last_ = previous_ = 0;
                    break;
                case RichRunKind::Text:
                    for (size_t i = 0; i < run.text.size();) {
                        const utf8::CodePoint cp = utf8::Decode(run.text, i);
                        const std::string_view bytes(run.text.data() + i, cp.length);
                        i += cp.length;
                        // A no-break space takes two bytes in UTF-8, so it is not blank here and
                        // stays within its word.
                        if (cp.length == 1 && IsBlank(bytes[0])) {
                            Append(word_.empty() ? before_ : trail_, r, bytes);
                            continue;
                        }
                        StartWord();
                        if (bytes == kSoftHyphen) {
                            // At the start of a word there is nothing to cut off, so the soft
                            // hyphen is dropped. Nor does it reach last_ or the text: it is only
                            // drawn if the line ends there.
                            if (!word_.empty()) word_.push_back({r, {}, Piece::Kind::Break, true});
                            continue;
                        }
                        // The break goes in before the letter after the hyphen, so the '-' stays
                        // on the upper line. "Gratis-Skarab" gets one between '-' and 'S'; "x-2"
                        // gets none.
                        if (last_ == '-' && IsLetter(previous_) && IsLetter(cp.value))
                            word_.push_back({r, {}, Piece::Kind::Break, false});
                        Append(word_, r, bytes);
                        previous_ = last_;
                        last_ = cp.value;
                    }
                    break;
            }
        }
        FlushWord();
        // Closes the last line, even an empty one, so text ending in a line break has a blank line
        // after it. Spaces after the last word remain in trail_ and add no width.
        EndLine(measurer_.LineHeight(base_));
        for (const RichLine& l : layout_.lines)
            layout_.width = std::max(layout_.width, l.width);
        const RichLine& last = layout_.lines.back();
        // Taken from the last line, so no line spacing is counted below it.
        layout_.height = last.top + last.height;
        return std::move(layout_);
    }

  private:
    // A word's pieces between the places it may break at; `hyphen`: the break after it draws "-".
    struct Segment {
        // Indices into word_, with end exclusive. The Break piece between two segments belongs to
        // neither.
        size_t begin, end;
        float width;
        bool hyphen;
    };

    // A new piece starts only at a change of run or after an icon or break, so that letters are
    // measured together.
    static void Append(std::vector<Piece>& pieces, size_t run, std::string_view text) {
        if (!pieces.empty() && pieces.back().kind == Piece::Kind::Text && pieces.back().run == run)
            pieces.back().text.append(text);
        else
            pieces.push_back({run, std::string(text)});
    }

    // Spaces after a word followed by more than an icon: that word is done, the spaces go before the next.
    void StartWord() {
        if (trail_.empty()) return;
        FlushWord();
        // Must come after FlushWord, which still needs the old before_ and then clears it.
        before_ = std::move(trail_);
        trail_.clear();
    }

    // Icons are square, with the line height of their run's style as the side.
    float IconSize(size_t run) const { return heights_[run]; }
    float Advance(const Piece& p) {
        if (p.kind == Piece::Kind::Icon) return IconSize(p.run) * (1 + 2 * kRichIconGap);
        // A break takes no room by itself; the "-" is measured by Hyphenate when it considers
        // ending a line there.
        if (p.kind == Piece::Kind::Break) return 0;
        return measurer_.Width(p.text, styles_[p.run]);
    }
    float Advance(const std::vector<Piece>& pieces) {
        float w = 0;
        for (const Piece& p : pieces)
            w += Advance(p);
        return w;
    }
    // The small allowance, 0.005 at a width of 500, absorbs float rounding, so text given exactly
    // its own measured width is not wrapped. With wrapping off everything fits.
    bool Fits(float width) const { return !wrap_ || width <= maxWidth_ + maxWidth_ * 1e-5f; }

    // Splits word_ at its Break pieces and measures each part. Pieces [Text, Break, Text] give the
    // ranges 0 to 1 and 2 to 3.
    std::vector<Segment> Segments() {
        std::vector<Segment> out;
        Segment s{0, 0, 0, false};
        for (size_t i = 0; i < word_.size(); ++i) {
            if (word_[i].kind == Piece::Kind::Break) {
                s.end = i;
                s.hyphen = word_[i].hyphen;
                // Skips the empty part that two breaks in a row would leave.
                if (s.end > s.begin) out.push_back(s);
                s = {i + 1, i + 1, 0, false};
                continue;
            }
            s.width += Advance(word_[i]);
        }
        s.end = word_.size();
        s.hyphen = false;
        if (s.end > s.begin) out.push_back(s);
        return out;
    }

    // The "-" drawn where a word breaks at a soft hyphen, in the look of the letters before it.
    Piece Hyphen(const Segment& s) const { return {word_[s.end - 1].run, "-"}; }

    // Places the collected word with the spaces before it: whole if it fits on the current line,
    // else on a new line or in parts. trail_ is left alone, because StartWord makes it the spaces
    // before the next word.
    void FlushWord() {
        if (word_.empty()) return;
        const std::vector<Segment> segments = Segments();
        float w = 0;
        for (const Segment& s : segments)
            w += s.width;
        if (Fits(cursor_ + Advance(before_) + w)) {
            PlaceAll(before_);
            PlaceRange(0, word_.size());
        } else if (breaks_ == RichBreaks::Words || segments.size() < 2) {
            // Here the word may not, or cannot, break at a hyphen. Only RichBreaks::Anywhere cuts
            // it between code points; otherwise it is placed whole and may run past the edge.
            if (breaks_ == RichBreaks::Anywhere) {
                LineForWord();
                if (Fits(cursor_ + w))
                    PlaceRange(0, word_.size());
                else
                    BreakPieces(0, word_.size());
            } else {
                LineForWord();
                PlaceRange(0, word_.size());
            }
        } else {
            Hyphenate(segments);
        }
        before_.clear();
        word_.clear();
        last_ = previous_ = 0;
    }

    // The line a word that does not fit where the cursor is starts on: a new one, or this one when it
    // is empty (the spaces a line starts with are the text's own; keep them).
    void LineForWord() {
        // When a new line is begun instead, the spaces are dropped, so wrapped lines do not start
        // with a gap.
        if (empty_)
            PlaceAll(before_);
        else
            EndLine(0);
    }

    // As many of the word's parts on each line as fit, each line ending at a break with its hyphen.
    void Hyphenate(const std::vector<Segment>& segments) {
        bool spaces = true;  // the spaces before the word are still to place
        size_t i = 0;
        // Each pass returns, moves i forward or turns a used line into an empty one, so the loop
        // ends. Example with width 100, cursor 60, a space of 5, parts of 30 and 30 and a "-" of
        // 5: all of it needs 125, but the first part ends at 65 + 30 + 5 = 100 and fits; the
        // second goes on the next line.
        while (i < segments.size()) {
            const float start = cursor_ + (spaces ? Advance(before_) : 0);
            float rest = 0;
            for (size_t k = i; k < segments.size(); ++k)
                rest += segments[k].width;
            if (Fits(start + rest)) {
                if (spaces) PlaceAll(before_);
                // PlaceRange passes over the breaks that were not used, so no "-" appears at them.
                PlaceRange(segments[i].begin, word_.size());
                return;
            }
            size_t j = i;  // the parts i..j-1 go on this line
            float width = 0;
            // Leaves out the last part, since taking all of them is the case tried above.
            for (size_t k = i; k + 1 < segments.size(); ++k) {
                width += segments[k].width;
                const Segment& s = segments[k];
                const float hyphen = s.hyphen ? Advance(Hyphen(s)) : 0;
                // There is no early exit: a part that ends in a hyphen of its own needs no extra
                // "-", so it may fit although a shorter choice did not.
                if (Fits(start + width + hyphen)) j = k + 1;
            }
            if (j > i) {
                if (spaces) PlaceAll(before_);
                PlaceRange(segments[i].begin, segments[j - 1].end);
                if (segments[j - 1].hyphen) Place(Hyphen(segments[j - 1]));
                // Set for both kinds of break, whether or not a "-" is drawn.
                layout_.hyphenated = true;
                EndLine(0);
                spaces = false;
                i = j;
                continue;
            }
            // Not even one part fits beside what is on the line, so try again on a new one, now
            // without the spaces.
            if (!empty_) {
                EndLine(0);
                spaces = false;
                continue;
            }
            // Alone on a line and still too long.
            if (spaces) PlaceAll(before_);
            spaces = false;
            const Segment& s = segments[i];
            if (breaks_ == RichBreaks::Anywhere)
                BreakPieces(s.begin, s.end);
            else
                PlaceRange(s.begin, s.end);
            if (++i < segments.size() && !Fits(cursor_ + segments[i].width)) {
                if (s.hyphen) Place(Hyphen(s));
                layout_.hyphenated = true;
                EndLine(0);
            }
        }
    }

    // Longer than a line: as many code points on each line as fit, at least one.
    void BreakPieces(size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            const Piece& p = word_[k];
            if (p.kind == Piece::Kind::Break) continue;
            if (p.kind == Piece::Kind::Icon) {
                // The test of empty_ lets an icon wider than the line stay on it; without it an
                // empty line would be added first. The same goes for a single wide character
                // below.
                if (!empty_ && !Fits(cursor_ + Advance(p))) SplitLine();
                Place(p);
                continue;
            }
            for (size_t i = 0; i < p.text.size();) {
                size_t n = CodePointLength(p.text, i);
                // Each code point is measured alone to decide on the fit; Place then joins it to
                // the text before it.
                Piece unit{p.run, p.text.substr(i, n)};
                if (!empty_ && !Fits(cursor_ + Advance(unit))) SplitLine();
                Place(unit);
                i += n;
            }
        }
    }

    // Marks that a word was cut where it has no break point, as opposed to layout_.hyphenated.
    void SplitLine() {
        layout_.splitWord = true;
        EndLine(0);
    }

    void PlaceAll(const std::vector<Piece>& pieces) {
        for (const Piece& p : pieces)
            Place(p);
    }

    void PlaceRange(size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k)
            if (word_[k].kind != Piece::Kind::Break) Place(word_[k]);
    }

    void Place(const Piece& p) {
        empty_ = false;
        if (p.kind == Piece::Kind::Icon) {
            float size = IconSize(p.run);
            float gap = size * kRichIconGap;
            // White leaves the icon's own colours as they are; only the alpha of the run's colour
            // applies, so icons fade with the text.
            Color tint{1, 1, 1, runs_[p.run].color.a};
            line_.icons.push_back({p.text, {cursor_ + gap, 0, size, size}, tint});
            iconHeights_.push_back(size);
            cursor_ += size + 2 * gap;
            lastTextRun_ = kNone;
            return;
        }
        // Text of the same run is appended and measured again as a whole, and the cursor is set
        // from that. Adding up separate widths could drift from what is drawn, for instance
        // through kerning.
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
        // Must be pushed together with line_.runs: EndLine pairs the two by index, and likewise
        // iconHeights_ with the icons.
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
        // Callers pass 0 when they have no height to suggest; the base style then decides.
        if (empty_) h = emptyHeight > 0 ? emptyHeight : measurer_.LineHeight(base_);
        line_.top = nextTop_;
        line_.height = h;
        line_.width = cursor_;
        // Everything stands on the bottom of the line: with heights of 30 and 50, the smaller run
        // starts 20 below the top.
        for (size_t i = 0; i < line_.runs.size(); ++i)
            line_.runs[i].position.y = line_.top + h - runHeights_[i];
        for (size_t i = 0; i < line_.icons.size(); ++i)
            line_.icons[i].rect.y = line_.top + h - iconHeights_[i];
        nextTop_ = line_.top + h + lineSpacing_;
        layout_.lines.push_back(std::move(line_));
        // line_ was moved from, so it is given a fresh value, and the per-line state below is
        // reset with it.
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
    RichBreaks breaks_;
    // Both have one entry per run, by the same index as runs_.
    std::vector<TextStyle> styles_;
    std::vector<float> heights_;

    RichLayout layout_;
    RichLine line_;
    std::vector<float> runHeights_, iconHeights_;
    float cursor_ = 0;
    float nextTop_ = 0;
    // Whether nothing has been placed on the current line. The cursor would not do, since a piece
    // can have zero width.
    bool empty_ = true;
    size_t lastTextRun_ = kNone;
    // The word being read, the spaces before it, and the spaces after it (they join the word when an
    // icon follows them, else they go before the next word).
    std::vector<Piece> word_, before_, trail_;
    char32_t last_ = 0, previous_ = 0;  // the word's last two code points
};

}  // namespace

std::vector<RichRun> ParseRichText(std::string_view text, Color base) {
    return Parser(base).Run(text);
}

// The colour comes from the run alone, while bold is on if either asks for it, so a run cannot
// turn off a bold style. A size of 0 means the style's own: with style size 24 and scale 0.5 the
// result is 12.
TextStyle RunStyle(const RichRun& run, const TextStyle& style) {
    TextStyle s = style;
    s.color = run.color;
    s.bold = style.bold || run.bold;
    s.size = (run.size > 0 ? run.size : style.size) * run.sizeScale;
    return s;
}

RichLayout LayoutRichText(const std::vector<RichRun>& runs, const TextStyle& style, float maxWidth, bool wrap,
                          ITextMeasurer& measurer, float lineSpacing, RichBreaks breaks) {
    return Layouter(runs, style, maxWidth, wrap, measurer, lineSpacing, breaks).Run();
}

// Applies the same letter, hyphen, letter test as Layouter::Run, so a change to one belongs in
// both. "Gratis-Skarab" has such a point, "-15" has not.
bool HasHyphenationPoint(std::string_view text) {
    if (text.find(kSoftHyphen) != std::string_view::npos) return true;
    char32_t previous = 0, last = 0;
    for (size_t i = 0; i < text.size();) {
        const utf8::CodePoint cp = utf8::Decode(text, i);
        if (last == '-' && IsLetter(previous) && IsLetter(cp.value)) return true;
        previous = last;
        last = cp.value;
        i += cp.length;
    }
    return false;
}

// Comparing bytes is sound in UTF-8: 0xC2 only occurs as a first byte, so a match cannot begin
// inside another character. Ordinary hyphens stay.
std::string WithoutSoftHyphens(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0;;) {
        const size_t found = text.find(kSoftHyphen, at);
        out.append(text.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
        if (found == std::string_view::npos) return out;
        at = found + kSoftHyphen.size();
    }
}

}  // namespace engine
