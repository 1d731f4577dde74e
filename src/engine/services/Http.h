#pragma once

// HTTP for the game: GET by URL and POST of a URL-encoded form, polled once a frame.
//
// A request record is shared between the client and whoever waits for it. The client fills it in
// on the main thread inside Poll() and sets `done` last; a routine simply writes
// `co_await request;` and reads the fields when it resumes. Nothing here is locked because
// nothing here runs on another thread.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Services.h"

namespace engine {

struct HttpRequest {
    std::string url;
    std::string method;  // "GET" or "POST"

    bool done = false;
    bool isNetworkError = false;  // the transfer itself failed: no connection, timeout, bad URL, cancelled
    // The server answered with a status >= 400, or with a redirect, which is never followed (the body
    // is kept).
    bool isHttpError = false;
    long responseCode = 0;  // 0 unless the server answered
    std::string text;       // response body
    std::string error;      // why it failed; empty on success

    bool IsDone() const { return done; }
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;
using HttpFormFields = std::vector<std::pair<std::string, std::string>>;

class IHttpClient : public IPolled {
  public:
    virtual ~IHttpClient();

    virtual HttpRequestPtr Get(const std::string& url) = 0;
    // Sends the fields as an application/x-www-form-urlencoded body (see UrlEncodeForm).
    virtual HttpRequestPtr PostForm(const std::string& url, const HttpFormFields& fields) = 0;
    // Called once a frame on the main thread; advances transfers and completes the finished ones.
    // Never blocks.
    void Poll() override = 0;
    // Requests handed out and not yet done.
    virtual size_t InFlight() const = 0;
};

// Percent-encodes every byte except the RFC 3986 unreserved characters (A-Z a-z 0-9 - . _ ~).
// Text is taken as UTF-8 bytes as it stands; a space becomes %20. Fit for query values too.
std::string UrlEncodeComponent(std::string_view text);

// "name=value&name=value" with both sides encoded by UrlEncodeComponent. Spaces go out as %20
// rather than "+": every form decoder reads %20, and the same text is then also valid in a query.
std::string UrlEncodeForm(const HttpFormFields& fields);

// True for URLs starting with "http://" or "https://" (scheme in any case).
bool HasHttpScheme(std::string_view url);
// True for URLs starting with "https://" (scheme in any case).
bool HasHttpsScheme(std::string_view url);

// The URL as it may appear in the log: scheme, host and path only. User info and the query can carry
// names, ids or credentials, so they are dropped.
std::string UrlForLog(std::string_view url);

// Completing a request, for the clients. Both set `done` last and write one info line: whoever waits
// for the request decides whether its failure is worth a warning (sixteen failed board requests are one).
// A status >= 400 sets isHttpError; `reason` is the status line's reason phrase, if any.
void FinishWithResponse(HttpRequest& request, long responseCode, std::string body,
                        std::string_view reason = {});
// A redirect to `target`, which the clients never follow (it could carry a name, an id and a score to
// another host or over plain HTTP): a failure with isHttpError set, saying where it pointed.
void FinishWithRedirect(HttpRequest& request, long responseCode, std::string body, std::string_view target,
                        std::string_view reason = {});
void FinishWithNetworkError(HttpRequest& request, std::string error);

}  // namespace engine
