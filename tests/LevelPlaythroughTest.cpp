// Level 0 played from its real content to victory through the game's own operations: tap to select,
// explore, build, chop, harvest, put out fires and cure. Fixed frame time, fixed seed, no window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "board/TileTemplate.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/Localization.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/NullAudio.h"
#include "engine/ui/SpriteLibrary.h"
#include "play/GameManager.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "scenes/GameContent.h"
#include "scenes/GameScene.h"
#include "scenes/LevelCatalogue.h"
#include "sound/SoundBank.h"
#include "support/GameSceneFixture.h"

namespace fs = std::filesystem;
using namespace kemet;

namespace {

// A plain player: keeps disasters down, feeds a farm belt with wheat, clears trees for wood and
// explores outwards when nothing better can be paid for.
class Player {
  public:
    // Takes at most one action, the first that succeeds in order of urgency: disasters, housing,
    // wheat, a farm, wood, harvest, exploring. The managers are looked up again on each call, and
    // nothing happens when one is absent or the level is already won.
    void Turn() {
        GameManager* gm = GameManager::current;
        StatsManager* s = StatsManager::current;
        MapManager* map = MapManager::current;
        if (!gm || !s || !map || gm->isCompleted) return;
        if (FightDisasters(*gm, *s, *map)) return;
        if (s->population < 4 && Build(*map, TileType::House, [](SingleTile&) { return true; })) return;
        // Wheat comes before farms, so the cells beside an existing farm are used first; another
        // farm is tried when no wheat was placed this turn.
        if (Build(*map, TileType::Wheat, [&](SingleTile& t) { return Beside(*map, t, TileType::Farm); }))
            return;
        if (Build(*map, TileType::Farm, [](SingleTile&) { return true; })) return;
        // Trees are cut only while wood is below 15, which leaves later turns for harvesting and
        // exploring.
        if (s->wood < 15 && Act(
                                *map, [](SingleTile& t) { return t.tileType == TileType::Forest; },
                                [gm] { gm->ChopSelectedTile(); }))
            return;
        if (Act(
                *map, [](SingleTile& t) { return t.isHarvestable && !t.isBuild; },
                [gm] { gm->HarvestSelectedTile(); }))
            return;
        Explore(*gm, *s, *map);
    }

    int builds = 0, explores = 0, fires = 0, cures = 0;

  private:
    // The cell's own button, as a finger would tap it.
    static void Tap(SingleTile& t) { t.ClickTileSelect(); }

    // Visits cells column by column from (0, 0) and skips empty ones. The callback returns true to
    // stop the walk, so the same map state leads to the same choice of tile and the run stays
    // repeatable.
    template <class F>
    void ForEachTile(MapManager& map, F f) {
        for (int x = 0; x < map.width; ++x)
            for (int y = 0; y < map.height; ++y)
                if (SingleTile* t = map.TileAt(x, y))
                    if (f(*t)) return;
    }

    static bool Beside(MapManager& map, SingleTile& t, TileType kind) {
        return map.ValidateTypeOfAdjustedTiles(t.corX, t.corY, kind);
    }

    // Handles one tile per turn. A fire needs a population of at least 5 and a plague at least 40
    // food; below that the tile is passed over and the turn can go to growth instead.
    bool FightDisasters(GameManager& gm, StatsManager& s, MapManager& map) {
        bool acted = false;
        ForEachTile(map, [&](SingleTile& t) {
            if (t.isOnFire && s.population >= 5) {
                Tap(t);
                gm.Extinguish();
                ++fires;
                // The assignment does two jobs: it records the action for the caller and its
                // value, true, ends the walk.
                return acted = true;
            }
            if (t.isPlagued && s.food >= 40) {
                Tap(t);
                gm.Cure();
                ++cures;
                return acted = true;
            }
            return false;
        });
        return acted;
    }

