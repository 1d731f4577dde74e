#include "app/AppServices.h"

#include <algorithm>
#include <chrono>

#include "app/LocalStores.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/services/Audio.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/FetchHttpClient.h"
#else
#include "engine/services/CurlHttpClient.h"
#endif
#include "engine/services/NullAudio.h"
#include "engine/services/SqliteSettings.h"
#include "model/SettingsKeys.h"
#include "scenes/SpriteCheck.h"

namespace kemet {

namespace fs = std::filesystem;

namespace {

// The game's transfers are small plain-text replies: a slow or oversized one is given up, never waited on.
constexpr auto kTotalTimeout = std::chrono::seconds(15);
constexpr std::size_t kMaxReplyBytes = 64 * 1024;  // a full board is under 10 KB, a week file 2 KB

#ifdef __EMSCRIPTEN__
// The browser's fetch: it trusts the browser's certificates and has no connect timeout of its own.
std::unique_ptr<engine::IHttpClient> MakeHttpClient(const Options&) {
    engine::FetchHttpOptions http;
    http.totalTimeout = kTotalTimeout;
    http.maxResponseBytes = kMaxReplyBytes;
    return std::make_unique<engine::FetchHttpClient>(http);
}
#else
std::unique_ptr<engine::IHttpClient> MakeHttpClient(const Options& options) {
    engine::CurlHttpOptions http;
    http.connectTimeout = std::chrono::seconds(5);
    http.totalTimeout = kTotalTimeout;
    http.maxResponseBytes = kMaxReplyBytes;
    if (options.scoreServerCa) http.caFile = *options.scoreServerCa;
    return std::make_unique<engine::CurlHttpClient>(http);
}
#endif

}  // namespace

fs::path DefaultContentDir() {
    return fs::path(KEMET_SOURCE_DIR) / "content";
}

// The content folder, and the data folder with the files and the stored settings in it.
bool AppServices::OpenFolders(const Options& options, fs::path* dataDir, std::string* error) {
    contentDir_ = options.contentDir ? fs::path(*options.contentDir) : DefaultContentDir();
    std::error_code ec;
    if (!fs::is_directory(contentDir_, ec)) {
        *error = "content folder not found: " + contentDir_.string();
        return false;
    }
    std::string why;
    *dataDir = engine::ResolveDataDir(
        options.dataDir ? std::optional<fs::path>(*options.dataDir) : std::nullopt, &why);
    if (dataDir->empty()) {
        *error = "no data folder: " + why;
        return false;
    }
    files_ = std::make_unique<engine::DiskFileSystem>(*dataDir, contentDir_ / "streaming");
    auto sqlite = std::make_unique<engine::SqliteSettings>(*dataDir / "settings.db");
    sqlite_ = sqlite.get();
    settings_ = std::move(sqlite);
    return true;
}

// The real clock, or with --now one that stands at the given moment until moved.
bool AppServices::StartClock(const Options& options, std::string* error) {
    if (!options.now) {
        clock_ = std::make_unique<engine::SystemClock>();
        return true;
    }
    auto start = engine::DateTime::ParseIso(*options.now);
    if (!start) {
        *error = "--now needs a date such as 2026-12-22T10:00:00, got \"" + *options.now + "\"";
        return false;
    }
    auto manual = std::make_unique<engine::ManualClock>(*start);
    manualClock_ = manual.get();
    clock_ = std::move(manual);
    return true;
}

// The sheets, the pixel art and the game content, the art holding every picture the content names.
bool AppServices::LoadContent(std::string* error) {
    std::string why;
    if (!localization_.LoadDirectory(contentDir_ / "localization", &why)) {
        *error = "bad localization sheet: " + why;
        return false;
    }
    if (!sprites_.LoadFolder(contentDir_ / "art", &why)) {
        // One fault a line, each ending in a newline: the message ends with its last fault.
        while (!why.empty() && why.back() == '\n')
            why.pop_back();
        *error = "bad pixel art: " + why;
        return false;
    }
    GameContentResult game = LoadGameContent(contentDir_, &localization_);
    if (!game) {
        *error = "bad game content: " + game.error;
        return false;
    }
    // A refused level is left out of the campaign; the rest still plays.
    for (const std::string& w : game.warnings)
        engine::Log::Error("Level refused: " + w);
    // The art must have every picture the content and the screens name, or they would draw blank.
    if (const std::string missing = MissingSprites(*game.content, sprites_); !missing.empty()) {
        const std::size_t lines = static_cast<std::size_t>(std::count(missing.begin(), missing.end(), '\n'));
        *error = "bad pixel art: " + missing.substr(0, missing.find('\n')) +
                 (lines > 0 ? " (and " + std::to_string(lines) + " more)" : "");
        return false;
    }
    content_ = std::move(game.content);
    return true;
}

std::unique_ptr<AppServices> AppServices::Create(const Options& options, bool withSound, std::string* error) {
    std::unique_ptr<AppServices> s(new AppServices());
    s->stories_ = !options.noStory;
    fs::path dataDir;
    if (!s->OpenFolders(options, &dataDir, error) || !s->StartClock(options, error) || !s->LoadContent(error))
        return nullptr;
    std::error_code ec;
    std::string why;
    if (options.scoreServerCa && !fs::is_regular_file(*options.scoreServerCa, ec)) {
        *error = "--score-server-ca: no such file: " + *options.scoreServerCa;
        return nullptr;
    }
    if (options.scoreServer)
        settings::Set(*s->settings_, settings::scoreServer, *options.scoreServer);
    else if (options.defaultScoreServer && !settings::Has(*s->settings_, settings::scoreServer.key))
        settings::Set(*s->settings_, settings::scoreServer, *options.defaultScoreServer);
    s->http_ = MakeHttpClient(options);
    if (options.streamingUrl) s->streamingUrl_ = *options.streamingUrl;
    s->ads_ = MakeLocalAdvertising(options, *s->content_, s->sprites_);
    s->review_ = MakeLocalStoreReview(options, s->sprites_);
    if (withSound) {
        if (!s->sounds_.LoadFolder(s->contentDir_ / "sounds", dataDir / "cache" / "sounds", &why)) {
            *error = "bad sounds: " + why;
            return nullptr;
        }
        s->audio_ = engine::CreateSdlAudio();
    } else {
        s->audio_ = std::make_unique<engine::NullAudio>();
    }
    return s;
}

// Defined here because the header only forward-declares the advert, review and audio types, and
// unique_ptr needs the full types to delete them.
AppServices::~AppServices() = default;

// Expects an object made by Create, where ads_ and review_ are set: both are used here without a
// null check.
void AppServices::Attach(engine::Engine& engine) {
    engine.services.clock = clock_.get();
    engine.services.settings = settings_.get();
    engine.services.localization = &localization_;
    engine.services.files = files_.get();
    engine.services.http = http_.get();
    engine.services.audio = audio_.get();
    ads_->Attach(engine);
    engine.services.ads = ads_.get();
    review_->Attach(engine);
    engine.services.review = review_.get();
}

void AppServices::AdvanceClock(double unscaledSeconds) {
    // With the system clock the pointer is null and the call does nothing.
    if (manualClock_) manualClock_->Advance(unscaledSeconds);
}

}  // namespace kemet
