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

// With both failure rates at zero the forced outcome alone decides how a load or a show ends.
// Forced::None leaves the film to run until something closes it.
LocalAdvertisingSettings Path(Forced forced) {
    LocalAdvertisingSettings s;
    s.loadFailureRate = s.showFailureRate = 0;
    s.forced = forced;
    return s;
}

// Made before the engine and gone after it, as the app keeps its services.
struct Network {
    // Empty when a test wants no advert service. As the first base of Adverts it is built before
    // the fixture's engine and destroyed after it, so the pointer in e.services.ads stays valid
    // while the engine goes down.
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
        // The parameter hides the fixture's own settings, hence this->.
        settings::Set(this->settings, settings::playerName, std::string_view("Ahmose"));
        // Cleared before the menu opens, so the log holds this menu's start-up and load messages
        // and nothing from an earlier test.
        engine::Log::Clear();
        OpenMenu();
        e.Advance(2.5);  // started and loaded
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and
        // GoogleTest does not allow that in a constructor.
        EXPECT_TRUE(Press("OpenAdPanel"));
    }
    int32_t Scarabs() const { return settings::Get(settings, settings::scarabCount); }
    // Looked up afresh at each call, and the result is dereferenced at once, so call it only while
    // the menu scene is up.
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

// A TEST_F on the parameterised fixture runs once and has no parameter, so it must not call
// GetParam().
TEST_F(RewardedAdsTest, ALoadThatFailedIsLoggedAndThePanelStaysUsable) {
    Adverts f(Path(Forced::Fail));
    EXPECT_TRUE(engine::Log::Contains(
        "Error loading Ad Unit Rewarded_Android: NO_FILL - no advert to show right now"));
    ASSERT_TRUE(f.Press("ShowAd"));
    ASSERT_TRUE(f.Press("ShowAd")) << "the player may press again";
    f.e.Advance(1);
    // Two presses, two errors: the first failure did not leave the button blocked.
    EXPECT_EQ(engine::Log::Count("Error showing Ad Unit Rewarded_Android"), 2u);
    EXPECT_TRUE(f.Showing("adPanel"));
    EXPECT_EQ(f.LabelText("adStatusText"), f.text.Get("ads.unavailable"));
}

// The scene changes between the request and its answer, when a late report could otherwise reach a
// destroyed button.
TEST_F(RewardedAdsTest, ReportsForAMenuThatIsGoneReachNothing) {
    Adverts f(Path(Forced::Complete));
    ASSERT_TRUE(f.Press("ShowAd"));
    // Straight into a level before the network answers.
    f.StartFromMenu(0);
    ASSERT_EQ(f.e.sceneName(), kGameSceneName);
    // Checked before time moves on, so it is leaving the menu that emptied the list and not the
    // reports having been delivered.
    EXPECT_EQ(f.network->PendingReports(), 0u) << "every listener forgot itself as it went";
    f.e.Advance(8);
    EXPECT_FALSE(f.network->Showing()) << "no film for a show nobody waits for";
    EXPECT_EQ(f.Scarabs(), 0);
    EXPECT_FALSE(engine::Log::Contains("Rewarded advert completed"));
}

// With no service set, both the start-up and the press end in a logged NO_SERVICE, and the panel
// stays open.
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
    // Set by hand to stand for a show in progress, because the reports below are called directly
    // and not sent by the network.
    b.adIsPlaying = true;
    b.OnAdShowComplete("Rewarded_iOS", engine::AdCompletion::Completed);
    EXPECT_EQ(f.Scarabs(), 0) << "another placement";
    b.OnAdShowComplete(b._adUnitId, engine::AdCompletion::Undetermined);
    EXPECT_EQ(f.Scarabs(), 0) << "not known to be watched";
    // The first of these two pays, so the two refused reports before it did not use up the show.
    // The second finds it already paid.
    b.OnAdShowComplete(b._adUnitId, engine::AdCompletion::Completed);
    b.OnAdShowComplete(b._adUnitId, engine::AdCompletion::Completed);
    EXPECT_EQ(f.Scarabs(), 10) << "two reports of one show pay once";
}

namespace {

// A service that answers only when the test says so: every request waits, and the test delivers its
// report, well or badly, as a network would some time later.
struct ScriptedAds final : engine::IAdvertisingService {
    engine::IAdInitializationListener* starting = nullptr;
    engine::IAdLoadListener* loading = nullptr;
    int starts = 0, loads = 0;
    bool started = false;

