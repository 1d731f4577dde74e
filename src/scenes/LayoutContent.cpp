/*
 * Reads the layout folder into LayoutContent, or into a single error text. LoadLayoutContent reads
 * the styles first, because entries resolve their colours and looks against them while being read.
 * Each file named by LayoutSlots() is then parsed by ParseLayoutFile and walked by a FileReader,
 * which checks the JSON tree against the slots and fills LayoutEntry values. ResolveTextFits must
 * follow, since it needs the scales of the whole tree, and LayoutReachFaults comes after it
 * because it judges the resolved texts. Faults travel as ContentError, and the first one ends the
 * load.
 */
#include "scenes/LayoutContent.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "engine/services/Json.h"
#include "engine/services/Localization.h"
#include "scenes/ContentReader.h"
#include "scenes/LayoutSlots.h"
#include "scenes/UiKit.h"

namespace kemet {

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::LayoutEntry;
using engine::LayoutKind;
using engine::TextLook;
using engine::Vec2;

// The one file without slots: LoadLayoutContent reads it by this name and takes it off the list of
// unread files by hand.
constexpr const char* kStylesFile = "styles";
// A text look's shrinkTo until the file's scales are known: it says nothing of its fit.
constexpr float kShrinkToFloor = -1;

// The JSON of a file, refusing a key written twice in one object (the parser would keep one silently).
engine::Json ParseLayoutFile(const fs::path& file) {
    const std::string text = ReadContentFile(file);
    // One set of keys for each object still open, innermost last, while keys holds the current key
    // at each depth. For {"Hud": {"at": 1, "at": 2}} the second "at" finds itself in the inner set
    // while keys is [Hud, at], so the duplicate is reported as "Hud.at".
    std::vector<std::set<std::string>> open;
    std::vector<std::string> keys;
    std::string duplicate;
    auto callback = [&](int, engine::Json::parse_event_t event, engine::Json& parsed) {
        using Event = engine::Json::parse_event_t;
        if (event == Event::object_start) {
            open.emplace_back();
        } else if (event == Event::object_end && !open.empty()) {
            open.pop_back();
            // Drops the keys of the object that just closed, so that a later path doesn't start
            // from a finished branch.
            if (keys.size() > open.size()) keys.resize(open.size());
        } else if (event == Event::key && !open.empty()) {
            const std::string key = parsed.get<std::string>();
            keys.resize(open.size());
            keys.back() = key;
            // Sets are kept per object, so two siblings may both have "at". Only the first
            // duplicate is remembered, as its path is what the error shows.
            if (!open.back().insert(key).second && duplicate.empty()) {
                for (const std::string& k : keys)
                    duplicate += (duplicate.empty() ? "" : ".") + k;
            }
        }
        // True keeps the parsed value. A duplicate is thrown after parsing instead of from in
        // here, where the catch below would report it as invalid JSON.
        return true;
    };
    engine::Json json;
    try {
        json = engine::Json::parse(text, callback);
    } catch (const std::exception& e) {
        throw ContentError(file.string() +
                           ": not valid JSON: " + engine::json_detail::CleanMessage(e.what()));
    }
    if (!duplicate.empty()) throw ContentError(file.string() + ": " + duplicate + ": written twice");
    // The callers walk the top level as named members, so an array or a bare value is refused
    // here.
    if (!json.is_object()) throw ContentError(file.string() + ": expected a JSON object");
    return json;
}

// The type is tested first because get<double>() on a string or an object would throw. Both 0 and
// 1 are accepted.
bool IsFraction(const engine::Json& v) {
    return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1;
}

// "#rrggbb", "#rrggbbaa", a colour of the palette, or [r, g, b(, a)] as fractions.
std::optional<Color> ColorOf(const engine::Json& v,
                             const std::map<std::string, Color, std::less<>>& palette) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // The palette wins over the hex form, so a palette colour is found whatever its name looks
        // like.
        if (const auto it = palette.find(s); it != palette.end()) return it->second;
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        // Every digit is checked beforehand because stoul would accept a valid start such as "12"
        // in "12zz" and ignore the rest.
        for (std::size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        // "#ff880080" gives rgb 0xff8800 and alpha 0x80 / 255, about 0.5. With only seven
        // characters the alpha is 1.
        const uint32_t rgb = static_cast<uint32_t>(std::stoul(s.substr(1, 6), nullptr, 16));
        const float alpha = s.size() == 9 ? std::stoul(s.substr(7, 2), nullptr, 16) / 255.0f : 1.0f;
        return Color::Hex(rgb, alpha);
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (const engine::Json& part : v)
            if (!IsFraction(part)) return std::nullopt;
        return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                     v.size() == 4 ? v[3].get<float>() : 1.0f};
    }
    return std::nullopt;
}

