#pragma once
// Owns the real services of one run of the game and hands them to the engine.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/services/Files.h"
#include "engine/services/Http.h"
#include "engine/services/Localization.h"
#include "engine/services/Settings.h"
#include "engine/ui/SpriteLibrary.h"
#include "scenes/GameContent.h"
#include "sound/SoundBank.h"

namespace engine {
class IAudioDevice;
class SqliteSettings;
}  // namespace engine

namespace kemet {

class LocalAdvertising;
class LocalStoreReview;

// The content folder the game was built from, used when --content is not given.
std::filesystem::path DefaultContentDir();

class AppServices {
  public:
    // Loads content (localization sheets, pixel art) and opens the data folder. Returns null with a
    // one-line reason when something the game cannot run without is missing or broken.
    static std::unique_ptr<AppServices> Create(const Options& options, bool withSound, std::string* error);
    ~AppServices();

    void Attach(engine::Engine& engine);
    // The --now clock runs with the frames.
    void AdvanceClock(double unscaledSeconds);

    const std::filesystem::path& contentDir() const { return contentDir_; }
    engine::SpriteLibrary& sprites() { return sprites_; }
    engine::Localization& localization() { return localization_; }
    engine::ISettings& settings() { return *settings_; }
    // The same store, as the SQLite file it is (its write hooks).
    engine::SqliteSettings& sqliteSettings() { return *sqlite_; }
    engine::IFileSystem& files() { return *files_; }
    const GameContent& content() const { return *content_; }
    GameContent& content() { return *content_; }
    // Empty in the headless mode, which has no sound to play.
    const SoundBank& sounds() const { return sounds_; }
    // Whether levels start with their loading screen, story and tutorial (not with --no-story).
    bool stories() const { return stories_; }
    // Where the week files are fetched from (--streaming-url); empty: read from the content folder.
    const std::string& streamingUrl() const { return streamingUrl_; }
    // The desktop's advert network and store review.
    LocalAdvertising& ads() { return *ads_; }
    LocalStoreReview& review() { return *review_; }

  private:
    AppServices() = default;
    // The steps of Create; each says why on failure.
    bool OpenFolders(const Options& options, std::filesystem::path* dataDir, std::string* error);
    bool StartClock(const Options& options, std::string* error);
    bool LoadContent(std::string* error);

    std::filesystem::path contentDir_;
    std::unique_ptr<engine::IClock> clock_;
    engine::ManualClock* manualClock_ = nullptr;
    std::unique_ptr<engine::ISettings> settings_;
    engine::SqliteSettings* sqlite_ = nullptr;
    std::unique_ptr<engine::IFileSystem> files_;
    std::unique_ptr<engine::IHttpClient> http_;
    std::unique_ptr<engine::IAudioDevice> audio_;
    engine::Localization localization_;
    engine::SpriteLibrary sprites_;
    std::unique_ptr<GameContent> content_;
    SoundBank sounds_;
    bool stories_ = true;
    std::string streamingUrl_;
    std::unique_ptr<LocalAdvertising> ads_;
    std::unique_ptr<LocalStoreReview> review_;
};

}  // namespace kemet
