// A building's range as the player is shown it is the range its rules count: for every shipped
// building with a range, a neighbour is counted exactly on the cells of its range (the 4 edge
// neighbours, the ring of 8, or the 12 within two steps of a well or an apothecary), the map's range
// frame marks exactly those cells, cut at the map's edge, and the encyclopedia's "Range" line names
// them in each of the five languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/MapManager.h"
#include "board/RangeCells.h"
#include "board/SingleTile.h"
#include "board/TileManager.h"
#include "board/kinds/WellTile.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "play/GameManager.h"
#include "support/GameSceneFixture.h"

namespace kemet {
namespace {

using Offsets = std::set<std::pair<int, int>>;
// The cell under test. The tests change cells up to three steps away, so columns and rows 2 to 8
// have to exist on the map that SetUp starts.
constexpr int32_t kX = 5, kY = 5;

// A set, so that ranges compare by their cells whatever the order; the order has a test of its own
// below.
Offsets Expected(RangeSize size) {
    Offsets out;
    for (const GridCell& c : RangeCells(size))
        out.insert({c.x, c.y});
    return out;
}

// Every shipped kind with a range.
std::vector<const TileTemplate*> RangedKinds(const MapManager& map) {
    // Kind numbers without a template are skipped, as are kinds whose rangeSize is none.
    std::vector<const TileTemplate*> out;
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k)
        if (const TileTemplate* t = map.TemplateOf(static_cast<TileType>(k));
            t && t->tile.rangeSize != RangeSize::none)
            out.push_back(t);
    return out;
}

// The kind whose name the first key of rangeBonusTile gives: what the building counts.
const TileTemplate* CountedKind(const MapManager& map, const TileTemplate& building) {
    // Without a comma find gives npos and substr keeps the whole text, so a single key works as
    // well as a list: "a,b" gives "a".
    const std::string key = building.tile.rangeBonusTile.substr(0, building.tile.rangeBonusTile.find(','));
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k)
        if (const TileTemplate* t = map.TemplateOf(static_cast<TileType>(k)); t && t->tile.tileName == key)
            return t;
    // No kind bears that name; the caller asserts on the null and prints the key list.
    return nullptr;
}

// Each test gets a fresh game. If Start fails, the fatal assertion in SetUp keeps the test body
// from running on a map that is not there.
class RangeRulesTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(f.Start(8)); }

    // Returns the new tile, or null when the swap gave no object. The tile is read from the map
    // after the step, once its start has run.
    SingleTile* Put(int32_t x, int32_t y, const TileTemplate* t) {
        engine::Object* o = map().SwapTile(x, y, t, false, false);
        f.e.Step(0);  // its start step
        SingleTile* tile = map().TileAt(x, y);
        if (tile) tile->isExplored = true;
        return o ? tile : nullptr;
    }
    // Plains, explored, three steps around the centre.
    void ClearAround() {
        // All 49 cells are reset, the centre too, so that neither the building tried before nor
        // its neighbours can add to the next count.
        const TileTemplate* plain = map().TemplateOf(TileType::Plain);
        for (int32_t dx = -3; dx <= 3; ++dx)
            for (int32_t dy = -3; dy <= 3; ++dy)
                Put(kX + dx, kY + dy, plain);
    }
    MapManager& map() { return *MapManager::current; }

    fixtures::GameSceneFixture f;
};

