// The win screen's entrance and the self-removing effects.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "ui/RevealEffect.h"
#include "ui/WinScreenAnimation.h"

using namespace kemet;

TEST(WinScreenTest, ElementsPopInOneAfterAnotherAndSettleAtOne) {
    engine::Engine e;
    engine::Object* screen = e.CreateObject("WinScreen");
    auto* anim = screen->AddComponent<WinScreenAnimation>();
    engine::Object* parts[4];
    const char* names[4] = {"winHeader", "yearPanel", "rewardPanel", "menuButton"};
    for (int i = 0; i < 4; ++i) {
        parts[i] = e.CreateObject(names[i], screen);
        parts[i]->transform.localScale = {0, 0, 0};  // hidden until their turn
    }
    anim->winHeader = parts[0];
    anim->yearPanel = parts[1];
    anim->rewardPanel = parts[2];
    anim->menuButton = parts[3];

    const float dt = 0.05f;
    e.Step(dt);  // Start: the tweens begin
    // Resting times: header 0.95 s, year 1.85 s, reward 2.45 s, menu button 3.15 s after the show.
    const double rest[4] = {0.95, 1.85, 2.45, 3.15};
    double t = 0;
    for (int i = 0; i < 4; ++i) {
        e.Advance(rest[i] - 0.1 - t, dt);
        t = rest[i] - 0.1;
        EXPECT_NE(parts[i]->transform.localScale.x, 1.0f) << names[i] << " already at rest";
        e.Advance(0.15, dt);
        t += 0.15;
        EXPECT_FLOAT_EQ(parts[i]->transform.localScale.x, 1.0f) << names[i];
        EXPECT_FLOAT_EQ(parts[i]->transform.localScale.z, 0.0f) << names[i];
    }
    // The menu button has not started before 2.6 s.
    engine::Engine e2;
    engine::Object* b = e2.CreateObject("menuButton");
    b->transform.localScale = {0, 0, 0};
    e2.CreateObject("screen")->AddComponent<WinScreenAnimation>()->menuButton = b;
    e2.Step(dt);
    e2.Advance(2.5, dt);
    EXPECT_FLOAT_EQ(b->transform.localScale.x, 0.0f);
}

TEST(WinScreenTest, RevealEffectRemovesItselfAfterItsTime) {
    engine::Engine e;
    engine::Object* fx = e.CreateObject("fx");
    fx->AddComponent<RevealEffect>()->destroyTimer = 0.5f;
    e.Advance(0.45, 0.05f);
    EXPECT_NE(e.Find("fx"), nullptr);
    e.Advance(0.1, 0.05f);
    EXPECT_EQ(e.Find("fx"), nullptr);
}
