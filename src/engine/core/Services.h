#pragma once
// The services the game reaches through the engine. Each is an interface with a real implementation
// and an in-memory one for tests; whoever builds the Engine (the app or a test fixture) owns them.

#include <cstddef>

namespace engine {

class IClock;
class ISettings;
class Localization;
class IFileSystem;
class IHttpClient;
class IAudioDevice;
class IAdvertisingService;
class IStoreReview;

// A service that needs a turn in the frame's input step: the HTTP client completes its transfers there.
class IPolled {
  public:
    virtual ~IPolled() = default;
    virtual void Poll() = 0;
};

// A service pointer the frame loop also polls. The core only knows the client as a name; assigning a
// client (complete where it is assigned, and an IPolled) keeps both views, so nobody can hand the game
// a client and forget to have it polled.
template <class Client>
class Polled {
  public:
    Polled() = default;
    Polled(std::nullptr_t) {}
    template <class C>
    Polled(C* client) : client_(client), poll_(client) {}

    operator Client*() const { return client_; }
    Client* operator->() const { return client_; }
    void Poll() const {
        if (poll_) poll_->Poll();
    }

  private:
    Client* client_ = nullptr;
    IPolled* poll_ = nullptr;
};

struct Services {
    IClock* clock = nullptr;
    ISettings* settings = nullptr;
    Localization* localization = nullptr;
    IFileSystem* files = nullptr;
    Polled<IHttpClient> http;
    IAudioDevice* audio = nullptr;
    // On desktop, local stand-ins that behave like a network and a store (src/desktop).
    IAdvertisingService* ads = nullptr;
    IStoreReview* review = nullptr;
};

}  // namespace engine
