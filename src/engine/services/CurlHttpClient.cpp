/*
 * Runs HTTP GETs and form POSTs without blocking, on one libcurl multi handle. A call builds a
 * request object, returns it at once and parks its transfer in a pool; the network work happens in
 * Poll, which steps the pool and finishes the requests that are done. The owner therefore has to
 * keep calling Poll, and even timeouts are noticed only there. Set-up and network faults reach the
 * caller through the request, while unusable options throw. The pool has no lock, so calls on one
 * client must not overlap between threads.
 */
#include "engine/services/CurlHttpClient.h"

#include <curl/curl.h>

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// libcurl wants one global init per process, before any handle exists; it is never undone because
// transfers may live until exit.
bool CurlReady() {
    // The static's initialiser runs once, and its result is kept: after a failure, later clients
    // get false without another attempt.
    static const bool ready = [] {
        const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK)
            Log::Error(std::string("HTTP: libcurl failed to initialise: ") + curl_easy_strerror(rc));
        return rc == CURLE_OK;
    }();
    return ready;
}

// Zero has to be refused because libcurl reads a zero timeout as its own default (connect) or as
// no limit at all (total).
void ValidateOptions(const CurlHttpOptions& options) {
    if (options.connectTimeout.count() <= 0)
        throw std::invalid_argument("HTTP connect timeout must be positive");
    if (options.totalTimeout.count() <= 0) throw std::invalid_argument("HTTP total timeout must be positive");
    // With a limit of 0 the first body byte would already abort the transfer in OnBody.
    if (options.maxResponseBytes == 0)
        throw std::invalid_argument("HTTP response size limit must be positive");
}

}  // namespace

// One request on its way. libcurl keeps raw pointers into this object (the error buffer, the POST
// body, the callbacks' user pointer), so it must stay at one address: it can't be copied, and the
// pool holds it by unique_ptr, so a rehash moves only the pointer.
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequestPtr request;
    std::string postBody;  // curl reads it in place, so it lives as long as the transfer
    std::string body;
    std::string reason;  // reason phrase of the last status line
    size_t maxBytes = 0;
    bool tooLarge = false;
    // Stays empty unless libcurl has details to add; Poll then falls back to the generic text for
    // the code.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The easy handle goes first because it still refers to the header list. A handle that was
    // added to the multi handle must have been removed from it before this runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // Receives the body in pieces, after decompression, so the limit counts decoded bytes. With
    // maxBytes 1000 and 900 stored, a piece of 100 still fits; one of 101 is dropped whole and
    // ends the transfer.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (self->body.size() + bytes > self->maxBytes) {
            self->tooLarge = true;
            return 0;  // makes curl abort with a write error
        }
        self->body.append(data, bytes);
        return bytes;
    }

    // Gets one header line per call, line ending included and not null-terminated, hence the
    // explicit length. Returning the full count tells libcurl to go on.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        std::string_view line(data, bytes);
        if (line.substr(0, 5) == "HTTP/") {
            // "HTTP/1.1 404 Not Found": everything after the code. A redirect or 100 Continue sends
            // several status lines; the last one is the answer.
            self->reason.clear();
            // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the reason starts at 13.
            // Without a first space the second search is skipped, as npos + 1 would wrap to 0.
            // Without a second one the reason stays empty.
            const size_t codeStart = line.find(' ');
            const size_t codeEnd =
                codeStart == std::string_view::npos ? codeStart : line.find(' ', codeStart + 1);
            if (codeEnd != std::string_view::npos) {
                std::string_view reason = line.substr(codeEnd + 1);
                while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n'))
                    reason.remove_suffix(1);
                self->reason = std::string(reason);
            }
        }
        return bytes;
    }

    // Every option of the transfer: the URL, TLS checked, no redirect, the timeouts and the callbacks,
    // and for a form its body. The fault in words, or "".
    std::string Configure(const std::string& url, const std::string* formBody,
                          const CurlHttpOptions& options) {
        CURLcode rc = CURLE_OK;
        // Keeps the first error and skips the options after it, so one check at the end covers
        // them all. The value goes through C varargs with its type as written, which is why
        // numbers are passed as long or curl_off_t.
        auto set = [&](CURLoption option, auto value) {
            if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
        };
        set(CURLOPT_ERRORBUFFER, errorBuffer);
        set(CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
        set(CURLOPT_PROTOCOLS_STR, "http,https");
#else
        set(CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
        if (!options.caFile.empty()) set(CURLOPT_CAINFO, options.caFile.c_str());
        // No redirect is followed: one would take the player's name, id and score wherever it pointed, to
        // another host or over plain HTTP, past the check the base URL passed. A redirect is a failure.
        set(CURLOPT_FOLLOWLOCATION, 0L);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        set(CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for resolver timeouts in a process that has other work
        set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
        set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
        set(CURLOPT_ACCEPT_ENCODING, "");  // whatever compression this libcurl can decode
        set(CURLOPT_USERAGENT, options.userAgent.c_str());
        set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        set(CURLOPT_WRITEDATA, this);
        set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        set(CURLOPT_HEADERDATA, this);
        set(CURLOPT_PRIVATE, this);
        // The copy comes first because CURLOPT_POSTFIELDS stores only the pointer, and the
        // caller's string is gone before the transfer runs.
        if (formBody) {
            postBody = *formBody;
            // "Expect:" switches off 100-continue, which would cost a round trip (or a stall) per upload.
            for (const char* header : {"Content-Type: application/x-www-form-urlencoded", "Expect:"}) {
                // On failure append returns null and leaves the old list intact; the separate
                // variable keeps that list reachable for the destructor.
                curl_slist* grown = curl_slist_append(headers, header);
                if (!grown) return "out of memory";
                headers = grown;
            }
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody.size()));
            set(CURLOPT_POSTFIELDS, postBody.c_str());
            set(CURLOPT_HTTPHEADER, headers);
        } else {
            set(CURLOPT_HTTPGET, 1L);
        }
        if (rc != CURLE_OK) return std::string("could not set up the transfer: ") + curl_easy_strerror(rc);
        return "";
    }
};

