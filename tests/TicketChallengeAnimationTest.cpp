// The weekly challenge's start button looks active exactly while the player owns a ticket, and follows
// the count from one frame to the next.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/MemorySettings.h"
#include "engine/ui/Image.h"
#include "model/SettingsKeys.h"
#include "scores/UserManager.h"
#include "support/CaseName.h"
#include "ui/TicketChallengeAnimation.h"

using namespace kemet;

namespace {

// One ticket count and the look expected for it. Each test builds a small scene around a stored
// count, lets one frame pass and compares the image's sprite with the active and inactive ones;
// the last test then spends the ticket and steps again.
struct TicketCase {
    const char* name;
    int32_t tickets;
    bool active;
};

struct Button {
    engine::Engine e;
    engine::MemorySettings store;
    // Two separate objects, because the tests compare pointers: equal means the very same sprite.
    engine::SpritePtr active = std::make_shared<engine::Sprite>();
    engine::SpritePtr inactive = std::make_shared<engine::Sprite>();
    engine::Image* image = nullptr;
    UserManager* user = nullptr;

    explicit Button(int32_t tickets) {
        engine::Log::SetEcho(false);
        e.services.settings = &store;
        // The count goes into the store before the scene is built, so the user manager can find it
        // there from its first moment.
        settings::SetCurrencyCount(store, CurrencyType::ticket, tickets);
        e.Build([&] {
            user = e.CreateObject("UserManager")->AddComponent<UserManager>();
            engine::Object* o = e.CreateObject("StartChallenge");
            image = o->AddComponent<engine::Image>();
            auto* look = o->AddComponent<TicketChallengeAnimation>();
            look->activeButton = active;
            look->inactiveButton = inactive;
            look->userManager = user;
        });
        // One frame with no time in it is enough for the look to be chosen.
        e.Step(0);
    }
};

}  // namespace

class TicketChallengeAnimationTest : public ::testing::TestWithParam<TicketCase> {};

TEST_P(TicketChallengeAnimationTest, TheButtonIsActiveWhileATicketIsOwned) {
    const TicketCase& c = GetParam();
    Button b(c.tickets);
    EXPECT_EQ(b.image->sprite, c.active ? b.active : b.inactive);
}

INSTANTIATE_TEST_SUITE_P(Tickets, TicketChallengeAnimationTest,
                         ::testing::Values(TicketCase{"None", 0, false}, TicketCase{"One", 1, true},
                                           TicketCase{"Several", 4, true}),
                         kemet::test::CaseName<TicketCase>);

// Shares the parameterized fixture but has no parameter, so GetParam() must not be called here.
TEST_F(TicketChallengeAnimationTest, TheLookFollowsTheLastTicketSpent) {
    Button b(1);
    ASSERT_EQ(b.image->sprite, b.active);
    ASSERT_TRUE(b.user->AddResource(CurrencyType::ticket, -1));
    // The sprite is checked one frame after the count drops from 1 to 0.
    b.e.Step(1 / 60.f);
    EXPECT_EQ(b.image->sprite, b.inactive);
}
