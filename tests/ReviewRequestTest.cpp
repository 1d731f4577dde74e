// The store review request of the real menu over the desktop's review flow: asked at the first menu start
// after Saqqara is won, again after Busiris, never a third time; a failed request counts nothing; one
// start never runs two flows; and the card asking never stands in the way of the menu.
#include <gtest/gtest.h>

#include <optional>

#include "desktop/LocalStoreReview.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "model/SettingsKeys.h"
#include "scenes/GameScene.h"
#include "support/MenuSceneFixture.h"

using namespace kemet;

namespace {

// Made before the engine and gone after it, as the app keeps its services.
struct Store {
    std::optional<LocalStoreReview> review;
};

struct Menu : Store, fixtures::MenuSceneFixture {
    explicit Menu(LocalStoreReviewSettings s = {}) {
        review.emplace(s, 1);
        review->Attach(e);
        e.services.review = &*review;
        settings::Set(settings, settings::playerName, std::string_view("Ahmose"));
    }
    void Win(int32_t levelID) {
        settings::SetRegionResult(settings, settings::kCampaignLevelNames[levelID], 1200);
    }
    // A menu start and a moment for the store to answer.
    void Start() {
        OpenMenu();
        e.Advance(1);
    }
    int32_t Count() const { return settings::Get(settings, settings::reviewCount); }
};

}  // namespace

TEST(ReviewRequestTest, AskedOnceAfterSaqqaraOnceAfterBusirisNeverAThirdTime) {
    Menu f;
    f.Start();
    EXPECT_FALSE(f.Showing("ReviewCard")) << "nothing won yet";
    f.Win(0);
    f.Start();
    ASSERT_TRUE(f.Showing("ReviewCard"));
    ASSERT_TRUE(f.Press("NotNow"));
    f.e.Advance(0.1);
    EXPECT_EQ(f.Count(), 1);
    f.Start();
    EXPECT_FALSE(f.Showing("ReviewCard")) << "the next request waits for Busiris";
    f.Win(1);
    f.Start();
    ASSERT_TRUE(f.Showing("ReviewCard"));
    f.e.Advance(LocalStoreReviewSettings{}.dialogSeconds + 1);  // left to go away by itself
    EXPECT_FALSE(f.Showing("ReviewCard"));
    EXPECT_EQ(f.Count(), 2);
    f.Win(2);
    f.Start();
    f.Start();
    EXPECT_FALSE(f.Showing("ReviewCard"));
    EXPECT_EQ(f.review->flowsShown(), 2);
}

TEST(ReviewRequestTest, AFailedRequestCountsNothingAndTheNextStartAsksAgain) {
    LocalStoreReviewSettings unavailable;
    unavailable.requestFailureRate = 1;
    Menu failing(unavailable);
    failing.Win(0);
    failing.Start();
    EXPECT_TRUE(engine::Log::Contains("Review: the request failed"));
    EXPECT_FALSE(failing.Showing("ReviewCard"));
    EXPECT_EQ(failing.Count(), 0);
    EXPECT_EQ(failing.review->flowsShown(), 0);
    // The store is back at the next start.
    failing.review.emplace(LocalStoreReviewSettings{}, 1);
    failing.review->Attach(failing.e);
    failing.e.services.review = &*failing.review;
    failing.Start();
    EXPECT_TRUE(failing.Showing("ReviewCard"));
}

TEST(ReviewRequestTest, OneStartRunsOneFlowWithBothRegionsWon) {
    Menu f;
    f.Win(0);
    f.Win(1);
    f.Start();
    ASSERT_TRUE(f.Press("RateKemet"));
    f.e.Advance(5);
    EXPECT_EQ(f.review->flowsShown(), 1);
    EXPECT_EQ(f.Count(), 1);
    f.Start();
    ASSERT_TRUE(f.Press("RateKemet")) << "Busiris's turn at the next start";
    f.e.Advance(0.1);
    EXPECT_EQ(f.Count(), 2);
}

TEST(ReviewRequestTest, TheCardNeverStandsInTheWayAndLeavingWithItCountsNothing) {
    Menu f;
    f.Win(0);
    f.Start();
    ASSERT_TRUE(f.Showing("ReviewCard"));
    engine::EventSystem events(f.e);
    engine::Widget* hit = events.HitTest({270, 520});  // Play, mid-screen
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject->name, "OpenCampaignStartOptions");
    f.StartFromMenu(0);
    EXPECT_EQ(f.e.sceneName(), kGameSceneName);
    EXPECT_EQ(f.Count(), 0) << "a flow cut short is asked for again";
}
