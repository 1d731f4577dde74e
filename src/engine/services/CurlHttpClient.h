#pragma once

// The real HTTP client: libcurl's multi interface, driven from the frame loop.
//
// Get/PostForm only queue a transfer; Poll() runs curl_multi_perform once and completes whatever has
// finished, so any number of transfers share the main thread without blocking it and without threads
// of our own. HTTPS certificates are always verified, and a request to an https:// URL is only ever
// redirected to https://. Only http:// and https:// URLs are accepted; anything else fails at once as a
// network error and never reaches the network.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/services/Http.h"

namespace engine {

struct CurlHttpOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};  // whole transfer, connect included
    size_t maxResponseBytes = 8 * 1024 * 1024;       // a bigger body fails the transfer
    std::string userAgent = "Kemet";
    // PEM certificates to trust instead of the system's (a local server's self-signed one); empty: the
    // system's. Checking stays on either way.
    std::string caFile{};
};

class CurlHttpClient final : public IHttpClient {
  public:
    CurlHttpClient();
    // Throws std::invalid_argument for a timeout or size limit that is not positive.
    explicit CurlHttpClient(CurlHttpOptions options);
    // Cancels what is still in flight: those requests end done with the network error "cancelled".
    ~CurlHttpClient() override;

    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestPtr Get(const std::string& url) override;
    HttpRequestPtr PostForm(const std::string& url, const HttpFormFields& fields) override;
    void Poll() override;
    size_t InFlight() const override;

    // For transfers started from now on. Throws std::invalid_argument unless both are positive.
    void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
    const CurlHttpOptions& Options() const;

    // Waits up to timeoutMs for socket activity or a curl timer on the transfers in flight, then returns
    // (true when a socket is ready). For tools and tests that have no frame loop; the game never calls it.
    // Returns false at once when nothing is in flight.
    bool WaitForActivity(int timeoutMs);

  private:
    struct Transfer;
    struct Impl;

    HttpRequestPtr Start(const std::string& method, const std::string& url, const std::string* formBody);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
