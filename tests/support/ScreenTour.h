#pragma once
// Every screen and panel of the game and the menu, reached from the shipped content with the presses a
// player would make, in any of the interface languages. The touch-size walk and the text walks go through
// the same tour; a screen that shows several states in turn (each building in detail, each story line)
// hands each to the walk through checkpoint().
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/TileType.h"
#include "support/MenuSceneFixture.h"

namespace kemet {
class SingleTile;
}

namespace kemet::tour {

// A state of a screen worth looking at, with what it shows ("the farm in detail").
using Checkpoint = std::function<void(const std::string& state)>;

struct Game : fixtures::GameSceneFixture {
    Game(bool stories, const std::string& language);
    Checkpoint checkpoint = [](const std::string&) {};

    bool Press(const std::string& name);
    SingleTile* ExploredOf(TileType kind);
    // A fog cell beside known land: its Explore button shows the price.
    SingleTile* FogInReach();
    void Select(SingleTile* t);
    void Rich();
};

struct Menu : fixtures::MenuSceneFixture {
    explicit Menu(const std::string& language);
    Checkpoint checkpoint = [](const std::string&) {};

    void Named();
    void Settle();  // past the column's slide
};

struct GameScreen {
    const char* name;
    int level;
    std::function<void(Game&)> open;
    bool stories = false;  // the level's loading screen, story and tutorial dialogues
};

struct MenuScreen {
    const char* name;
    std::function<void(Menu&)> open;
};

inline void PrintTo(const GameScreen& s, std::ostream* os) {
    *os << s.name;
}
inline void PrintTo(const MenuScreen& s, std::ostream* os) {
    *os << s.name;
}

const std::vector<GameScreen>& GameScreens();
const std::vector<MenuScreen>& MenuScreens();

// The screen built, in that language, and opened (with gtest failures where the way there is blocked);
// the walk runs after it returns, and at each checkpoint on the way.
void Open(Game& g, const GameScreen& screen);
void Open(Menu& m, const MenuScreen& screen);

// A screen's name as a test's name: its letters and digits.
std::string TestName(const std::string& screen);

}  // namespace kemet::tour
