// The headless mode as a process: JSON lines in, one JSON reply per line out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// keep: the data folder outlives the process, for the next run of the same test.
std::vector<Json> RunProcess(const std::string& input, bool keep = false) {
    // CTest runs tests side by side: each gets a folder of its own.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name joins the test's name and the process id. Two runs inside one test therefore share
    // a folder, which is what lets a second call read what a first one left there with keep set.
    fs::path dir = fs::temp_directory_path() /
                   ("kemet-headless-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path in = dir / "commands.jsonl";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell opens it as input.
    std::ofstream(in) << input;
    // Fixed arguments built here; nothing from outside reaches the command line. The cases were written
    // before levels had stories, which hold the clock.
    std::string cmd = std::string("'") + KEMET_BINARY + "' --headless --no-story --seed 3 --data-dir '" +
                      (dir / "data").string() + "' < '" + in.string() + "' 2>/dev/null";
    std::vector<Json> replies;
    FILE* p = popen(cmd.c_str(), "r");
    // With no process there are no replies. The empty list then fails the caller's size check
    // instead of crashing here.
    if (!p) return replies;
    char buf[4096];
    std::string all;
    // A reply can be longer than the buffer, so the whole output is gathered first and split into
    // lines afterwards. fread returns 0 at the end of the output, which ends the loop.
    while (size_t n = fread(buf, 1, sizeof buf, p))
        all.append(buf, n);
    // pclose waits for the process to end, so its data folder is no longer in use when it is
    // removed below or opened by a second run. The exit status is not looked at: callers judge the
    // run by its replies.
    pclose(p);
    std::istringstream lines(all);
    std::string line;
    // With exceptions off, a line that is not JSON becomes a discarded value. It still takes its
    // place in the list, so the reply count and the indexes stay true.
    while (std::getline(lines, line))
        replies.push_back(Json::parse(line, nullptr, false));
    if (!keep) fs::remove_all(dir);
    return replies;
}

}  // namespace

// Eight lines go in and six replies come out: the blank line is skipped, the bad line is answered
// with a refusal, and the state after exit is not reached.
TEST(HeadlessTest, AnswersEachLineWithOneJsonLine) {
    auto replies = RunProcess(
        "{\"cmd\":\"state\"}\n"
        "{\"cmd\":\"advance\",\"seconds\":1}\n"
        "\n"
        "not json\n"
        "{\"cmd\":\"advance\",\"seconds\":0.5,\"dt\":0.25}\n"
        "{\"cmd\":\"state\"}\n"
        "{\"cmd\":\"exit\"}\n"
        "{\"cmd\":\"state\"}\n");
    ASSERT_EQ(replies.size(), 6u);  // the blank line gets no reply, nothing after quit
    EXPECT_EQ(replies[0]["ok"], true);
    EXPECT_EQ(replies[0]["frame"], 1);  // the menu's first frame has run, as a player first sees it
    // One second with no dt given runs 60 frames. The later advance names its own step: 0.5 s at
    // 0.25 s a frame is 2 frames.
    EXPECT_EQ(replies[1]["frames"], 60);
    EXPECT_EQ(replies[2]["ok"], false);
    EXPECT_EQ(replies[3]["frames"], 2);
    // 1 frame from the menu's start, 60 and 2 from the two advances make 63: neither a refused
    // line nor a state command runs a frame.
    EXPECT_EQ(replies[4]["frame"], 63);
    // 1 s and 0.5 s were advanced, and the first menu frame adds no time of its own. The tolerance
    // covers the rounding from summing many small steps.
    EXPECT_NEAR(replies[4]["unscaledTime"].get<double>(), 1.5, 1e-4);
    EXPECT_EQ(replies[5]["ok"], true);
}

