#pragma once
// The HUD's tests share this: the first region's game scene from the real content with its HUD, map,
// counts and controller at hand, presses as a finger makes them, the colours of a price line and the
// refusal shake of a button.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "board/MapManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "play/GameManager.h"
#include "play/StatsManager.h"
#include "support/GameSceneFixture.h"
#include "ui/UIManager.h"

namespace kemet::test {

struct HudScene : ::testing::Test {
    fixtures::GameSceneFixture f;
    UIManager* hud = nullptr;
    MapManager* map = nullptr;
    StatsManager* stats = nullptr;
    GameManager* game = nullptr;

    void SetUp() override {
        ASSERT_TRUE(f.Start(0));
        hud = UIManager::current;
        map = MapManager::current;
        stats = StatsManager::current;
        game = GameManager::current;
        ASSERT_TRUE(hud && map && stats && game);
    }

    void Press(const char* name) {
        engine::Button* b = engine::EventSystem::FindButton(f.e, name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->Press()) << name;
    }
};

// The colour each cost ("-15") of a price label is drawn in.
inline std::map<std::string, engine::Color> CostColours(const engine::Label& label) {
    std::map<std::string, engine::Color> colours;
    for (const engine::RichRun& run : engine::ParseRichText(label.text, label.style.color)) {
        if (run.kind != engine::RichRunKind::Text) continue;
        const std::size_t dash = run.text.find('-');
        if (dash == std::string::npos) continue;
        colours[run.text.substr(dash, run.text.find(' ', dash) - dash)] = run.color;
    }
    return colours;
}

// The refusal shake from its first frame on: -3 degrees at 0.15 s, +3 at 0.35 s, still again at 0.5 s.
inline void ExpectRefusalShake(engine::Engine& e, const engine::Object& button) {
    const struct {
        double at;
        float angle;
    } path[] = {{0.15, -3}, {0.35, 3}, {0.5, 0}};
    double elapsed = 0;
    for (const auto& p : path) {
        e.Advance(p.at - elapsed, 0.01f);
        elapsed = p.at;
        EXPECT_NEAR(button.transform.rotationZ, p.angle, 0.25f) << button.name << " at " << p.at;
    }
}

}  // namespace kemet::test
