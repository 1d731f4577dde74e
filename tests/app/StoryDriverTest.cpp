// Following a story from the headless driver: `state` shows the dialogue on screen (its id, its line
// and the text typed so far), the dialogue's buttons press by name, the clock stands still until the
// story is done, and --no-story starts a level with none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "InProcessHeadless.h"

namespace {

using kemet::fixtures::InProcessHeadless;
using Json = nlohmann::json;

// Compared twice below: the text typed so far must be a prefix of it, and the completed line must
// equal it exactly.
const std::string kFirstLine =
    "I write this in the House of Life at Saqqara, in the days of King Netjerikhet, whom later scribes will "
    "call Djoser.";

// The state must hold a "buttons" array, since operator[] on a const Json cannot add a missing
// key.
bool Listed(const Json& state, const char* button) {
    const Json& b = state["buttons"];
    return std::find(b.begin(), b.end(), button) != b.end();
}

// Walks one session from loading screen to story, first lesson and free play, each step relying on
// the state the one before left. Time moves only through "advance", so the moments it looks at do
// not depend on the machine's speed.
TEST(StoryDriverTest, StateFollowsTheStoryAndItsButtonsPressByName) {
    InProcessHeadless h;
    ASSERT_EQ(h.Send(R"({"cmd":"start","level":0})")["ok"], true);
    Json s = h.Send(R"({"cmd":"state"})");
    EXPECT_TRUE(s["dialogue"].is_null()) << "the loading screen is up";
    // Long enough to leave the loading screen, short enough that the first line is still being
    // typed; the size check below needs both.
    h.Send(R"({"cmd":"advance","seconds":1.6})");
    s = h.Send(R"({"cmd":"state"})");
    ASSERT_TRUE(s["dialogue"].is_object()) << s["dialogue"];
    EXPECT_EQ(s["dialogue"]["id"], "saqqara");
    EXPECT_EQ(s["dialogue"]["line"], 0);
    const std::string typed = s["dialogue"]["text"];
    EXPECT_FALSE(typed.empty());
    EXPECT_LT(typed.size(), kFirstLine.size());
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(kFirstLine.rfind(typed, 0), 0u) << "typed from the start: " << typed;
    EXPECT_EQ(s["gameSpeed"], 0);
    EXPECT_TRUE(Listed(s, "ContinueDialogue") && Listed(s, "SkipDialogue"));
    // The baseline for both clock checks: equal to it after five more seconds of story, and well
    // past it once play begins.
    const double held = s["clock"]["seconds"];

    h.Send(R"({"cmd":"press","button":"ContinueDialogue"})");  // completes the line
    s = h.Send(R"({"cmd":"state"})");
    EXPECT_EQ(s["dialogue"]["text"], kFirstLine);
    h.Send(R"({"cmd":"press","button":"ContinueDialogue"})");  // the next line
    h.Send(R"({"cmd":"advance","seconds":5})");
    s = h.Send(R"({"cmd":"state"})");
    EXPECT_EQ(s["dialogue"]["line"], 1);
    EXPECT_DOUBLE_EQ(s["clock"]["seconds"], held) << "no game time passes during the story";

    ASSERT_EQ(h.Send(R"({"cmd":"press","button":"SkipDialogue"})")["ok"], true);
    // A short step is enough for the next dialogue to come up after the skip.
    h.Send(R"({"cmd":"advance","seconds":0.1})");
    s = h.Send(R"({"cmd":"state"})");
    EXPECT_EQ(s["dialogue"]["id"], "tutorial.0") << "the first lesson follows the story";
    h.Send(R"({"cmd":"press","button":"SkipDialogue"})");
    h.Send(R"({"cmd":"advance","seconds":2})");
    s = h.Send(R"({"cmd":"state"})");
    EXPECT_TRUE(s["dialogue"].is_null());
    EXPECT_FALSE(Listed(s, "ContinueDialogue"));
    EXPECT_EQ(s["gameSpeed"], 1);
    // Two seconds were advanced at speed 1, so the clock should gain about 2; 1.9 leaves a little
    // slack.
    EXPECT_GT(s["clock"]["seconds"].get<double>(), held + 1.9);
    EXPECT_EQ(s["labels"]["nameText"], "Explore the land");
}

// The state is read straight after the start with no "advance" between, so speed 1 and the quest
// label must be there at once, without a loading screen or dialogue to wait out.
TEST(StoryDriverTest, NoStoryStartsTheLevelRunningWithItsQuest) {
    InProcessHeadless h("", /*noStory=*/true);
    h.Send(R"({"cmd":"start","level":1})");
    const Json s = h.Send(R"({"cmd":"state"})");
    EXPECT_TRUE(s["dialogue"].is_null());
    EXPECT_EQ(s["gameSpeed"], 1);
    EXPECT_FALSE(Listed(s, "ContinueDialogue"));
    EXPECT_EQ(s["labels"]["nameText"], "Gather food");
}

}  // namespace