TEST(HeadlessTest, KillBeforeWriteEndsTheProcessRightBeforeThatWrite) {
    // Accepting a name writes the name, the id and the commit: killed before the second, none is kept.
    const std::string name =
        "{\"cmd\":\"type\",\"text\":\"Tiye\"}\n{\"cmd\":\"press\",\"button\":\"AcceptName\"}\n";
    // The folder is kept because the second run below has to see what the killed process left on
    // disk.
    auto replies =
        RunProcess("{\"cmd\":\"killBeforeWrite\",\"n\":0}\n{\"cmd\":\"killBeforeWrite\",\"n\":2}\n" + name +
                       "{\"cmd\":\"state\"}\n",
                   true);
    // The replies are the refused n of 0, the accepted n of 2 and the typed text. The press sets
    // off the writes, so the process ends inside that command, before its reply and before the
    // state command.
    ASSERT_EQ(replies.size(), 3u) << "no reply after the kill";
    // Writes are counted from 1, so 0 is refused, and the valid command after it still takes
    // effect.
    EXPECT_EQ(replies[0]["ok"], false);
    EXPECT_EQ(replies[1]["n"], 2);
    EXPECT_EQ(replies[2]["input"], "NameInput");
    // Same test and same process id, so this run opens the same data folder. It leaves keep off
    // and so deletes the folder at the end.
    replies = RunProcess(
        "{\"cmd\":\"setting\",\"key\":\"playerName\"}\n{\"cmd\":\"setting\",\"key\":\"playerID\"}\n");
    ASSERT_EQ(replies.size(), 2u);
    // The name's own write came before the kill, yet it reads back as null: without the commit a
    // new process sees neither value.
    EXPECT_TRUE(replies[0]["value"].is_null()) << replies[0];
    EXPECT_TRUE(replies[1]["value"].is_null()) << replies[1];
}

TEST(HeadlessTest, RefusesBadCommandsClearly) {
    engine::Log::SetEcho(false);
    engine::Engine e;
    // The driver is built in this process without services, which is enough here because these
    // lines are refused before any game is needed.
    kemet::HeadlessDriver d(e, nullptr);
    struct Case {
        std::string line, error;
    };
    // The cases go from the shape of the line, through the command's name, to the arguments of a
    // known command. The advance cases cover an absent value, a wrong type and values out of
    // range.
    const Case cases[] = {
        {"[1,2]", "a command must be a JSON object"},
        {"{}", "missing \"cmd\""},
        {"{\"cmd\":7}", "missing \"cmd\""},
        {"{\"cmd\":\"fly\"}", "unknown command \"fly\""},
        {"{\"cmd\":\"advance\"}", "missing \"seconds\""},
        {"{\"cmd\":\"advance\",\"seconds\":\"2\"}", "\"seconds\" must be a number"},
        {"{\"cmd\":\"advance\",\"seconds\":-1}", "\"seconds\" must be between 0 and 86400"},
        {"{\"cmd\":\"advance\",\"seconds\":1,\"dt\":0}", "\"dt\" must be above 0 and at most 1/3"},
        {"{\"cmd\":\"advance\",\"seconds\":1,\"dt\":1}", "\"dt\" must be above 0 and at most 1/3"},
    };
    for (const Case& c : cases) {
        // This parse may throw, so even a refusal has to be valid JSON.
        Json r = Json::parse(d.Handle(c.line));
        EXPECT_EQ(r["ok"], false) << c.line;
        EXPECT_EQ(r["error"], c.error) << c.line;
    }
    // Arguments are checked before time moves: a good "seconds" with a bad "dt" must not run a
    // single frame.
    EXPECT_EQ(e.time.frameCount, 0);
}

TEST(HeadlessTest, StartsACampaignLevelAndReportsItsState) {
    auto replies = RunProcess(
        "{\"cmd\":\"state\"}\n"
        "{\"cmd\":\"start\",\"level\":0}\n"
        "{\"cmd\":\"start\",\"level\":42}\n"
        "{\"cmd\":\"advance\",\"seconds\":1}\n"
        "{\"cmd\":\"state\"}\n"
        "{\"cmd\":\"setting\",\"key\":\"no.such.key\"}\n"
        "{\"cmd\":\"log\"}\n");
    ASSERT_EQ(replies.size(), 7u);
    EXPECT_EQ(replies[0]["scene"], "menu");
    EXPECT_EQ(replies[1]["ok"], true);
    // Level 0 is already running here, and the error still names the level: the number is checked
    // before the question of whether a level may start.
    EXPECT_EQ(replies[2]["error"], "no campaign level 42");
    const Json& s = replies[4];
    EXPECT_EQ(s["scene"], "game");
    EXPECT_EQ(s["level"], 0);
    ASSERT_EQ(s["map"]["cells"].size(), 100u);
    // The camp stands at the level's start position, explored, with its four neighbours.
    int explored = 0;
    for (const Json& c : s["map"]["cells"]) {
        if (c["x"] == 4 && c["y"] == 4) {
            EXPECT_EQ(c["tileID"], 14);
        }
        if (c["explored"] == true) ++explored;
    }
    // 5 is the camp and its four neighbours. More explored cells are allowed, fewer are not.
    EXPECT_GE(explored, 5);
    EXPECT_EQ(s["stats"]["population"], 8);
    EXPECT_EQ(replies[5]["value"], nullptr);
    bool sawScenario = false;
    // The line may stand anywhere in the log, so all lines are looked through and one match is
    // enough.
    for (const Json& line : replies[6]["lines"])
        sawScenario |= line == "Scenario started";
    EXPECT_TRUE(sawScenario);
}

