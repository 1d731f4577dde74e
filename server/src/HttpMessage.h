#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kemet::scores {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as the routes see it, whole and already checked by the transport.
struct HttpRequest {
    std::string method;  // as sent: GET, POST, or anything else
    std::string target;  // path and query
    HeaderList headers;  // in the order sent, every line kept
    std::string body;
    std::string peer;  // the address of the connection's other end

    // The value of the first line named `name` (case-insensitive), or empty.
    std::string_view header(std::string_view name) const;
    // The values of every line named `name`, in order.
    std::vector<std::string_view> headerLines(std::string_view name) const;
    std::string_view path() const;
    std::string_view query() const;  // without the "?"
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    // A large body shared between replies (a file of the web game) instead of `body`.
    std::shared_ptr<const std::string> sharedBody;
    HeaderList headers;
    bool close = false;  // close the connection once sent

    std::string_view content() const { return sharedBody ? std::string_view(*sharedBody) : body; }
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);

// A short text reply, as every refusal is.
HttpResponse textResponse(int status, std::string body);

// The reason phrase of a status.
const char* statusReason(int status);

}  // namespace kemet::scores
