/*
 * Lookups over one request's header lines and target, and the helpers that start a reply and name
 * its status. The header lookups share one comparison that ignores ASCII case. They and the path
 * and query accessors return views into the request's own strings, so the request must outlive
 * them and stay unchanged meanwhile.
 */
#include "HttpMessage.h"

namespace kemet::scores {

// Folds only A to Z, so the locale plays no part and other bytes must match exactly:
// "Content-Type" equals "content-type".
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A missing header and one sent with an empty value both give an empty view; headerLines() tells
// them apart.
std::string_view HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) return value;
    }
    return {};
}

std::vector<std::string_view> HttpRequest::headerLines(std::string_view name) const {
    std::vector<std::string_view> out;
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) out.emplace_back(value);
    }
    return out;
}

std::string_view HttpRequest::path() const {
    const std::string_view t = target;
    // Without a "?" find() gives npos, and substr() then keeps the whole target.
    return t.substr(0, t.find('?'));
}

std::string_view HttpRequest::query() const {
    const std::size_t q = target.find('?');
    // The view is made before substr(): cutting the std::string itself would return a view of a
    // temporary. Only the first "?" splits, so "/a?b?c" gives "b?c".
    return q == std::string::npos ? std::string_view{} : std::string_view(target).substr(q + 1);
}

HttpResponse textResponse(int status, std::string body) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

const char* statusReason(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 417:
            return "Expectation Failed";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Unknown";
    }
}

}  // namespace kemet::scores
