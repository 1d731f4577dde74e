// The driver's "language" command and the state's "language": each of the five languages chosen from
// the menu redraws the menu in it and is kept; a name no sheet has, or a choice made inside a level, is
// refused and changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "InProcessHeadless.h"
#include "engine/services/Localization.h"

using kemet::fixtures::InProcessHeadless;
using Json = nlohmann::json;

TEST(HeadlessLanguageTest, EachLanguageRedrawsTheMenuAndIsKept) {
    InProcessHeadless h;
    EXPECT_EQ(h.Send(R"({"cmd":"state"})")["language"], "English");
    // English comes last so that choosing it is a real switch back from Russian; placed first, it
    // would only repeat the default checked above.
    for (const char* language : {"Czech", "German", "Spanish", "Russian", "English"}) {
        // The name is spliced into the JSON unescaped, which works only while the names hold no
        // quote or backslash.
        const Json reply = h.Send(std::string(R"({"cmd":"language","name":")") + language + "\"}");
        ASSERT_EQ(reply["ok"], true) << language << ": " << reply.dump();
        EXPECT_EQ(reply["language"], language);
        const Json state = h.Send(R"({"cmd":"state"})");
        EXPECT_EQ(state["scene"], "menu");
        EXPECT_EQ(state["language"], language);
        // The name panel's title, fetched again when the menu was built.
        EXPECT_EQ(state["labels"]["NameTitle"], h.services->localization().Cell("name.title", language))
            << language;
        // Read from the stored settings, apart from the state's field, so a switch that redraws
        // the menu but is not saved fails here.
        EXPECT_EQ(h.Send(R"({"cmd":"setting","key":"language"})")["value"], language);
    }
}

TEST(HeadlessLanguageTest, ANameNoSheetHasIsRefused) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Errors are compared whole, so another sheet or a new order of languages changes the first
    // three. "czech" shows that case matters; the empty name is still a string and gets the
    // unknown-language error, while a number is answered like a missing name.
    const Case cases[] = {
        {R"({"cmd":"language","name":"Klingon"})",
         "no language \"Klingon\": the sheets have English, Czech, German, Spanish, Russian"},
        {R"({"cmd":"language","name":"czech"})",
         "no language \"czech\": the sheets have English, Czech, German, Spanish, Russian"},
        {R"({"cmd":"language","name":""})",
         "no language \"\": the sheets have English, Czech, German, Spanish, Russian"},
        {R"({"cmd":"language","name":3})", "missing \"name\" (a language)"},
        {R"({"cmd":"language"})", "missing \"name\" (a language)"},
    };
    InProcessHeadless h;
    // German is not the default, so a refusal that fell back to English would show in both checks
    // below.
    ASSERT_EQ(h.Send(R"({"cmd":"language","name":"German"})")["ok"], true);
    for (const Case& c : cases) {
        const Json reply = h.Send(c.line);
        EXPECT_EQ(reply["ok"], false) << c.line;
        EXPECT_EQ(reply["error"], c.error) << c.line;
        EXPECT_EQ(h.Send(R"({"cmd":"state"})")["language"], "German") << c.line;
        EXPECT_EQ(h.Send(R"({"cmd":"setting","key":"language"})")["value"], "German") << c.line;
    }
}

TEST(HeadlessLanguageTest, ALevelKeepsTheLanguageItWasBuiltIn) {
    InProcessHeadless h("", /*noStory=*/true);
    ASSERT_EQ(h.Send(R"({"cmd":"start","level":0})")["ok"], true);
    const Json reply = h.Send(R"({"cmd":"language","name":"Russian"})");
    EXPECT_EQ(reply["ok"], false);
    EXPECT_EQ(reply["error"], "the language is chosen in the menu: quit the level first");
    const Json state = h.Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["scene"], "game");
    EXPECT_EQ(state["language"], "English");
    // No language was chosen before the level, so the setting is still null although the state
    // says English; a value here would mean the refused choice was saved.
    EXPECT_EQ(h.Send(R"({"cmd":"setting","key":"language"})")["value"], nullptr);
}
