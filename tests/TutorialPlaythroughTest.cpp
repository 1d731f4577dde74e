// The first level as a newcomer plays it with the tutorial on: the story, then each lesson as the
// chain reaches it, in order, each followed by its step on the quest panel, doing what the lessons say
// with the buttons they name (explore, chop, a house, wheat beside a farm, a quarry and a sawmill) and
// then the last lesson's advice until the level is won. Sacred ground selected in Abu Rawash teaches
// the wonder. And once the tutorial has switched itself off, the next start plays no lesson.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "model/SettingsKeys.h"
#include "play/GameManager.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "quests/QuestDisplay.h"
#include "support/GameSceneFixture.h"
#include "ui/DialogueManager.h"

namespace kemet {
namespace {

using Cell = std::pair<int, int>;

class TutorialPlaythroughTest : public ::testing::Test {
  protected:
    fixtures::GameSceneFixture f{1, /*stories=*/true};
    std::vector<std::string> heard;  // the dialogues in the order they played
    std::vector<std::string> steps;  // what the quest panel showed after each one

    void StartLevel(int32_t level) {
        ASSERT_TRUE(f.Start(level));
        f.e.Advance(1.6);  // the loading screen
        Listen();
    }
    DialogueManager& Dialogues() { return *f.e.FindComponent<DialogueManager>(); }
    bool Press(const std::string& name) {
        engine::Button* b = engine::EventSystem::FindButton(f.e, name);
        return b && b->Press();
    }
    void Frame() {
        f.e.Step(1.0f / 60);
        Listen();
    }
    // Reads every dialogue that comes up to its end: a tap completes a line, the next goes on.
    void Listen() {
        while (!Dialogues().dialogueId().empty()) {
            const std::string id = Dialogues().dialogueId();
            while (Dialogues().dialogueId() == id) {
                Press("ContinueDialogue");
                Press("ContinueDialogue");
                f.e.Step(1.0f / 60);
            }
            heard.push_back(id);
            QuestDisplay* quests = f.e.FindComponent<QuestDisplay>();
            steps.push_back(quests && quests->displayed ? quests->nameText->text : "");
        }
    }
    void Wait(const std::function<bool(const StatsManager&)>& ready, double limit = 300) {
        for (double t = 0; t < limit && !ready(*StatsManager::current); t += 1.0 / 60)
            Frame();
    }

    // --- the board as the player sees it ---
    static SingleTile* At(Cell c) { return MapManager::current->TileAt(c.first, c.second); }
    static std::vector<Cell> Near(const std::function<bool(const SingleTile&)>& pick) {
        MapManager* map = MapManager::current;
        std::vector<Cell> out;
        for (int x = 0; x < map->width; ++x)
            for (int y = 0; y < map->height; ++y)
                if (SingleTile* t = map->TileAt(x, y); t && pick(*t)) out.push_back({x, y});
        const Cell camp{4, 4};
        std::stable_sort(out.begin(), out.end(), [camp](Cell a, Cell b) {
            return std::abs(a.first - camp.first) + std::abs(a.second - camp.second) <
                   std::abs(b.first - camp.first) + std::abs(b.second - camp.second);
        });
        return out;
    }
    static std::vector<Cell> Explored(TileType kind) {
        return Near([kind](const SingleTile& t) { return t.isExplored && t.tileType == kind; });
    }
    static std::vector<Cell> OpenGround() {
        std::vector<Cell> out = Explored(TileType::Plain);
        for (Cell c : Explored(TileType::Meadow))
            out.push_back(c);
        return out;
    }
    static std::vector<Cell> Beside(Cell c) {
        return {{c.first + 1, c.second},
                {c.first - 1, c.second},
                {c.first, c.second + 1},
                {c.first, c.second - 1}};
    }
    static bool IsOpen(Cell c) {
        const SingleTile* t = At(c);
        return t && t->isExplored && (t->tileType == TileType::Plain || t->tileType == TileType::Meadow);
    }

