// The shipped pixel art covers every picture the content names: the tile templates' sprites and the fog,
// plus the effects and HUD pieces the scenes draw. Each picture is really drawn, and the map pictures
// fill their square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/SpriteLibrary.h"

namespace fs = std::filesystem;
using engine::SpriteLibrary;
using engine::SpritePtr;

namespace {

// Rooted in a macro the build has to define; the art, tile and scene paths below hang from it.
const fs::path kContent = fs::path(KEMET_SOURCE_DIR) / "content";

// Where a sprite name was found: "<file> <key>".
using Uses = std::map<std::string, std::set<std::string>>;

// The length test comes first because the sizes are unsigned: for "fog" and "Sprite", 3 - 6 would
// wrap to a huge offset. The match is case-sensitive, so "tileSprite" passes and a key named
// "sprite" does not.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every string under a key ending in "Sprite", at any depth (build options sit in arrays).
void CollectSprites(const nlohmann::json& node, const std::string& file, Uses& uses) {
    // Values that are neither object nor array fall through both branches, which ends the
    // recursion and also makes a null or discarded document count as having no sprites.
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (EndsWith(key, "Sprite")) {
                // The use text joins file and key, as in "Plain.json tileSprite". Uses are kept in
                // a set, so the same key met many times in one file with the same sprite leaves
                // one entry.
                if (value.is_string()) uses[value.get<std::string>()].insert(file + " " + key);
                if (value.is_array())
                    for (const auto& v : value)
                        if (v.is_string()) uses[v.get<std::string>()].insert(file + " " + key);
            }
            // The descent happens for matching keys too, so objects nested under a key ending in
            // "Sprite" are still searched.
            CollectSprites(value, file, uses);
        }
    } else if (node.is_array()) {
        for (const auto& v : node)
            CollectSprites(v, file, uses);
    }
}

// Reports a missing or malformed file as a non-fatal failure and still returns a value. Callers
// need no check of their own: CollectSprites() finds nothing in such a value, and contains() on it
// is false.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        ADD_FAILURE() << "cannot open " << file;
        return {};
    }
    // The last argument turns parse exceptions off; a syntax error then comes back as a discarded
    // value, which the next line turns into a test failure naming the file.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) ADD_FAILURE() << file << " is not valid JSON";
    return doc;
}

// The art library together with the names the content refers to, gathered once and shared
// read-only by the tests. Every name in onMap or buttonLooks is in all as well, and a name used
// under both kinds of key lands in both of the smaller maps.
struct ShippedArt {
    SpriteLibrary library;
    std::string loadError;
    bool loaded = false;
    Uses all;          // every referenced name
    Uses onMap;        // names shown as a map square: tile pictures and fog
    Uses buttonLooks;  // names of build-list entry looks

    ShippedArt() {
        // The outcome is stored rather than asserted, since GoogleTest's ASSERT macros cannot be
        // used in a constructor. TheArtFolderLoadsWithoutFaults reports it.
        loaded = library.LoadFolder(kContent / "art", &loadError);
        std::vector<fs::path> templates;
        for (const auto& entry : fs::directory_iterator(kContent / "tiles"))
            if (entry.path().extension() == ".json") templates.push_back(entry.path());
        // A directory is iterated in no specified order; sorting makes the files, and so any
        // failures about them, come in the same order on each run.
        std::sort(templates.begin(), templates.end());
        for (const fs::path& file : templates) {
            // Starts empty for each file, so the loop below sorts only this file's uses into the
            // maps.
            Uses found;
            CollectSprites(ReadJson(file), file.filename().string(), found);
            for (const auto& [name, where] : found) {
                for (const std::string& w : where) {
                    all[name].insert(w);
                    // The leading space makes the whole key count, not just its end:
                    // "inactiveSprite" itself ends in "activeSprite", and without the space a key
                    // such as "reactiveSprite" would be taken for a button look instead of a map
                    // picture.
                    const bool button = EndsWith(w, " activeSprite") || EndsWith(w, " inactiveSprite");
                    (button ? buttonLooks : onMap)[name].insert(w);
                }
            }
        }
        const nlohmann::json game = ReadJson(kContent / "scene" / "game.json");
        // The key "fogOfWars" does not end in "Sprite", so CollectSprites() would pass over it;
        // the list is read by name here and its entries count as map pictures.
        if (game.contains("fogOfWars") && game["fogOfWars"].is_array()) {
            for (const auto& fog : game["fogOfWars"]) {
                if (!fog.is_string()) continue;
                all[fog.get<std::string>()].insert("game.json fogOfWars");
                onMap[fog.get<std::string>()].insert("game.json fogOfWars");
            }
        }
    }
    // The object is built at the first call and reused, so the tests can run in any order or
    // alone. Failures raised while reading the files are therefore reported under whichever test
    // calls this first.
    static const ShippedArt& Get() {
        static const ShippedArt art;
        return art;
    }
};