// Colours are resolved at once, but looks stay raw JSON: which fields a look may hold depends on
// the kind of the entry that uses it, so CheckKeys judges them after the merge.
struct Styles {
    std::map<std::string, Color, std::less<>> palette;
    std::map<std::string, engine::Json, std::less<>> looks;
};

Styles ReadStyles(const fs::path& file) {
    const engine::Json json = ParseLayoutFile(file);
    ContentReader r(json, file.string());
    for (const auto& [key, value] : json.items())
        if (key != "colors" && key != "styles") r.Fail(key, "unknown field");
    // Both checks must come before the json["..."] reads below, since indexing a const JSON object
    // with a missing key is undefined.
    if (!json.contains("colors")) r.Fail("colors", "missing");
    if (!json.contains("styles")) r.Fail("styles", "missing");
    Styles s;
    const engine::Json& colors = json["colors"];
    if (!colors.is_object()) r.Fail("colors", "expected an object of named colours");
    for (const auto& [name, value] : colors.items()) {
        // An empty palette is passed, so a palette colour can't be defined by the name of another
        // one.
        const std::optional<Color> c = ColorOf(value, {});
        if (!c) r.Fail("colors." + name, "expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] fractions");
        s.palette[name] = *c;
    }
    const engine::Json& looks = json["styles"];
    if (!looks.is_object()) r.Fail("styles", "expected an object of named styles");
    for (const auto& [name, value] : looks.items()) {
        if (!value.is_object()) r.Fail("styles." + name, "expected an object of fields");
        // Without "style" here a style can't build on another, and Merged needs a single lookup.
        // "children" is kept out so that the tree comes from the layout files alone.
        for (const char* banned : {"children", "style", "name"})
            if (value.contains(banned)) r.Fail("styles." + name + "." + banned, "a style holds looks only");
        s.looks[name] = value;
    }
    return s;
}

// The fields a kind accepts beyond kCommonKeys and the slot's own numbers and sprites. A new
// LayoutKind needs a set here: at() throws std::out_of_range for a missing one, and
// LoadLayoutContent catches ContentError only.
const std::set<std::string, std::less<>>& KeysOf(LayoutKind kind) {
    // Also serves as the list of fields for a button's caption, which ReadLook checks against the
    // Label set.
    static const std::set<std::string, std::less<>> text = {"text",        "literal",  "font",  "color",
                                                            "face",        "bold",     "align", "valign",
                                                            "lineSpacing", "shrinkTo", "wrap"};
    static const std::map<LayoutKind, std::set<std::string, std::less<>>> keys = [] {
        std::map<LayoutKind, std::set<std::string, std::less<>>> k;
        k[LayoutKind::Group] = {"tap"};
        k[LayoutKind::Row] = {"spacing", "alignRight"};
        k[LayoutKind::Image] = {"sprite", "color", "border", "preserveAspect", "blocksTaps", "tap"};
        k[LayoutKind::Button] = {"sprite", "color", "border", "tap", "caption"};
        k[LayoutKind::Label] = text;
        k[LayoutKind::Slider] = {"trackHeight", "handle", "track", "fill", "handleSprite"};
        k[LayoutKind::TextInput] = {"sprite", "placeholder", "font", "color"};
        k[LayoutKind::Dropdown] = {"sprite", "list", "arrow", "font", "color"};
        k[LayoutKind::ScrollView] = {"padding"};
        k[LayoutKind::VerticalScroll] = {"spacing", "padding"};
        return k;
    }();
    return keys.at(kind);
}