TEST_F(RangeRulesTest, ANeighbourCountsExactlyOnTheCellsOfTheRange) {
    const std::vector<const TileTemplate*> kinds = RangedKinds(map());
    // Guards against a loop over few or no kinds, which would pass without testing much.
    ASSERT_GE(kinds.size(), 10u);
    for (const TileTemplate* kind : kinds) {
        SCOPED_TRACE(TileTypeName(kind->tile.tileType));
        ClearAround();
        SingleTile* building = Put(kX, kY, kind);
        ASSERT_NE(building, nullptr);
        Offsets counted;
        // A WellTile is asked for the tiles it reaches. For the others the range shows only in
        // their production, so it is measured by placing neighbours.
        if (auto* well = dynamic_cast<WellTile*>(building)) {
            for (const SingleTile* t : well->ReachableTiles(false, true, false))
                counted.insert({t->corX - kX, t->corY - kY});
        } else {
            const TileTemplate* neighbour = CountedKind(map(), *kind);
            ASSERT_NE(neighbour, nullptr) << kind->tile.rangeBonusTile;
            // With a bonus of 0 no neighbour could raise the production, and the range would look
            // empty.
            ASSERT_GT(kind->tile.rangeBonus, 0);
            // The production with plains all around, the mark each single neighbour has to beat.
            const int32_t alone = building->CalculateRangeProduction();
            // One neighbour at a time, anywhere within three steps.
            for (int32_t dx = -3; dx <= 3; ++dx)
                for (int32_t dy = -3; dy <= 3; ++dy) {
                    // The centre holds the building itself; a neighbour put there would replace
                    // it.
                    if (dx == 0 && dy == 0) continue;
                    Put(kX + dx, kY + dy, neighbour);
                    // The building is read from the map again after each swap. A rise above the
                    // lone production means the cell counts; the cell then turns back to plain, so
                    // that the next one is measured by itself.
                    if (map().TileAt(kX, kY)->CalculateRangeProduction() > alone) counted.insert({dx, dy});
                    Put(kX + dx, kY + dy, map().TemplateOf(TileType::Plain));
                }
        }
        // Equal sets catch both a cell counted outside the range and one missed inside it. Of the
        // 48 cells tried, a small range keeps 4, a medium one 8 and a large one 12.
        EXPECT_EQ(counted, Expected(kind->tile.rangeSize));
    }
}

// The order matters as well as the cells: the frame test below pairs the frame's child i with
// entry i of RangeCells.
TEST_F(RangeRulesTest, TheCellsComeInTheMapsOwnOrders) {
    engine::Object* centre = map().TileAt(kX, kY)->gameObject;
    const std::pair<RangeSize, std::vector<engine::Object*>> queries[] = {
        {RangeSize::small, map().GetAdjacentTiles(centre, true)},
        {RangeSize::medium, map().GetTilesAround(centre, true)},
        {RangeSize::large, map().GetTilesInRadius2(centre, true)}};
    for (const auto& [size, tiles] : queries) {
        std::vector<GridCell> steps;
        // Each tile is turned into its step from the centre, the form in which RangeCells gives
        // its cells.
        for (const engine::Object* o : tiles)
            steps.push_back({MapManager::TileOf(o)->corX - kX, MapManager::TileOf(o)->corY - kY});
        const std::span<const GridCell> cells = RangeCells(size);
        // Compared as vectors, so the same cells in another order fail.
        EXPECT_EQ(steps, std::vector<GridCell>(cells.begin(), cells.end())) << static_cast<int>(size);
    }
}

TEST_F(RangeRulesTest, TheFrameMarksThoseCellsAndEndsAtTheMapsEdge) {
    GameManager* game = GameManager::current;
    ASSERT_NE(game, nullptr);
    const SingleTile* centre = map().TileAt(kX, kY);
    const std::pair<RangeSize, engine::Object*> frames[] = {{RangeSize::small, game->smallRange},
                                                            {RangeSize::medium, game->mediumRange},
                                                            {RangeSize::large, game->largeRange}};
    for (const auto& [size, frame] : frames) {
        SCOPED_TRACE(static_cast<int>(size));
        ASSERT_NE(frame, nullptr);
        game->SetTileRange(centre->transform(), size);
        const std::span<const GridCell> cells = RangeCells(size);
        // Fatal, because the loop below uses one index for both the marks and the cells.
        ASSERT_EQ(frame->children().size(), cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            const SingleTile* under = map().TileAt(kX + cells[i].x, kY + cells[i].y);
            ASSERT_NE(under, nullptr);
            // World positions are compared, since mark and tile hang under different parents and
            // their local positions would not match.
            const engine::Affine2 mark = frame->children()[i]->WorldMatrix();
            const engine::Affine2 cell = under->gameObject->WorldMatrix();
            EXPECT_NEAR(mark.tx, cell.tx, 0.01f) << i;
            EXPECT_NEAR(mark.ty, cell.ty, 0.01f) << i;
        }
        // Taken away before the next size is shown, so that each frame is tested by itself.
        game->RemoveTileRange();
    }
    // The frames are drawn only inside the map: a well on an edge marks no cell beyond it.
    const auto* clip = game->largeRange->parent()->GetComponent<engine::Widget>();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->clipsChildren);
    const engine::Affine2 clipAt = clip->gameObject->WorldMatrix();
    const engine::Affine2 first = map().TileAt(0, 0)->gameObject->WorldMatrix();
    const engine::Affine2 last = map().TileAt(map().width - 1, map().height - 1)->gameObject->WorldMatrix();
    // The two tiles lie in opposite corners, and their centres are one step fewer apart than there
    // are tiles: 10 tiles span 9 steps. The horizontal distance is divided by the height because
    // the map's second coordinate runs across the screen.
    const float tile = (last.tx - first.tx) / static_cast<float>(map().height - 1);
    // Width and height change places for the same reason. The clip covers whole tiles, half a tile
    // beyond the outermost centres on each side, so the full count is used here and not one less.
    EXPECT_NEAR(clip->size.x, tile * static_cast<float>(map().height), 0.01f);
    EXPECT_NEAR(clip->size.y, tile * static_cast<float>(map().width), 0.01f);
    // The clip has to sit midway between the corner tiles; the right size in the wrong place would
    // cut marks inside the map and let others out.
    EXPECT_NEAR(clipAt.tx, (first.tx + last.tx) / 2, 0.01f);
    EXPECT_NEAR(clipAt.ty, (first.ty + last.ty) / 2, 0.01f);
}

