// The campaign panel of the real menu on the shipped content: which regions open when, buying one,
// the load panel of a saved game, the reset, and the way on after a victory.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include <regex>

#include "engine/services/Files.h"
#include "model/SettingsKeys.h"
#include "persistence/SaveManager.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "support/CaseName.h"
#include "support/MenuSceneFixture.h"
#include "ui/SaveLossQuestion.h"

using namespace kemet;
using kemet::fixtures::MenuSceneFixture;

namespace {

// A region without a button counts as closed. This reads the button's flag and presses nothing, so
// the selection stays as it was.
bool Clickable(const SingleCampaign& region) {
    return region.button && region.button->interactable;
}

// One purchase: the scarabs held before it, whether it goes through, and the scarabs left after.
// The cases are built around a price of 150, which the test asserts first.
struct PurchaseCase {
    const char* name;
    int32_t scarabs;
    bool bought;
    int32_t scarabsAfter;
};

}  // namespace

// The plain cases use the fixture without a parameter.
class CampaignMenuTest : public ::testing::TestWithParam<PurchaseCase> {};

TEST_F(CampaignMenuTest, ARegionOpensWhenItsPredecessorHasItsFirstWin) {
    MenuSceneFixture f;
    f.OpenMenu();
    ASSERT_TRUE(f.Press("OpenCampaignStartOptions"));
    ASSERT_TRUE(f.Showing("campaignPanel"));
    EXPECT_TRUE(Clickable(f.Region(0))) << "Saqqara has no predecessor and is open from its content";
    EXPECT_FALSE(Clickable(f.Region(1)));
    EXPECT_FALSE(f.Press("busiris"));

    // The win is written straight to the settings while the panel is open, so the region buttons
    // are out of date until the next selection.
    settings::SetRegionResult(f.settings, "saqqara.name", 1080);
    ASSERT_TRUE(f.Press("saqqara"));  // any selection looks at every region again
    EXPECT_TRUE(Clickable(f.Region(1)));
    // One win opens one region: Busiris is open now, but has no win of its own to open the one
    // after it.
    EXPECT_FALSE(Clickable(f.Region(2)));
    ASSERT_TRUE(f.Press("busiris"));
    EXPECT_EQ(f.LabelText("campaignHeaderText"), "Busiris");
    EXPECT_TRUE(f.Showing("StartCampaign")) << "owned from the start";
    EXPECT_FALSE(f.Showing("BuyCampaign"));
}

TEST_F(CampaignMenuTest, TheDescriptionShowsTheYearTheBestTimeAndTheDisasters) {
    MenuSceneFixture f;
    // Stored before the menu opens, so the panel must read it on its own when it opens on Saqqara,
    // with no press.
    settings::SetRegionResult(f.settings, "saqqara.name", 1080);
    f.OpenMenu();
    f.campaign().OpenCampaignPanel();
    EXPECT_EQ(f.LabelText("campaignHighScoreText"), "3.0 years");
    EXPECT_EQ(f.LabelText("startingYearText"), "2670 BC");
    EXPECT_EQ(f.LabelText("playerPositionText"), "N/A");
    EXPECT_TRUE(f.Showing("fireIndicator"));
    EXPECT_FALSE(f.Showing("waterIndicator")) << "Saqqara has no floods";
    ASSERT_TRUE(f.Press("busiris"));
    // Busiris has no result, so Saqqara's time must not linger in the label; the flood indicator
    // likewise has to follow the selection.
    EXPECT_EQ(f.LabelText("campaignHighScoreText"), "N/A");
    EXPECT_TRUE(f.Showing("waterIndicator"));
}

// A best time has a decimal place, which takes its own plural form: Czech "roku", Russian "года".
TEST_F(CampaignMenuTest, TheBestTimesYearWordIsTheFormOfANumberWithDecimals) {
    // Czech is the telling case: a whole 3 takes "roky", as the save question's test below shows,
    // while 3.0 takes "roku". The other four languages would read the same with either form.
    for (const auto& [language, text] :
         {std::pair{"English", "3.0 years"}, std::pair{"Czech", "3.0 roku"}, std::pair{"German", "3.0 Jahre"},
          std::pair{"Spanish", "3.0 años"}, std::pair{"Russian", "3.0 года"}}) {
        // A new fixture for each language, because the language is set before the menu opens and
        // builds its labels.
        MenuSceneFixture f;
        settings::Set(f.settings, settings::language, std::string_view(language));
        settings::SetRegionResult(f.settings, "saqqara.name", 1080);
        f.OpenMenu();
        f.campaign().OpenCampaignPanel();
        EXPECT_EQ(f.LabelText("campaignHighScoreText"), text) << language;
    }
}