TEST(HeadlessTest, QuitToTheMenuSavesAndContinueResumesTheSameGame) {
    auto replies = RunProcess(
        "{\"cmd\":\"start\",\"level\":0}\n"
        "{\"cmd\":\"tap\",\"x\":4,\"y\":5}\n"
        "{\"cmd\":\"advance\",\"seconds\":40}\n"
        "{\"cmd\":\"press\",\"button\":\"OpenMenuPanel\"}\n"
        "{\"cmd\":\"advance\",\"seconds\":5}\n"
        "{\"cmd\":\"state\"}\n"
        "{\"cmd\":\"press\",\"button\":\"QuitGame\"}\n"
        "{\"cmd\":\"advance\",\"seconds\":0.1}\n"
        "{\"cmd\":\"state\"}\n"
        "{\"cmd\":\"continue\"}\n"
        "{\"cmd\":\"state\"}\n"
        "{\"cmd\":\"press\",\"button\":\"NoSuchButton\"}\n");
    ASSERT_EQ(replies.size(), 12u);
    // The last reply is left out because its press names a button that does not exist and must
    // fail.
    for (size_t i = 0; i + 1 < replies.size(); ++i)
        EXPECT_EQ(replies[i]["ok"], true) << i << ": " << replies[i];
    // Taken 5 s after the menu panel opened and just before quitting, this state is what the
    // resumed game is measured against.
    const Json& paused = replies[5];
    EXPECT_EQ(paused["selected"], Json::array({4, 5}));
    EXPECT_EQ(paused["timeScale"], 0.0);
    // The pause froze the clock: 40 s of play after the 0.15 s start, not 45.
    EXPECT_NEAR(paused["clock"]["seconds"].get<double>(), 40.15, 0.05);
    EXPECT_EQ(replies[8]["scene"], "menu");

    const Json& resumed = replies[10];
    EXPECT_EQ(resumed["scene"], "game");
    EXPECT_EQ(resumed["level"], 0);
    // The game was left while paused, but continuing sets it running again at normal speed.
    EXPECT_EQ(resumed["timeScale"], 1.0);
    EXPECT_EQ(resumed["clock"]["years"], paused["clock"]["years"]);
    EXPECT_EQ(resumed["clock"]["months"], paused["clock"]["months"]);
    EXPECT_EQ(resumed["clock"]["timeCyclesCount"], paused["clock"]["timeCyclesCount"]);
    for (const char* k : {"population", "food", "wood", "stone", "gold", "faith"})
        EXPECT_EQ(resumed["stats"][k], paused["stats"][k]) << k;
    const Json& before = paused["map"]["cells"];
    const Json& after = resumed["map"]["cells"];
    // The cells are compared by position in the list, so the sizes must agree before the loop
    // indexes both.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        for (const char* k : {"tileID", "original", "explored", "fire", "plague"})
            EXPECT_EQ(after[i][k], before[i][k]) << "cell " << i << " " << k;
    EXPECT_EQ(replies[11]["error"], "no visible, interactable button \"NoSuchButton\"");
}

TEST(HeadlessTest, ScreenshotDrawsTheCurrentFrameOffscreen) {
    // The picture lies outside the data folder, since RunProcess deletes that folder before the
    // checks below can look at the file.
    fs::path png = fs::temp_directory_path() / ("kemet-headless-shot-" + std::to_string(::getpid()) + ".png");
    auto replies =
        RunProcess("{\"cmd\":\"start\",\"level\":0}\n{\"cmd\":\"screenshot\",\"path\":\"" + png.string() +
                   "\"}\n{\"cmd\":\"screenshot\",\"path\":\"/tmp/not-a-picture.txt\"}\n");
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[1]["ok"], true) << replies[1];
    EXPECT_EQ(replies[2]["error"], "the path must end in .png");
    // file_size throws for a missing file, so the test stops here if nothing was drawn.
    ASSERT_TRUE(fs::exists(png));
    EXPECT_GT(fs::file_size(png), 2000u);  // a drawn map, not an empty frame
    fs::remove(png);
}
