/*
 * Starts HTTP requests in the page's JavaScript and returns request objects at once, to be
 * completed later. A started transfer pairs a JavaScript id with its shared request and stays in
 * inFlight_ until Poll finds it done or the client is destroyed; both paths finish the request and
 * release the id. Started transfers complete only inside Poll, so it has to be called repeatedly.
 */
#include "engine/web/FetchHttpClient.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

// The JavaScript half is Module.kemetHttp in kemet-pre.js.
EM_JS(int, kemet_fetch_start,
      (const char* method, const char* url, const char* body, int timeoutMs, int maxBytes), {
          return Module.kemetHttp.start(UTF8ToString(method), UTF8ToString(url),
                                        body ? UTF8ToString(body) : null, timeoutMs, maxBytes);
      });
EM_JS(int, kemet_fetch_done, (int id), { return Module.kemetHttp.done(id) ? 1 : 0; });
EM_JS(int, kemet_fetch_status, (int id), { return Module.kemetHttp.status(id); });
// 0 the body, 1 why it failed, 2 the status line's reason; the caller frees the copy.
EM_JS(char*, kemet_fetch_text, (int id, int which), {
    const text = Module.kemetHttp.text(id, which);
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, kemet_fetch_release, (int id), { Module.kemetHttp.release(id); });

namespace engine {

namespace {

// The buffer was allocated with _malloc on the JavaScript side, so it is released with free once
// copied.
std::string TakeText(int id, int which) {
    char* text = kemet_fetch_text(id, which);
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace

FetchHttpClient::FetchHttpClient(FetchHttpOptions options) : options_(options) {}

// Callers may still hold these requests, so each is finished with an error instead of staying
// pending forever.
FetchHttpClient::~FetchHttpClient() {
    for (Transfer& t : inFlight_) {
        kemet_fetch_release(t.id);
        FinishWithNetworkError(*t.request, "cancelled");
    }
}

HttpRequestPtr FetchHttpClient::Get(const std::string& url) {
    return Start("GET", url, nullptr);
}

HttpRequestPtr FetchHttpClient::PostForm(const std::string& url, const HttpFormFields& fields) {
    const std::string body = UrlEncodeForm(fields);
    return Start("POST", url, &body);
}

HttpRequestPtr FetchHttpClient::Start(const std::string& method, const std::string& url,
                                      const std::string* body) {
    auto request = std::make_shared<HttpRequest>();
    request->url = url;
    request->method = method;
    // A refused URL yields an already finished request, not null, and never enters inFlight_, so
    // Poll does not see it.
    if (!HasHttpScheme(url)) {
        FinishWithNetworkError(*request, "only http:// and https:// URLs are fetched");
        return request;
    }
    // The JavaScript side turns these pointers into its own strings during the call, so PostForm's
    // local body need not outlive it.
    const int id = kemet_fetch_start(method.c_str(), url.c_str(), body ? body->c_str() : nullptr,
                                     static_cast<int>(options_.totalTimeout.count()),
                                     static_cast<int>(options_.maxResponseBytes));
    inFlight_.push_back({id, request});
    return request;
}

void FetchHttpClient::Poll() {
    // Completed in the order they were started, which is the order their waiters resume in.
    std::vector<Transfer> still;
    std::vector<Transfer> finished;
    for (Transfer& t : inFlight_)
        (kemet_fetch_done(t.id) ? finished : still).push_back(std::move(t));
    // Replaced before any request is finished, so a request started as a result of one finishing
    // joins the new list and not one being walked.
    inFlight_ = std::move(still);
    for (Transfer& t : finished) {
        const long status = kemet_fetch_status(t.id);
        // Status 0 means no HTTP answer came, and text 1 says why. An answer such as 404 is still
        // a response and keeps its body and reason.
        if (status == 0)
            FinishWithNetworkError(*t.request, TakeText(t.id, 1));
        else
            FinishWithResponse(*t.request, status, TakeText(t.id, 0), TakeText(t.id, 2));
        // Released last, because the status and texts are looked up by this id.
        kemet_fetch_release(t.id);
    }
}

}  // namespace engine