// Joins the uses for a failure message, in the set's sorted order: "A.json x" and "B.json y"
// become "A.json x, B.json y".
std::string Where(const std::set<std::string>& uses) {
    std::string out;
    for (const std::string& u : uses)
        out += (out.empty() ? "" : ", ") + u;
    return out;
}

// Pixels carry their alpha in the lowest byte: 0x112233ff is opaque, 0x11223300 fully transparent.
uint8_t Alpha(uint32_t rgba) {
    return rgba & 0xff;
}

TEST(ArtContentTest, TheArtFolderLoadsWithoutFaults) {
    const ShippedArt& art = ShippedArt::Get();
    // Both are checked, so a load that claims success but leaves a message still fails.
    EXPECT_TRUE(art.loaded);
    EXPECT_EQ(art.loadError, "");
}

TEST(ArtContentTest, TheCollectorFindsEachKindOfReference) {
    // Guards the checks below against passing on an empty list: one name per kind of key.
    const ShippedArt& art = ShippedArt::Get();
    // Each pair is a sprite and one use that must be among those recorded for it; further uses are
    // allowed. File names and keys have to match the content letter for letter, "Orchad.json"
    // included.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"plain", "Plain.json tileSprite"},
        {"orchard_empty", "Orchad.json appleTreeEmptySprite"},
        {"meadow_flowers", "Meadow.json meadowAlternativeSprite"},
        {"button_active", "Plain.json activeSprite"},
        {"button_inactive", "Plain.json inactiveSprite"},
        {"fog_2", "game.json fogOfWars"},
    };
    for (const auto& [name, use] : expected) {
        auto it = art.all.find(name);
        // Has to be an ASSERT: the next line reads through the iterator, which is not valid for a
        // name that was not found.
        ASSERT_NE(it, art.all.end()) << name;
        EXPECT_EQ(it->second.count(use), 1u) << name << " found only in " << Where(it->second);
    }
    EXPECT_GE(art.onMap.size(), 41u);  // a picture per tile kind, the fog besides
}

TEST(ArtContentTest, EveryReferencedSpriteExists) {
    const ShippedArt& art = ShippedArt::Get();
    // An EXPECT rather than an ASSERT, so one run lists every missing sprite along with the files
    // that name it.
    for (const auto& [name, uses] : art.all)
        EXPECT_TRUE(art.library.Has(name)) << "no sprite \"" << name << "\", named by " << Where(uses);
}

TEST(ArtContentTest, EverySpriteIsDrawnWithAtLeastThreeColours) {
    const ShippedArt& art = ShippedArt::Get();
    // An empty library would let the loop below pass without having looked at a single sprite.
    ASSERT_GT(art.library.Count(), 0u);
    for (const std::string& name : art.library.Names()) {
        SpritePtr s = art.library.Get(name);
        ASSERT_NE(s, nullptr) << name;
        // Whole pixel values are compared, alpha included, so one colour at two opacities counts
        // as two. Fully transparent pixels are left out whatever their colour bytes hold.
        std::set<uint32_t> colours;
        for (uint32_t p : s->pixels)
            if (Alpha(p) != 0) colours.insert(p);
        // A fully transparent sprite fails the next check as well; this one gives the clearer
        // reason.
        EXPECT_FALSE(colours.empty()) << name << " is fully transparent";
        EXPECT_GE(colours.size(), 3u) << name << " uses " << colours.size() << " colours";
    }
}