// Accepted for any kind. "note" is let through but not read by FileReader, so it can hold a remark
// in the JSON; "children" is allowed here, while the slots decide which children exist.
const std::set<std::string, std::less<>> kCommonKeys = {"note",  "style", "at",      "anchor",
                                                        "scale", "size",  "children"};

const char* KindName(LayoutKind kind) {
    switch (kind) {
        case LayoutKind::Group:
            return "group";
        case LayoutKind::Row:
            return "row";
        case LayoutKind::Image:
            return "image";
        case LayoutKind::Label:
            return "label";
        case LayoutKind::Button:
            return "button";
        case LayoutKind::Slider:
            return "slider";
        case LayoutKind::TextInput:
            return "text field";
        case LayoutKind::Dropdown:
            return "drop-down";
        case LayoutKind::ScrollView:
            return "scroll view";
        case LayoutKind::VerticalScroll:
            return "vertical list";
    }
    return "widget";
}

// Where a child's anchors measure from.
struct Parent {
    // Empty when the parent states no size or the screen sizes it. Children can then be anchored
    // to its centre only, as Place needs the size for the other anchors.
    std::optional<Vec2> size;
    bool row = false;  // a row places its members
};

// Reads one file: Read starts Entry on the top level, Entry recurses through the children, and
// seen_ gathers the paths met on the way. Use a fresh reader for each file, and keep the styles,
// the sheets and the slots alive as long as it, because it holds references and pointers to them.
class FileReader {
  public:
    FileReader(std::string file, const Styles& styles, const engine::Localization* text,
               const LayoutFileSlots& slots)
        : file_(std::move(file)), styles_(styles), text_(text) {
        // Keyed by full path, for example "Hud/Counter/Icon", the form Entry builds while it
        // descends.
        for (const LayoutSlot& s : slots.slots)
            slots_[s.path] = &s;
    }

    engine::LayoutFile Read(const engine::Json& json) {
        engine::LayoutFile out;
        out.path = file_;
        // Top-level entries have their name as path and measure their anchors from the whole
        // canvas.
        for (const auto& [name, value] : json.items())
            out.entries.push_back(
                Entry(value, name, name, Parent{Vec2{ui::kCanvasWidth, ui::kCanvasHeight}}));
        // Runs after the walk, when seen_ is complete. Slots placed and sized by the screen must
        // be written too, since their look comes from the file. In the sorted map a parent
        // precedes its children, so a missing branch is reported by its root.
        for (const auto& [path, slot] : slots_)
            if (!seen_.count(path))
                throw ContentError(file_ + ": " + path + ": missing (the screen builds a " +
                                   KindName(slot->kind) + " here)");
        return out;
    }

