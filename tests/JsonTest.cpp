/*
 * Pins down how ToJson writes values and how FromJson reads them back, using small records
 * registered with KEMET_JSON_RECORD. Writing is checked against exact text, so a change in key
 * order, number format or escaping shows up at once. Reading returns a JsonResult, which tests as
 * true on success and otherwise carries an error text and no value. The failure tables match a
 * piece of that error, mostly the path to the bad field and the reason. The tests build their own
 * values and share no state, so their order does not matter.
 */
#include "engine/services/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace jsontest {

// Values are written as their number, so the order matters: Field is 2 in the expected texts, and
// moving an entry would break them.
enum class Terrain { Sand, Water, Field };

// The member defaults double as the result for keys missing from the text. The defaulted
// comparison covers all members, so a field lost on the way through JSON makes two tiles unequal.
struct Tile {
    int x = 0;
    int y = 0;
    Terrain terrain = Terrain::Sand;
    bool built = false;
    float fertility = 0.0f;
    std::string name;
    std::vector<int> neighbours;

    bool operator==(const Tile&) const = default;
};
// The names stand in the same order as the members, which is the key order the exact-text tests
// expect.
KEMET_JSON_RECORD(Tile, x, y, terrain, built, fertility, name, neighbours)

// Declared out of alphabetical order on purpose, with defaults that are not zero.
struct Region {
    // A default other than zero lets a test tell a field that was left alone from one that was
    // reset: a missing rate must read 2.5, not 0.
    std::string zone = "delta";
    Tile capital;
    std::vector<Tile> tiles;
    double rate = 2.5;
    // An empty optional is written as null, and a missing key leaves it empty.
    std::optional<int> bonus;
    std::map<std::string, float> weights;
    // A one-byte integer has to be written as a number, not as a character, and gives the range
    // tests a narrow limit of 0 to 255.
    uint8_t level = 3;
    int64_t seed = -1;
    // std::vector<bool> hands out proxy objects instead of real references, so it needs checking
    // apart from the other vectors.
    std::vector<bool> flags;
    std::vector<float> curve;

    bool operator==(const Region&) const = default;
};
KEMET_JSON_RECORD(Region, zone, capital, tiles, rate, bonus, weights, level, seed, flags, curve)

struct Empty {
    bool operator==(const Empty&) const = default;
};
// A record with no fields must still register, and is written as an empty object.
KEMET_JSON_RECORD(Empty)

struct Measure {
    float value = 0.0f;
};
KEMET_JSON_RECORD(Measure, value)

}  // namespace jsontest

namespace engine {
namespace {

using jsontest::Empty;
using jsontest::Measure;
using jsontest::Region;
using jsontest::Terrain;
using jsontest::Tile;

Tile Giza() {
    return Tile{3, 4, Terrain::Field, true, 0.1f, "Giza", {1, 2}};
}

TEST(JsonTest, SmallRecordIsExactCompactText) {
    EXPECT_EQ(ToJson(Giza()),
              R"({"x":3,"y":4,"terrain":2,"built":true,"fertility":0.1,"name":"Giza","neighbours":[1,2]})");
    EXPECT_EQ(ToJson(Tile{}),
              R"({"x":0,"y":0,"terrain":0,"built":false,"fertility":0,"name":"","neighbours":[]})");
    EXPECT_EQ(ToJson(Empty{}), "{}");
}

TEST(JsonTest, KeysFollowDeclarationOrder) {
    Region region;
    region.bonus = 7;
    region.weights = {{"wheat", 0.25f}, {"flax", 1.5f}};
    const std::string text = ToJson(region);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(' '), std::string::npos);

    // This relies on Json keeping keys in text order; an object that sorted them would put bonus
    // first and fail the comparison.
    const Json parsed = Json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zone", "capital", "tiles", "rate", "bonus", "weights", "level",
                                              "seed", "flags", "curve"}));
    std::vector<std::string> capitalKeys;
    for (const auto& [key, value] : parsed["capital"].items())
        capitalKeys.push_back(key);
    EXPECT_EQ(capitalKeys,
              (std::vector<std::string>{"x", "y", "terrain", "built", "fertility", "name", "neighbours"}));
    EXPECT_TRUE(parsed["bonus"].is_number_integer());
    EXPECT_TRUE(parsed["tiles"].is_array());
}

