/*
 * Holds the pieces an HTTP client shares: turning form fields into a request body, checking URL
 * schemes, and moving a request into one of its three end states. Each finishing function
 * overwrites the result fields, builds the error text, logs it and only then marks the request
 * done. Log lines and redirect messages pass URLs through the same trimming function, so queries
 * stay out of both.
 */
#include "engine/services/Http.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

IHttpClient::~IHttpClient() = default;

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is lowered, so `prefix` must already be lower case or its capitals can never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != prefix[i]) return false;
    }
    return true;
}

std::string Describe(const HttpRequest& request) {
    return "HTTP " + (request.method.empty() ? std::string("?") : request.method) + " " +
           UrlForLog(request.url);
}

}  // namespace

std::string UrlEncodeComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and its shift would index
        // before kHex; as unsigned it gives 12 and 3, hence "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string UrlEncodeForm(const HttpFormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Testing `out` is enough to spot the first field: even an empty name and value leave "="
        // behind.
        if (!out.empty()) out += '&';
        out += UrlEncodeComponent(name);
        out += '=';
        out += UrlEncodeComponent(value);
    }
    return out;
}

bool HasHttpScheme(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

bool HasHttpsScheme(std::string_view url) {
    return StartsWithNoCase(url, "https://");
}

std::string UrlForLog(std::string_view url) {
    // Cut first, so a '/' or '@' inside the query or fragment cannot mislead the searches below.
    url = url.substr(0, url.find_first_of("?#"));
    std::string out(url);
    const size_t schemeEnd = out.find("://");
    if (schemeEnd == std::string::npos) return out;
    const size_t authorityStart = schemeEnd + 3;
    const size_t authorityEnd = out.find('/', authorityStart);
    const size_t at = out.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd);
    if (at != std::string::npos && at >= authorityStart) out.erase(authorityStart, at + 1 - authorityStart);
    return out;
}

void FinishWithResponse(HttpRequest& request, long responseCode, std::string body, std::string_view reason) {
    request.responseCode = responseCode;
    request.text = std::move(body);
    request.isNetworkError = false;
    request.isHttpError = responseCode >= 400;
    if (request.isHttpError) {
        request.error = "HTTP " + std::to_string(responseCode);
        if (!reason.empty()) request.error += " " + std::string(reason);
        Log::Info(Describe(request) + " failed: " + request.error);
    } else {
        request.error.clear();
        Log::Info(Describe(request) + " -> " + std::to_string(responseCode));
    }
    request.done = true;
}

void FinishWithRedirect(HttpRequest& request, long responseCode, std::string body, std::string_view target,
                        std::string_view reason) {
    request.responseCode = responseCode;
    request.text = std::move(body);
    request.isNetworkError = false;
    // Set outright, because a redirect status is below 400 and FinishWithResponse would count it
    // as success.
    request.isHttpError = true;
    request.error = "HTTP " + std::to_string(responseCode);
    if (!reason.empty()) request.error += " " + std::string(reason);
    request.error += ", a redirect to " + UrlForLog(target) + ", not followed";
    Log::Info(Describe(request) + " failed: " + request.error);
    request.done = true;
}

void FinishWithNetworkError(HttpRequest& request, std::string error) {
    request.responseCode = 0;
    request.text.clear();
    request.isNetworkError = true;
    request.isHttpError = false;
    request.error = error.empty() ? std::string("network error") : std::move(error);
    Log::Info(Describe(request) + " failed: " + request.error);
    request.done = true;
}

}  // namespace engine
