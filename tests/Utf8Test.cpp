// UTF-8 decoding: every well-formed sequence at the edges of its length, and every kind of bad byte read
// as U+FFFD, one for each maximal subpart, exactly as the JSON writer replaces them in the driver's
// replies and the save files, so the text field, the name check, the labels and the fonts agree on it.
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/Json.h"
#include "support/CaseName.h"

namespace engine::utf8 {
namespace {

// One row of the table. codePoints and lengths run in parallel, one entry for each Decode call,
// and the lengths add up to the size of text.
struct DecodeCase {
    const char* name;
    // A std::string and not a C string, so that a row can hold a nul byte by giving its length.
    std::string text;
    std::vector<uint32_t> codePoints;  // as read one after another
    std::vector<std::size_t> lengths;  // the bytes each took
    // Cannot be told from codePoints: a properly encoded U+FFFD reads as R and is still valid.
    bool valid;
};

// gtest calls this to print a parameter, so a failure shows the row's name instead of raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr uint32_t R = kReplacement;

class Utf8TestTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8TestTable, ReadsTheseCodePoints) {
    const DecodeCase& c = GetParam();
    std::vector<uint32_t> codePoints;
    std::vector<std::size_t> lengths;
    // The step is the length Decode returns, so that must be at least 1 even for a bad byte, or
    // this loop would never end.
    for (std::size_t at = 0; at < c.text.size();) {
        const CodePoint cp = Decode(c.text, at);
        if (!cp.valid) {
            EXPECT_EQ(static_cast<uint32_t>(cp.value), R) << "at " << at;
        }
        codePoints.push_back(static_cast<uint32_t>(cp.value));
        lengths.push_back(cp.length);
        at += cp.length;
    }
    EXPECT_EQ(codePoints, c.codePoints);
    EXPECT_EQ(lengths, c.lengths);
    // Count has to agree with the number of Decode calls, each bad subpart counting as one.
    EXPECT_EQ(Count(c.text), c.codePoints.size());
    EXPECT_EQ(IsValid(c.text), c.valid);
}

// A cut-off but so far well-formed start is one replacement: E2 82 reads as a single R of length
// 2. In E0 80 AF the 80 may not follow E0, so the lead stands alone and the other two are strays,
// giving three of length 1. The literal before "A" is split because A is a hex digit and would be
// taken into the \x82 escape.
const DecodeCase kCases[] = {
    {"nothing", "", {}, {}, true},
    {"ascii", "Ra!", {'R', 'a', '!'}, {1, 1, 1}, true},
    {"a nul byte is text", std::string("a\0b", 3), {'a', 0, 'b'}, {1, 1, 1}, true},
    {"the last one byte form", "\x7F", {0x7F}, {1}, true},
    {"the first two byte form", "\xC2\x80", {0x80}, {2}, true},
    {"a czech letter", "\xC5\x99", {0x159}, {2}, true},
    {"the last two byte form", "\xDF\xBF", {0x7FF}, {2}, true},
    {"the first three byte form", "\xE0\xA0\x80", {0x800}, {3}, true},
    {"the last code point before the surrogates", "\xED\x9F\xBF", {0xD7FF}, {3}, true},
    {"the first code point after the surrogates", "\xEE\x80\x80", {0xE000}, {3}, true},
    {"a noncharacter is still a code point", "\xEF\xBF\xBE", {0xFFFE}, {3}, true},
    {"the replacement character itself", "\xEF\xBF\xBD", {R}, {3}, true},
    {"the first four byte form", "\xF0\x90\x80\x80", {0x10000}, {4}, true},
    {"a hieroglyph", "\xF0\x93\x80\x80", {0x13000}, {4}, true},
    {"the last code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}, {4}, true},
    {"a russian word", "\xD0\xB6\xD1\x91\xD0\xBB", {0x436, 0x451, 0x43B}, {2, 2, 2}, true},
    {"a stray continuation byte", "a\x80z", {'a', R, 'z'}, {1, 1, 1}, false},
    {"two stray continuation bytes", "\xBF\x80", {R, R}, {1, 1}, false},
    {"an overlong slash of two bytes", "\xC0\xAF", {R, R}, {1, 1}, false},
    {"an overlong of the c1 lead", "\xC1\xBF", {R, R}, {1, 1}, false},
    {"an overlong slash of three bytes", "\xE0\x80\xAF", {R, R, R}, {1, 1, 1}, false},
    {"an overlong slash of four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}, {1, 1, 1, 1}, false},
    {"the first surrogate", "\xED\xA0\x80", {R, R, R}, {1, 1, 1}, false},
    {"the last surrogate", "\xED\xBF\xBF", {R, R, R}, {1, 1, 1}, false},
    {"past the last code point", "\xF4\x90\x80\x80", {R, R, R, R}, {1, 1, 1, 1}, false},
    {"a lead byte past f4", "\xF5\x80\x80\x80", {R, R, R, R}, {1, 1, 1, 1}, false},
    {"the bytes ff and fe", "\xFF\xFE", {R, R}, {1, 1}, false},
    {"a two byte form cut short", "a\xC5", {'a', R}, {1, 1}, false},
    {"a three byte form cut short by the end", "\xE2\x82", {R}, {2}, false},
    {"a four byte form cut short by the end", "\xF0\x9F\x98", {R}, {3}, false},
    {"a form cut short by a letter keeps the letter",
     "\xE2\x82"
     "A",
     {R, 'A'},
     {2, 1},
     false},
    {"a four byte form cut short by a letter", "\xF0\x9F\x98!", {R, '!'}, {3, 1}, false},
    {"a form cut short by a lead byte", "\xF0\x9F\xF0\x9F\x98\x80", {R, 0x1F600}, {2, 4}, false},
    {"a lead byte before a letter keeps the letter", "\xC3z", {R, 'z'}, {1, 1}, false},
    {"a lead byte before a good character keeps it", "\xE2\xC5\x99", {R, 0x159}, {1, 2}, false},
};

// Both TEST_P bodies of this class run over every row, also the one defined below, since gtest
// pairs tests and rows at start-up.
INSTANTIATE_TEST_SUITE_P(Sequences, Utf8TestTable, ::testing::ValuesIn(kCases),
                         kemet::test::CaseName<DecodeCase>);

TEST_P(Utf8TestTable, ReplacesAsTheJsonWriterDoes) {
    const DecodeCase& c = GetParam();
    std::string expected;
    for (uint32_t cp : c.codePoints)
        Append(expected, cp);
    // The replace handler makes the writer put U+FFFD for bad bytes where the default one throws.
    // Parsing the result back removes the quotes and escapes, so plain text is compared.
    const std::string dumped = Json(c.text).dump(-1, ' ', false, Json::error_handler_t::replace);
    EXPECT_EQ(Json::parse(dumped).get<std::string>(), expected);
}

TEST(Utf8Test, EveryCodePointEncodesAndDecodesBack) {
    for (char32_t cp = 0; cp <= kMaxCodePoint; ++cp) {
        // Surrogates, D800 to DFFF, have no UTF-8 form. The jump lands on E000, which is then
        // tested in this same pass.
        if (cp == 0xD800) cp = 0xE000;
        const std::string bytes = Encode(cp);
        const std::size_t expected = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        // ASSERT stops at the first failure; EXPECT could report more than a million.
        ASSERT_EQ(bytes.size(), expected) << std::hex << static_cast<uint32_t>(cp);
        const CodePoint back = Decode(bytes, 0);
        ASSERT_TRUE(back.valid) << std::hex << static_cast<uint32_t>(cp);
        ASSERT_EQ(static_cast<uint32_t>(back.value), static_cast<uint32_t>(cp));
        ASSERT_EQ(back.length, expected);
    }
}

TEST(Utf8Test, WhatIsNoCodePointEncodesAsTheReplacement) {
    // Both ends of the surrogate range, the first value past the last code point, and the largest
    // 32-bit value.
    for (char32_t bad : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}})
        EXPECT_EQ(Encode(bad), "\xEF\xBF\xBD") << std::hex << static_cast<unsigned long>(bad);
    std::string out = "a";
    // 0x17E is 5 * 64 + 62, which gives the bytes C0 + 5 = C5 and 80 + 3E = BE, added after what
    // the string already holds.
    Append(out, 0x17E);
    Append(out, '!');
    EXPECT_EQ(out, "a\xC5\xBE!");
}

TEST(Utf8Test, FirstInvalidNamesTheBadByte) {
    EXPECT_EQ(FirstInvalid("\xC5\x99ok"), std::string_view::npos);
    // The good letter takes bytes 2 and 3, so the bad lead is at 4. A sequence cut short is
    // reported at its lead byte, as the 3 below shows, not where the text ends.
    EXPECT_EQ(FirstInvalid("ok\xC5\x99\xC0\xAF"), 4u);
    EXPECT_EQ(FirstInvalid("\x80"), 0u);
    EXPECT_EQ(FirstInvalid("abc\xE2\x82"), 3u);
}

TEST(Utf8Test, OffsetsAndCutsFallBetweenCharacters) {
    // The characters start at bytes 0, 1, 3, 6 and 10, and the text ends at 11. An index past the
    // last character gives the size.
    const std::string text = "a\xC5\x99\xE2\x82\xAC\xF0\x93\x80\x80z";  // a, ř, €, a hieroglyph, z
    EXPECT_EQ(OffsetOf(text, 0), 0u);
    EXPECT_EQ(OffsetOf(text, 1), 1u);
    EXPECT_EQ(OffsetOf(text, 2), 3u);
    EXPECT_EQ(OffsetOf(text, 3), 6u);
    EXPECT_EQ(OffsetOf(text, 4), 10u);
    EXPECT_EQ(OffsetOf(text, 5), text.size());
    EXPECT_EQ(OffsetOf(text, 50), text.size());
    EXPECT_EQ(OffsetOf("\x80\x80z", 2), 2u);  // a bad byte is a character of its own

    struct Cut {
        std::size_t maxBytes;
        std::size_t kept;
    };
    // A limit inside a character falls back to its start: 5 is within the euro sign and keeps 3
    // bytes, 9 is within the hieroglyph and keeps 6.
    for (const Cut c : {Cut{0, 0}, Cut{1, 1}, Cut{2, 1}, Cut{3, 3}, Cut{5, 3}, Cut{6, 6}, Cut{9, 6},
                        Cut{10, 10}, Cut{11, 11}, Cut{40, 11}})
        EXPECT_EQ(TruncateBytes(text, c.maxBytes).size(), c.kept) << c.maxBytes;
    // Stray continuation bytes are characters of one byte each, so the cut stays at 4. Backing up
    // over everything that looks like a continuation byte would drop them all.
    EXPECT_EQ(TruncateBytes("ab\x80\x80\x80\x80", 4), "ab\x80\x80");

    EXPECT_EQ(TruncateCodePoints(text, 2), "a\xC5\x99");
    EXPECT_EQ(TruncateCodePoints(text, 0), "");
    EXPECT_EQ(TruncateCodePoints(text, 9), text);
}

}  // namespace
}  // namespace engine::utf8
