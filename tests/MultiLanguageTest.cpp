// The interface language on the real menu: English on first launch, a flag press switching every text
// at once (the menu is built again in the new language, back on the settings panel), the choice kept
// for the next start, and a stored name no sheet has leaving the texts in English.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "model/SettingsKeys.h"
#include "support/MenuSceneFixture.h"
#include "ui/MultiLanguage.h"

using namespace kemet;
using kemet::fixtures::MenuSceneFixture;

namespace {

engine::Vec3 At(const MenuSceneFixture& f, const char* name) {
    return f.e.Find(name, true)->transform.localPosition;
}

}  // namespace

TEST(MultiLanguageTest, TheFirstLaunchIsEnglishWithTheHighlightOnItsFlag) {
    MenuSceneFixture f;
    f.OpenMenu();
    EXPECT_EQ(f.text.CurrentLanguage(), "English");
    EXPECT_EQ(At(f, "languageHighlight").x, At(f, "SelectLanguage.English").x);
}

TEST(MultiLanguageTest, AFlagSwitchesEveryTextAtOnceAndTheChoiceIsKept) {
    MenuSceneFixture f;
    settings::Set(f.settings, settings::playerName, std::string_view("Tiye"));
    f.OpenMenu();
    ASSERT_TRUE(f.Press("OpenSettingsPanel"));
    ASSERT_TRUE(f.Press("SelectLanguage.Russian"));
    f.e.Step(0);  // the menu is built again at the end of the frame
    EXPECT_EQ(settings::Get(f.settings, settings::language), "Russian");
    EXPECT_EQ(f.text.CurrentLanguage(), "Russian");
    EXPECT_TRUE(f.Showing("settingsPanel")) << "back where the player chose";
    EXPECT_EQ(At(f, "languageHighlight").x, At(f, "SelectLanguage.Russian").x);
    engine::Object* quit = f.e.Find("QuitGame", true);
    EXPECT_EQ(quit->FindChild("Text")->GetComponent<engine::Label>()->text,
              f.text.Cell("title.quit", "Russian"));
    EXPECT_NE(f.text.Cell("title.quit", "Russian"), f.text.Cell("title.quit", "English"));

    f.text.SetLanguage("English");  // as a new start finds the lookup
    f.OpenMenu();
    EXPECT_EQ(f.text.CurrentLanguage(), "Russian") << "the stored language applies at every start";
    EXPECT_FALSE(f.Showing("settingsPanel"));
}

TEST(MultiLanguageTest, AStoredLanguageNoSheetHasLeavesTheLookupInEnglishAndSaysSo) {
    MenuSceneFixture f;
    settings::Set(f.settings, settings::language, std::string_view("Klingon"));
    f.OpenMenu();
    EXPECT_EQ(f.text.CurrentLanguage(), "English");
    EXPECT_TRUE(engine::Log::Contains("No sheet has the stored language \"Klingon\""));
    // The frame shows the language the texts are in.
    EXPECT_EQ(At(f, "languageHighlight").x, At(f, "SelectLanguage.English").x);
    EXPECT_EQ(settings::Get(f.settings, settings::language), "Klingon")
        << "the stored choice is not rewritten";
}
