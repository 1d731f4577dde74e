#pragma once

// A scripted HTTP client for tests of game code. Replies come from routes matched by URL prefix; a
// request completes on the Poll() after it was sent, so a routine waiting for it resumes a frame
// later, as it would with a real server. Every request is recorded for assertions.

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Http.h"

namespace engine {

struct FakeHttpReply {
    long status = 200;
    std::string body;
    bool networkError = false;
    std::string error;  // for a network error

    static FakeHttpReply Answer(long status, std::string body) {
        return {status, std::move(body), false, {}};
    }
    static FakeHttpReply Failure(std::string error) { return {0, {}, true, std::move(error)}; }
};

class FakeHttpClient final : public IHttpClient {
  public:
    using Reply = FakeHttpReply;
    // Called when the request completes; formBody is the encoded body of a POST, empty for a GET.
    using Handler = std::function<Reply(const HttpRequest&, const std::string& formBody)>;

    struct SentRequest {
        std::string method;
        std::string url;
        std::string formBody;
    };

    FakeHttpClient() = default;
    // Whatever is still pending ends done with the network error "cancelled", as with the real client.
    ~FakeHttpClient() override;

    FakeHttpClient(const FakeHttpClient&) = delete;
    FakeHttpClient& operator=(const FakeHttpClient&) = delete;

    // The longest matching prefix answers; routing the same prefix again replaces its reply.
    // Routes are looked up when a request completes, so they can change while it is pending.
    // A URL no route matches fails with the network error "no route".
    void Route(std::string urlPrefix, long status, std::string body);
    void RouteFailure(std::string urlPrefix, std::string error);
    // Throws std::invalid_argument for an empty handler.
    void Route(std::string urlPrefix, Handler handler);
    void ClearRoutes();

    // While held, Poll() completes nothing, so a test can look at the game with a transfer pending.
    void SetHeld(bool held) { held_ = held; }
    bool IsHeld() const { return held_; }
    // Requests whose URL starts with a held prefix stay pending until it is released, so one reply
    // can be made to come after the others.
    void HoldPrefix(std::string urlPrefix) { heldPrefixes_.push_back(std::move(urlPrefix)); }
    void ReleasePrefixes() { heldPrefixes_.clear(); }

    // Every request sent, in order.
    const std::vector<SentRequest>& Requests() const { return sent_; }
    void ClearRequests() { sent_.clear(); }

    HttpRequestPtr Get(const std::string& url) override;
    HttpRequestPtr PostForm(const std::string& url, const HttpFormFields& fields) override;
    // Completes, in the order they were sent, the requests pending when it was called (unless held).
    void Poll() override;
    size_t InFlight() const override { return pending_.size(); }

  private:
    struct Pending {
        HttpRequestPtr request;
        std::string formBody;
    };

    HttpRequestPtr Send(const std::string& method, const std::string& url, std::string formBody);
    const Handler* FindRoute(const std::string& url) const;
    bool IsHeldUrl(const std::string& url) const;

    std::vector<std::pair<std::string, Handler>> routes_;
    std::deque<Pending> pending_;
    std::vector<SentRequest> sent_;
    bool held_ = false;
    std::vector<std::string> heldPrefixes_;
};

}  // namespace engine
