/*
 * Reads pixel art written as text into sprites, and enlarges finished sprites by whole factors.
 * ParsePixelArt gives the text to a PixelArtParser, which goes through it line by line as a small
 * state machine: headers open a palette or sprite block, body lines fill it, and "end" closes it.
 * Keys are looked up while rows are read, so a palette must be closed before a sprite names it.
 * Faults are collected instead of stopping the parse, and the caller's vector is touched only when
 * there were none. Upscale stands apart from the parser and shares just the id counter with it.
 */
#include "engine/ui/PixelArt.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <map>
#include <optional>

#include "engine/core/Utf8.h"

namespace engine {

namespace {

// Upper limit for a width, a height and each border number. It bounds a sprite to 1024 * 1024
// pixels and keeps the border sums far from int overflow.
constexpr int kMaxSide = 1024;

// '\r' counts as blank because Parse splits at '\n' alone: in a file with CRLF line ends the '\r'
// stays on the line until Trim drops it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The tokens are views into s, so they live no longer than its buffer. Runs of blanks separate
// like a single one, and no token is empty: "a \t b" gives "a" and "b".
std::vector<std::string_view> Tokens(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i]))
            ++i;
        size_t start = i;
        while (i < s.size() && !IsBlank(s[i]))
            ++i;
        // With blanks at the end of s the second loop finds nothing, and start equals i.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Plain ASCII ranges keep the test independent of the locale. Blanks cannot occur in a name, since
// Tokens would split it.
bool ValidName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Printable ASCII but the blank and the comment mark.
bool ValidKey(char c) {
    // Line skips whatever starts with '#', so a row or entry beginning with such a key would
    // vanish. Bytes from 0x80 up fail for either signedness of char: as negative values at the
    // first test, as large ones at the second.
    return c > ' ' && c < 127 && c != '#';
}