    // --- what the lessons say to tap ---
    bool Tap(Cell c) {
        SingleTile* t = At(c);
        engine::Button* b = t ? t->gameObject->GetComponent<engine::Button>() : nullptr;
        return b && b->Press();
    }
    void ExploreOne() {
        Wait([](const StatsManager& s) { return s.population >= 1 && s.food >= 2; });
        for (Cell c : Near([](const SingleTile& t) { return !t.isExplored; }))
            if (std::ranges::any_of(Beside(c), [](Cell n) { return At(n) && At(n)->isExplored; }) && Tap(c) &&
                Press("discoverButton"))
                break;
        Frame();
    }
    void Chop(int trees) {
        for (int i = 0; i < trees; ++i) {
            while (Explored(TileType::Forest).empty() && Explored(TileType::Orchad).empty())
                ExploreOne();
            std::vector<Cell> forests = Explored(TileType::Forest);
            const Cell tree = forests.empty() ? Explored(TileType::Orchad).front() : forests.front();
            Wait([](const StatsManager& s) { return s.population >= 2; });
            Tap(tree);
            Press("chopButton");
            Frame();
        }
    }
    void ChopFor(int wood) {
        while (StatsManager::current->wood < wood)
            Chop(1);
    }
    bool Build(Cell c, const char* entry) {
        const bool built = Tap(c) && Press("buildButton") && Press(entry) && Press("BuildSelectedBuilding");
        Frame();
        return built;
    }
    // Open ground with more open ground beside it, for a farm and its wheat; {-1, -1} when none.
    static Cell FarmSite() {
        for (Cell c : OpenGround())
            if (std::ranges::any_of(Beside(c), IsOpen)) return c;
        return {-1, -1};
    }
    // Open ground with a tree beside it, for a sawmill.
    static Cell SawmillSite() {
        for (Cell c : OpenGround())
            if (std::ranges::any_of(
                    Beside(c), [](Cell n) { return At(n) && At(n)->isExplored && IsTree(At(n)->tileType); }))
                return c;
        return {-1, -1};
    }
    // The last lesson's advice: farms ringed with wheat, fruit and mushrooms, wood when short; a turn a
    // game second until the level is won.
    void PlayOnToVictory(double seconds) {
        for (double t = 0; t < seconds && !GameManager::current->isCompleted; t += 1) {
            StatsManager& s = *StatsManager::current;
            std::vector<Cell> wheatSpots;
            for (Cell c : Explored(TileType::Farm))
                for (Cell n : Beside(c))
                    if (IsOpen(n)) wheatSpots.push_back(n);
            if (!wheatSpots.empty() && s.population >= 1 && s.food >= 7 && Build(wheatSpots.front(), "Wheat"))
                continue;
            for (Cell c :
                 Near([](const SingleTile& t) { return t.isExplored && t.isHarvestable && !t.isBuild; }))
                if (s.population >= 1 && Tap(c) && Press("harvestButton")) break;
            if (s.population >= 2 && s.wood >= 15 && Explored(TileType::Farm).size() < 4 &&
                FarmSite().first >= 0 && Build(FarmSite(), "Farm"))
                continue;
            if (s.population >= 2 && s.wood < 15 && !Explored(TileType::Forest).empty()) Chop(1);
            f.e.Advance(1);
            Listen();
        }
    }
};

TEST_F(TutorialPlaythroughTest, TheLessonsComeInOrderAndTheNewcomerWhoFollowsThemWins) {
    StartLevel(0);
    ASSERT_EQ(heard, (std::vector<std::string>{"saqqara", "tutorial.0"}));
    EXPECT_EQ(steps, (std::vector<std::string>{"", "Explore the land"}))
        << "the story ends without a quest, the first lesson with its step";

    for (int i = 0; i < 3; ++i)
        ExploreOne();
    Chop(2);
    while (OpenGround().empty())
        ExploreOne();
    Wait([](const StatsManager& s) { return s.population >= 1 && s.food >= 5 && s.wood >= 10; });
    ASSERT_TRUE(Build(OpenGround().front(), "House"));

    // A farm on open ground with more open ground beside it, then wheat right next to it.
    while (FarmSite().first < 0)
        ExploreOne();
    ChopFor(15);
    Wait([](const StatsManager& s) { return s.population >= 2; });
    const Cell farm = FarmSite();
    ASSERT_TRUE(Build(farm, "Farm"));
    const std::vector<Cell> around = Beside(farm);
    const Cell field = *std::ranges::find_if(around, IsOpen);
    Wait([](const StatsManager& s) { return s.population >= 1 && s.food >= 5; });
    ASSERT_TRUE(Build(field, "Wheat"));

    // Stone from a quarry on a mountain, then the sawmill next to trees.
    while (Explored(TileType::Mountain).empty())
        ExploreOne();
    ChopFor(20);
    Wait([](const StatsManager& s) { return s.population >= 3; });
    ASSERT_TRUE(Build(Explored(TileType::Mountain).front(), "StoneMine"));
    ChopFor(20);
    while (SawmillSite().first < 0)
        ExploreOne();
    Wait([](const StatsManager& s) { return s.population >= 2 && s.stone >= 5 && s.wood >= 20; });
    ASSERT_TRUE(Build(SawmillSite(), "Sawmill"));
    Frame();

    EXPECT_EQ(heard, (std::vector<std::string>{"saqqara", "tutorial.0", "tutorial.2", "tutorial.3",
                                               "tutorial.5", "tutorial.4", "tutorial.6"}));
    EXPECT_EQ(steps,
              (std::vector<std::string>{"", "Explore the land", "Chop trees", "Build houses",
                                        "Plant wheat beside a farm", "Build a sawmill", "Gather food"}));
    EXPECT_EQ(settings::Get(f.settings, settings::tutorial), 1)
        << "the later levels' lessons are still to come";

    PlayOnToVictory(600);
    GameManager* game = GameManager::current;
    EXPECT_TRUE(game->isCompleted) << "won with food " << StatsManager::current->food;
    EXPECT_LT(TimeSystem::current->seconds, 240) << "before the first fire of the level";
}

TEST_F(TutorialPlaythroughTest, SelectingSacredGroundInAbuRawashTeachesTheWonder) {
    StartLevel(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"aburawash", "tutorial.11"}));
    const std::vector<Cell> sacred = Near([](const SingleTile& t) { return t.tileType == TileType::Sacred; });
    ASSERT_FALSE(sacred.empty());
    Tap(sacred.front());
    Frame();
    EXPECT_EQ(heard.size(), 2u) << "not while it is still hidden";
    At(sacred.front())->ExploreTile();
    Tap(sacred.front());
    Frame();
    EXPECT_EQ(heard.back(), "tutorial.8");
}

TEST_F(TutorialPlaythroughTest, OnceTheLastLessonHasPlayedTheNextStartHasNone) {
    StartLevel(3);  // Memphis holds the last lesson
    EXPECT_EQ(heard, (std::vector<std::string>{"memphis", "tutorial.13"}));
    EXPECT_EQ(settings::Get(f.settings, settings::tutorial), 0);
    StartLevel(0);
    EXPECT_EQ(heard.back(), "saqqara") << "no lesson after the story";
    EXPECT_EQ(steps.back(), "Gather food") << "the story ends on the level's quest";
    f.e.Advance(2);
    EXPECT_TRUE(Dialogues().dialogueId().empty());
}

}  // namespace
}  // namespace kemet
