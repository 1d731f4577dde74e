// The line that says why the game refused: its text for each reason in the shipped sheets, where it
// stands (beside the refused button, clear of the HUD's buttons, inside the canvas), one at a time and
// only for a while; the Explore button's price with only the missing cost in red, and what exploring
// floats when it is paid.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/MapManager.h"
#include "board/SingleBuild.h"
#include "board/SingleTile.h"
#include "board/kinds/ForestTile.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "play/GameManager.h"
#include "play/ResourceIndicator.h"
#include "play/StatsManager.h"
#include "quests/QuestDisplay.h"
#include "support/HudScene.h"
#include "ui/AffordableIndicator.h"
#include "ui/RefusalLine.h"
#include "ui/UIManager.h"

namespace kemet {
namespace {

using engine::Rect;
using engine::Vec2;

// Length of one step. The scene tests run at least one such step between a press and most of their
// checks, and pass it to Advance where the fade is timed.
constexpr float kFrame = 1.0f / 60.0f;

// --- the words ---

TEST(RefusalLineTest, EachReasonSaysWhatIsMissingOrWhatRuleIsInTheWay) {
    engine::Localization text;
    // The expected lines below are the sheets' own words, so rewording an entry there means
    // changing its row here. Without the sheets every row would fail for the same cause, hence the
    // early stop.
    ASSERT_TRUE(text.LoadDirectory(fixtures::kContentDir / "localization"));
    struct Case {
        const char* language;
        Refusal why;
        std::string line;
    };
    // Describe names the entries in the order they are given and joins them with commas: wood 3,
    // stone 2, faith 7 becomes "Need 3 wood, 2 stone, 7 faith". The reasons that are rules carry
    // no amounts.
    const Case cases[] = {
        {"English", {RefusalReason::Shortfall, {{CurrencyType::stone, 5}}}, "Need 5 stone"},
        {"English", {RefusalReason::Shortfall, {{CurrencyType::population, 1}}}, "Need 1 population"},
        {"English",
         {RefusalReason::Shortfall,
          {{CurrencyType::wood, 3}, {CurrencyType::stone, 2}, {CurrencyType::faith, 7}}},
         "Need 3 wood, 2 stone, 7 faith"},
        {"English", {RefusalReason::Shortfall, {{CurrencyType::food, 40}}}, "Need 40 food"},
        {"English", {RefusalReason::Shortfall, {{CurrencyType::gold, 12}}}, "Need 12 gold"},
        {"English", {RefusalReason::Shortfall, {}}, ""},  // nothing known to be short: the shake alone
        {"English", Refusal::Because(RefusalReason::FogOutOfReach), "Too far: explore next to known land"},
        {"English", Refusal::Because(RefusalReason::NotRipe), "The fruit is not ripe yet"},
        {"English", Refusal::Because(RefusalReason::NotOffered), "Not possible here"},
        {"English", Refusal::Because(RefusalReason::NoTile), "Tap a plain on the map first"},
        {"Czech",
         {RefusalReason::Shortfall, {{CurrencyType::wood, 3}, {CurrencyType::stone, 2}}},
         "Chybí 3 dřeva, 2 kamene"},
        // People in Czech take the count's plural form: 1 obyvatel, 2 obyvatelé, 5 obyvatel.
        {"Czech",
         {RefusalReason::Shortfall, {{CurrencyType::population, 2}, {CurrencyType::food, 5}}},
         "Chybí 2 obyvatelé, 5 jídla"},
        {"Czech", {RefusalReason::Shortfall, {{CurrencyType::population, 5}}}, "Chybí 5 obyvatel"},
        {"German", {RefusalReason::Shortfall, {{CurrencyType::food, 4}}}, "Es fehlt: 4 Nahrung"},
        {"Russian", Refusal::Because(RefusalReason::NotRipe), "Плоды ещё не созрели"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // One Localization serves all rows, so the language is set anew for each. If the switch
        // failed, the row would be read in the previous row's language, so the test stops there.
        ASSERT_TRUE(text.SetLanguage(c.language));
        EXPECT_EQ(RefusalLine::Describe(c.why, &text), c.line);
    }
}

TEST(RefusalLineTest, TheMissingAmountIsWhatThePriceLacks) {
    // Gold and faith are left unset and count as zero: the last row asks 1 gold and 2 faith and is
    // short by exactly those.
    ResourceCounts have;
    have.population = 3;
    have.food = 10;
    have.wood = 0;
    have.stone = 4;
    struct Case {
        const char* name;
        Costs costs;
        std::vector<Shortfall> missing;
    };
    // Costs are written as population, food, wood, stone, gold, faith. The first row asks exactly
    // what is held, which is enough. In the last, food lacks 12 - 10 = 2, wood 5 - 0 = 5 and stone
    // 9 - 4 = 5, while population costs nothing and gets no entry.
    const Case cases[] = {
        {"all paid", {3, 10, 0, 4, 0, 0}, {}},
        {"one short by one", {4, 10, 0, 0, 0, 0}, {{CurrencyType::population, 1}}},
        {"several short, in counter order",
         {0, 12, 5, 9, 1, 2},
         {{CurrencyType::food, 2},
          {CurrencyType::wood, 5},
          {CurrencyType::stone, 5},
          {CurrencyType::gold, 1},
          {CurrencyType::faith, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole lists are compared, so the order counts, and an entry for something that is not
        // short would fail too.
        EXPECT_EQ(Refusal::ShortOf(have, c.costs).missing, c.missing);
    }
    // The form for a single currency follows the same subtraction: 9 asked, 4 held, 5 missing.
    EXPECT_EQ(Refusal::ShortOf(have, CurrencyType::stone, 9).missing,
              (std::vector<Shortfall>{{CurrencyType::stone, 5}}));
    EXPECT_TRUE(Refusal::ShortOf(have, CurrencyType::ticket, 9).missing.empty())
        << "no resource, never short";
}

// --- where it stands ---

TEST(RefusalLineTest, PlaceIsBesideTheAnchorClearOfButtonsAndInsideTheCanvas) {
    // The canvas is centred on the origin and y grows downwards, so "above" means a smaller y: the
    // top edge is at -480 and the bottom at 480.
    const Rect canvas{-270, -480, 540, 960};
    const Vec2 size{200, 40};
    const float g = RefusalLine::kGap;
    struct Case {
        const char* name;
        Rect anchor;
        std::vector<Rect> avoid;
        // Place answers with the middle of the line, not its corner. Above an anchor whose top is
        // 100 that is 100 less the gap less 20, half the line's height of 40.
        Vec2 centre;
    };
    const Case cases[] = {
        {"room above", {-50, 100, 100, 60}, {}, {0, 100 - g - 20}},
        {"a button above: over that one", {-50, 100, 100, 60}, {{-200, 40, 400, 50}}, {0, 40 - g - 20}},
        {"a button beside the way up is no matter",
         {-50, 100, 100, 60},
         {{150, 40, 100, 50}},
         {0, 100 - g - 20}},
        {"no room above the top row: below", {-50, -470, 100, 60}, {}, {0, -410 + g + 20}},
        {"buttons all the way up: below", {-50, -300, 100, 60}, {{-270, -480, 540, 170}}, {0, -240 + g + 20}},
        {"at the right edge: kept inside", {230, 100, 40, 40}, {}, {270 - 8 - 100, 100 - g - 20}},
        {"at the left edge: kept inside", {-270, 100, 40, 40}, {}, {-270 + 8 + 100, 100 - g - 20}},
        {"nowhere free: just above the anchor", {-50, 100, 100, 60}, {canvas}, {0, 100 - g - 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 at = RefusalLine::Place(c.anchor, size, canvas, c.avoid);
        EXPECT_FLOAT_EQ(at.x, c.centre.x);
        EXPECT_FLOAT_EQ(at.y, c.centre.y);
        // Back from the middle to a corner rectangle. Staying inside the canvas is demanded of
        // every row, including the one where no free place exists.
        const Rect line{at.x - size.x / 2, at.y - size.y / 2, size.x, size.y};
        EXPECT_GE(line.x, canvas.x);
        EXPECT_LE(line.x + line.w, canvas.x + canvas.w);
        EXPECT_GE(line.y, canvas.y);
        EXPECT_LE(line.y + line.h, canvas.y + canvas.h);
    }
}

// --- on the game scene ---

struct RefusalHudTest : test::HudScene {
    RefusalLine* line = nullptr;

    // A fatal failure in the base SetUp ends only that function, so it has to be asked about here
    // before hud is used. The line must start hidden, or a test could take an old line for the one
    // its own press brought.
    void SetUp() override {
        test::HudScene::SetUp();
        if (HasFatalFailure()) return;
        line = hud->refusalLine;
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->shown());
    }

    // The two filters never work together: for explored cells only the kind counts and reachable
    // is ignored, for unexplored ones only the reach counts and the kind is ignored. Callers
    // looking for fog therefore pass None as a filler. The map is scanned column by column and the
    // first match returned, or null if there is none, so callers check the result.
    SingleTile* Find(bool explored, TileType kind, bool reachable = true) {
        for (int x = 0; x < map->width; ++x)
            for (int y = 0; y < map->height; ++y) {
                SingleTile* t = map->TileAt(x, y);
                if (!t || t->isExplored != explored) continue;
                if (explored ? t->tileType == kind : map->CanBeExplored(x, y) == reachable) return t;
            }
        return nullptr;
    }

    // A forest on an explored plain of the start area (what grows around the camp depends on the seed).
    SingleTile* PlantForest() {
        SingleTile* plain = Find(true, TileType::Plain);
        if (!plain) return nullptr;
        // The forest is a new tile put in the plain's cell, so the plain's pointer must not be
        // used for it. The result is null when there was no plain or the swap gave no tile.
        SingleTile* forest = MapManager::TileOf(
            map->SwapTile(plain->corX, plain->corY, f.content->tiles->Get(TileType::Forest), false, true));
        if (forest) forest->ExploreTile();
        return forest;
    }

    // A rectangle in the HUD's space (the canvas, centred).
    Rect RectOf(const engine::Object& o) const {
        const engine::Widget* w = o.GetComponent<engine::Widget>();
        // The object's own matrix leads to the world and the HUD's inverse leads from there into
        // the HUD's space, so objects under different parents can be compared. The object must
        // have a Widget, as its absence is not checked.
        const engine::Affine2 m = hud->gameObject->WorldMatrix().Inverse() * o.WorldMatrix();
        const Rect r = w->LocalRect();
        const Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.w, r.y + r.h});
        // Two opposite corners are enough as long as nothing is rotated. Taking the smaller corner
        // and the absolute difference keeps width and height positive even under a mirrored scale.
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

    // The line stands beside `near`: within `reach` of it (a few button heights), inside the canvas,
    // overlapping no button but the map's cells, nor the level's goal line.
    void ExpectBeside(const engine::Object& near, float reach = 120) {
        const Rect l = RectOf(*line->gameObject), n = RectOf(near);
        EXPECT_GE(l.x, -270);
        EXPECT_LE(l.x + l.w, 270);
        EXPECT_GE(l.y, -480);
        EXPECT_LE(l.y + l.h, 480);
        // At most one gap can be zero or more. With the anchor at y 100..160 and the line at
        // 50..90, gapAbove is 10 and gapBelow is -110. A line lying over its anchor makes both
        // negative and fails.
        const float gapAbove = n.y - (l.y + l.h), gapBelow = l.y - (n.y + n.h);
        EXPECT_TRUE((gapAbove >= 0 && gapAbove < reach) || (gapBelow >= 0 && gapBelow < reach))
            << "line y " << l.y << ".." << l.y + l.h << ", anchor y " << n.y << ".." << n.y + n.h;
        // The line need not be centred on the anchor, because the canvas edge may push it
        // sideways, but the two must still share some width.
        EXPECT_LT(l.x, n.x + n.w);
        EXPECT_GT(l.x + l.w, n.x);
        std::vector<engine::Button*> buttons;
        // The search starts at the HUD's parent, so buttons that are siblings of the HUD are
        // checked as well.
        hud->gameObject->parent()->GetComponentsInChildren(buttons);
        int checked = 0;
        for (const engine::Button* b : buttons)
            if (b->gameObject->activeInHierarchy() && !b->gameObject->GetComponent<SingleTile>()) {
                EXPECT_FALSE(l.Overlaps(RectOf(*b->gameObject))) << "covers " << b->gameObject->name;
                ++checked;
            }
        // Guards the loop above: with hardly any buttons found, it would pass without having
        // tested anything.
        EXPECT_GT(checked, 6) << "the counters at least";
        EXPECT_FALSE(l.Overlaps(RectOf(*f.e.Find("ObjectiveText")))) << "covers the goal";
    }
};

TEST_F(RefusalHudTest, ARefusedChopSaysWhatIsMissingAboveItsButton) {
    SingleTile* forest = PlantForest();
    ASSERT_NE(forest, nullptr);
    auto* kind = dynamic_cast<ForestTile*>(forest);
    ASSERT_NE(kind, nullptr);
    // With nobody left, the whole price in people is missing, so the expected number is the tile's
    // populationCost itself. That is why the forest is cast to its own kind above.
    stats->population = 0;
    forest->TileSelect();
    f.e.Step(kFrame);
    Press("chopButton");
    f.e.Step(kFrame);
    ASSERT_TRUE(line->shown());
    EXPECT_EQ(line->shownText(), "Need " + std::to_string(kind->populationCost) + " population");
    ExpectBeside(*hud->chopButton);
    EXPECT_FALSE(line->plate->raycastTarget) << "what it covers still takes the tap";
}

TEST_F(RefusalHudTest, TheGreyedBuildButtonWithNothingSelectedSaysWhatToDo) {
    // The reason tested here depends on there being no selected tile.
    ASSERT_EQ(game->selectedTile, nullptr);
    // The level's quest out, as when its story has ended.
    f.e.FindComponent<QuestDisplay>(true)->ShowMainQuest();
    // The slide is given its full time and a little more, so the plate and the tab are at rest
    // when the line is placed and when the overlap is measured.
    f.e.Advance(QuestDisplay::kSlideSeconds + 0.1);
    Press("buildButton");
    f.e.Step(kFrame);
    ASSERT_TRUE(line->shown()) << "a greyed button that does nothing leaves the player guessing";
    EXPECT_EQ(line->shownText(), "Tap a plain on the map first");
    ExpectBeside(*hud->buildButton);
    EXPECT_FALSE(hud->buildingsPanel && hud->buildingsPanel->activeInHierarchy())
        << "no list without a plain";
    // The quest's plate and tab sit beside the button: the line stands clear of what the player reads.
    for (const char* name : {"QuestDescription", "QuestTab"}) {
        engine::Object* o = f.e.Find(name, true);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_FALSE(RectOf(*line->gameObject).Overlaps(RectOf(*o))) << name;
    }
}

TEST_F(RefusalHudTest, OneLineAtATimeForAWhileAndGoneWithTheTile) {
    SingleTile* forest = PlantForest();
    ASSERT_NE(forest, nullptr);
    stats->population = 0;
    forest->TileSelect();
    f.e.Step(kFrame);
    Press("chopButton");
    f.e.Step(kFrame);
    // Kept to show that the next refusal really changed the words.
    const std::string chop = line->shownText();

    // Another refusal replaces it, at its own button.
    SingleTile* fog = Find(false, TileType::None);
    ASSERT_NE(fog, nullptr);
    fog->TileSelect();
    f.e.Step(kFrame);
    Press("discoverButton");
    f.e.Step(kFrame);
    std::vector<RefusalLine*> lines;
    hud->gameObject->GetComponentsInChildren(lines);
    // The same component is used again for the second refusal; none is added to the HUD.
    EXPECT_EQ(lines.size(), 1u);
    // Both refusals read "Need N population", so this holds only while chopping and exploring cost
    // a different number of people.
    EXPECT_NE(line->shownText(), chop);
    EXPECT_EQ(line->shownText(), "Need " + std::to_string(game->explorePopulationCost) + " population");
    ExpectBeside(*hud->discoverButton);

    // Stops about 0.2 seconds before the end, where the line is still shown but already partly
    // transparent. The 0.3 seconds that follow carry it past the end.
    f.e.Advance(RefusalLine::kShowTime - 0.2, kFrame);
    EXPECT_TRUE(line->shown());
    EXPECT_LT(line->text->style.color.a, 1) << "fading out";
    f.e.Advance(0.3, kFrame);
    EXPECT_FALSE(line->shown());
    EXPECT_FALSE(line->gameObject->activeSelf());

    // Leaving the tile takes the line with it.
    Press("discoverButton");
    // The line has to come back after it has run out. Back is then pressed one frame later, long
    // before the show time is over, so only leaving the tile can have hidden it.
    f.e.Step(kFrame);
    ASSERT_TRUE(line->shown());
    Press("backButton");
    f.e.Step(kFrame);
    EXPECT_FALSE(line->shown());
}

TEST_F(RefusalHudTest, APlaguedHousePulledDownWithoutFoodShowsNoLine) {
    SingleTile* plain = Find(true, TileType::Plain);
    ASSERT_NE(plain, nullptr);
    SingleTile* house = MapManager::TileOf(
        map->SwapTile(plain->corX, plain->corY, f.content->tiles->Get(TileType::House), false, true));
    ASSERT_NE(house, nullptr);
    house->ExploreTile();
    house->CreatePlague();
    // Without food the cure cannot be paid, which is the shortage that must stay unspoken while
    // the house is pulled down.
    stats->food = 0;
    house->TileSelect();
    f.e.Step(kFrame);
    Press("demolishButton");
    Press("yesButtoon");
    // Read at once, as the headless state is between two frames.
    EXPECT_FALSE(line->shown()) << "the cure it could not pay is no refusal of the player's";
    f.e.Step(kFrame);
    EXPECT_NE(map->TileAt(plain->corX, plain->corY), house) << "pulled down all the same";
    EXPECT_FALSE(line->shown());
}

TEST_F(RefusalHudTest, AFarFogTapSaysWhyBesideTheCell) {
    SingleTile* far = Find(false, TileType::None, false);
    ASSERT_NE(far, nullptr);
    // Pressed through the cell's own Button, as a tap would be, and not by calling TileSelect. The
    // press must count as taken even though the cell cannot be explored.
    ASSERT_TRUE(far->gameObject->GetComponent<engine::Button>()->Press());
    f.e.Step(kFrame);
    ASSERT_TRUE(line->shown());
    EXPECT_EQ(line->shownText(), "Too far: explore next to known land");
    ExpectBeside(*far->gameObject);
    EXPECT_FALSE(hud->discoverButton->activeSelf());

    // A cell in reach offers Explore and needs no word.
    SingleTile* near = Find(false, TileType::None, true);
    ASSERT_TRUE(near->gameObject->GetComponent<engine::Button>()->Press());
    f.e.Step(kFrame);
    // Only one frame has passed since the tap, so the line was taken away by the new choice and
    // not by its time running out.
    EXPECT_FALSE(line->shown());
}

TEST_F(RefusalHudTest, OnTheTopRowTheLineStandsBelowTheCellClearOfTheGaugesAndTheGoal) {
    // Row 0 is the top of the map. The cell must be unexplored and out of reach, or the tap would
    // bring no refusal.
    SingleTile* top = nullptr;
    for (int x = 0; x < map->width && !top; ++x)
        if (SingleTile* t = map->TileAt(x, 0); !t->isExplored && !map->CanBeExplored(x, 0)) top = t;
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->gameObject->GetComponent<engine::Button>()->Press());
    f.e.Step(kFrame);
    ASSERT_TRUE(line->shown());
    ExpectBeside(*top->gameObject);
    // ExpectBeside accepts either side, so the side is pinned down separately.
    EXPECT_GT(RectOf(*line->gameObject).y, RectOf(*top->gameObject).y) << "below it";
}

TEST_F(RefusalHudTest, TheExploreButtonShowsItsPriceWithOnlyTheMissingCostRed) {
    ASSERT_GT(game->explorePopulationCost, 0);
    ASSERT_GT(game->exploreFoodCost, 0);
    // The colours are looked up by the text of the amount, such as "-2". Equal costs would fall
    // together under one key and leave the two checks unable to tell people from food.
    ASSERT_NE(game->explorePopulationCost, game->exploreFoodCost) << "the costs are told apart by amount";
    const std::string pop = "-" + std::to_string(game->explorePopulationCost);
    const std::string food = "-" + std::to_string(game->exploreFoodCost);
    engine::Object* priceObject = hud->discoverButton->FindChild("exploreCost");
    ASSERT_NE(priceObject, nullptr);
    const engine::Label& price = *priceObject->GetComponent<engine::Label>();
    // The plain colour is read from the button's own caption, so a restyled button needs no change
    // here.
    const engine::Color ink =
        hud->discoverButton->FindChild("Text")->GetComponent<engine::Label>()->style.color;
    SingleTile* fog = Find(false, TileType::None);
    ASSERT_NE(fog, nullptr);
    fog->TileSelect();
    struct Case {
        const char* name;
        int32_t population, food;
        engine::Color popColour, foodColour;
    };
    // A stock of 10 has to cover either cost and a stock of 0 neither, so each row makes just the
    // named costs short.
    const Case cases[] = {
        {"both paid", 10, 10, ink, ink},
        {"people short", 0, 10, AffordableIndicator::kUnaffordable, ink},
        {"food short", 10, 0, ink, AffordableIndicator::kUnaffordable},
        {"both short", 0, 0, AffordableIndicator::kUnaffordable, AffordableIndicator::kUnaffordable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stats->population = c.population;
        stats->food = c.food;
        // The tile stays selected through all rows and only the stocks change, so the price has to
        // follow them by itself within these few frames.
        f.e.Advance(0.05, kFrame);
        const auto colours = test::CostColours(price);
        // Checked before the lookups below, since at throws on a missing key.
        ASSERT_EQ(colours.size(), 2u) << price.text;
        EXPECT_EQ(colours.at(pop), c.popColour);
        EXPECT_EQ(colours.at(food), c.foodColour);
    }
}

TEST_F(RefusalHudTest, ExploringIsChargedAndFloatsWhatItCost) {
    SingleTile* fog = Find(false, TileType::None);
    ASSERT_NE(fog, nullptr);
    stats->population = 10;
    stats->food = 10;
    fog->TileSelect();
    f.e.Step(kFrame);
    Press("discoverButton");
    // Read before any frame is run: the cell is opened and both costs are taken within the press
    // itself.
    EXPECT_TRUE(fog->isExplored);
    EXPECT_EQ(stats->population, 10 - game->explorePopulationCost);
    EXPECT_EQ(stats->food, 10 - game->exploreFoodCost);
    f.e.Step(kFrame);
    std::vector<ResourceIndicator*> floating;
    // The floating amounts are searched for under every root, so it does not matter which parent
    // they hang from.
    for (engine::Object* r : f.e.roots())
        r->GetComponentsInChildren(floating);
    // The checks below rely on the order of the search: food comes first, population second.
    ASSERT_EQ(floating.size(), 2u);
    EXPECT_EQ(floating[0]->resourceText->text, "-" + std::to_string(game->exploreFoodCost));
    EXPECT_EQ(floating[0]->resourceIcon->sprite, floating[0]->foodSprite);
    EXPECT_EQ(floating[1]->resourceText->text, "-" + std::to_string(game->explorePopulationCost));
    EXPECT_EQ(floating[1]->resourceIcon->sprite, floating[1]->populationSprite);
    // Stacked, not on top of each other.
    const Rect first = RectOf(*floating[0]->resourceBackground->gameObject);
    const Rect second = RectOf(*floating[1]->resourceBackground->gameObject);
    EXPECT_FALSE(first.Overlaps(second));
    EXPECT_FALSE(line->shown());
}

TEST_F(RefusalHudTest, AGreyCardNamesWhatIsMissingClearOfTheBuildButton) {
    SingleTile* plain = Find(true, TileType::Plain);
    ASSERT_NE(plain, nullptr);
    SingleBuild farm;
    farm.buildingName = "tile.farm";
    farm.buildingTile = f.content->tiles->Get(TileType::Farm);
    farm.activeSprite = "button_active";
    farm.inactiveSprite = "button_inactive";
    farm.populationCost = 2;
    farm.woodCost = 15;
    farm.stoneCost = 4;
    // The plain's list is replaced by this one building before the tile is selected and the list
    // opened, so the test does not depend on what the plain would offer.
    plain->allowedBuildings = {farm};
    // People are enough, 8 against 2. Wood lacks 15 - 10 = 5 and stone 4 - 1 = 3, which gives the
    // two amounts expected below.
    stats->population = 8;
    stats->wood = 10;
    stats->stone = 1;
    plain->TileSelect();
    Press("buildButton");
    f.e.Step(kFrame);
    Press("Farm");
    f.e.Step(kFrame);
    ASSERT_TRUE(line->shown());
    EXPECT_EQ(line->shownText(), "Need 5 wood, 3 stone");
    // Over the building in detail, which stays readable: its price and its Build button come next.
    const Rect l = RectOf(*line->gameObject), detail = RectOf(*hud->buildingGO);
    EXPECT_FALSE(l.Overlaps(detail));
    // The line's bottom edge must be one gap above the top of the detail, give or take half a
    // unit.
    EXPECT_NEAR(detail.y - (l.y + l.h), RefusalLine::kGap, 0.5f);
    // The detail lies between the card and the line, so the permitted distance grows by its
    // height.
    ExpectBeside(*f.e.Find("Farm"), 120 + detail.h);

    // The Build button of the detail says the same beside itself.
    Press("BuildSelectedBuilding");
    f.e.Step(kFrame);
    EXPECT_EQ(line->shownText(), "Need 5 wood, 3 stone");
    ExpectBeside(*f.e.Find("BuildSelectedBuilding"));
}

}  // namespace
}  // namespace kemet