// The pool is keyed by easy handle because that is how libcurl names a finished transfer. A null
// multi means the client can't send, and the map then stays empty.
struct CurlHttpClient::Impl {
    CURLM* multi = nullptr;
    CurlHttpOptions options;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(CurlHttpOptions{}) {}

// Options are checked before the multi handle exists, so a throw leaks nothing. A failed pool
// doesn't throw; Start then fails each request.
CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : impl_(std::make_unique<Impl>()) {
    ValidateOptions(options);
    impl_->options = std::move(options);
    if (CurlReady()) impl_->multi = curl_multi_init();
    if (!impl_->multi) Log::Error("HTTP: could not create the transfer pool; every request will fail");
}

// Callers may still hold their requests, so each is finished as cancelled rather than left
// pending. Easy handles leave the multi handle first, are freed by the clear, and the multi handle
// goes last.
CurlHttpClient::~CurlHttpClient() {
    for (auto& [easy, transfer] : impl_->transfers) {
        curl_multi_remove_handle(impl_->multi, easy);
        FinishWithNetworkError(*transfer->request, "cancelled");
    }
    impl_->transfers.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

// The changed copy is checked before it replaces the options, so a throw leaves the old ones in
// force. Transfers already started keep the timeouts they were configured with.
void CurlHttpClient::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    CurlHttpOptions next = impl_->options;
    next.connectTimeout = connect;
    next.totalTimeout = total;
    ValidateOptions(next);
    impl_->options = std::move(next);
}

const CurlHttpOptions& CurlHttpClient::Options() const {
    return impl_->options;
}

HttpRequestPtr CurlHttpClient::Get(const std::string& url) {
    return Start("GET", url, nullptr);
}

HttpRequestPtr CurlHttpClient::PostForm(const std::string& url, const HttpFormFields& fields) {
    const std::string body = UrlEncodeForm(fields);
    return Start("POST", url, &body);
}

// The presence of formBody picks POST or GET; method is only recorded in the request. Each failure
// returns a request that is already finished, never null, so callers handle it like a network
// error.
HttpRequestPtr CurlHttpClient::Start(const std::string& method, const std::string& url,
                                     const std::string* formBody) {
    auto request = std::make_shared<HttpRequest>();
    request->url = url;
    request->method = method;

    if (!HasHttpScheme(url)) {
        FinishWithNetworkError(*request, "unsupported URL (only http:// and https:// are allowed)");
        return request;
    }
    if (!impl_->multi) {
        FinishWithNetworkError(*request, "HTTP client is not available");
        return request;
    }

    // The request is shared with the caller, who may drop it without stopping the transfer.
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->maxBytes = impl_->options.maxResponseBytes;
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        FinishWithNetworkError(*request, "could not create a transfer");
        return request;
    }

