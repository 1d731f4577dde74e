/*
 * Plays the server's part for game code by queuing each request and answering it later from a
 * table of URL prefixes. Sending records the request and leaves it pending; Poll then takes the
 * queue, puts held requests back and finishes the others with a routed reply or a network error.
 * Since routes are consulted only in Poll, a test may send first and add the route afterwards.
 */
#include "support/FakeHttpClient.h"

#include <exception>
#include <memory>
#include <stdexcept>

namespace engine {

// Callers may still share these requests, so they are finished here rather than left pending for
// good.
FakeHttpClient::~FakeHttpClient() {
    for (Pending& pending : pending_)
        FinishWithNetworkError(*pending.request, "cancelled");
}

void FakeHttpClient::Route(std::string urlPrefix, long status, std::string body) {
    // The reply is captured by value and copied out on each call, so one route can answer any
    // number of requests.
    Route(std::move(urlPrefix), [reply = Reply::Answer(status, std::move(body))](
                                    const HttpRequest&, const std::string&) { return reply; });
}

void FakeHttpClient::RouteFailure(std::string urlPrefix, std::string error) {
    Route(std::move(urlPrefix), [reply = Reply::Failure(std::move(error))](
                                    const HttpRequest&, const std::string&) { return reply; });
}

void FakeHttpClient::Route(std::string urlPrefix, Handler handler) {
    if (!handler)
        throw std::invalid_argument("FakeHttpClient::Route needs a handler for \"" + urlPrefix + "\"");
    // Replacing in place keeps prefixes unique, so two different matches for one URL never have
    // the same length.
    for (auto& [prefix, existing] : routes_) {
        if (prefix == urlPrefix) {
            existing = std::move(handler);
            return;
        }
    }
    routes_.emplace_back(std::move(urlPrefix), std::move(handler));
}

void FakeHttpClient::ClearRoutes() {
    routes_.clear();
}

HttpRequestPtr FakeHttpClient::Get(const std::string& url) {
    return Send("GET", url, {});
}

HttpRequestPtr FakeHttpClient::PostForm(const std::string& url, const HttpFormFields& fields) {
    return Send("POST", url, UrlEncodeForm(fields));
}

HttpRequestPtr FakeHttpClient::Send(const std::string& method, const std::string& url, std::string formBody) {
    auto request = std::make_shared<HttpRequest>();
    request->url = url;
    request->method = method;
    // The body is copied into the record first because the next line moves it away.
    sent_.push_back({method, url, formBody});
    pending_.push_back({request, std::move(formBody)});
    return request;
}

// The result points into routes_, so it is valid only until the routes change.
const FakeHttpClient::Handler* FakeHttpClient::FindRoute(const std::string& url) const {
    const Handler* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [prefix, handler] : routes_) {
        // With routes "/api" and "/api/users", the URL "/api/users/7" matches both and the second
        // wins, 10 characters against 4. The null test lets an empty prefix, of length 0, serve as
        // a catch-all.
        if (url.compare(0, prefix.size(), prefix) == 0 && (!best || prefix.size() > bestLength)) {
            best = &handler;
            bestLength = prefix.size();
        }
    }
    return best;
}

bool FakeHttpClient::IsHeldUrl(const std::string& url) const {
    for (const std::string& prefix : heldPrefixes_)
        if (url.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

void FakeHttpClient::Poll() {
    if (held_) return;
    // Only what was pending on entry: a request sent from a handler completes on the next Poll.
    std::deque<Pending> batch;
    batch.swap(pending_);
    for (Pending& pending : batch) {
        HttpRequest& request = *pending.request;
        if (IsHeldUrl(request.url)) {
            // Goes to the new queue, not the batch being walked, so a held request is looked at
            // once per Poll and the loop ends.
            pending_.push_back(std::move(pending));
            continue;
        }
        const Handler* handler = FindRoute(request.url);
        if (!handler) {
            FinishWithNetworkError(request, "no route");
            continue;
        }
        Reply reply;
        // A throwing handler fails its own request only; the rest of the batch is already out of
        // pending_ and would be lost if the exception left this loop.
        try {
            // Copied first: the handler may re-route its own prefix.
            const Handler call = *handler;
            reply = call(request, pending.formBody);
        } catch (const std::exception& e) {
            reply = Reply::Failure(std::string("route handler failed: ") + e.what());
        }
        // The flag alone decides the outcome: when it is set, the reply's status and body are
        // ignored.
        if (reply.networkError) {
            FinishWithNetworkError(request, std::move(reply.error));
        } else {
            FinishWithResponse(request, reply.status, std::move(reply.body));
        }
    }
}

}  // namespace engine
