#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kemet::scores::client {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Endpoint {
    std::string scheme = "http";  // or https
    std::string host = "127.0.0.1";
    int port = 0;
    std::string caFile;         // https: verify the server against it; empty: no verification
    std::string sourceAddress;  // bind the connection to this local address (another 127.x)
};

struct Response {
    int status = -1;  // -1: the transfer failed
    Headers headers;
    std::string body;
    std::string error;  // why the transfer failed

    explicit operator bool() const { return status > 0; }
    // The first header named `name` (case-insensitive), or empty.
    std::string header(std::string_view name) const;
};

// A blocking HTTP/1.1 client over one keep-alive connection (plain or TLS), for the load tool and
// the tests: it sends exactly the bytes it is given and reconnects when the server has closed.
class HttpClient {
  public:
    explicit HttpClient(Endpoint endpoint, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    ~HttpClient();
    HttpClient(HttpClient&&) noexcept;
    HttpClient& operator=(HttpClient&&) noexcept;

    Response get(const std::string& target, const Headers& headers = {});
    Response post(const std::string& target, const std::string& body, const std::string& contentType,
                  const Headers& headers = {});
    Response request(const std::string& method, const std::string& target, const Headers& headers,
                     const std::string& body);

    // Raw use: connect (or keep the open connection), send bytes as they are, read one response.
    bool connect();
    bool send(std::string_view bytes);
    Response read(bool head = false);
    // True when the server has closed the connection (or it was never open).
    bool closedByServer();
    void close();
    // The connection's socket, -1 when closed (to wait on it with poll()).
    int fd() const;

  private:
    struct Conn;
    Endpoint endpoint_;
    std::chrono::milliseconds timeout_;
    std::unique_ptr<Conn> conn_;
};

// "http(s)://HOST:PORT"; port 0 when malformed.
Endpoint parseUrl(const std::string& url);

// A loopback address of its own for group `group` of connections (127.A.B.C, C = `role`), so many
// connections from one tool do not count as one client address; empty past the loopback range.
std::string loopbackSource(int group, int role);

}  // namespace kemet::scores::client