TEST_P(CampaignMenuTest, BuysWithExactlyThePriceAndShakesOneScarabShort) {
    const PurchaseCase& c = GetParam();
    MenuSceneFixture f;
    // Wins in the five regions before the Eastern Desert, so that it can be selected and the price
    // alone decides the purchase.
    for (std::string_view name :
         {"saqqara.name", "busiris.name", "aburawash.name", "memphis.name", "giza.name"})
        settings::SetRegionResult(f.settings, name, 500);
    settings::Set(f.settings, settings::scarabCount, c.scarabs);
    f.OpenMenu();
    f.campaign().OpenCampaignPanel();
    SingleCampaign& desert = f.Region(5);
    // The price comes from the shipped content. If it changes, this stops the test before the
    // cases' scarab counts give misleading failures.
    ASSERT_EQ(desert.unlockCost, 150);
    ASSERT_TRUE(f.Press("easterndesert"));
    // Another panel may have moved the scene-transfer template meanwhile: the purchase is the region's.
    SceneTransferObject::current->currentLevelTemplate = f.levels->Get(0);
    ASSERT_TRUE(f.Showing("BuyCampaign"));
    EXPECT_FALSE(f.Showing("StartCampaign"));
    ASSERT_TRUE(f.Press("BuyCampaign"));
    // 150 scarabs buy it and leave 0, 400 leave 250, and 149 are refused and stay 149.
    EXPECT_EQ(settings::Get(f.settings, settings::scarabCount), c.scarabsAfter);
    EXPECT_EQ(settings::IsRegionBought(f.settings, "easterndesert.name"), c.bought);
    // Saqqara is the region of the template put in place above, so a purchase that followed the
    // template would show up here.
    EXPECT_FALSE(settings::IsRegionBought(f.settings, "saqqara.name"));
    // Buying turns the Buy button into Start without selecting the region again; a refusal leaves
    // Start hidden.
    EXPECT_EQ(f.Showing("StartCampaign"), c.bought);
    EXPECT_EQ(f.LabelText("scarabCountText"), std::to_string(c.scarabsAfter))
        << "the counter follows at once";
    if (!c.bought) {
        // The shake is a tween, so the rotation is read part of the way through it and not in the
        // frame of the press.
        f.e.Advance(0.1);
        EXPECT_NE(f.campaign().unlockCampaignButton->gameObject->transform.rotationZ, 0.0f)
            << "the refusal shakes the buy button";
    }
}

// The three values run the TEST_P above only. The TEST_F cases of this class have no parameter and
// must not call GetParam.
INSTANTIATE_TEST_SUITE_P(Purchases, CampaignMenuTest,
                         ::testing::Values(PurchaseCase{"ExactlyThePrice", 150, true, 0},
                                           PurchaseCase{"OneScarabShort", 149, false, 149},
                                           PurchaseCase{"Plenty", 400, true, 250}),
                         kemet::test::CaseName<PurchaseCase>);

TEST_F(CampaignMenuTest, AnUnreadableSaveInTheLoadPanelIsNoSave) {
    MenuSceneFixture f;
    f.OpenMenu();
    // Written after the menu has opened, so it is the press on Play that first meets the broken
    // file.
    ASSERT_TRUE(f.files.WriteAtomic(f.campaign().saveManager->CampaignSaveFilePath(true), "{ not a save"));
    ASSERT_TRUE(f.Press("OpenCampaignStartOptions"));
    EXPECT_FALSE(f.Showing("loadLevelPanel"));
    EXPECT_TRUE(f.Showing("campaignPanel")) << "on as if there had been no save";
    EXPECT_FALSE(f.campaign().savedGame.has_value());
    // The broken file no longer counts as a save, so a later press on Play goes to the map as
    // well.
    EXPECT_FALSE(f.campaign().saveManager->CampaignSaveExist(true));
}

