/*
 * Plays the part of an advert network inside the engine: requests to initialize, load and show are
 * answered later through listener callbacks, with delays and failure rates taken from the
 * settings. An answer waits in the pending map until a scheduled routine removes and runs it. The
 * order is Attach, Initialize, Load, Show, and a show uses up the load. When a show's delay is
 * over an AdvertFilm is built, and its hooks post further reports. Forget drops a listener from
 * both the waiting reports and the film.
 */
#include "desktop/LocalAdvertising.h"

#include <functional>
#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace kemet {

using Forced = LocalAdvertisingSettings::Forced;

// Owned by the service through a shared pointer, while routines and film hooks hold weak ones, so
// they can tell when the service is gone.
struct LocalAdvertising::State {
    LocalAdvertisingSettings settings;
    engine::Random random;
    engine::Engine* engine = nullptr;
    std::vector<AdvertCard> cards;
    AdvertLook look;
    bool initialized = false;
    std::set<std::string> loaded;

    // The listener here serves only as an identity for Forget and PendingReports; the call itself
    // is inside deliver.
    struct Report {
        const void* listener;
        std::function<void()> deliver;
    };
    // Keyed by a running number, so one listener can have several reports waiting and a routine
    // finds exactly its own.
    std::map<uint64_t, Report> pending;
    uint64_t nextReport = 1;

    // The film on screen and whom it reports to (null once forgotten).
    uint64_t filmObject = 0;
    engine::IAdShowListener* filmListener = nullptr;
    std::string filmUnit;

    State(LocalAdvertisingSettings s, uint64_t seed) : settings(s), random(seed) {}

    // A forced outcome switches chance off altogether, so it is not disturbed by a random failure;
    // a rate of 0 never fails.
    bool Fails(double rate) { return settings.forced == Forced::None && rate > 0 && random.Value() < rate; }
    // The film is looked up by id because it destroys itself when it ends; a kept pointer could
    // not tell that it had gone.
    bool FilmOnScreen() const { return engine && filmObject && engine->FindById(filmObject); }
};

namespace {

using StatePtr = std::shared_ptr<LocalAdvertising::State>;

engine::Routine Deliver(std::weak_ptr<LocalAdvertising::State> weak, uint64_t id, double delay) {
    co_await engine::Wait{delay};
    auto state = weak.lock();
    if (!state) co_return;
    auto it = state->pending.find(id);
    if (it == state->pending.end()) co_return;  // forgotten meanwhile
    // Moved out and erased before the call, because the listener may ask for something new or
    // forget itself, and both change the map.
    std::function<void()> deliver = std::move(it->second.deliver);
    state->pending.erase(it);
    deliver();
}

// Listeners are known by the address of the whole object, which is what a component hands to Forget
// (its listener interfaces are base parts at other addresses).
template <class Listener>
const void* Identity(const Listener* listener) {
    return dynamic_cast<const void*>(listener);
}

// A report for `listener` in `delay` seconds; never at once, so the call that asked returns first.
template <class Listener>
void Post(const StatePtr& state, double delay, const Listener* listener, std::function<void()> deliver) {
    if (!state->engine) {
        engine::Log::Error("Local advertising: no engine attached, a report is dropped");
        return;
    }
    const uint64_t id = state->nextReport++;
    // Entered before the routine starts, since Deliver treats a missing id as a forgotten report.
    state->pending[id] = {Identity(listener), std::move(deliver)};
    state->engine->scheduler().Start(Deliver(state, id, delay), nullptr);
}

void StartFilm(const StatePtr& state, const std::string& unit, engine::IAdShowListener* listener) {
    // Without any cards the film still runs, with an empty card, so the listener gets its reports
    // all the same.
    const AdvertCard card =
        state->cards.empty()
            ? AdvertCard{}
            : state
                  ->cards[static_cast<size_t>(state->random.Range(0, static_cast<int>(state->cards.size())))];
    AdvertFilm* film = AdvertFilm::Show(*state->engine, card, state->look, state->settings.filmSeconds);
    // The forced skip comes halfway: a film of 5 seconds closes itself after 2.5 and reports
    // Skipped.
    if (state->settings.forced == Forced::Skip) film->skipAfter = state->settings.filmSeconds / 2;
    state->filmObject = film->gameObject->id();
    state->filmListener = listener;
    state->filmUnit = unit;
    // The film belongs to the engine and may outlast the service, so its hooks must not keep the
    // state alive.
    std::weak_ptr<LocalAdvertising::State> weak = state;
    // The film's own reports go to whoever is still listening when they happen.
    auto report = [weak](std::function<void(engine::IAdShowListener*, const std::string&)> what) {
        StatePtr s = weak.lock();
        if (!s || !s->filmListener) return;
        // Listener and unit are copied into the report, so it still reaches them after
        // filmListener has been cleared.
        engine::IAdShowListener* to = s->filmListener;
        const std::string unitId = s->filmUnit;
        Post(s, 0, to, [to, unitId, what] { what(to, unitId); });
    };
    film->onClick = [report] {
        report([](engine::IAdShowListener* l, const std::string& u) { l->OnAdShowClick(u); });
    };
    film->onEnd = [report, weak](engine::AdCompletion completion) {
        report([completion](engine::IAdShowListener* l, const std::string& u) {
            l->OnAdShowComplete(u, completion);
        });
        // Cleared after the report is posted: the waiting report has its own copy, and the
        // finished film has no one left to tell.
        if (StatePtr s = weak.lock()) s->filmListener = nullptr;
    };
    film->onInterrupted = [report, weak] {
        report([](engine::IAdShowListener* l, const std::string& u) {
            l->OnAdShowFailure(u, "INTERRUPTED", "the advert was closed before it ended");
        });
        if (StatePtr s = weak.lock()) s->filmListener = nullptr;
    };
    Post(state, 0, listener, [listener, unit] { listener->OnAdShowStart(unit); });
}

}  // namespace

