// The command line every Kemet program reads: what it takes, the one form of its refusals, and the help
// it writes from the same table.
#include "engine/core/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each field is where one option writes its result, and its initial value is what remains when
// that option is not typed.
struct Line {
    bool fast = false;
    std::optional<std::string> name;
    int count = 1;
    std::vector<std::string> said;  // every value of --say, in the order typed
};

// A small program: a flag, a kept text, a checked number with a "needs" refusal, and a value refused
// with a reason.
void Declare(engine::CommandLine& line, Line& l) {
    line.Flag("--fast,-f", l.fast, "go fast");
    line.Text("--name", "NAME", l.name, "who runs it");
    // The handler returns an empty string to accept the value, or the reason for refusing it. A
    // reason starting with "needs" follows the option name directly, as in "--count needs a whole
    // number", while the other reason used here comes after a colon, as in "--say: that word is
    // not said".
    line.Value("--count", "N", "how many (default 1)", [&l](const std::string& v) -> std::string {
        // The number is read straight into l.count, and the range check runs only if reading
        // succeeded, so "0" passes the first test and is refused by the second.
        if (!engine::ReadWholeNumber(v, l.count) || l.count < 1) return "needs a whole number of at least 1";
        return {};
    });
    // The line break in the description continues the help text on a new line, indented to the
    // description column.
    line.Value("--say", "WORD", "say it;\nmany times", [&l](const std::string& v) -> std::string {
        if (v == "no") return "that word is not said";
        l.said.push_back(v);
        return {};
    });
}

struct Parsed {
    Line line;
    std::string error;
};

// The handlers refer to p.line, so parsing has to finish before p is returned. The command line
// itself ends with this function and its references are not used again.
Parsed Parse(const std::vector<std::string>& args) {
    engine::CommandLine line("usage: prog [options]\n", 20);
    Parsed p;
    Declare(line, p.line);
    p.error = line.Parse(args);
    return p;
}

TEST(CommandLineTest, TakesFlagsAndValuesInTheOrderTyped) {
    // Both spellings of a value appear here: --count=3 in one word, then --count 4 in two, which
    // overwrites the 3.
    const Parsed p = Parse({"-f", "--name", "Ra", "--say", "a", "--count=3", "--say", "b", "--count", "4"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.line.fast);
    EXPECT_EQ(*p.line.name, "Ra");
    EXPECT_EQ(p.line.count, 4) << "the last of a repeated option wins";
    EXPECT_EQ(p.line.said, (std::vector<std::string>{"a", "b"}));

    const Parsed none = Parse({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.line.fast);
    EXPECT_FALSE(none.line.name.has_value());
    EXPECT_EQ(none.line.count, 1);
}

TEST(CommandLineTest, AValueIsTheNextWordWhateverItLooksLike) {
    // --name consumes --fast as its text, so the flag stays unset. An empty word also counts as a
    // value, unlike a missing one.
    const Parsed p = Parse({"--name", "--fast", "--say", "-f", "--say", ""});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(*p.line.name, "--fast");
    EXPECT_FALSE(p.line.fast);
    EXPECT_EQ(p.line.said, (std::vector<std::string>{"-f", ""}));
}

TEST(CommandLineTest, ARefusalNamesTheOptionAndWhatWasTyped) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--count", "0"}, "--count needs a whole number of at least 1, got \"0\""},
        {{"--count", " 2"}, "--count needs a whole number of at least 1, got \" 2\""},
        {{"--count", "+2"}, "--count needs a whole number of at least 1, got \"+2\""},
        {{"--count", "0x10"}, "--count needs a whole number of at least 1, got \"0x10\""},
        {{"--say", "no"}, "--say: that word is not said, got \"no\""},
        {{"--count"}, "--count needs a value"},
        {{"--fast", "--name"}, "--name needs a value"},
        {{"--fly"}, "unknown option \"--fly\""},
        {{"fly"}, "unknown option \"fly\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"--fast=yes"}, "--fast takes no value, got \"yes\""},
        // The first problem on the line is the one named.
        {{"--fly", "--count", "0"}, "unknown option \"--fly\""},
        {{"--count", "0", "--fly"}, "--count needs a whole number of at least 1, got \"0\""},
        {{"--fly", "--count"}, "unknown option \"--fly\""},
        {{"--say", "no", "--count", "0"}, "--say: that word is not said, got \"no\""},
    };
    // Each case parses into a fresh Line, so no value carries over from the case before.
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.args).error, c.error) << testing::PrintToString(c.args);
}

TEST(CommandLineTest, ReadsWholeNumbersStrictly) {
    uint64_t big = 0;
    // This is the largest 64-bit value, 2^64 - 1; the list below includes the number one above it,
    // which must be refused instead of wrapping to 0.
    EXPECT_TRUE(engine::ReadWholeNumber("18446744073709551615", big));
    EXPECT_EQ(big, 18446744073709551615u);
    for (const char* bad : {"", "-1", "18446744073709551616", "1.0", "1 ", "010x"})
        EXPECT_FALSE(engine::ReadWholeNumber(bad, big)) << bad;
    // Read as octal, "010" would give 8.
    int octalLooking = 0;
    ASSERT_TRUE(engine::ReadWholeNumber("010", octalLooking));
    EXPECT_EQ(octalLooking, 10) << "decimal, as typed";
}

TEST(CommandLineTest, TheHelpComesFromTheSameTable) {
    engine::CommandLine line("usage: prog [options]\n", 20);
    Line unused;
    Declare(line, unused);
    line.Footer("Run it twice.\n");
    // Descriptions start at column 20: "  --fast" takes 8 characters and is padded with 12 spaces.
    // The short form -f is not listed.
    EXPECT_EQ(line.Help(),
              "usage: prog [options]\n"
              "  --fast            go fast\n"
              "  --name NAME       who runs it\n"
              "  --count N         how many (default 1)\n"
              "  --say WORD        say it;\n"
              "                    many times\n"
              "Run it twice.\n");
    // "  --name NAME" is 13 characters, already past column 10, so the description follows after
    // two spaces instead of being aligned.
    engine::CommandLine narrow("usage: prog\n", 10);
    narrow.Text("--name", "NAME", unused.name, "who");
    EXPECT_EQ(narrow.Help(), "usage: prog\n  --name NAME  who\n") << "a long name keeps two spaces";
}

TEST(CommandLineTest, TheRefusalLinePointsToTheHelp) {
    EXPECT_EQ(engine::CommandLine::RefusalLine("prog", "--count needs a value"),
              "prog: --count needs a value (see --help)\n");
}

}  // namespace
