#pragma once
// The services the game reaches through the engine. Each is an interface with a real implementation
// and an in-memory one for tests; whoever builds the Engine (the app or a test fixture) owns them.

namespace engine {

class IClock;
class ISettings;
class Localization;
class IFileSystem;
class IHttpClient;
class IAudioDevice;
class IAdvertisingService;
class IStoreReview;

struct Services {
    IClock* clock = nullptr;
    ISettings* settings = nullptr;
    Localization* localization = nullptr;
    IFileSystem* files = nullptr;
    IHttpClient* http = nullptr;
    IAudioDevice* audio = nullptr;
    // Local implementations come with the menu's advert panel and review request.
    IAdvertisingService* ads = nullptr;
    IStoreReview* review = nullptr;
};

}  // namespace engine
