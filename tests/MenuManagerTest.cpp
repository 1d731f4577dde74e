// The menu's controller on the real menu scene: the boxes a start takes, the back key's order, the
// settings panel's sliders and the menu's own Quit.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Slider.h"
#include "model/SettingsKeys.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "support/CaseName.h"
#include "support/MenuSceneFixture.h"

using namespace kemet;
using kemet::fixtures::MenuSceneFixture;

namespace {

// Drives the real menu scene through MenuSceneFixture: stored settings go in first, the menu is
// opened, buttons or keys are pressed, and the outcome is read back from the settings, the panels,
// the log or the fixture's quit flag. The box cases run once per BoxCase and go on into a started
// level, where the chosen bonus must have reached StatsManager. The other tests stay in the menu
// and use no parameter.
struct BoxCase {
    const char* name;
    std::vector<std::pair<CurrencyType, int32_t>> owned;   // boxes the player has
    std::vector<std::pair<CurrencyType, int32_t>> chosen;  // bonuses set in the start-bonus panel
    std::vector<std::pair<CurrencyType, int32_t>> after;   // box counts after the start
    int32_t woodAtStart;                                   // the level's wood once it runs
};

}  // namespace

// The TEST_F tests share this fixture without a parameter, so GetParam() may be called only in the
// TEST_P body.
class MenuManagerTest : public ::testing::TestWithParam<BoxCase> {};

// A bonus is given only against an owned box. In TwoKinds one of 3 wood boxes goes, leaving 2, and
// the level starts with 25 + 40 = 65 wood, while the unchosen stone stays at 4. With no wood box
// the chosen 40 is dropped: the count stays 0 and the wood 25.
TEST_P(MenuManagerTest, AStartTakesOneBoxOfEachChosenKindThePlayerHas) {
    const BoxCase& c = GetParam();
    MenuSceneFixture f;
    for (auto [kind, n] : c.owned)
        settings::SetCurrencyCount(f.settings, kind, n);
    f.OpenMenu();
    for (auto [kind, bonus] : c.chosen)
        SceneTransferObject::current->SetBonus(kind, bonus);
    f.StartFromMenu(0);
    for (auto [kind, n] : c.after)
        EXPECT_EQ(settings::GetCurrencyCount(f.settings, kind), n) << CurrencyTypeName(kind);
    EXPECT_EQ(StatsManager::current->wood, c.woodAtStart);
    // Spent on this start: nothing carries into the next.
    for (CurrencyType kind : kCurrencyTypes)
        EXPECT_EQ(SceneTransferObject::current->GetBonus(kind), 0);
}

// Saqqara starts with 25 wood.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MenuManagerTest,
    ::testing::Values(BoxCase{"NoneChosen", {{CurrencyType::wood, 2}}, {}, {{CurrencyType::wood, 2}}, 25},
                      BoxCase{
                          "TwoKinds",
                          {{CurrencyType::population, 1}, {CurrencyType::wood, 3}, {CurrencyType::stone, 4}},
                          {{CurrencyType::population, 5}, {CurrencyType::wood, 40}},
                          {{CurrencyType::population, 0}, {CurrencyType::wood, 2}, {CurrencyType::stone, 4}},
                          65},
                      BoxCase{"AKindAtZeroIsNotTakenNorGiven",
                              {{CurrencyType::wood, 0}, {CurrencyType::food, 1}},
                              {{CurrencyType::wood, 40}, {CurrencyType::food, 10}},
                              {{CurrencyType::wood, 0}, {CurrencyType::food, 0}},
                              25}),
    kemet::test::CaseName<BoxCase>);

TEST_F(MenuManagerTest, TheBackKeyClosesOnePanelAPressInItsOrder) {
    MenuSceneFixture f;
    settings::Set(f.settings, settings::playerName, std::string_view("Ahmose"));
    f.OpenMenu();
    ASSERT_TRUE(f.Press("OpenCampaignStartOptions"));
    f.campaign().campaignPanel->SetActive(true);
    f.menu().OpenSettingsPanel();
    // The log is compared whole further down, so the lines written while opening the panels must
    // go first.
    engine::Log::Clear();
    // Queues one key press and runs one frame of zero length, so each call is exactly one press
    // handled.
    auto back = [&f] {
        f.e.PushInput(engine::InputEvent::KeyPress(engine::Key::Back));
        f.e.Step(0);
    };
    back();
    EXPECT_FALSE(f.Showing("settingsPanel"));
    EXPECT_TRUE(f.Showing("campaignPanel")) << "one panel per press";
    back();
    EXPECT_FALSE(f.Showing("campaignPanel"));
    // Both panels are closed by now. The press is only logged and must not leave the app.
    back();
    EXPECT_EQ(engine::Log::Lines(),
              (std::vector<std::string>{"In back button handler", "Back button settingsPanel",
                                        "In back button handler", "Back button campaignPanel",
                                        "In back button handler", "Nothing to close"}));
    EXPECT_FALSE(f.quit);
}

TEST_F(MenuManagerTest, TheSettingsSlidersStoreTheVolumesAndTheMuteButtonsFollow) {
    MenuSceneFixture f;
    f.OpenMenu();
    ASSERT_TRUE(f.Press("OpenSettingsPanel"));
    auto* music = f.e.Find("MusicSlider")->GetComponent<engine::Slider>();
    auto* sfx = f.e.Find("SFXSlider")->GetComponent<engine::Slider>();
    // The test stores no volume itself; these are the values the sliders show when the panel
    // opens.
    EXPECT_FLOAT_EQ(music->value, 0.35f);
    EXPECT_FLOAT_EQ(sfx->value, 0.8f);
    music->SetValue(0.6f);
    EXPECT_FLOAT_EQ(settings::Get(f.settings, settings::musicVolume), 0.6f);
    // The sound is on at 0.8, so this press mutes. The stored volume and the slider must both drop
    // to 0, or the panel would show a volume that no longer applies.
    ASSERT_TRUE(f.Press("ChangeSoundVolume"));
    EXPECT_FLOAT_EQ(settings::Get(f.settings, settings::sfxVolume), 0.0f);
    EXPECT_FLOAT_EQ(sfx->value, 0.0f);
    ASSERT_TRUE(f.Press("CloseSettingsPanel"));
    EXPECT_FALSE(f.Showing("settingsPanel"));
}

// Unlike a back key press with nothing to close, the Quit button does set the quit flag.
TEST_F(MenuManagerTest, TheMenuQuitLeavesTheApp) {
    MenuSceneFixture f;
    f.OpenMenu();
    ASSERT_TRUE(f.Press("QuitGame"));
    EXPECT_TRUE(f.quit);
}
