// The menu's rewarded adverts through the desktop's advert network: a completed advert pays 10 scarabs
// once and closes the panel, every other path pays nothing and leaves the panel as it is, and reports
// for a menu that is gone reach nothing.
#include <gtest/gtest.h>

#include <optional>

#include "desktop/LocalAdvertising.h"
#include "engine/core/Log.h"
#include "meta/RewardedAdsButton.h"
#include "model/SettingsKeys.h"
#include "scenes/GameScene.h"
#include "support/CaseName.h"
#include "support/MenuSceneFixture.h"

using namespace kemet;
using Forced = LocalAdvertisingSettings::Forced;

namespace {

LocalAdvertisingSettings Path(Forced forced) {
    LocalAdvertisingSettings s;
    s.loadFailureRate = s.showFailureRate = 0;
    s.forced = forced;
    return s;
}

// Made before the engine and gone after it, as the app keeps its services.
struct Network {
    std::optional<LocalAdvertising> network;
};

// The menu on the local network (or on none), past its start-up, with the advert panel open.
struct Adverts : Network, fixtures::MenuSceneFixture {
    explicit Adverts(std::optional<LocalAdvertisingSettings> settings) {
        if (settings) {
            network.emplace(*settings, 5);
            network->Attach(e);
            e.services.ads = &*network;
        }
        settings::Set(this->settings, settings::playerName, std::string_view("Ahmose"));
        engine::Log::Clear();
        OpenMenu();
        e.Advance(2.5);  // started and loaded
        EXPECT_TRUE(Press("OpenAdPanel"));
    }
    int32_t Scarabs() const { return settings::Get(settings, settings::scarabCount); }
    RewardedAdsButton& button() const { return *e.FindComponent<RewardedAdsButton>(true); }
};

struct PathCase {
    const char* name;
    Forced forced;
    bool closeEarly;  // the player closes the film after a second
    int32_t paid;
    const char* logged;
    const char* status;  // the panel's line after it, while the panel stays open
};

}  // namespace

class RewardedAdsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(RewardedAdsTest, OnlyACompletedAdvertPaysAndClosesThePanel) {
    const PathCase& c = GetParam();
    Adverts f(Path(c.forced));
    ASSERT_TRUE(f.Press("ShowAd"));
    f.e.Advance(1);
    if (c.closeEarly) {
        ASSERT_TRUE(f.Press("CloseAdvert"));
    }
    f.e.Advance(6);
    EXPECT_EQ(f.Scarabs(), c.paid);
    EXPECT_EQ(f.Showing("adPanel"), c.paid == 0);
    EXPECT_TRUE(engine::Log::Contains(c.logged)) << c.logged;
    EXPECT_EQ(engine::Log::Contains("Rewarded advert completed"), c.paid > 0);
    EXPECT_EQ(f.network->IsLoaded(f.button()._adUnitId), c.paid > 0)
        << "the next advert is loaded after a reward";
    // The advert shown is used up and none is loaded in its place: the panel must not offer it.
    if (c.status) {
        EXPECT_EQ(f.LabelText("adStatusText"), f.text.Get(c.status));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RewardedAdsTest,
    ::testing::Values(PathCase{"Completed", Forced::Complete, false, 10, "Ad Loaded: Rewarded_Android",
                               nullptr},
                      PathCase{"SkippedByTheNetwork", Forced::Skip, false, 0, "Ad Loaded: Rewarded_Android",
                               "ads.unavailable"},
                      PathCase{"ClosedEarlyByThePlayer", Forced::None, true, 0, "Ad Loaded: Rewarded_Android",
                               "ads.unavailable"},
                      PathCase{"FailedToLoad", Forced::Fail, false, 0,
                               "Error showing Ad Unit Rewarded_Android: NOT_READY - the advert is not loaded",
                               "ads.unavailable"}),
    kemet::test::CaseName<PathCase>);

TEST_F(RewardedAdsTest, ALoadThatFailedIsLoggedAndThePanelStaysUsable) {
    Adverts f(Path(Forced::Fail));
    EXPECT_TRUE(engine::Log::Contains(
        "Error loading Ad Unit Rewarded_Android: NO_FILL - no advert to show right now"));
    ASSERT_TRUE(f.Press("ShowAd"));
    ASSERT_TRUE(f.Press("ShowAd")) << "the player may press again";
    f.e.Advance(1);
    EXPECT_EQ(engine::Log::Count("Error showing Ad Unit Rewarded_Android"), 2u);
    EXPECT_TRUE(f.Showing("adPanel"));
    EXPECT_EQ(f.LabelText("adStatusText"), f.text.Get("ads.unavailable"));
}

TEST_F(RewardedAdsTest, ReportsForAMenuThatIsGoneReachNothing) {
    Adverts f(Path(Forced::Complete));
    ASSERT_TRUE(f.Press("ShowAd"));
    // Straight into a level before the network answers.
    f.StartFromMenu(0);
    ASSERT_EQ(f.e.sceneName(), kGameSceneName);
    EXPECT_EQ(f.network->PendingReports(), 0u) << "every listener forgot itself as it went";
    f.e.Advance(8);
    EXPECT_FALSE(f.network->Showing()) << "no film for a show nobody waits for";
    EXPECT_EQ(f.Scarabs(), 0);
    EXPECT_FALSE(engine::Log::Contains("Rewarded advert completed"));
}

TEST_F(RewardedAdsTest, WithoutAnAdvertServiceThePanelActsAsOnAFailure) {
    Adverts f(std::nullopt);
    EXPECT_TRUE(engine::Log::Contains("Advertising initialization failed: NO_SERVICE"));
    ASSERT_TRUE(f.Press("ShowAd"));
    EXPECT_TRUE(engine::Log::Contains(
        "Error showing Ad Unit Rewarded_Android: NO_SERVICE - there is no advertising service"));
    EXPECT_TRUE(f.Showing("adPanel"));
    EXPECT_EQ(f.Scarabs(), 0);
}

TEST_F(RewardedAdsTest, OneShowPaysOnceAndOnlyForItsOwnPlacement) {
    Adverts f(Path(Forced::Complete));
    RewardedAdsButton& b = f.button();
    b.adIsPlaying = true;
    b.OnAdShowComplete("Rewarded_iOS", engine::AdCompletion::Completed);
    EXPECT_EQ(f.Scarabs(), 0) << "another placement";
    b.OnAdShowComplete(b._adUnitId, engine::AdCompletion::Undetermined);
    EXPECT_EQ(f.Scarabs(), 0) << "not known to be watched";
    b.OnAdShowComplete(b._adUnitId, engine::AdCompletion::Completed);
    b.OnAdShowComplete(b._adUnitId, engine::AdCompletion::Completed);
    EXPECT_EQ(f.Scarabs(), 10) << "two reports of one show pay once";
}