TEST_F(CampaignMenuTest, ASaveOfAnUnknownLevelIsSetAsideAndTheMapOpens) {
    MenuSceneFixture f;
    ASSERT_TRUE(f.Start(1));
    ASSERT_TRUE(SaveManager::current->SaveLevel());
    const std::string path = SaveManager::current->CampaignSaveFilePath(true);
    // A real save with just its level id changed still parses, so the refusal comes from the
    // unknown level and not from broken text. The pattern allows any number of spaces before the
    // number. If it matched nothing, the load panel would open and the test would fail.
    const std::string text =
        std::regex_replace(*f.files.ReadText(path), std::regex("\"levelID\": *1"), "\"levelID\": 42");
    ASSERT_TRUE(f.files.WriteAtomic(path, text));
    f.OpenMenu();
    ASSERT_TRUE(f.Press("OpenCampaignStartOptions"));
    EXPECT_TRUE(f.Showing("campaignPanel"));
    EXPECT_FALSE(f.Showing("loadLevelPanel"));
    EXPECT_TRUE(engine::Log::Contains("which the game does not have"));
    EXPECT_FALSE(f.campaign().saveManager->CampaignSaveExist(true));
}

TEST_F(CampaignMenuTest, ContinuingKeepsTheSave) {
    MenuSceneFixture f;
    ASSERT_TRUE(f.Start(1));
    ASSERT_TRUE(SaveManager::current->SaveLevel());
    f.OpenMenu();
    ASSERT_TRUE(f.Press("OpenCampaignStartOptions"));
    ASSERT_TRUE(f.Showing("loadLevelPanel"));
    EXPECT_EQ(f.LabelText("campaignName"), "Busiris");
    // Copied into a string now, because the save manager cannot be asked for it once LoadCampaign
    // has left the menu.
    const std::string path = f.campaign().saveManager->CampaignSaveFilePath(true);
    ASSERT_TRUE(f.Press("LoadCampaign"));  // the menu and its save manager are gone after this frame
    EXPECT_TRUE(f.files.Exists(path));
    f.e.Step(0);
    f.e.Step(0);
    f.e.Advance(0.15);
    EXPECT_EQ(f.e.sceneName(), kGameSceneName);
    // The level id alone would also fit a fresh start of Busiris; the saved game is what shows
    // that this one continues.
    ASSERT_NE(SceneTransferObject::current->savedGame, nullptr);
    EXPECT_EQ(SceneTransferObject::current->currentLevelTemplate->levelID, 1);
}

// A saved Abu Rawash game of this many months, with the player back in the menu.
static void SaveAbuRawash(MenuSceneFixture& f, int months) {
    // ASSERT_TRUE returns from the function it stands in, so this helper has to be void, and a
    // failure here does not stop the calling test.
    ASSERT_TRUE(f.Start(2));
    ASSERT_TRUE(SaveManager::current->SaveLevel());
    const std::string path = SaveManager::current->CampaignSaveFilePath(true);
    // The months are patched into the file instead of being played through. The pattern takes any
    // run of digits, so the count the new game saved does not matter.
    const std::string text =
        std::regex_replace(*f.files.ReadText(path), std::regex("\"timeCyclesCount\": *[0-9]+"),
                           "\"timeCyclesCount\":" + std::to_string(months));
    ASSERT_TRUE(f.files.WriteAtomic(path, text));
    f.OpenMenu();
}

