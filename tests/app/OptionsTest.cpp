// Command-line parsing of the game executable.
#include <gtest/gtest.h>

#include "app/Options.h"
#include "support/HelpInReadme.h"

using kemet::ParseOptions;

TEST(OptionsTest, ReadsEveryOption) {
    auto r = ParseOptions({"--headless",
                           "--data-dir",
                           "/tmp/d",
                           "--content",
                           "c",
                           "--seed",
                           "42",
                           "--now",
                           "2026-12-22T10:00:00",
                           "--window",
                           "540x960",
                           "--screenshot",
                           "s.png",
                           "--frames",
                           "3",
                           "--score-server",
                           "https://scores.example/kemet/",
                           "--score-server-ca",
                           "ca.pem",
                           "--no-story",
                           "--ads",
                           "skip"});
    // The checks below dereference optionals, which is undefined when they are empty, so a parse
    // error has to stop the test here.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.noStory);
    EXPECT_EQ(*r.options.dataDir, "/tmp/d");
    EXPECT_EQ(*r.options.contentDir, "c");
    EXPECT_EQ(*r.options.seed, 42u);
    EXPECT_EQ(*r.options.now, "2026-12-22T10:00:00");
    // One word, 540x960, fills two fields: the part before the x is the width, the part after it
    // the height.
    EXPECT_EQ(r.options.windowWidth, 540);
    EXPECT_EQ(r.options.windowHeight, 960);
    EXPECT_EQ(*r.options.screenshot, "s.png");
    EXPECT_EQ(r.options.frames, 3);
    EXPECT_EQ(*r.options.ads, "skip");
    // The closing slash is kept as given, unlike that of the streaming address.
    EXPECT_EQ(*r.options.scoreServer, "https://scores.example/kemet/");
    EXPECT_EQ(*r.options.scoreServerCa, "ca.pem");
}

TEST(OptionsTest, TheScoreServerIsHttpsOrLocalOrOff) {
    // Plain http passes for this machine's own names, with or without a slash after the port.
    for (const char* url : {"", "https://scores.example/", "http://127.0.0.1:8443/", "http://localhost:9000"})
        EXPECT_EQ(ParseOptions({"--score-server", url}).error, "") << url;
    // The same scheme with another host is refused, and the message repeats the address as it was
    // typed.
    EXPECT_EQ(ParseOptions({"--score-server", "http://scores.example/"}).error,
              "--score-server: scores travel over https:// only (http:// is for a server on this machine: "
              "127.0.0.1, localhost or [::1]), got \"http://scores.example/\"");
    EXPECT_EQ(ParseOptions({"--score-server"}).error, "--score-server needs a value");
}

TEST(OptionsTest, ThePagesOwnOptionsAreCheckedLikeTheScoreServer) {
    // What a web page hands the game: its week files' address and its own origin as the default board.
    auto r = ParseOptions({"--streaming-url", "https://game.example/play/streaming/",
                           "--default-score-server", "http://127.0.0.1:8080"});
    ASSERT_EQ(r.error, "");
    // The closing slash is dropped, since the week's file name is joined on with a slash of its
    // own.
    EXPECT_EQ(*r.options.streamingUrl, "https://game.example/play/streaming")
        << "joined as <url>/<week>.json";
    EXPECT_EQ(*r.options.defaultScoreServer, "http://127.0.0.1:8080");
    // The page's default has its own field and leaves this one unset, so an address given with
    // --score-server can still be told from it.
    EXPECT_FALSE(r.options.scoreServer.has_value());
    EXPECT_EQ(ParseOptions({"--streaming-url", "streaming"}).error,
              "--streaming-url needs an http:// or https:// URL, got \"streaming\"");
    // Only the shared part of the message is looked for, which is enough to show that the https
    // rule holds for this option too.
    EXPECT_NE(ParseOptions({"--default-score-server", "http://scores.example/"}).error.find("https:// only"),
              std::string::npos);
}

TEST(OptionsTest, DefaultsWithNoArguments) {
    auto r = ParseOptions({});
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.noStory) << "levels start with their stories";
    // No seed is not the same as seed 0: the field stays empty, so the caller can tell that none
    // was given.
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_EQ(r.options.frames, 60);
}

TEST(OptionsTest, BadInputIsAClearError) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // A number has to fill its whole word, so "12abc" is not read as 12, and "-3" is refused
    // instead of wrapping to a huge unsigned value. "0x960" is a width of 0, not a hexadecimal
    // number.
    const Case cases[] = {
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-3"}, "--seed needs a non-negative whole number, got \"-3\""},
        {{"--seed", "12abc"}, "--seed needs a non-negative whole number, got \"12abc\""},
        {{"--frames", "0"}, "--frames needs a whole number of at least 1, got \"0\""},
        {{"--window", "540"}, "--window needs WIDTHxHEIGHT, got \"540\""},
        {{"--window", "0x960"}, "--window needs WIDTHxHEIGHT, got \"0x960\""},
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--script"}, "--script needs a value"},
        {{"--ads", "sometimes"}, "--ads needs fail, skip or complete, got \"sometimes\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseOptions(c.args).error, c.error) << c.args[0];
}

TEST(OptionsTest, TheFirstProblemOnTheLineIsNamedAndTheLastValueWins) {
    // This pair holds the same two mistakes in opposite order. Words are judged from left to
    // right, so the error follows whichever comes first.
    EXPECT_EQ(ParseOptions({"--level", "x", "--fly"}).error,
              "--level needs a region number from 0, got \"x\"");
    EXPECT_EQ(ParseOptions({"--fly", "--level", "x"}).error, "unknown option \"--fly\"");
    // A switch is on by being present. An attached value is refused rather than ignored, so "=no"
    // cannot turn the mode on by surprise.
    EXPECT_EQ(ParseOptions({"--headless=no"}).error, "--headless takes no value, got \"no\"");
    // Both spellings of a value are used, "=7" and a separate word. The second --level replaces
    // the first, giving 3, and --data-dir takes the word after it even though that word is itself
    // an option's name.
    auto r = ParseOptions({"--seed=7", "--level", "2", "--level", "3", "--data-dir", "--headless"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(*r.options.seed, 7u);
    EXPECT_EQ(*r.options.level, 3);
    EXPECT_EQ(*r.options.dataDir, "--headless") << "a value is the next word, whatever it looks like";
    // The word was used up as the folder's name, so it does not switch the mode on as well.
    EXPECT_FALSE(r.options.headless);
    EXPECT_TRUE(ParseOptions({"--fly", "--help"}).error != "") << "--help does not hide a refusal";
}

TEST(OptionsTest, TheReadmeNamesEveryOptionOfTheHelp) {
    namespace ts = kemet::testsupport;
    const std::filesystem::path readme = std::filesystem::path(KEMET_SOURCE_DIR) / "README.md";
    const std::string text =
        ts::MarkdownSection(readme, "## Running the game") + ts::MarkdownSection(readme, "## Headless mode");
    // Stops here when there is no text to search, rather than reporting the options as unnamed
    // further down.
    ASSERT_NE(text, "");
    // Update this count when an option is added to or removed from the help. It also keeps the
    // next check honest: if no options were found in the help, none could be reported as unnamed.
    EXPECT_EQ(ts::OptionsInHelp(kemet::UsageText()).size(), 20u);
    // Compared with an empty list rather than by size, so a failure prints the options the README
    // lacks.
    EXPECT_EQ(ts::UnnamedOptions(kemet::UsageText(), text), std::vector<std::string>{});
}
