// The desktop's advert network behaves like a real one: nothing is reported inside the call that asked,
// starting and loading take their time and can fail at the set rates, a show plays a film over the
// scene that reports completed when it runs out and skipped when closed early, and a listener that
// forgets itself hears nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/LocalAdvertising.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"

using namespace kemet;
using Forced = LocalAdvertisingSettings::Forced;

namespace {

// Writes down every report, in order.
struct Listener : engine::IAdInitializationListener, engine::IAdLoadListener, engine::IAdShowListener {
    // Reports are kept as flat strings in arrival order, so one comparison checks what was
    // reported, in which order and with which unit, and an empty list proves that nothing arrived.
    std::vector<std::string> heard;
    void OnInitializationComplete() override { heard.push_back("init"); }
    void OnInitializationFailed(const std::string& e, const std::string&) override {
        heard.push_back("initFailed " + e);
    }
    void OnAdLoaded(const std::string& u) override { heard.push_back("loaded " + u); }
    void OnAdFailedToLoad(const std::string& u, const std::string& e, const std::string&) override {
        heard.push_back("loadFailed " + u + " " + e);
    }
    void OnAdShowFailure(const std::string& u, const std::string& e, const std::string&) override {
        heard.push_back("showFailed " + u + " " + e);
    }
    void OnAdShowStart(const std::string& u) override { heard.push_back("start " + u); }
    void OnAdShowClick(const std::string& u) override { heard.push_back("click " + u); }
    void OnAdShowComplete(const std::string& u, engine::AdCompletion s) override {
        // The completion state is written as its number, so the tests below read "complete unit 1"
        // for a film that ran out and "complete unit 0" for one closed early.
        heard.push_back("complete " + u + " " + std::to_string(static_cast<int>(s)));
    }
};

struct Network {
    // Members are destroyed in reverse order, so the adverts go before the text and the engine
    // they were attached to. Keep the engine first when adding members.
    engine::Engine e{1};
    engine::Localization text;
    LocalAdvertising ads;
    Listener listener;

    explicit Network(LocalAdvertisingSettings settings = Quick()) : ads(settings, 3) {
        engine::Log::SetEcho(false);
        // The film's countdown label takes its text from this key, with the seconds left in place
        // of {0}, as in "Reward in 5". The sheet has to be in the engine's services before a film
        // is shown.
        text.LoadSheetText("key,English\nads.countdown,Reward in {0}\n", "test");
        e.services.localization = &text;
        ads.Attach(e);
        ads.SetFilms({AdvertCard{}}, {});
    }
    // No failures unless a case asks for them, and short waits.
    static LocalAdvertisingSettings Quick() {
        // The failure rates are the only settings changed here. The waits the tests measure, such
        // as 0.6 s for starting, are the defaults of the settings, so changing those defaults
        // moves the times below.
        LocalAdvertisingSettings s;
        s.loadFailureRate = s.showFailureRate = 0;
        return s;
    }
    void Run(double seconds) { e.Advance(seconds); }
    // Started and loaded, ready to show.
    void Ready() {
        // One second covers the 0.6 s start and two seconds cover a load, which ends between 1.4
        // and 1.6 s. With settings that make loading fail, this still returns, but with no advert
        // loaded.
        ads.Initialize("game", true, &listener);
        Run(1);
        ads.Load("unit", &listener);
        Run(2);
        // Dropping the start and load reports lets a test compare the whole list with what its own
        // calls caused.
        listener.heard.clear();
    }
};

}  // namespace

TEST(LocalAdvertisingTest, StartingAndLoadingTakeTheirTimeAndReportAfterTheCall) {
    Network n;
    n.ads.Initialize("game", true, &n.listener);
    EXPECT_TRUE(n.listener.heard.empty()) << "nothing inside the call";
    n.Run(0.5);
    EXPECT_TRUE(n.listener.heard.empty()) << "starting takes 0.6 s";
    n.Run(0.2);
    EXPECT_EQ(n.listener.heard, std::vector<std::string>{"init"});
    n.ads.Load("unit", &n.listener);
    // The two runs bracket the load time: not loaded 1.4 s after the request, loaded by 1.6 s.
    n.Run(1.4);
    EXPECT_FALSE(n.ads.IsLoaded("unit"));
    n.Run(0.2);
    EXPECT_EQ(n.listener.heard.back(), "loaded unit");
    EXPECT_TRUE(n.ads.IsLoaded("unit"));
}

TEST(LocalAdvertisingTest, LoadingFailsBeforeTheStartAndAtTheSetRate) {
    LocalAdvertisingSettings always = Network::Quick();
    always.loadFailureRate = 1;
    Network n(always);
    // Asking before Initialize has its own error, NOT_INITIALIZED, even though the failure rate of
    // 1 would make a load fail with NO_FILL anyway. This failure too waits for the engine to
    // advance.
    n.ads.Load("unit", &n.listener);
    n.Run(0.1);
    EXPECT_EQ(n.listener.heard, std::vector<std::string>{"loadFailed unit NOT_INITIALIZED"});
    n.ads.Initialize("game", true, &n.listener);
    n.Run(1);
    n.ads.Load("unit", &n.listener);
    n.Run(2);
    // The list now holds the first failure, "init" and this failure, so only its last entry is
    // compared.
    EXPECT_EQ(n.listener.heard.back(), "loadFailed unit NO_FILL");
    EXPECT_FALSE(n.ads.IsLoaded("unit"));

    LocalAdvertisingSettings forced = Network::Quick();
    // Both failure rates are 0 here, so the missing advert can only come from the forced outcome.
    forced.forced = Forced::Fail;
    Network f(forced);
    f.Ready();
    EXPECT_FALSE(f.ads.IsLoaded("unit")) << "--ads fail: loading always fails";
}