// Gives 0xRRGGBBAA, the layout of Sprite::pixels. At most eight hex digits get through the length
// check, which just fills the 32 bits, so the loop cannot overflow.
std::optional<uint32_t> ParseColour(std::string_view v) {
    // 0 is a valid colour with zero alpha; failure is told by the empty optional, not by the
    // value.
    if (v == "transparent") return 0u;
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    uint32_t value = 0;
    for (char c : v.substr(1)) {
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    // Six digits mean opaque: "#ff8000" is read as 0xff8000 and becomes 0xff8000ff.
    if (v.size() == 7) value = (value << 8) | 0xffu;
    return value;
}

// The bounds are inclusive and the whole view must be a number: for "16px" from_chars stops at the
// 'p', so end is not the end of the view and the result is empty. Empty text, a leading '+' and
// values too large for int fail as well.
std::optional<int> ParseInt(std::string_view v, int lo, int hi) {
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n < lo || n > hi) return std::nullopt;
    return n;
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Names a key in a fault message. Bytes that cannot be keys are shown in hex, so control
// characters and halves of UTF-8 sequences stay out of the text; the first byte of an "é" appears
// as byte 0xc3.
std::string KeyText(char c) {
    if (ValidKey(c)) return std::string("'") + c + "'";
    char buf[8];
    // Without the cast a negative char would be printed with a minus sign. One byte needs two hex
    // digits at most, so buf is large enough and ec needs no check.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned char>(c), 16);
    (void)ec;
    return "byte 0x" + std::string(buf, end);
}

using Palette = std::array<std::optional<uint32_t>, 128>;

// Holds the state of a single parse. Nothing resets the faults or palettes, and Parse moves the
// sprites out, so each text needs a new object. The file name is kept as a view and must outlive
// the parser.
class PixelArtParser {
  public:
    PixelArtParser(std::string_view fileName) : fileName_(fileName) {}

    bool Parse(std::string_view text, std::vector<PixelArtEntry>& out, std::string* error) {
        int lineNo = 0;
        size_t pos = 0;
        // With <= the loop also runs once at pos == size, so empty text, or text ending in '\n',
        // gives a last empty line that Line ignores. The step to nl + 1 then ends the loop.
        while (pos <= text.size()) {
            size_t nl = text.find('\n', pos);
            if (nl == std::string_view::npos) nl = text.size();
            ++lineNo;
            Line(Trim(text.substr(pos, nl - pos)), lineNo);
            pos = nl + 1;
        }
        // A block still open at the end of the text is blamed on its header line, the place where
        // the reader has to look.
        if (state_ == State::Palette)
            Fault(blockLine_, "palette " + Quoted(paletteName_) + " has no \"end\"");
        else if (state_ == State::Sprite)
            Fault(blockLine_, "sprite " + Quoted(sprite_.sprite.name) + " has no \"end\"");

        // All or nothing: sprites that parsed well are dropped too if there was a fault elsewhere
        // in the text.
        if (faults_ > 0) {
            if (error) error->append(errors_);
            return false;
        }
        for (PixelArtEntry& e : done_)
            out.push_back(std::move(e));
        return true;
    }

  private:
    enum class State { Top, Palette, Sprite };

    // Only records the fault, and parsing goes on. Code that faults inside a sprite must also set
    // failed_, or EndSprite would build pixels from rows that did not pass the checks.
    void Fault(int line, const std::string& what) {
        ++faults_;
        errors_ += std::string(fileName_) + ":" + std::to_string(line) + ": " + what + "\n";
    }

    void Line(std::string_view line, int lineNo) {
        // The line arrives trimmed, so past this point it has at least one token and tok[0] is
        // valid below. A '#' further along is no comment, as colours start with it.
        if (line.empty() || line.front() == '#') return;
        std::vector<std::string_view> tok = Tokens(line);
        switch (state_) {
            case State::Top:
                TopLine(tok, line, lineNo);
                break;
            case State::Palette:
                if (tok[0] == "end") {
                    // Stored even when its header or entries had faults, so that sprites naming it
                    // do not add an "unknown palette" fault on top.
                    palettes_[paletteName_] = palette_;
                    state_ = State::Top;
                } else if (tok[0] == "palette" || tok[0] == "sprite") {
                    // A new header inside a block means that the block was never closed. After the
                    // fault the line is handled as a header at top level, so the rest of the text
                    // is still checked. The unclosed palette is not stored.
                    Fault(blockLine_, "palette " + Quoted(paletteName_) + " has no \"end\"");
                    state_ = State::Top;
                    TopLine(tok, line, lineNo);
                } else {
                    Entry(tok, palette_, "palette " + Quoted(paletteName_), lineNo);
                }
                break;
            case State::Sprite:
                // The block words are tested before rows, so a line whose first token is one of
                // them is not read as pixels.
                if (tok[0] == "end") {
                    EndSprite(lineNo);
                } else if (tok[0] == "palette" || tok[0] == "sprite") {
                    Fault(blockLine_, SpriteLabel() + " has no \"end\"");
                    state_ = State::Top;
                    TopLine(tok, line, lineNo);
                } else if (tok.size() > 1) {
                    // Two or more tokens make a palette entry, a single one makes a row. Row
                    // checks its keys at once, so all of the sprite's entries have to come first.
                    if (!rows_.empty()) {
                        Fault(lineNo, SpriteLabel() + ": palette entries must come before the rows");
                        failed_ = true;
                    } else if (!Entry(tok, spritePalette_, SpriteLabel(), lineNo)) {
                        failed_ = true;
                    }
                } else {
                    Row(tok[0], lineNo);
                }
                break;
        }
    }

    void TopLine(const std::vector<std::string_view>& tok, std::string_view line, int lineNo) {
        if (tok[0] == "palette") {
            blockLine_ = lineNo;
            // The block is opened even if its header is bad; otherwise each line of its body would
            // draw a fault of its own at top level.
            state_ = State::Palette;
            palette_ = {};
            paletteName_ = tok.size() > 1 ? std::string(tok[1]) : std::string();
            if (tok.size() != 2 || !ValidName(tok[1])) {
                Fault(lineNo, "expected \"palette <name>\", got " + Quoted(line));
            } else if (palettes_.count(paletteName_)) {
                Fault(lineNo, "duplicate palette " + Quoted(paletteName_));
            }
        } else if (tok[0] == "sprite") {
            BeginSprite(tok, lineNo);
        } else if (tok[0] == "end") {
            Fault(lineNo, "\"end\" without a palette or sprite");
        } else {
            Fault(lineNo, "expected \"palette\" or \"sprite\", got " + Quoted(line));
        }
    }

    // "<key> <colour>"; false on a fault.
    bool Entry(const std::vector<std::string_view>& tok, Palette& into, const std::string& owner,
               int lineNo) {
        // The size is in bytes, so a key outside ASCII, which takes several in UTF-8, is rejected
        // here.
        if (tok.size() != 2 || tok[0].size() != 1) {
            Fault(lineNo, owner + ": expected \"<key> <colour>\", got " + Quoted(Join(tok)));
            return false;
        }
        char key = tok[0][0];
        if (!ValidKey(key)) {
            Fault(lineNo, owner + ": " + KeyText(key) + " cannot be a palette key");
            return false;
        }
        auto colour = ParseColour(tok[1]);
        if (!colour) {
            Fault(lineNo, owner + ": bad colour " + Quoted(tok[1]) + " for key " + KeyText(key) +
                              " (use #RRGGBB, #RRGGBBAA or transparent)");
            return false;
        }
        // Tests whether the key is present, not its colour, so a transparent key counts as
        // defined. Only this palette is searched: a sprite may redefine a key of its shared
        // palette. ValidKey has made sure that the index is below 128.
        if (into[static_cast<unsigned char>(key)]) {
            Fault(lineNo, owner + ": key " + KeyText(key) + " is defined twice");
            return false;
        }
        into[static_cast<unsigned char>(key)] = colour;
        return true;
    }

    // Puts the tokens back together with single blanks, so the message may be spaced differently
    // from the source line.
    static std::string Join(const std::vector<std::string_view>& tok) {
        std::string s;
        for (auto t : tok) {
            if (!s.empty()) s += ' ';
            s.append(t);
        }
        return s;
    }

    std::string SpriteLabel() const { return "sprite " + Quoted(sprite_.sprite.name); }

    // Resets all per-sprite state, then checks the header. The Sprite state is entered first, so
    // after a bad header the body is still consumed as a body.
    void BeginSprite(const std::vector<std::string_view>& tok, int lineNo) {
        state_ = State::Sprite;
        blockLine_ = lineNo;
        sprite_ = {};
        sprite_.line = lineNo;
        rows_.clear();
        spritePalette_ = {};
        shared_ = nullptr;
        failed_ = false;
        keysUnchecked_ = false;
        tooManyRows_ = false;

        if (tok.size() < 4 || !ValidName(tok[1])) {
            // The name is set even from a bad header because SpriteLabel uses it in later
            // messages.
            sprite_.sprite.name = tok.size() > 1 ? std::string(tok[1]) : std::string("?");
            Fault(lineNo,
                  "expected \"sprite <name> <width> <height> [palette=<name>] [border=l,t,r,b]\", got " +
                      Quoted(Join(tok)));
            // failed_ keeps EndSprite from finishing the sprite, and keysUnchecked_ also silences
            // key faults. The width stays 0, which tells Row and EndSprite that there is no size
            // to compare with.
            failed_ = keysUnchecked_ = true;
            return;
        }
        Sprite& s = sprite_.sprite;
        s.name = std::string(tok[1]);
        // There is no return after a duplicate, so the rest of the header and the rows are still
        // checked. A duplicate never gets into done_, so names there are unique and at most one
        // can match.
        for (const PixelArtEntry& e : done_)
            if (e.sprite.name == s.name) {
                Fault(lineNo, "duplicate sprite name " + Quoted(s.name) + " (first at line " +
                                  std::to_string(e.line) + ")");
                failed_ = true;
            }
        auto w = ParseInt(tok[2], 1, kMaxSide), h = ParseInt(tok[3], 1, kMaxSide);
        if (!w || !h) {
            Fault(lineNo, SpriteLabel() + ": bad size " +
                              Quoted(std::string(tok[2]) + " " + std::string(tok[3])) +
                              " (whole numbers from 1 to " + std::to_string(kMaxSide) + ")");
            failed_ = keysUnchecked_ = true;
            return;
        }
        // Set before the options are read, because ParseBorder compares with the size.
        s.width = *w;
        s.height = *h;
        bool havePalette = false, haveBorder = false;
        // Options may come in any order but once each: a second "palette=" or "border=" fails its
        // flag test and ends in the last branch.
        for (size_t i = 4; i < tok.size(); ++i) {
            std::string_view opt = tok[i];
            if (opt.starts_with("palette=") && !havePalette) {
                havePalette = true;
                std::string name(opt.substr(8));
                auto it = palettes_.find(name);
                if (it == palettes_.end()) {
                    Fault(lineNo, SpriteLabel() + ": unknown palette " + Quoted(name) +
                                      " (palettes are defined earlier in the same file)");
                    failed_ = keysUnchecked_ = true;
                } else {
                    // The pointer stays valid while the sprite is read: std::map does not move its
                    // elements, and palettes_ is written only when a palette block ends.
                    shared_ = &it->second;
                }
            } else if (opt.starts_with("border=") && !haveBorder) {
                haveBorder = true;
                if (!ParseBorder(opt.substr(7))) {
                    Fault(lineNo, SpriteLabel() + ": bad border " + Quoted(opt.substr(7)) +
                                      " (four whole numbers l,t,r,b with l+r <= width and t+b <= height)");
                    failed_ = true;
                }
            } else {
                Fault(lineNo, SpriteLabel() + ": unknown or repeated option " + Quoted(opt));
                failed_ = true;
            }
        }
    }

    // Needs exactly four numbers and three commas. "1,2,3" fails at the third number for want of a
    // comma, "1,2,3,4,5" at the fourth because one is left over, and an empty part fails in
    // ParseInt.
    bool ParseBorder(std::string_view v) {
        int b[4];
        for (int i = 0; i < 4; ++i) {
            size_t comma = v.find(',');
            std::string_view part = v.substr(0, comma);
            auto n = ParseInt(part, 0, kMaxSide);
            if (!n) return false;
            b[i] = *n;
            if (i < 3) {
                if (comma == std::string_view::npos) return false;
                v.remove_prefix(comma + 1);
            } else if (comma != std::string_view::npos) {
                return false;
            }
        }
        Sprite& s = sprite_.sprite;
        // Checked before anything is stored, so a bad border leaves the sprite's borders at 0.
        // Equality is allowed: 8 + 8 fits a width of 16 and leaves no middle.
        if (b[0] + b[2] > s.width || b[1] + b[3] > s.height) return false;
        s.borderL = b[0];
        s.borderT = b[1];
        s.borderR = b[2];
        s.borderB = b[3];
        return true;
    }

    void Row(std::string_view row, int lineNo) {
        Sprite& s = sprite_.sprite;
        int index = static_cast<int>(rows_.size()) + 1;
        // Bad rows are kept too, so that later rows have the right number in messages and
        // EndSprite counts correctly.
        rows_.push_back(std::string(row));
        if (s.width == 0) return;  // the header was already reported
        if (index > s.height) {
            // Only the first surplus row is reported; the flag keeps the others quiet.
            if (!tooManyRows_)
                Fault(lineNo, SpriteLabel() + ": more than " + std::to_string(s.height) + " rows");
            tooManyRows_ = failed_ = true;
            return;
        }
        // In characters, so a stray non-ASCII letter is reported as a key, not a width.
        const int width = static_cast<int>(utf8::Count(row));
        if (width != s.width) {
            Fault(lineNo, SpriteLabel() + ": row " + std::to_string(index) + " is " + std::to_string(width) +
                              " wide, expected " + std::to_string(s.width));
            failed_ = true;
            return;
        }
        // With the header or palette unknown, nearly any key could seem wrong, and the cause has
        // been reported already.
        if (keysUnchecked_) return;
        // Stops at the first unknown key, for one fault per row. x counts bytes, but those before
        // it were ASCII keys, so x + 1 is the column in characters too.
        for (size_t x = 0; x < row.size(); ++x) {
            if (!Lookup(row[x])) {
                Fault(lineNo, SpriteLabel() + ": unknown palette key " + KeyText(row[x]) + " in row " +
                                  std::to_string(index) + ", column " + std::to_string(x + 1));
                failed_ = true;
                return;
            }
        }
    }

    // The sprite's own entries win over the shared palette, also when they are transparent. Bytes
    // from 128 up lie outside the arrays and are never keys.
    std::optional<uint32_t> Lookup(char c) const {
        auto k = static_cast<unsigned char>(c);
        if (k >= 128) return std::nullopt;
        if (spritePalette_[k]) return spritePalette_[k];
        if (shared_ && (*shared_)[k]) return (*shared_)[k];
        return std::nullopt;
    }

    void EndSprite(int lineNo) {
        state_ = State::Top;
        Sprite& s = sprite_.sprite;
        // Only a shortage is left to find here, as Row has reported surplus rows.
        if (s.width > 0 && static_cast<int>(rows_.size()) < s.height) {
            Fault(lineNo, SpriteLabel() + ": " + std::to_string(rows_.size()) + " rows, expected " +
                              std::to_string(s.height));
            failed_ = true;
        }
        // From here on there are exactly height rows, each of width known keys, so Lookup always
        // has a value to dereference and pixels gets width * height items.
        if (failed_) return;
        s.pixels.reserve(static_cast<size_t>(s.width) * s.height);
        for (const std::string& row : rows_)
            for (char c : row)
                s.pixels.push_back(*Lookup(c));
        s.id = NextSpriteId();
        // sprite_ is left moved-from; BeginSprite assigns a new one before it is used again.
        done_.push_back(std::move(sprite_));
    }

    std::string_view fileName_;
    State state_ = State::Top;
    // Header line of the open block, used when its "end" is missing.
    int blockLine_ = 0;
    int faults_ = 0;
    std::string errors_;

    std::map<std::string, Palette, std::less<>> palettes_;
    std::string paletteName_;
    Palette palette_{};

    PixelArtEntry sprite_;
    std::vector<std::string> rows_;
    Palette spritePalette_{};
    // The palette named by "palette=", owned by palettes_; null when the header names none.
    const Palette* shared_ = nullptr;
    bool failed_ = false;
    bool keysUnchecked_ = false;
    bool tooManyRows_ = false;

    std::vector<PixelArtEntry> done_;
};

}  // namespace