    // Finds the first free cell that satisfies the caller's condition and offers the wanted
    // building. Returns true only once the build operation has been called; otherwise Turn goes on
    // to its next choice.
    bool Build(MapManager& map, TileType kind, const std::function<bool(SingleTile&)>& where) {
        GameManager* gm = GameManager::current;
        bool built = false;
        ForEachTile(map, [&](SingleTile& t) {
            if (!t.isExplored || t.isBuild || t.isOnFire || !where(t)) return false;
            for (const SingleBuild& b : t.allowedBuildings) {
                // An entry without a building tile cannot be matched, and the null test must come
                // before its id is read.
                if (!b.buildingTile || b.buildingTile->tile.tileID != static_cast<int>(kind)) continue;
                // The building's own neighbour rule applies on top of the caller's condition, so a
                // cell that passes where can still be refused here.
                if (b.requieredTileType != TileType::None && !Beside(map, t, b.requieredTileType)) continue;
                Tap(t);
                // The order matters: the tap selects the cell, then the building is chosen, and
                // the price check and the build work from both. The pointer refers to an entry in
                // the tile's own list.
                gm->selectedBuild = &b;
                if (!gm->Affordable()) return true;  // wait for this one rather than spend elsewhere
                gm->BuildSelectedBuilding();
                ++builds;
                return built = true;
            }
            return false;
        });
        return built;
    }

    // Taps the first suitable tile before calling act, because the operations passed in work on
    // the selected tile. Returns true once act has been called, whatever came of it.
    bool Act(MapManager& map, const std::function<bool(SingleTile&)>& which,
             const std::function<void()>& act) {
        bool done = false;
        ForEachTile(map, [&](SingleTile& t) {
            if (!t.isExplored || t.isOnFire || !which(t)) return false;
            Tap(t);
            act();
            return done = true;
        });
        return done;
    }

    void Explore(GameManager& gm, StatsManager& s, MapManager& map) {
        // Keep a reserve for the next farm's wheat.
        if (s.food < gm.exploreFoodCost + 5 || s.population < gm.explorePopulationCost + 2) return;
        ForEachTile(map, [&](SingleTile& t) {
            if (t.isExplored || !map.CanBeExplored(t.corX, t.corY)) return false;
            Tap(t);
            gm.ExploreSelectedTile();
            ++explores;
            return true;
        });
    }
};

}  // namespace

TEST(LevelPlaythroughTest, SaqqaraIsWonFromItsRealContent) {
    fixtures::GameSceneFixture f;
    engine::Engine& e = f.e;
    ASSERT_TRUE(f.Start(0));
    ASSERT_NE(GameManager::current, nullptr);

    Player player;
    const float dt = 1.0f / 30.0f;
    // At 36 seconds a year this is 540 seconds. It bounds the loop, so a level that cannot be won
    // ends in a failed assertion and not in an endless run.
    const double limit = 36.0 * 15;  // fifteen in-game years
    int frames = 0;
    while (!GameManager::current->isCompleted && TimeSystem::current->seconds < limit) {
        // The counter is tested before it grows, so the player already acts on frame 0, then on
        // 15, 30 and so on.
        if (frames++ % 15 == 0) player.Turn();  // two decisions a second
        e.Step(dt);
    }
    ASSERT_TRUE(GameManager::current->isCompleted)
        << "food " << StatsManager::current->food << " after " << TimeSystem::current->seconds << " s, "
        << player.builds << " builds, " << player.explores << " explored";
    const float years = TimeSystem::current->seconds / 36.0f;
    EXPECT_LT(years, 8.0f) << "the tutorial region should be won in a few in-game years";
    EXPECT_GE(StatsManager::current->food, 150);

    // The victory routine keeps the best time, in tenths of game seconds.
    e.Advance(2.0, dt);
    ASSERT_TRUE(f.settings.HasKey("saqqara.name"));
    // The fallback is above any time the loop allows, as 540 seconds are 5400 tenths, so it could
    // not pass the upper bound below.
    int best = f.settings.GetInt("saqqara.name", 9999);
    EXPECT_GT(best, 0);
    EXPECT_LE(best, static_cast<int>(TimeSystem::current->seconds * 10));
    // The game is still stopped after those two seconds.
    EXPECT_EQ(GameManager::current->gameSpeed, 0.0f);
    std::printf("Saqqara won after %.1f in-game years: %d builds, %d tiles explored, %d fires put out\n",
                years, player.builds, player.explores, player.fires);
}
