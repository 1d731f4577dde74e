// The quest panel's tab: a press released on it toggles the panel; one that slides off does not.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "quests/QuestDisplay.h"
#include "quests/QuestTab.h"

namespace kemet {
namespace {

TEST(QuestTabTest, ReleaseOnTheTabTogglesThePanel) {
    engine::Engine e;
    auto* display = e.CreateObject("QuestPanel")->AddComponent<QuestDisplay>();
    auto* tab = e.CreateObject("QuestTab", display->gameObject)->AddComponent<QuestTab>();
    tab->display = display;
    e.Step(0);
    engine::PointerEventData press;
    ASSERT_TRUE(tab->OnPointerDown(press));
    tab->OnPointerUp(press, true);
    EXPECT_TRUE(display->displayed);
    ASSERT_TRUE(tab->OnPointerDown(press));
    tab->OnPointerUp(press, false);  // slid off
    EXPECT_TRUE(display->displayed);
    tab->OnPointerUp(press, true);  // a release without a press
    EXPECT_TRUE(display->displayed);
    ASSERT_TRUE(tab->OnPointerDown(press));
    tab->OnPointerUp(press, true);
    EXPECT_FALSE(display->displayed);
}

TEST(QuestTabTest, WithoutAPanelItTakesNoPress) {
    engine::Engine e;
    auto* tab = e.CreateObject("QuestTab")->AddComponent<QuestTab>();
    engine::PointerEventData press;
    EXPECT_FALSE(tab->OnPointerDown(press));
}

}  // namespace
}  // namespace kemet