TEST(JsonTest, FieldTypesAreWrittenAsPlainJson) {
    Region region;
    // The quote, newline, tab and backslash must each come out escaped. In the raw literal below,
    // \n is two characters, a backslash and an n, not a line break.
    region.zone = "say \"hi\"\n\t\\";
    region.bonus.reset();
    region.flags = {true, false};
    region.curve = {0.1f, 1.0f, 1e20f, -2.5f, 3e-7f};
    region.level = 255;
    region.seed = INT64_MIN;
    // The text of a default Tile is pinned by the first test, so it is reused here. Whole floats
    // lose their decimal point, and exponents have a sign and at least two digits: 1e20f becomes
    // 1e+20 and 3e-7f becomes 3e-07.
    EXPECT_EQ(ToJson(region),
              R"({"zone":"say \"hi\"\n\t\\","capital":)" + ToJson(Tile{}) +
                  R"(,"tiles":[],"rate":2.5,"bonus":null,"weights":{},"level":255,)"
                  R"("seed":-9223372036854775808,"flags":[true,false],"curve":[0.1,1,1e+20,-2.5,3e-07]})");
}

TEST(JsonTest, FloatsUseTheirShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Shortest means the fewest digits that read back as the same float. Widened to double, 0.1f
    // is about 0.10000000149, and those extra digits must not reach the text.
    const Case cases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f, "1"},
        {-0.5f, "-0.5"},
        {2.5e-3f, "0.0025"},
        {123.456f, "123.456"},
        {1e-10f, "1e-10"},
        {16777216.0f, "16777216"},
        {3.4028235e38f, "3.4028235e+38"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {-3.4028235e38f, "-3.4028235e+38"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToJson(Measure{c.value}), std::string(R"({"value":)") + c.text + "}") << c.text;
        const JsonResult<Measure> back = FromJson<Measure>(ToJson(Measure{c.value}));
        ASSERT_TRUE(back) << back.error;
        // Zero and minus zero compare equal here, so the sign of -0 is proved by the text check
        // above.
        EXPECT_EQ(back.value->value, c.value) << c.text;
    }
    // The one float whose shortest decimal would round to its neighbour through a double still comes back.
    const float tricky = 7.038531e-26f;
    const JsonResult<Measure> back = FromJson<Measure>(ToJson(Measure{tricky}));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.value->value, tricky);
    // JSON has no NaN: it is written as null, which no float field accepts.
    EXPECT_EQ(ToJson(Measure{std::numeric_limits<float>::quiet_NaN()}), R"({"value":null})");
}

TEST(JsonTest, RoundTripKeepsEveryField) {
    Region region;
    // The two escaped bytes are one valid UTF-8 character, which must pass through unchanged.
    region.zone = "Thebes \xCE\xB1";
    region.capital = Giza();
    region.tiles = {Giza(), Tile{-1, 9, Terrain::Water, false, 0.75f, "", {}}};
    // As a double, 0.1 would come back as about 0.10000000149 if it passed through a float on the
    // way.
    region.rate = 0.1;
    region.bonus = -4;
    region.weights = {{"wheat", 0.2f}, {"flax", 3.0f}};
    region.level = 0;
    // Too large for 32 bits, so a narrowed integer would show.
    region.seed = 1234567890123LL;
    region.flags = {false, true, true};
    region.curve = {0.7f, 1e-3f};

    const JsonResult<Region> back = FromJson<Region>(ToJson(region));
    ASSERT_TRUE(back) << back.error;
    EXPECT_TRUE(back.error.empty());
    EXPECT_EQ(*back.value, region);
    EXPECT_EQ(ToJson(*back.value), ToJson(region));
}