    void Initialize(const std::string&, bool, engine::IAdInitializationListener* l) override {
        ++starts;
        starting = l;
    }
    void Load(const std::string&, engine::IAdLoadListener* l) override {
        ++loads;
        loading = l;
    }
    void Show(const std::string& id, engine::IAdShowListener* l) override {
        l->OnAdShowFailure(id, "NOT_READY", "the advert is not loaded");
    }
    void Forget(const void* l) override {
        if (l == starting) starting = nullptr;
        if (l == loading) loading = nullptr;
    }
    void AnswerStart(bool ok) {
        auto* l = std::exchange(starting, nullptr);
        ASSERT_NE(l, nullptr);
        if (ok) {
            started = true;
            l->OnInitializationComplete();
        } else {
            l->OnInitializationFailed("INTERNAL_ERROR", "the advert network did not answer");
        }
    }
    void AnswerLoad(bool ok) {
        auto* l = std::exchange(loading, nullptr);
        ASSERT_NE(l, nullptr);
        if (ok)
            l->OnAdLoaded("Rewarded_Android");
        else
            l->OnAdFailedToLoad("Rewarded_Android", "NO_FILL", "no advert to show right now");
    }
};

struct Scripted {
    ScriptedAds ads;
};

// The menu on the scripted service, its clock stepped by hand.
struct ScriptedMenu : Scripted, fixtures::MenuSceneFixture {
    ScriptedMenu() {
        e.services.ads = &ads;
        settings::Set(settings, settings::playerName, std::string_view("Ahmose"));
        OpenMenu();
    }
    void Reopen() {
        ASSERT_TRUE(Press("CloseAdPanel"));
        ASSERT_TRUE(Press("OpenAdPanel"));
    }
    std::string Status() const { return LabelText("adStatusText"); }
};

}  // namespace

// A failed advert is asked for again when the panel is opened anew, once the last request is half a
// minute old; inside one visit of the panel nothing is asked again, however long it stays open.
TEST_F(RewardedAdsTest, AFailedAdvertIsAskedForAgainWhenThePanelOpensHalfAMinuteLater) {
    ScriptedMenu f;
    f.ads.AnswerStart(true);
    ASSERT_EQ(f.ads.loads, 1);
    f.ads.AnswerLoad(false);
    ASSERT_TRUE(f.Press("OpenAdPanel"));
    EXPECT_EQ(f.Status(), f.text.Get("ads.unavailable"));

    f.clock.Advance(RewardedAdsButton::kRetrySeconds - 1);
    f.Reopen();
    EXPECT_EQ(f.ads.loads, 1) << "asked again within half a minute";
    EXPECT_EQ(f.Status(), f.text.Get("ads.unavailable"));

    f.clock.Advance(1);
    f.Reopen();
    EXPECT_EQ(f.ads.loads, 2);
    EXPECT_EQ(f.Status(), f.text.Get("ads.loading"));
    f.ads.AnswerLoad(false);
    EXPECT_EQ(f.Status(), f.text.Get("ads.unavailable"));
    // The panel stays open: no retry in this visit, and a press of Watch only fails to show.
    f.clock.Advance(5 * RewardedAdsButton::kRetrySeconds);
    f.e.Advance(3);
    ASSERT_TRUE(f.Press("ShowAd"));
    EXPECT_EQ(f.ads.loads, 2);

    f.Reopen();
    EXPECT_EQ(f.ads.loads, 3);
    f.ads.AnswerLoad(true);
    EXPECT_EQ(f.Status(), f.text.Get("ads.ready"));
    // An advert in hand is not asked for again.
    f.clock.Advance(RewardedAdsButton::kRetrySeconds);
    f.Reopen();
    EXPECT_EQ(f.ads.loads, 3);
    EXPECT_EQ(f.Status(), f.text.Get("ads.ready"));
}

// A service that never came up is started again the same way, and its start loads the advert.
TEST_F(RewardedAdsTest, AServiceThatDidNotStartIsStartedAgainWhenThePanelOpensLater) {
    ScriptedMenu f;
    f.ads.AnswerStart(false);
    EXPECT_EQ(f.ads.loads, 0) << "no advert is loaded from a service that is not up";
    ASSERT_TRUE(f.Press("OpenAdPanel"));
    EXPECT_EQ(f.Status(), f.text.Get("ads.unavailable"));
    EXPECT_EQ(f.ads.starts, 1);
    f.clock.Advance(RewardedAdsButton::kRetrySeconds);
    f.Reopen();
    EXPECT_EQ(f.ads.starts, 2);
    EXPECT_EQ(f.ads.loads, 0);
    f.ads.AnswerStart(true);
    EXPECT_EQ(f.ads.loads, 1);
    f.ads.AnswerLoad(true);
    EXPECT_EQ(f.Status(), f.text.Get("ads.ready"));
}