// Starts at 1 because 0 is the id of a Sprite that was given none. The atomic add alone makes ids
// unique across threads, and nothing else is published with it, so relaxed order is enough.
uint64_t NextSpriteId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool ParsePixelArt(std::string_view text, std::string_view fileName, std::vector<PixelArtEntry>& out,
                   std::string* error) {
    return PixelArtParser(fileName).Parse(text, out, error);
}

// Parses into a local vector first, so out stays as it was on failure; the header lines are then
// dropped.
bool ParsePixelArt(std::string_view text, std::string_view fileName, std::vector<Sprite>& out,
                   std::string* error) {
    std::vector<PixelArtEntry> entries;
    if (!ParsePixelArt(text, fileName, entries, error)) return false;
    for (PixelArtEntry& e : entries)
        out.push_back(std::move(e.sprite));
    return true;
}

Sprite Upscale(const Sprite& sprite, int factor) {
    // Keep the result within what any backend can upload.
    constexpr int kMaxResult = 16384;
    // At least 1, so an empty sprite does not cause a division by zero below.
    int side = std::max({sprite.width, sprite.height, 1});
    // Lowers the factor until the longer side fits: for 100 x 40, 16384 / 100 is 163, so a factor
    // of 200 becomes 163. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp requires.
    factor = std::clamp(factor, 1, std::max(1, kMaxResult / side));
    Sprite s;
    s.name = sprite.name;
    s.id = NextSpriteId();
    if (sprite.width <= 0 || sprite.height <= 0) return s;
    s.width = sprite.width * factor;
    s.height = sprite.height * factor;
    s.borderL = sprite.borderL * factor;
    s.borderT = sprite.borderT * factor;
    s.borderR = sprite.borderR * factor;
    s.borderB = sprite.borderB * factor;
    s.pixels.resize(static_cast<size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // Integer division maps a block back to its source pixel: with factor 3, x from 6 to 8
            // all read column 2.
            size_t from = static_cast<size_t>(y / factor) * sprite.width + x / factor;
            // If the source has fewer pixels than its size promises, the missing ones become 0,
            // which is transparent, instead of being read past the end.
            s.pixels[static_cast<size_t>(y) * s.width + x] =
                from < sprite.pixels.size() ? sprite.pixels[from] : 0;
        }
    return s;
}

}  // namespace engine