  private:
    // For faults found before a ContentReader exists for the merged entry, and for those where the
    // path is put together by hand.
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw ContentError(file_ + ": " + path + ": " + what);
    }

    LayoutEntry Entry(const engine::Json& json, const std::string& name, const std::string& path,
                      const Parent& parent) {
        // The slot decides the kind, so the JSON has no field for it. An entry without a slot
        // stops the load, which catches a misspelt name at once.
        const auto slot = slots_.find(path);
        if (slot == slots_.end()) Fail(path, "unknown entry: no screen builds it");
        seen_.insert(path);
        if (!json.is_object()) Fail(path, "expected an object");
        std::string style;
        const engine::Json merged = Merged(json, path, &style);
        // Unknown fields are reported before any value is read, so a misspelt field is named
        // itself and not as the missing one it was meant to be.
        CheckKeys(merged, json, *slot->second, path, style);
        ContentReader r(merged, file_, path);

        LayoutEntry e;
        e.name = name;
        e.kind = slot->second->kind;
        e.where = file_ + ": " + path;
        // Must be read before Place and ReadLook: the first needs the size for anchors, the second
        // for the missing-size check and for "tap": true. As the merged fields are read, a size
        // coming from a style is refused for a code-sized entry too.
        if (r.Has("size")) {
            if (slot->second->flags & kSizedByCode) r.Fail("size", "the screen sizes this entry itself");
            e.size = Pair(r, "size", true);
        }
        if (r.Has("scale")) {
            e.scale = r.Required<float>("scale");
            // ResolveTextFits divides by the product of the scales, so zero can't be let through.
            if (!(*e.scale > 0)) r.Fail("scale", "must be greater than 0");
        }
        Place(r, e, parent, *slot->second);
        ReadLook(r, merged, e, *slot->second);
        // The slot's numbers have no defaults. Each may be a single number or a pair: 12 is stored
        // as {12, 0} and [3, 4] as {3, 4}, so code expecting one value reads x.
        for (std::string_view number : slot->second->numbers) {
            const std::string key(number);
            if (!r.Has(key.c_str())) r.Fail(key, "missing");
            const engine::Json& v = merged[key];
            e.numbers[key] =
                v.is_number() ? Vec2{r.Required<float>(key.c_str()), 0} : Pair(r, key.c_str(), false);
        }
        if (r.Has("children")) {
            const engine::Json& children = merged["children"];
            if (!children.is_object()) r.Fail("children", "expected an object of entries by name");
            // Children anchor to this entry's own unscaled size, and lose "at" and "anchor"
            // altogether if it is a row.
            const Parent inner{e.size, e.kind == LayoutKind::Row};
            for (const auto& [childName, value] : children.items())
                e.children.push_back(Entry(value, childName, path + "/" + childName, inner));
        }
        return e;
    }

    // The entry's fields over its style's (a caption over the style's caption).
    engine::Json Merged(const engine::Json& json, const std::string& path, std::string* styleName) const {
        // An entry without a style is its own merged result. "style" itself is copied along
        // otherwise, which is why it is among the common keys.
        if (!json.contains("style")) return json;
        const engine::Json& name = json["style"];
        if (!name.is_string()) Fail(path + ".style", "expected the name of a style");
        *styleName = name.get<std::string>();
        const auto it = styles_.looks.find(*styleName);
        if (it == styles_.looks.end())
            Fail(path + ".style", "no style \"" + *styleName + "\" in styles.json");
        engine::Json merged = it->second;
        for (const auto& [key, value] : json.items()) {
            // A caption is merged field by field. With {"font": 20, "bold": true} in the style and
            // {"text": "K"} in the entry, the button keeps all three. Plain assignment would lose
            // the style's font, which ReadFont requires.
            if (key == "caption" && value.is_object() && merged.contains("caption") &&
                merged["caption"].is_object())
                for (const auto& [k, v] : value.items())
                    merged["caption"][k] = v;
            else
                merged[key] = value;
        }
        return merged;
    }

    // Looks at top-level fields only; the fields inside a caption are checked in ReadLook. The
    // entry's own JSON is passed beside the merged one to tell whether a field was written in the
    // entry or came in through its style, so the message points at the right file.
    void CheckKeys(const engine::Json& merged, const engine::Json& own, const LayoutSlot& slot,
                   const std::string& path, const std::string& style) const {
        const auto& allowed = KeysOf(slot.kind);
        for (const auto& [key, value] : merged.items()) {
            bool known = kCommonKeys.count(key) || allowed.count(key);
            for (std::string_view n : slot.numbers)
                known = known || n == key;
            for (std::string_view n : slot.sprites)
                known = known || n == key;
            if (!known)
                Fail(path + "." + key, own.contains(key)
                                           ? "unknown field for a " + std::string(KindName(slot.kind))
                                           : "unknown field for a " + std::string(KindName(slot.kind)) +
                                                 " (from style \"" + style + "\")");
        }
    }

    // Exactly two finite numbers. With size set they must also not be negative, though zero passes
    // here.
    static Vec2 Pair(ContentReader& r, const char* key, bool size) {
        const std::vector<float> v = r.Required<std::vector<float>>(key);
        if (v.size() != 2 || !std::isfinite(v[0]) || !std::isfinite(v[1])) r.Fail(key, "expected [x, y]");
        if (size && (v[0] < 0 || v[1] < 0)) r.Fail(key, "a size is not negative");
        return {v[0], v[1]};
    }

    // Its centre from the parent's centre: "at" measured from the anchor point of the parent's rectangle
    // to the same point of the entry's.
    void Place(ContentReader& r, LayoutEntry& e, const Parent& parent, const LayoutSlot& slot) const {
        // The position may be owned by the screen or by a row. Writing one anyway is an error, so
        // nobody edits a value that would have no effect.
        const bool byCode = (slot.flags & kPlacedByCode) || parent.row;
        for (const char* key : {"at", "anchor"})
            if (byCode && r.Has(key))
                r.Fail(key, parent.row ? "a row places its members" : "the screen places this entry itself");
        if (r.Has("at")) e.at = Pair(r, "at", false);
        if (!r.Has("anchor")) return;
        const std::string anchor = r.Required<std::string>("anchor");
        static const std::map<std::string, Vec2, std::less<>> kAnchors = {
            {"center", {0, 0}},     {"top", {0, -1}},         {"bottom", {0, 1}},
            {"left", {-1, 0}},      {"right", {1, 0}},        {"top-left", {-1, -1}},
            {"top-right", {1, -1}}, {"bottom-left", {-1, 1}}, {"bottom-right", {1, 1}}};
        const auto it = kAnchors.find(anchor);
        if (it == kAnchors.end())
            r.Fail("anchor",
                   "expected center, top, bottom, left, right, top-left, top-right, bottom-left or "
                   "bottom-right");
        const Vec2 a = it->second;
        // The centre needs no shift, so it works even where the sizes of parent and entry are
        // unknown.
        if (a.x == 0 && a.y == 0) return;
        if (!parent.size) r.Fail("anchor", "its parent has no size to anchor to");
        if (!e.size) r.Fail("anchor", "an anchored entry needs a size");
        // Half the difference in size brings the two edges together, and "at" then counts from
        // there. In a parent 1000 wide, an entry 200 wide anchored right with x -10 gets -10 +
        // (1000 - 200) / 2 = 390, so its right edge lies at 490, 10 inside the parent's edge at
        // 500. Top is -1 because y grows downwards.
        e.at.x += a.x * (parent.size->x - e.size->x) / 2;
        e.at.y += a.y * (parent.size->y - e.size->y) / 2;
    }

    // Reads the fields belonging to the kind, then what kinds share: the size check, the slot's
    // sprites and "tap". It counts on CheckKeys having refused fields that don't fit the kind.
    void ReadLook(ContentReader& r, const engine::Json& json, LayoutEntry& e, const LayoutSlot& slot) const {
        switch (e.kind) {
            case LayoutKind::Group:
                break;
            case LayoutKind::Row:
                e.spacing = r.Optional<float>("spacing", e.spacing);
                e.alignRight = r.Optional<bool>("alignRight", false);
                break;
            case LayoutKind::Image:
            case LayoutKind::Button:
                ReadPicture(r, json, e);
                if (e.kind == LayoutKind::Button) {
                    // The caption is optional, but once present it needs a font, from the entry or
                    // its style.
                    if (auto caption = r.OptionalObject("caption")) {
                        for (const auto& [key, value] : json["caption"].items())
                            if (!KeysOf(LayoutKind::Label).count(key))
                                caption->Fail(key, "unknown field for a caption");
                        ReadText(*caption, json["caption"], e.text);
                    }
                } else {
                    e.preserveAspect = r.Optional<bool>("preserveAspect", false);
                    e.blocksTaps = r.Optional<bool>("blocksTaps", false);
                }
                break;
            case LayoutKind::Label:
                ReadText(r, json, e.text);
                break;
            case LayoutKind::Slider:
                e.numbers["trackHeight"] = {r.Required<float>("trackHeight"), 0};
                e.numbers["handle"] = Pair(r, "handle", true);
                // In the JSON "handle" is the handle's size, so its picture is written as
                // "handleSprite". Both end up under "handle", one in numbers and one in sprites.
                // The comparison goes through std::string to compare text instead of pointers.
                for (const char* key : {"track", "fill", "handleSprite"})
                    e.sprites[key == std::string("handleSprite") ? "handle" : key] = Sprite(r, key);
                break;
            case LayoutKind::TextInput:
                e.sprite = Sprite(r, "sprite");
                // The placeholder is required and must be a localization key; a literal isn't
                // accepted here.
                e.text.key = Key(r, "placeholder");
                ReadFont(r, json, e.text);
                break;
            case LayoutKind::Dropdown:
                e.sprite = Sprite(r, "sprite");
                e.sprites["list"] = Sprite(r, "list");
                e.sprites["arrow"] = Sprite(r, "arrow");
                ReadFont(r, json, e.text);
                break;
            case LayoutKind::ScrollView:
                e.numbers["padding"] = {r.Optional<float>("padding", 0), 0};
                break;
            case LayoutKind::VerticalScroll:
                e.spacing = r.Optional<float>("spacing", 0);
                e.numbers["padding"] = {r.Optional<float>("padding", 0), 0};
                break;
        }
        // Containers may go without a size. Other kinds must state one, unless the screen sizes
        // them.
        const bool sizeless = e.kind == LayoutKind::Group || e.kind == LayoutKind::Row ||
                              e.kind == LayoutKind::ScrollView || e.kind == LayoutKind::VerticalScroll;
        if (!sizeless && !e.size && !(slot.flags & kSizedByCode)) r.Fail("size", "missing");
        // Sprites the slot asks for, such as "unaffordable", are required whatever the kind.
        for (std::string_view key : slot.sprites)
            e.sprites[std::string(key)] = Sprite(r, std::string(key).c_str());
        // "tap": true takes presses on the whole entry.
        if (r.Has("tap") && json["tap"].is_boolean()) {
            if (!json["tap"].get<bool>()) r.Fail("tap", "leave it out for an entry that takes no presses");
            if (!e.size) r.Fail("tap", "true needs a size; give the area as [width, height]");
            // Uses the size read in Entry, so the pressed area follows later changes of the size.
            e.tap = e.size;
        } else if (r.Has("tap")) {
            e.tap = Pair(r, "tap", true);
        }
    }

    // All three fields are optional. An image without a sprite keeps an empty name, which
    // SpriteUses leaves out.
    void ReadPicture(ContentReader& r, const engine::Json& json, LayoutEntry& e) const {
        if (r.Has("sprite")) e.sprite = Sprite(r, "sprite");
        if (r.Has("color")) e.color = ColorAt(r, json, "color");
        if (r.Has("border")) e.border = r.Required<float>("border");
    }

    // The part labels, captions, text fields and drop-downs share. The size has no default, and it
    // must be set before ReadText compares shrinkTo with it.
    void ReadFont(ContentReader& r, const engine::Json& json, TextLook& t) const {
        t.size = r.Required<float>("font");
        if (!(t.size > 0)) r.Fail("font", "must be greater than 0");
        if (r.Has("color")) t.color = ColorAt(r, json, "color");
    }

    void ReadText(ContentReader& r, const engine::Json& json, TextLook& t) const {
        ReadFont(r, json, t);
        if (r.Has("text")) t.key = Key(r, "text");
        t.literal = r.Optional<std::string>("literal", "");
        // Having neither is allowed, which leaves the text to the screen. The check sees merged
        // fields, so a literal in a style clashes with a key in the entry.
        if (!t.key.empty() && !t.literal.empty()) r.Fail("literal", "a text is a key or a literal, not both");
        t.face =
            Choice(r, "face", {{"ui", engine::FontFace::Ui}, {"pixel", engine::FontFace::Pixel}}, t.face);
        t.bold = r.Optional<bool>("bold", false);
        using Align = engine::Label::Align;
        t.align = Choice(
            r, "align", {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}}, t.align);
        using VAlign = engine::Label::VerticalAlign;
        t.verticalAlign = Choice(
            r, "valign", {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}},
            t.verticalAlign);
        t.lineSpacing = r.Optional<float>("lineSpacing", 0);
        t.shrinkTo = r.Optional<float>("shrinkTo", kShrinkToFloor);
        // The range is checked only for a written value, since the marker -1 would fail it.
        // Written values can't be negative, so none can be mistaken for the marker.
        if (r.Has("shrinkTo") && (t.shrinkTo < 0 || t.shrinkTo > t.size))
            r.Fail("shrinkTo", "must be from 0 to the font size");
        t.wrap =
            Choice(r, "wrap", {{"width", TextLook::Wrap::Width}, {"none", TextLook::Wrap::None}}, t.wrap);
    }

    // Maps a word to its value, and returns the fallback if the field is absent. The names are
    // gathered along the way, so a word that matches nothing has passed them all and the error can
    // list every option.
    template <class T>
    static T Choice(ContentReader& r, const char* key,
                    std::initializer_list<std::pair<const char*, T>> options, T fallback) {
        if (!r.Has(key)) return fallback;
        const std::string value = r.Required<std::string>(key);
        std::string names;
        for (const auto& [name, v] : options) {
            if (value == name) return v;
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        r.Fail(key, "expected one of " + names);
    }

    // Checks that there is a name, not that such a sprite exists; SpriteUses lists the names
    // together with the entries that use them.
    static std::string Sprite(ContentReader& r, const char* key) {
        std::string name = r.Required<std::string>(key);
        if (name.empty()) r.Fail(key, "empty sprite name");
        return name;
    }

    std::string Key(ContentReader& r, const char* key) const {
        std::string k = r.Required<std::string>(key);
        if (k.empty()) r.Fail(key, "empty localization key");
        // Skipped when no sheets were given.
        if (text_ && !text_->HasKey(k)) r.Fail(key, "localization key \"" + k + "\" is not in the sheets");
        return k;
    }

    Color ColorAt(ContentReader& r, const engine::Json& json, const char* key) const {
        const std::optional<Color> c = ColorOf(json[key], styles_.palette);
        if (!c)
            r.Fail(key,
                   "expected a colour of styles.json, \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] fractions");
        return *c;
    }

    std::string file_;
    const Styles& styles_;
    const engine::Localization* text_;
    std::map<std::string, const LayoutSlot*> slots_;
    // Paths met so far; a slot missing from it once the walk ends is an entry the file lacks.
    std::set<std::string> seen_;
};