TEST(ArtContentTest, MapPicturesFillTheirSquareAndDifferFromEachOther) {
    // A see-through pixel would show the backdrop between tiles; two equal pictures would make two
    // kinds look alike.
    const ShippedArt& art = ShippedArt::Get();
    // The pixels are the key and the first sprite that has them is the value. When a later sprite
    // brings the same pixels, emplace() inserts nothing and hands back the earlier entry, whose
    // name goes into the message.
    std::map<std::vector<uint32_t>, std::string> seen;
    for (const auto& [name, uses] : art.onMap) {
        SpritePtr s = art.library.Get(name);
        if (!s) continue;  // reported by EveryReferencedSpriteExists
        EXPECT_EQ(s->width, 16) << name;
        EXPECT_EQ(s->height, 16) << name;
        EXPECT_FALSE(s->sliced()) << name;
        // Anything below full alpha counts as a hole, so a single pixel at 0xfe is enough to fail
        // the picture.
        const auto holes =
            std::count_if(s->pixels.begin(), s->pixels.end(), [](uint32_t p) { return Alpha(p) != 0xff; });
        EXPECT_EQ(holes, 0) << name << " (" << Where(uses) << ") has pixels that are not opaque";
        auto [it, fresh] = seen.emplace(s->pixels, name);
        EXPECT_TRUE(fresh) << name << " is the same picture as " << it->second;
    }
}

TEST(ArtContentTest, ButtonLooksStretch) {
    const ShippedArt& art = ShippedArt::Get();
    ASSERT_FALSE(art.buttonLooks.empty());
    for (const auto& [name, uses] : art.buttonLooks) {
        SpritePtr s = art.library.Get(name);
        if (!s) continue;
        // Map pictures must not be sliced and button looks must be, so a sprite that the content
        // uses in both roles fails one of the two tests.
        EXPECT_TRUE(s->sliced()) << name << " (" << Where(uses) << ") has no border to stretch by";
    }
}

// The effects and HUD pieces the scenes draw by name, with the shape each must have.
struct Piece {
    const char* name;
    int width, height;  // 0: any
    bool sliced;
};

TEST(ArtContentTest, EffectAndHudPiecesHaveTheirShape) {
    const Piece pieces[] = {
        {"fire_1", 16, 16, false},     {"fire_2", 16, 16, false},         {"fire_3", 16, 16, false},
        {"plague_1", 16, 16, false},   {"plague_2", 16, 16, false},       {"explore_1", 16, 16, false},
        {"explore_2", 16, 16, false},  {"explore_3", 16, 16, false},      {"build_1", 16, 16, false},
        {"build_2", 16, 16, false},    {"flood_reveal_1", 16, 16, false}, {"flood_reveal_2", 16, 16, false},
        {"highlight", 16, 16, false},  {"range_small", 16, 16, true},     {"range_medium", 16, 16, true},
        {"range_large", 16, 16, true}, {"counter_bg", 0, 0, true},        {"bar_bg", 0, 0, true},
        {"bar_fill", 0, 0, true},      {"arrow_left", 16, 16, false},     {"arrow_right", 16, 16, false},
        {"gauge_fire", 16, 16, false}, {"gauge_flood", 16, 16, false},    {"gauge_plague", 16, 16, false},
        {"button_active", 0, 0, true}, {"button_inactive", 0, 0, true},   {"close", 16, 16, false},
        {"menu", 16, 16, false},       {"pause", 16, 16, false},          {"play", 16, 16, false},
    };
    const ShippedArt& art = ShippedArt::Get();
    for (const Piece& p : pieces) {
        SpritePtr s = art.library.Get(p.name);
        ASSERT_NE(s, nullptr) << p.name;
        // A size of 0 in the table skips the comparison, for pieces that may be drawn at any size.
        if (p.width) {
            EXPECT_EQ(s->width, p.width) << p.name;
        }
        if (p.height) {
            EXPECT_EQ(s->height, p.height) << p.name;
        }
        EXPECT_EQ(s->sliced(), p.sliced) << p.name;
        if (s->sliced()) {
            // The borders must leave at least one column and one row between them: in a 16-pixel
            // width, borders of 7 and 8 leave one column, while 8 and 8 leave none and fail.
            EXPECT_LT(s->borderL + s->borderR, s->width) << p.name << " has no middle to stretch";
            EXPECT_LT(s->borderT + s->borderB, s->height) << p.name << " has no middle to stretch";
        }
    }
    // The bar's fill is laid over its groove, so both stretch alike.
    SpritePtr bg = art.library.Get("bar_bg"), fill = art.library.Get("bar_fill");
    ASSERT_TRUE(bg && fill);
    // Comparing the four borders as one list shows all the numbers of both sprites when they
    // differ.
    EXPECT_EQ(std::vector<int>({bg->borderL, bg->borderT, bg->borderR, bg->borderB}),
              std::vector<int>({fill->borderL, fill->borderT, fill->borderR, fill->borderB}));
}

