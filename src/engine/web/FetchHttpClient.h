#pragma once
// HTTP in the browser: the page's fetch(), polled once a frame like the desktop's curl client.
//
// Get/PostForm start a fetch at once; Poll() completes those that have finished, on the main thread, so
// a routine waiting on a request resumes in a frame as it does on the desktop. The browser decides
// what the page may reach (its Content-Security-Policy, CORS); a transfer it refuses is a network error.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/services/Http.h"

namespace engine {

struct FetchHttpOptions {
    std::chrono::milliseconds totalTimeout{30'000};
    size_t maxResponseBytes = 8 * 1024 * 1024;  // a bigger body fails the transfer
};

class FetchHttpClient final : public IHttpClient {
  public:
    explicit FetchHttpClient(FetchHttpOptions options = {});
    // Requests still in flight end done with the network error "cancelled".
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    HttpRequestPtr Get(const std::string& url) override;
    HttpRequestPtr PostForm(const std::string& url, const HttpFormFields& fields) override;
    void Poll() override;
    size_t InFlight() const override { return inFlight_.size(); }

  private:
    struct Transfer {
        int id = 0;
        HttpRequestPtr request;
    };
    HttpRequestPtr Start(const std::string& method, const std::string& url, const std::string* body);

    FetchHttpOptions options_;
    std::vector<Transfer> inFlight_;
};

}  // namespace engine
