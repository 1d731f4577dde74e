// The price of a building that cannot be paid: in the buildings list and in the building in detail
// only the costs the counters cannot cover are red, and a tap on the grey entry answers with the
// refusal sound and shake (as the grey Build button already does, see HudTest).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "board/MapManager.h"
#include "board/SingleBuild.h"
#include "board/SingleTile.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "play/GameManager.h"
#include "play/StatsManager.h"
#include "sound/SoundManager.h"
#include "support/HudScene.h"
#include "ui/AffordableIndicator.h"
#include "ui/UIManager.h"

namespace kemet {
namespace {

struct BuildPriceTest : test::HudScene {
    SingleTile* plain = nullptr;

    void SetUp() override {
        test::HudScene::SetUp();
        if (HasFatalFailure()) return;
        for (int x = 0; x < map->width && !plain; ++x)
            for (int y = 0; y < map->height && !plain; ++y)
                if (SingleTile* t = map->TileAt(x, y); t && t->isExplored && t->tileType == TileType::Plain)
                    plain = t;
        ASSERT_NE(plain, nullptr);
        SingleBuild farm;
        farm.buildingName = "tile.farm";
        farm.buildingTile = f.content->tiles->Get(TileType::Farm);
        farm.activeSprite = "button_active";
        farm.inactiveSprite = "button_inactive";
        farm.populationCost = 2;
        farm.woodCost = 15;
        farm.stoneCost = 4;
        plain->allowedBuildings = {farm};
        plain->TileSelect();
        Press("buildButton");
    }
};

TEST_F(BuildPriceTest, OnlyTheMissingCostsAreRed) {
    Press("Farm");
    stats->population = 8;
    stats->wood = 10;  // short of 15
    stats->stone = 4;
    f.e.Advance(0.1, 0.01f);
    const engine::Label* entry = nullptr;
    for (engine::Object* child : f.e.Find("Farm")->children())
        if (child->name == "Cost") entry = child->GetComponent<engine::Label>();
    ASSERT_NE(entry, nullptr);
    for (const engine::Label* label : {entry, static_cast<const engine::Label*>(hud->buildingCostText)}) {
        SCOPED_TRACE(label->gameObject->name);
        const auto colours = test::CostColours(*label);
        ASSERT_EQ(colours.size(), 3u) << label->text;
        EXPECT_EQ(colours.at("-2"), engine::Color::White());
        EXPECT_EQ(colours.at("-15"), AffordableIndicator::kUnaffordable);
        EXPECT_EQ(colours.at("-4"), engine::Color::White());
    }
}

TEST_F(BuildPriceTest, AGreyEntryPlaysTheRefusalAndShakes) {
    auto refusal = std::make_shared<engine::AudioClip>();
    refusal->name = "refusal";
    refusal->sampleRate = 1000;
    refusal->samples.assign(100, 100);
    hud->noSound = refusal;
    // The menu brings it in the game, and the scene hands it to the HUD.
    hud->soundManager = f.e.CreateObject("SoundManager")->AddComponent<SoundManager>();
    stats->wood = 0;
    f.e.Step(0.05f);
    f.audio.ClearEvents();
    Press("Farm");
    bool played = false;
    for (const engine::AudioEvent& ev : f.audio.events())
        if (ev.action == "oneshot" && ev.clip == "refusal") played = true;
    EXPECT_TRUE(played);
    // It still opens in detail, where the red costs say what is missing.
    EXPECT_EQ(GameManager::current->selectedBuild, &plain->allowedBuildings[0]);
    engine::Object* button = f.e.Find("Farm");
    ASSERT_NE(button, nullptr);
    test::ExpectRefusalShake(f.e, *button);
}

}  // namespace
}  // namespace kemet