    if (const std::string fault = transfer->Configure(url, formBody, impl_->options); !fault.empty()) {
        FinishWithNetworkError(*request, fault);
        return request;
    }
    CURL* easy = transfer->easy;
    const CURLMcode added = curl_multi_add_handle(impl_->multi, easy);
    if (added != CURLM_OK) {
        FinishWithNetworkError(*request,
                               std::string("could not start the transfer: ") + curl_multi_strerror(added));
        return request;
    }
    impl_->transfers.emplace(easy, std::move(transfer));
    return request;
}

void CurlHttpClient::Poll() {
    if (!impl_->multi || impl_->transfers.empty()) return;

    int running = 0;
    // A failed step is only logged; completions already queued are still collected below.
    const CURLMcode performed = curl_multi_perform(impl_->multi, &running);
    if (performed != CURLM_OK)
        Log::Warning(std::string("HTTP: transfer step failed: ") + curl_multi_strerror(performed));

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;  // read before the handle is removed
        auto found = impl_->transfers.find(easy);
        if (found == impl_->transfers.end()) continue;
        // Taken out of the map before the request is finished, so InFlight no longer counts it.
        // The transfer itself lives to the end of this pass, which keeps the easy handle and the
        // strings read from it valid.
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        impl_->transfers.erase(found);
        curl_multi_remove_handle(impl_->multi, easy);

        HttpRequest& request = *transfer->request;
        // CURLE_OK means an answer arrived, whatever its status: a 404 or 500 comes through here
        // too.
        if (result == CURLE_OK) {
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            char* target = nullptr;  // where a redirect would have gone
            curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target);
            if (target)
                FinishWithRedirect(request, code, std::move(transfer->body), target, transfer->reason);
            else
                FinishWithResponse(request, code, std::move(transfer->body), transfer->reason);
        } else if (transfer->tooLarge) {
            // For this abort libcurl reports just a write error; the flag supplies the real cause.
            FinishWithNetworkError(request,
                                   "response larger than " + std::to_string(transfer->maxBytes) + " bytes");
        } else {
            std::string error = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(result);
            FinishWithNetworkError(request, std::move(error));
        }
    }
}

size_t CurlHttpClient::InFlight() const {
    return impl_->transfers.size();
}

// Sleeps until a socket is ready or the time is up, but moves no data, so Poll must follow. False
// may also mean a timeout is due, so it is no reason to skip Poll. A negative wait counts as 0.
bool CurlHttpClient::WaitForActivity(int timeoutMs) {
    if (!impl_->multi || impl_->transfers.empty()) return false;
    int ready = 0;
    const CURLMcode rc = curl_multi_poll(impl_->multi, nullptr, 0, timeoutMs < 0 ? 0 : timeoutMs, &ready);
    return rc == CURLM_OK && ready > 0;
}

}  // namespace engine