// The keys arrive in reverse order, and the unknown ones hold a nested object and a null, so a
// value must be skipped whole whatever its shape.
TEST(JsonTest, ReaderTakesAnyKeyOrderAndIgnoresUnknownKeys) {
    const JsonResult<Tile> tile =
        FromJson<Tile>(R"({"neighbours":[1,2],"name":"Giza","unknown":{"deep":[1,2,3]},"fertility":0.1,)"
                       R"("built":true,"terrain":2,"y":4,"x":3,"extra":null})");
    ASSERT_TRUE(tile) << tile.error;
    EXPECT_EQ(*tile.value, Giza());

    const JsonResult<Tile> spaced = FromJson<Tile>(" {\n  \"y\" : 4 ,\n  \"x\" : 3\n}\n");
    ASSERT_TRUE(spaced) << spaced.error;
    EXPECT_EQ(spaced.value->x, 3);
    EXPECT_EQ(spaced.value->y, 4);
}

TEST(JsonTest, MissingFieldsKeepTheirDefaults) {
    // Defaults apply at every depth: the capital gets a name and keeps its Sand terrain, and a
    // tile built for the array starts as a default Tile, so x is 5 and y stays 0.
    const JsonResult<Region> region = FromJson<Region>(R"({"capital":{"name":"Memphis"},"tiles":[{"x":5}]})");
    ASSERT_TRUE(region) << region.error;
    EXPECT_EQ(region.value->zone, "delta");
    EXPECT_EQ(region.value->rate, 2.5);
    EXPECT_EQ(region.value->level, 3);
    EXPECT_EQ(region.value->seed, -1);
    EXPECT_FALSE(region.value->bonus.has_value());
    EXPECT_EQ(region.value->capital.name, "Memphis");
    EXPECT_EQ(region.value->capital.terrain, Terrain::Sand);
    ASSERT_EQ(region.value->tiles.size(), 1u);
    EXPECT_EQ(region.value->tiles[0].x, 5);
    EXPECT_EQ(region.value->tiles[0].y, 0);

    const JsonResult<Region> empty = FromJson<Region>("{}");
    ASSERT_TRUE(empty) << empty.error;
    EXPECT_EQ(*empty.value, Region{});
}

TEST(JsonTest, NumbersFromOtherWritersAreAcceptedWhenTheyFit) {
    // An integer field takes a number written with a point or exponent as long as its value is
    // whole: 7.0 gives 7 and -2e3 gives -2000, while 1.5 is refused in the next test.
    const JsonResult<Region> region =
        FromJson<Region>(R"({"rate":3,"level":7.0,"seed":-2e3,"curve":[1,2.5e0],"capital":{"fertility":1}})");
    ASSERT_TRUE(region) << region.error;
    EXPECT_EQ(region.value->rate, 3.0);
    EXPECT_EQ(region.value->level, 7);
    EXPECT_EQ(region.value->seed, -2000);
    EXPECT_EQ(region.value->curve, (std::vector<float>{1.0f, 2.5f}));
    EXPECT_EQ(region.value->capital.fertility, 1.0f);
}

TEST(JsonTest, MalformedTextIsRejectedWithAReason) {
    struct Case {
        const char* name;
        const char* text;
        const char* mentions;  // a piece the error must contain
    };
    // The first rows are broken syntax, reported by position; the later ones are valid JSON of the
    // wrong type or range, reported by field. Columns count from 1: the truncated text has 10
    // characters, so the error falls at column 11, just past its end.
    const Case cases[] = {
        {"empty", "", "column 1"},
        {"only spaces", "   ", "end of input"},
        {"truncated", R"({"x":1,"y")", "column 11"},
        {"truncated array", R"({"neighbours":[1,2)", "line 1"},
        {"trailing garbage", R"({"x":1} x)", "column 9"},
        {"not JSON", "hello", "line 1, column"},
        {"an array, not an object", "[1,2]", "expected an object, got array"},
        {"a number, not an object", "42", "expected an object, got number"},
        {"null, not an object", "null", "expected an object, got null"},
        {"string for int", R"({"x":"one"})", "'x': expected a whole number, got string"},
        {"fraction for int", R"({"x":1.5})", "'x': expected a whole number"},
        {"out of int range", R"({"x":3000000000})", "'x': 3000000000 is out of range"},
        {"null for int", R"({"y":null})", "'y': expected a whole number, got null"},
        {"number for bool", R"({"built":1})", "'built': expected true or false, got number"},
        {"string for float", R"({"fertility":"0.5"})", "'fertility': expected a number, got string"},
        {"too large for float", R"({"fertility":1e300})", "'fertility': 1e+300 is out of range"},
        {"just past the largest float", R"({"fertility":3.4028236e38})", "out of range"},
        {"number for string", R"({"name":5})", "'name': expected a string, got number"},
        {"object for array", R"({"neighbours":{}})", "'neighbours': expected an array, got object"},
        {"bad array item", R"({"neighbours":[1,"a"]})", "'neighbours[1]': expected a whole number"},
        {"string for enum", R"({"terrain":"Water"})", "'terrain': expected a whole number"},
    };
    for (const Case& c : cases) {
        const JsonResult<Tile> result = FromJson<Tile>(c.text);
        EXPECT_FALSE(result) << c.name;
        // A failed read must not hand out a half-filled record, even when x was already readable,
        // as in the trailing garbage row.
        EXPECT_FALSE(result.value.has_value()) << c.name;
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << c.name << ": " << result.error;
        // The JSON library's own exception prefix must not leak into the message.
        EXPECT_EQ(result.error.find("[json.exception"), std::string::npos) << result.error;
    }
}