std::string Size(Vec2 v) {
    std::ostringstream s;
    s << v.x << " x " << v.y;
    return s.str();
}

}  // namespace

// An unknown name gives a shared empty file instead of failing, so a caller can loop over its
// entries without a check.
const engine::LayoutFile& LayoutContent::operator[](std::string_view file) const {
    const auto it = files.find(file);
    if (it != files.end()) return it->second;
    static const engine::LayoutFile empty;
    return empty;
}

std::vector<LayoutContent::SpriteUse> LayoutContent::SpriteUses() const {
    std::vector<SpriteUse> out;
    // A sprite is listed once for each use. Extra sprites add their key to the place, as in
    // "Hud/buildingsPanel/Card.unaffordable", so the reader knows which field to correct.
    for (const auto& [name, file] : files)
        engine::ForEachEntry(file, [&](const LayoutEntry& e, float) {
            if (!e.sprite.empty()) out.push_back({e.sprite, e.where});
            for (const auto& [key, sprite] : e.sprites)
                out.push_back({sprite, e.where + "." + key});
        });
    return out;
}

namespace {

// A text that says nothing of its fit shrinks, before it breaks a word, down to the readable floor in
// canvas units: in its own units, the floor over the scales it stands in, at which it is measured too.
void ResolveTextFits(std::vector<LayoutEntry>& entries, float parentScale) {
    for (LayoutEntry& e : entries) {
        // Scales multiply down the tree: 0.5 inside 0.8 draws at 0.4.
        const float scale = parentScale * e.scale.value_or(1.0f);
        e.text.measureScale = scale;
        // If the smallest size were 12, a text under scale 0.5 would get 24 in its own units, or
        // its font size where that is less, so that shrinking can't enlarge it. Comparing floats
        // for equality works because the marker is stored and tested as the same constant.
        if (e.text.shrinkTo == kShrinkToFloor)
            e.text.shrinkTo = std::min(e.text.size, engine::kMinTextSize / scale);
        ResolveTextFits(e.children, scale);
    }
}

}  // namespace