TEST_F(CampaignMenuTest, TheMapAndItsBoardsKeepTheSaveUntilAnotherLevelStartsAfterAsking) {
    MenuSceneFixture f;
    settings::SetRegionResult(f.settings, "saqqara.name", 700);  // Busiris open
    // 113 months are nine whole years and five months; the question further down has to drop the
    // five and say 9.
    SaveAbuRawash(f, 9 * 12 + 5);
    // Belongs to the menu that is open now, so it may be used only until a level starts.
    SaveManager* saves = f.campaign().saveManager;
    ASSERT_TRUE(f.Press("OpenCampaignStartOptions"));
    ASSERT_TRUE(f.Press("OpenCampaignPanel")) << "the load panel's Start afresh";
    EXPECT_TRUE(f.Showing("campaignPanel"));
    EXPECT_TRUE(saves->CampaignSaveExist(true)) << "looking at the map loses nothing";
    ASSERT_TRUE(f.Press("busiris"));
    ASSERT_TRUE(f.Press("OpenLeaderboardPanel"));
    ASSERT_TRUE(f.Press("CloseLeaderboardPanel"));
    EXPECT_TRUE(saves->CampaignSaveExist(true));

    // Back to the menu: Play offers the save again.
    ASSERT_TRUE(f.Press("CloseCampaignPanel"));
    ASSERT_TRUE(f.Press("OpenCampaignStartOptions"));
    EXPECT_TRUE(f.Showing("loadLevelPanel"));
    ASSERT_TRUE(f.Press("OpenCampaignPanel"));
    ASSERT_TRUE(f.Press("busiris"));

    // A start asks first; keeping the save stays on the map.
    ASSERT_TRUE(f.Press("StartCampaign"));
    ASSERT_TRUE(f.Showing("saveLossPanel"));
    EXPECT_EQ(f.LabelText("saveLossText"), "Your Abu Rawash game, 9\u00a0years in, will be lost.");
    // The question must hold the start back: the scene is still the menu while it is open.
    EXPECT_EQ(f.e.sceneName(), kMenuSceneName);
    ASSERT_TRUE(f.Press("KeepSave"));
    EXPECT_FALSE(f.Showing("saveLossPanel"));
    EXPECT_TRUE(f.Showing("campaignPanel"));
    EXPECT_TRUE(saves->CampaignSaveExist(true));

    // The back key keeps it too.
    ASSERT_TRUE(f.Press("StartCampaign"));
    // Input is queued, so the key takes effect in the step that follows. It must close the
    // question alone and leave the map under it open.
    f.e.PushInput(engine::InputEvent::KeyPress(engine::Key::Back));
    f.e.Step(0);
    EXPECT_FALSE(f.Showing("saveLossPanel"));
    EXPECT_TRUE(f.Showing("campaignPanel")) << "one panel per press";
    EXPECT_TRUE(saves->CampaignSaveExist(true));

    // Letting it go starts the selected region; the save is gone with the start.
    const std::string path = saves->CampaignSaveFilePath(true);
    ASSERT_TRUE(f.Press("StartCampaign"));
    ASSERT_TRUE(f.Press("LetSaveGo"));
    // Checked before the next step, so the save has to be deleted by the answer itself and not by
    // the game scene loading later.
    EXPECT_FALSE(f.files.Exists(path));
    f.e.Step(0);
    EXPECT_EQ(f.e.sceneName(), kGameSceneName);
    // Level 1 is the selected Busiris; the lost save was of level 2, and no saved game may be
    // handed over with the new start.
    EXPECT_EQ(SceneTransferObject::current->currentLevelTemplate->levelID, 1);
    EXPECT_EQ(SceneTransferObject::current->savedGame, nullptr);
}

TEST_F(CampaignMenuTest, WithoutASaveTheStartAsksNothing) {
    MenuSceneFixture f;
    f.OpenMenu();
    ASSERT_TRUE(f.Press("OpenCampaignStartOptions"));
    // Pressed with no region chosen, so it starts the one the panel selected on opening.
    ASSERT_TRUE(f.Press("StartCampaign"));
    EXPECT_FALSE(f.Showing("saveLossPanel"));
    f.e.Step(0);
    EXPECT_EQ(f.e.sceneName(), kGameSceneName);
}

TEST_F(CampaignMenuTest, TheQuestionCountsTheYearsInTheLanguagesPluralForms) {
    struct Case {
        const char* language;
        int years;
        const char* question;
    };
    // 1, 3 and 9 call for three different forms in Russian, and 3 and 9 for two in Czech. Zero
    // takes the plural in English. The name in the sentence is translated too, from the key in the
    // save.
    const Case cases[] = {
        {"English", 1, "Your Abu Rawash game, 1\u00a0year in, will be lost."},
        {"English", 0, "Your Abu Rawash game, 0\u00a0years in, will be lost."},
        {"Russian", 1, "Игра «Абу-Роаш» (1\u00a0год) будет потеряна."},
        {"Russian", 3, "Игра «Абу-Роаш» (3\u00a0года) будет потеряна."},
        {"Russian", 9, "Игра «Абу-Роаш» (9\u00a0лет) будет потеряна."},
        {"Czech", 3, "Rozehraná hra Abú Rawáš (3\u00a0roky) bude ztracena."},
        {"Czech", 9, "Rozehraná hra Abú Rawáš (9\u00a0let) bude ztracena."},
        {"German", 9, "Dein Spiel „Abu Roasch“ (9\u00a0Jahre) geht verloren."},
        {"Spanish", 1, "Tu partida «Abu Rawash» (1\u00a0año) se perderá."},
    };
    // The menu is never opened: Question is static and needs just the save and the texts, so one
    // fixture serves all the languages.
    MenuSceneFixture f;
    SaveData save;
    save.campaignName = "aburawash.name";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.years));
        ASSERT_TRUE(f.text.SetLanguage(c.language));
        // Eleven extra months catch rounding: 9 years become 119 months, which must still read as
        // 9 and not 10, and 11 months read as 0.
        save.timeCyclesCount = c.years * 12 + 11;  // whole years, as the load panel counts them
        EXPECT_EQ(SaveLossQuestion::Question(save, true, 52, &f.text), c.question);
    }
    // A challenge save names its week; one of an older game, without it, is of this week.
    ASSERT_TRUE(f.text.SetLanguage("English"));
    // 24 months make the 2 years of both challenge sentences. The save keeps its campaign name,
    // which a challenge's question leaves out.
    save.timeCyclesCount = 24;
    save.challengeWeek = 12;
    EXPECT_EQ(SaveLossQuestion::Question(save, false, 52, &f.text),
              "Your challenge of week 12, 2\u00a0years in, will be lost.");
    // Zero stands for a save without a week, so the week passed in, 52, is named instead; above,
    // the save's own 12 took precedence over it.
    save.challengeWeek = 0;
    EXPECT_EQ(SaveLossQuestion::Question(save, false, 52, &f.text),
              "Your challenge of week 52, 2\u00a0years in, will be lost.");
}