TEST(JsonTest, NestedErrorsNameTheirPath) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Paths join fields and map keys with dots and put array positions, counted from 0, in
    // brackets: the second tile's name is tiles[1].name. For level, 256 and -1 must be refused,
    // not wrapped to 0 and 255.
    const Case cases[] = {
        {R"({"capital":{"x":true}})", "'capital.x': expected a whole number, got boolean"},
        {R"({"tiles":[{},{"name":[]}]})", "'tiles[1].name': expected a string, got array"},
        {R"({"tiles":[{},3]})", "'tiles[1]': expected an object, got number"},
        {R"({"weights":{"wheat":"lots"}})", "'weights.wheat': expected a number"},
        {R"({"level":256})", "'level': 256 is out of range (0 to 255)"},
        {R"({"level":-1})", "'level': -1 is out of range (0 to 255)"},
        {R"({"bonus":"x"})", "'bonus': expected a whole number"},
        {R"({"flags":[true,0]})", "'flags[1]': expected true or false"},
        {R"({"capital":[]})", "'capital': expected an object, got array"},
    };
    for (const Case& c : cases) {
        const JsonResult<Region> result = FromJson<Region>(c.text);
        EXPECT_FALSE(result) << c.text;
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << c.text << ": " << result.error;
    }
}

TEST(JsonTest, NonRecordTypesReadAndWriteToo) {
    EXPECT_EQ(ToJson(std::vector<float>{0.1f, 0.2f}), "[0.1,0.2]");
    EXPECT_EQ(ToJson(std::string("a\"b")), R"("a\"b")");
    const JsonResult<std::vector<int>> numbers = FromJson<std::vector<int>>("[3,1,2]");
    ASSERT_TRUE(numbers) << numbers.error;
    EXPECT_EQ(*numbers.value, (std::vector<int>{3, 1, 2}));
    // Nothing is converted to fit: an empty object is not an empty array, and a quoted 7 is not a
    // number.
    EXPECT_FALSE(FromJson<std::vector<int>>("{}"));
    EXPECT_FALSE(FromJson<int>("\"7\""));
}

// The byte FF never occurs in UTF-8. The writer puts the replacement character, bytes EF BF BD, in
// its place, so the output can be read again but the original byte is lost. The reader is strict
// and refuses the same raw byte.
TEST(JsonTest, InvalidUtf8IsReplacedNotThrown) {
    Tile tile;
    tile.name = "bad \xFF byte";
    const std::string text = ToJson(tile);
    EXPECT_NE(text.find("\"name\":\"bad \xEF\xBF\xBD byte\""), std::string::npos) << text;
    EXPECT_TRUE(FromJson<Tile>(text));
    EXPECT_FALSE(FromJson<Tile>("{\"name\":\"bad \xFF byte\"}"));
}

TEST(JsonTest, DeepNestingIsAnErrorNotACrash) {
    // The brackets balance, so depth is the only unusual thing about the syntax. A reader that
    // used stack for each of the 100000 levels could overflow it. An array is no Tile either, so
    // the test asks for an error without fixing its wording.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const JsonResult<Tile> result = FromJson<Tile>(deep);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
}

}  // namespace
}  // namespace engine