// Call it after ResolveTextFits. Before that, shrinkTo may still hold the marker -1 instead of a
// size.
std::vector<std::string> LayoutReachFaults(const engine::LayoutFile& file) {
    std::vector<std::string> faults;
    engine::ForEachEntry(file, [&](const LayoutEntry& e, float scale) {
        // An entry the screen sizes itself is measured on the built screen only.
        if (const std::optional<Vec2> hit = e.HitArea(); hit && (e.size || e.tap)) {
            // An area of 80 x 80 under a total scale of 0.5 counts as 40 x 40. Both sides must
            // reach the touch unit, so a wide but flat strip is a fault too.
            const Vec2 canvas{hit->x * scale, hit->y * scale};
            if (canvas.x < engine::kTouchUnit || canvas.y < engine::kTouchUnit)
                faults.push_back(e.where + ": takes presses on " + Size(canvas) + ", under the " +
                                 Size({engine::kTouchUnit, engine::kTouchUnit}) + " a finger needs");
        }
        // Only these kinds carry text read by ReadLook. They are judged by the smallest size they
        // can be drawn at, not by their font size.
        switch (e.kind) {
            case LayoutKind::Label:
            case LayoutKind::Button:
            case LayoutKind::TextInput:
            case LayoutKind::Dropdown:
                if (e.text.Floor() * scale < engine::kMinTextSize) {
                    std::ostringstream s;
                    s << e.where << ": text can be drawn at " << e.text.Floor() * scale << ", under the "
                      << engine::kMinTextSize << " a phone shows readably";
                    faults.push_back(s.str());
                }
                break;
            default:
                break;
        }
    });
    return faults;
}

