// Where each quest can first be done, found from the level files: the shipped pools name those regions,
// and a pool entry naming a region that cannot have its quest, or not the first that can, is refused
// with the file, the entry and why.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "model/SettingsKeys.h"
#include "scenes/QuestReach.h"
#include "support/GameSceneFixture.h"

namespace kemet {
namespace {

struct Content : fixtures::GameSceneFixture {
    const GameContent& c() const { return *content; }
    std::string Why(std::string_view questName, const LevelTemplateData& level) const {
        return WhyQuestNotDoable(questName, LevelReach(level, *c().tiles, c().settings), *c().tiles, "here");
    }
    // The first region in campaign order whose maps let the quest be done.
    std::string FirstRegionFor(std::string_view questName) const {
        for (int32_t id = 0; id <= 8; ++id)
            if (const LevelRecord* l = c().Level(id); l && Why(questName, l->data).empty())
                return RegionStem(l->data.levelName);
        return "none";
    }
    // The shipped pools with one entry's region changed, checked as the game checks them.
    std::string CheckWith(const std::function<void(QuestContent&)>& edit) const {
        QuestContent q = c().quests;
        edit(q);
        return CheckQuestRegions(q, "content/quests/quests.json", c().levels, c().campaign, *c().tiles,
                                 c().settings);
    }
};

size_t IndexOf(const std::vector<QuestEntry>& pool, std::string_view name) {
    for (size_t i = 0; i < pool.size(); ++i)
        if (pool[i].questName == name) return i;
    ADD_FAILURE() << name << " is in no pool";
    return 0;
}

// Gold mines need a gold-bearing hill, which Saqqara and Busiris never have; the plague and with it
// the apothecaries come in Abu Rawash; everything else can be done from the first map.
TEST(QuestReachTest, EachQuestsFirstRegionFollowsFromTheLevels) {
    Content f;
    const std::map<std::string, std::string> first = {
        {"treesQ", "saqqara"},      {"treesWQ", "saqqara"},        {"applesQ", "saqqara"},
        {"goatsWQ", "saqqara"},     {"taxQ", "saqqara"},           {"villaQ", "saqqara"},
        {"extinguishQ", "saqqara"}, {"wheatsWQ", "saqqara"},       {"boatsWQ", "saqqara"},
        {"cureQ", "aburawash"},     {"apothecaryWQ", "aburawash"}, {"goldminesQ", "aburawash"},
    };
    for (std::string_view q : settings::kQuestCounterNames)
        EXPECT_EQ(f.FirstRegionFor(q), first.at(std::string(q))) << q;
    // The shipped pools say so, and pass.
    for (const auto* pool : {&f.c().quests.daily, &f.c().quests.weekly})
        for (const QuestEntry& q : *pool) {
            EXPECT_EQ(q.firstRegion, first.at(q.questName)) << q.questName;
            EXPECT_EQ(RegionStem(f.c().Level(q.firstLevel)->data.levelName), q.firstRegion) << q.questName;
        }
    EXPECT_EQ(f.CheckWith([](QuestContent&) {}), "");
}

TEST(QuestReachTest, AWrongRegionIsRefusedNamingTheFileTheEntryAndWhy) {
    Content f;
    const QuestContent& shipped = f.c().quests;
    struct Case {
        const char* name;
        bool weekly;
        const char* quest;
        const char* region;
        std::string message;
    };
    auto entry = [&](bool weekly, const char* quest) {
        return std::string("content/quests/quests.json: ") + (weekly ? "weekly[" : "daily[") +
               std::to_string(IndexOf(weekly ? shipped.weekly : shipped.daily, quest)) + "].firstRegion: ";
    };
    const Case cases[] = {
        {"gold mines without a gold-bearing hill", false, "goldminesQ", "busiris",
         "\"busiris\" cannot have goldminesQ: no map of busiris has a GoldMountain to build a GoldMine on"},
        {"apothecaries without the plague", true, "apothecaryWQ", "saqqara",
         "\"saqqara\" cannot have apothecaryWQ: an Apothecary is offered only where its disaster breaks out, "
         "and saqqara has none"},
        {"cures without the plague", false, "cureQ", "busiris",
         "\"busiris\" cannot have cureQ: busiris has no plague (initialPlagueCount 0)"},
        {"a later region than the first", false, "goldminesQ", "memphis",
         "\"memphis\" is not the first region for goldminesQ: aburawash, which opens before it, has it "
         "already"},
        {"trees from Busiris on", true, "treesWQ", "busiris",
         "\"busiris\" is not the first region for treesWQ: saqqara, which opens before it, has it already"},
        {"no such region", false, "treesQ", "thebes",
         "\"thebes\" is no region of the campaign (saqqara, busiris, aburawash, memphis, giza, "
         "easterndesert, "
         "iunu, canopus, alexandria)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = f.CheckWith([&](QuestContent& q) {
            std::vector<QuestEntry>& pool = c.weekly ? q.weekly : q.daily;
            pool[IndexOf(pool, c.quest)].firstRegion = c.region;
        });
        EXPECT_EQ(error, entry(c.weekly, c.quest) + c.message);
    }
}

TEST(QuestReachTest, APoolWithNothingForANewPlayerIsRefused) {
    Content f;
    const std::string error = f.CheckWith([](QuestContent& q) {
        q.weekly.erase(q.weekly.begin() + static_cast<long>(IndexOf(q.weekly, "treesWQ")));
        q.weekly.erase(q.weekly.begin() + static_cast<long>(IndexOf(q.weekly, "goatsWQ")));
        q.weekly.erase(q.weekly.begin() + static_cast<long>(IndexOf(q.weekly, "wheatsWQ")));
        q.weekly.erase(q.weekly.begin() + static_cast<long>(IndexOf(q.weekly, "boatsWQ")));
    });
    EXPECT_EQ(
        error,
        "content/quests/quests.json: weekly: no quest of the pool can be done in a region open from the "
        "start, so a new player would get none");
}

// What a level can build follows its maps and what they make: without mountains there is no stone, so
// no tax office; without water no ship; with the price in hand from the start, a building needs nothing
// to make it.
TEST(QuestReachTest, ABuildingNeedsAPlaceANeighbourAndAPriceTheLevelCanPay) {
    Content f;
    const LevelTemplateData saqqara = f.c().Level(0)->data;
    const std::vector<TileType>& drawn = f.c().settings.mapTiles;
    auto without = [&](TileType kind) {
        LevelTemplateData l = saqqara;
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i] == kind) l.tilesChance[i] = 0;
        return l;
    };
    EXPECT_EQ(f.Why("taxQ", saqqara), "");
    EXPECT_EQ(f.Why("taxQ", without(TileType::Mountain)),
              "a TaxOffice costs 30 stone, which nothing in here makes");
    EXPECT_EQ(f.Why("boatsWQ", without(TileType::Water)), "no map of here has a Water to build a Ship on");
    LevelTemplateData stocked = without(TileType::Mountain);
    stocked.stoneStart = 30;
    EXPECT_EQ(f.Why("taxQ", stocked), "") << "the start's stone pays for it";
    // Felled trees leave meadows, and meadows grow trees, goats and mushrooms back: a map drawn without
    // trees still gets some, as long as something leaves a meadow.
    LevelTemplateData bare = without(TileType::Forest);
    bare = [&] {
        LevelTemplateData l = bare;
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i] == TileType::Orchad || drawn[i] == TileType::Meadow) l.tilesChance[i] = 0;
        return l;
    }();
    EXPECT_EQ(f.Why("treesQ", bare), "") << "goats, mushrooms and refugees leave meadows";
    // A counter that is no quest the game has.
    EXPECT_EQ(f.Why("pyramidsQ", saqqara), "\"pyramidsQ\" is no counter the game raises");
}

}  // namespace
}  // namespace kemet