LocalAdvertising::LocalAdvertising(LocalAdvertisingSettings settings, uint64_t seed)
    : state_(std::make_shared<State>(settings, seed)) {}

// The engine's scheduler may outlive this service: its waiting reports find the state gone and end.
LocalAdvertising::~LocalAdvertising() = default;

// Must come before the first request, because Post drops reports while there is no engine to
// schedule them.
void LocalAdvertising::Attach(engine::Engine& engine) {
    state_->engine = &engine;
}

void LocalAdvertising::SetFilms(std::vector<AdvertCard> cards, AdvertLook look) {
    state_->cards = std::move(cards);
    state_->look = std::move(look);
}

void LocalAdvertising::Initialize(const std::string& gameId, bool testMode,
                                  engine::IAdInitializationListener* listener) {
    if (!listener) return;
    engine::Log::Info("Local advertising: starting for game \"" + gameId + "\"" +
                      (testMode ? " in test mode" : ""));
    StatePtr s = state_;
    if (gameId.empty()) {
        Post(s, 0, listener,
             [listener] { listener->OnInitializationFailed("INVALID_ARGUMENT", "no game id"); });
        return;
    }
    // A repeated start is answered without the delay, and the check on delivery spares it the
    // random failure too.
    const double delay = s->initialized ? 0 : s->settings.initSeconds;
    std::weak_ptr<State> weak = s;
    Post(s, delay, listener, [weak, listener] {
        StatePtr state = weak.lock();
        if (!state) return;
        if (!state->initialized && state->Fails(state->settings.initFailureRate)) {
            listener->OnInitializationFailed("INTERNAL_ERROR", "the advert network did not answer");
            return;
        }
        state->initialized = true;
        listener->OnInitializationComplete();
    });
}

void LocalAdvertising::Load(const std::string& adUnitId, engine::IAdLoadListener* listener) {
    if (!listener) return;
    StatePtr s = state_;
    if (!s->initialized) {
        Post(s, 0, listener, [listener, adUnitId] {
            listener->OnAdFailedToLoad(adUnitId, "NOT_INITIALIZED", "the advert network is not started");
        });
        return;
    }
    // A unit that is already loaded is reported again without waiting and cannot fail, not even
    // under Forced::Fail.
    const double delay = s->loaded.count(adUnitId) ? 0 : s->settings.loadSeconds;
    std::weak_ptr<State> weak = s;
    Post(s, delay, listener, [weak, listener, adUnitId] {
        StatePtr state = weak.lock();
        if (!state) return;
        // Decided on delivery and not when asked, so a load of the same unit that finished in
        // between counts. A failed unit is not entered, and Load may be called for it again.
        if (!state->loaded.count(adUnitId) &&
            (state->settings.forced == Forced::Fail || state->Fails(state->settings.loadFailureRate))) {
            listener->OnAdFailedToLoad(adUnitId, "NO_FILL", "no advert to show right now");
            return;
        }
        state->loaded.insert(adUnitId);
        listener->OnAdLoaded(adUnitId);
    });
}

void LocalAdvertising::Show(const std::string& adUnitId, engine::IAdShowListener* listener) {
    if (!listener) return;
    StatePtr s = state_;
    // Keeps only the pointers to error and message, which is enough for the string literals passed
    // below; a temporary string would be gone by the time of the report.
    auto fail = [&](const char* error, const char* message) {
        Post(s, 0, listener,
             [listener, adUnitId, error, message] { listener->OnAdShowFailure(adUnitId, error, message); });
    };
    // Tested before the erase, so a show refused because of a running film keeps its loaded advert
    // for later.
    if (s->FilmOnScreen()) return fail("ALREADY_SHOWING", "another advert is on screen");
    // Erasing is also the test: it returns 0 for a unit that was not loaded. A second Show of the
    // same unit before its film starts therefore fails as not ready.
    if (!s->loaded.erase(adUnitId)) return fail("NOT_READY", "the advert is not loaded");
    std::weak_ptr<State> weak = s;
    // The advert is used up by this show, whatever comes of it.
    Post(s, s->settings.startSeconds, listener, [weak, listener, adUnitId] {
        StatePtr state = weak.lock();
        if (!state) return;
        if (state->Fails(state->settings.showFailureRate)) {
            listener->OnAdShowFailure(adUnitId, "VIDEO_PLAYER_ERROR", "the advert could not be played");
            return;
        }
        StartFilm(state, adUnitId, listener);
    });
}

// To be called before a listener is destroyed, as reports hold it by raw pointer. The argument
// must be the address of the whole object, as Identity gives it. A film on screen plays on, but
// reports to no one.
void LocalAdvertising::Forget(const void* listener) {
    // The routines of erased reports stay scheduled; each finds its id missing and ends.
    std::erase_if(state_->pending,
                  [listener](const auto& entry) { return entry.second.listener == listener; });
    if (state_->filmListener && Identity(state_->filmListener) == listener) state_->filmListener = nullptr;
}

bool LocalAdvertising::initialized() const {
    return state_->initialized;
}

bool LocalAdvertising::IsLoaded(const std::string& adUnitId) const {
    return state_->loaded.count(adUnitId) > 0;
}

bool LocalAdvertising::Showing() const {
    return state_->FilmOnScreen();
}

size_t LocalAdvertising::PendingReports(const void* listener) const {
    // A null listener asks for the count over all listeners.
    if (!listener) return state_->pending.size();
    size_t n = 0;
    for (const auto& [id, report] : state_->pending)
        if (report.listener == listener) ++n;
    return n;
}

}  // namespace kemet