LayoutContentResult LoadLayoutContent(const fs::path& dir, const engine::Localization* text) {
    LayoutContentResult result;
    try {
        // Starts with every file found and loses each one as it is read, so a leftover or misnamed
        // file shows up at the end.
        std::set<std::string> unread;
        for (const fs::path& file : ListContentFiles(dir))
            unread.insert(file.stem().string());
        const Styles styles = ReadStyles(dir / (std::string(kStylesFile) + ".json"));
        unread.erase(kStylesFile);
        LayoutContent layouts;
        for (const LayoutFileSlots& slots : LayoutSlots()) {
            const fs::path path = dir / (std::string(slots.file) + ".json");
            const engine::Json json = ParseLayoutFile(path);
            FileReader reader(path.string(), styles, text, slots);
            engine::LayoutFile file = reader.Read(json);
            // Must run before the check below, and at scale 1 because top-level entries stand
            // directly on the canvas.
            ResolveTextFits(file.entries, 1.0f);
            // All faults of the file are collected, but just the first becomes the error.
            if (const std::vector<std::string> faults = LayoutReachFaults(file); !faults.empty())
                throw ContentError(faults.front());
            layouts.files[std::string(slots.file)] = std::move(file);
            unread.erase(std::string(slots.file));
        }
        if (!unread.empty())
            throw ContentError((dir / (*unread.begin() + ".json")).string() + ": no screen reads this file");
        // Set only after every file has passed, so a result holds either complete layouts or an
        // error, never part of them.
        result.layouts = std::move(layouts);
    } catch (const ContentError& e) {
        // Other exceptions pass through to the caller.
        result.error = e.what();
    }
    return result;
}

}  // namespace kemet