TEST_F(CampaignMenuTest, TheResetClearsResultsAndPurchasesButNotTheDebugKeyOrTheWallet) {
    MenuSceneFixture f;
    // Each region gets both a result and a purchase, so the checks after the reset can tell if
    // either kind is left behind.
    for (std::string_view name : settings::kCampaignLevelNames) {
        settings::SetRegionResult(f.settings, name, 700);
        settings::SetRegionUnlock(f.settings, name, settings::kRegionBought);
    }
    settings::SetRegionResult(f.settings, settings::kDebugLevelName, 10);
    settings::Set(f.settings, settings::scarabCount, 77);
    settings::SetCurrencyCount(f.settings, CurrencyType::wood, 3);
    f.OpenMenu();
    f.campaign().OpenCampaignPanel();
    // Selects a region other than the first, so the return to Region(0) at the end is a real
    // change.
    ASSERT_TRUE(f.Press("alexandria"));
    ASSERT_TRUE(f.Press("OpenSettingsPanel"));
    ASSERT_TRUE(f.Press("OpenResetConfirm"));
    ASSERT_TRUE(f.Press("CampaignRestart"));
    for (std::string_view name : settings::kCampaignLevelNames) {
        // The key itself must be gone; a result overwritten with zero would not pass.
        EXPECT_FALSE(settings::Has(f.settings, name)) << name;
        EXPECT_FALSE(settings::IsRegionBought(f.settings, name)) << name;
    }
    EXPECT_EQ(settings::GetRegionResult(f.settings, settings::kDebugLevelName), 10);
    EXPECT_EQ(settings::Get(f.settings, settings::scarabCount), 77);
    EXPECT_EQ(settings::GetCurrencyCount(f.settings, CurrencyType::wood), 3);
    // The map shows the reset at once.
    EXPECT_FALSE(Clickable(f.Region(8)));
    EXPECT_EQ(f.campaign().selectedCampaign, &f.Region(0));
}

TEST_F(CampaignMenuTest, AfterAWinTheMenuOpensOnTheNextRegion) {
    MenuSceneFixture f;
    f.OpenMenu();
    f.StartFromMenu(0);
    GameManager::current->foodGoal = 1;  // the goal is met at the next check
    // Two seconds in steps of a sixtieth leave time for the goal check to run and for the win
    // screen to come up.
    f.e.Advance(2.0, 1 / 60.f);
    ASSERT_TRUE(GameManager::current->isCompleted);
    ASSERT_TRUE(f.Press("menuButton")) << "the win screen's way back to the menu";
    f.e.Step(0);
    ASSERT_EQ(f.e.sceneName(), kMenuSceneName);
    EXPECT_TRUE(f.Showing("campaignPanel"));
    // The test selects nothing after the win, so both the open panel and the step from Region(0)
    // to Region(1) come from the menu's start.
    EXPECT_EQ(f.campaign().selectedCampaign, &f.Region(1));
    EXPECT_EQ(f.LabelText("campaignHeaderText"), "Busiris");
    ASSERT_TRUE(f.Press("saqqara"));
    // The time depends on when the goal check ran, so the test asks only that one was recorded.
    EXPECT_NE(f.LabelText("campaignHighScoreText"), "N/A");
    // Were the won level still set, a later menu start would jump to the map again without a new
    // win.
    EXPECT_EQ(SceneTransferObject::current->lastWonLevel, nullptr) << "the landing is used once";
}
