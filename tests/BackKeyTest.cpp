// The back key in the game scene closes the topmost open thing, one per press, and time runs again
// only when the pause panel itself closes.
#include <gtest/gtest.h>

#include <string>

#include "board/MapManager.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "play/GameManager.h"
#include "support/GameSceneFixture.h"
#include "ui/UIManager.h"

using namespace kemet;

namespace {

// Steps a started game scene frame by frame: Press clicks a named button, Back queues one back key
// press, and Shows reads what is open. Both tests open two things, then send back presses one by
// one and check the state after each. The managers are reached through their current pointers,
// which are read after the Scene is constructed.
struct Scene : fixtures::GameSceneFixture {
    // A constructor cannot hold a fatal gtest assertion, so a failed start is recorded and the
    // test goes on.
    Scene() { EXPECT_TRUE(Start(0)); }
    void Press(const char* button) {
        engine::Button* b = engine::EventSystem::FindButton(e, button);
        ASSERT_NE(b, nullptr) << button;
        // A failed ASSERT returns from Press alone; the calling test carries on.
        ASSERT_TRUE(b->Press()) << button;
        e.Step(1.0f / 60.0f);
    }
    void Back() {
        // Clearing first means a later Contains sees just what this press logged.
        engine::Log::Clear();
        e.PushInput(engine::InputEvent::KeyPress(engine::Key::Back));
        e.Step(1.0f / 60.0f);
    }
    bool Shows(const char* name) const {
        const engine::Object* o = e.Find(name, true);
        return o && o->activeSelf();
    }
};

}  // namespace

TEST(BackKeyTest, TheSpinPanelClosesBeforeThePausePanelUnderIt) {
    Scene s;
    s.Press("OpenMenuPanel");
    s.Press("OpenSpinPanel");
    ASSERT_TRUE(s.Shows("SpinPanel"));
    s.Back();
    EXPECT_FALSE(s.Shows("SpinPanel"));
    EXPECT_TRUE(s.Shows("MenuPanel"));
    EXPECT_EQ(s.e.time.timeScale, 0) << "the game stays paused while its panel shows";
    EXPECT_TRUE(engine::Log::Contains("Back button spinPanel"));
    s.Back();
    EXPECT_FALSE(s.Shows("MenuPanel"));
    EXPECT_EQ(s.e.time.timeScale, 1);
}

TEST(BackKeyTest, TheHudClosesItsListThenLeavesTheSelectedTile) {
    Scene s;
    MapManager* map = MapManager::current;
    SingleTile* camp = map->TileAt(map->startPosX, map->startPosY);
    ASSERT_NE(camp, nullptr);
    camp->TileSelect();
    UIManager::current->DisplayAvailableBuildings();
    s.e.Step(1.0f / 60.0f);
    ASSERT_TRUE(UIManager::current->buildingsPanel->activeSelf());

    struct Press {
        const char* logged;
        bool listShows;
        bool selected;
    };
    // The rows share one scene, so their order matters: the second press finds the list already
    // closed, the third finds nothing left.
    for (const Press p :
         {Press{"Back button buildingsPanel", false, true}, Press{"Back button selectedTile", false, false},
          Press{"Nothing to close", false, false}}) {
        SCOPED_TRACE(p.logged);
        s.Back();
        EXPECT_TRUE(engine::Log::Contains(p.logged));
        EXPECT_EQ(UIManager::current->buildingsPanel->activeSelf(), p.listShows);
        EXPECT_EQ(GameManager::current->selectedTile != nullptr, p.selected);
    }
}