TEST(LocalAdvertisingTest, AFilmRunsOutCompletedAndUsesTheAdvertUp) {
    Network n;
    n.Ready();
    n.ads.Show("unit", &n.listener);
    EXPECT_TRUE(n.listener.heard.empty()) << "reports come after Show returns";
    n.Run(0.5);
    EXPECT_TRUE(n.ads.Showing());
    EXPECT_EQ(n.listener.heard, std::vector<std::string>{"start unit"});
    engine::Object* countdown = n.e.Find("AdvertCountdown");
    ASSERT_NE(countdown, nullptr) << "the film shows a countdown";
    // The label still reads 5 half a second after Show, and by 5.5 s the film is over.
    EXPECT_EQ(countdown->GetComponent<engine::Label>()->text, "Reward in 5");
    n.Run(5);
    EXPECT_FALSE(n.ads.Showing());
    EXPECT_EQ(n.listener.heard.back(), "complete unit 1");
    // The first show used up the loaded advert, so a second one without a new Load is refused with
    // NOT_READY.
    n.ads.Show("unit", &n.listener);
    n.Run(0.1);
    EXPECT_EQ(n.listener.heard.back(), "showFailed unit NOT_READY") << "one show per load";
}

TEST(LocalAdvertisingTest, ClosingTheFilmEarlySkipsIt) {
    Network n;
    n.Ready();
    n.ads.Show("unit", &n.listener);
    n.Run(1.5);
    // The close button is found by its object name in the running scene, so renaming that object
    // breaks this test.
    engine::Button* close = engine::EventSystem::FindButton(n.e, "CloseAdvert");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->Press());
    n.Run(0.1);
    EXPECT_FALSE(n.ads.Showing());
    EXPECT_EQ(n.listener.heard.back(), "complete unit 0");

    LocalAdvertisingSettings skip = Network::Quick();
    skip.forced = Forced::Skip;
    Network s(skip);
    s.Ready();
    s.ads.Show("unit", &s.listener);
    // Six seconds is enough for a film to run out, as the test above shows, so a final 0 instead
    // of 1 means that the forced skip ended it.
    s.Run(6);
    EXPECT_EQ(s.listener.heard.back(), "complete unit 0") << "--ads skip closes every film early";
}

TEST(LocalAdvertisingTest, AShowCanFailAndTwoFilmsNeverPlayAtOnce) {
    // Loading still succeeds at its rate of 0, so the failure belongs to the show. The exact list
    // also proves that no "start" was reported before it.
    LocalAdvertisingSettings broken = Network::Quick();
    broken.showFailureRate = 1;
    Network n(broken);
    n.Ready();
    n.ads.Show("unit", &n.listener);
    n.Run(0.5);
    EXPECT_EQ(n.listener.heard, std::vector<std::string>{"showFailed unit VIDEO_PLAYER_ERROR"});
    EXPECT_FALSE(n.ads.Showing());

    Network twice;
    twice.Ready();
    // The second unit is loaded before the first film starts. Without that, its show could be
    // refused as NOT_READY and the test would not reach the ALREADY_SHOWING case.
    twice.ads.Load("other", &twice.listener);
    twice.Run(2);
    twice.ads.Show("unit", &twice.listener);
    twice.Run(0.5);
    twice.ads.Show("other", &twice.listener);
    twice.Run(0.1);
    EXPECT_EQ(twice.listener.heard.back(), "showFailed other ALREADY_SHOWING");
}

TEST(LocalAdvertisingTest, AForgottenListenerHearsNothingMore) {
    Network n;
    n.Ready();
    // A load and a show are both waiting to report when the listener is forgotten. They hold it as
    // different base classes, whose addresses inside the object differ, so Forget has to match
    // them from the address of the whole object.
    n.ads.Load("other", &n.listener);
    n.ads.Show("unit", &n.listener);
    // Known by the whole object's address, as a component hands itself over.
    n.ads.Forget(static_cast<const void*>(&n.listener));
    // Forget drops the waiting reports at once, before the engine advances. The 8 s that follow
    // would cover both the load and a whole film.
    EXPECT_EQ(n.ads.PendingReports(), 0u);
    n.Run(8);
    EXPECT_TRUE(n.listener.heard.empty());

    Network playing;
    playing.Ready();
    playing.ads.Show("unit", &playing.listener);
    // After a second the film is already playing, so this covers a listener held by the running
    // film rather than by a waiting report. The list is cleared after Forget, which leaves room
    // only for late reports.
    playing.Run(1);
    playing.ads.Forget(static_cast<const void*>(&playing.listener));
    playing.listener.heard.clear();
    playing.Run(6);
    EXPECT_TRUE(playing.listener.heard.empty()) << "the film's end reaches no one";
}

TEST(LocalAdvertisingTest, AFilmGoneWithItsSceneReportsAFailure) {
    Network n;
    n.e.RegisterScene("Other", [](engine::Engine&) {});
    n.Ready();
    n.ads.Show("unit", &n.listener);
    n.Run(1);
    // Changing the scene takes the film's objects away before it can run out or be closed. The
    // show still ends with a report, so a game waiting for the outcome is not left hanging.
    n.e.LoadSceneNow("Other");
    n.Run(0.1);
    EXPECT_FALSE(n.ads.Showing());
    EXPECT_EQ(n.listener.heard.back(), "showFailed unit INTERRUPTED");
}