// The "Range" line of a building's encyclopedia row.
std::string RangeLine(engine::Engine& e, const engine::Localization& text, TileType kind) {
    // Failures come back as text and not as assertions, so the caller's comparison prints what was
    // missing.
    engine::Object* detail = e.Find("EncyclopediaDetail." + std::string(TileTypeName(kind)), true);
    if (!detail) return "no row";
    const auto& lines = detail->children();
    // Caption and value are neighbouring children, so the search stops one short of the end.
    // Written as i + 1 < size, it also holds for an empty row, where size - 1 would wrap round.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const auto* caption = lines[i]->GetComponent<engine::Label>();
        if (caption && caption->text == text.Get("ency.range") + ":")
            if (const auto* value = lines[i + 1]->GetComponent<engine::Label>()) return value->text;
    }
    return "no range line";
}

TEST_F(RangeRulesTest, TheEncyclopediaNamesTheCellsInEachLanguage) {
    struct Case {
        TileType kind;
        const char* key;
        const char* count;
    };
    // The counts are written out by hand, so the text is checked against fixed numbers and not
    // against RangeCells.
    const Case cases[] = {{TileType::Farm, "ency.range.small", "4"},
                          {TileType::Workshop, "ency.range.medium", "8"},
                          {TileType::Well, "ency.range.large", "12"},
                          {TileType::Apothecary, "ency.range.large", "12"}};
    for (const char* language : {"English", "Czech", "German", "Spanish", "Russian"}) {
        SCOPED_TRACE(language);
        // This f hides the one of the test class: each language gets its own game, with the
        // language set before Start so that the encyclopedia is read in it.
        fixtures::GameSceneFixture f;
        ASSERT_TRUE(f.text.SetLanguage(language));
        ASSERT_TRUE(f.Start(8));
        for (const Case& c : cases) {
            const std::string line = RangeLine(f.e, f.text, c.kind);
            // Looks up this language's own text, so a missing translation is reported by key and
            // language before the lines are compared.
            ASSERT_FALSE(f.text.Cell(c.key, language).empty()) << c.key << " has no " << language << " text";
            // In the language's plural form of that count ("4 pole" but "8 polí" in Czech).
            const std::string words = f.text.GetCounted(c.key, std::stoi(c.count));
            EXPECT_EQ(line, engine::FillArgument(words, "{0}", c.count)) << TileTypeName(c.kind);
            // Both sides above come from the same text and would agree even if it had no {0}; this
            // makes sure that the number really is in the line.
            EXPECT_NE(line.find(c.count), std::string::npos) << line;
            EXPECT_EQ(line.find("×"), std::string::npos) << "a square is not what is counted: " << line;
        }
    }
}

}  // namespace
}  // namespace kemet