TEST(ArtContentTest, FramesAndOutlinesLeaveTheTileVisible) {
    // Drawn over a tile: the selection frame and range outlines are open in the middle, and every
    // animation frame differs from the one before it.
    const ShippedArt& art = ShippedArt::Get();
    for (const char* name : {"highlight", "range_small", "range_medium", "range_large"}) {
        SpritePtr s = art.library.Get(name);
        ASSERT_NE(s, nullptr) << name;
        // Pixels are stored row by row, so for 16 by 16 the centre is 8 * 16 + 8 = 136. Only this
        // one pixel is tested, and it has to be less than half opaque.
        const uint32_t centre = s->pixels[(s->height / 2) * s->width + s->width / 2];
        EXPECT_LT(Alpha(centre), 0x80) << name << " hides the tile under it";
        // Index width + 1 is the second pixel of the second row, one step in from the top left
        // corner on both axes; the outline has to be fully opaque there.
        EXPECT_EQ(Alpha(s->pixels[s->width + 1]), 0xff) << name << " has no solid frame near its corner";
    }
    const std::vector<std::vector<std::string>> animations = {
        {"fire_1", "fire_2", "fire_3"},          {"plague_1", "plague_2"},
        {"explore_1", "explore_2", "explore_3"}, {"build_1", "build_2"},
        {"flood_reveal_1", "flood_reveal_2"},    {"fog_1", "fog_2", "fog_3"},
    };
    for (const auto& frames : animations) {
        // Starts at 1 so that each frame has a predecessor: for three frames, the pairs are 1 with
        // 2 and 2 with 3.
        for (size_t i = 1; i < frames.size(); ++i) {
            SpritePtr a = art.library.Get(frames[i - 1]), b = art.library.Get(frames[i]);
            ASSERT_TRUE(a && b) << frames[i];
            EXPECT_NE(a->pixels, b->pixels) << frames[i] << " repeats " << frames[i - 1];
        }
    }
    for (const auto& frames : animations) {
        // Fog listed in game.json is a map picture and must be opaque, the opposite of what is
        // asked here of the effects.
        if (frames[0].starts_with("fog")) continue;
        for (const std::string& f : frames) {
            SpritePtr s = art.library.Get(f);
            ASSERT_NE(s, nullptr) << f;
            // One fully transparent pixel is enough to pass.
            EXPECT_TRUE(
                std::any_of(s->pixels.begin(), s->pixels.end(), [](uint32_t p) { return Alpha(p) == 0; }))
                << f << " covers the whole tile";
        }
    }
}

}  // namespace
