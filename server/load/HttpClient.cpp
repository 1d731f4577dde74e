#include "HttpClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>

#include "Listen.h"

namespace kemet::scores::client {

namespace {

bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Fills `addr` for host:port; false when the host is not an IP address.
bool toAddress(const std::string& host, int port, sockaddr_storage& addr, socklen_t& len) {
    std::memset(&addr, 0, sizeof addr);
    const std::string h = host == "localhost" ? "127.0.0.1" : host;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
    if (inet_pton(AF_INET, h.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<std::uint16_t>(port));
        len = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
    if (inet_pton(AF_INET6, h.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<std::uint16_t>(port));
        len = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

}  // namespace

std::string Response::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameText(key, name)) return value;
    }
    return {};
}

struct HttpClient::Conn {
    int fd = -1;
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
    std::string pending;  // read but not yet used

    ~Conn() {
        if (ssl) SSL_free(ssl);
        if (ctx) SSL_CTX_free(ctx);
        if (fd >= 0) ::close(fd);
    }

    // Whole write, or false.
    bool write(std::string_view bytes) {
        while (!bytes.empty()) {
            long n = 0;
            if (ssl) {
                n = SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()));
            } else {
                n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR) continue;
            }
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Some more bytes into `pending`; false on end or error (the socket's timeout included).
    bool fill() {
        char buf[16384];
        long n = 0;
        if (ssl) {
            n = SSL_read(ssl, buf, sizeof buf);
        } else {
            do {
                n = ::recv(fd, buf, sizeof buf, 0);
            } while (n < 0 && errno == EINTR);
        }
        if (n <= 0) return false;
        pending.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    // The next line without its CRLF.
    bool line(std::string& out) {
        for (;;) {
            const auto end = pending.find("\r\n");
            if (end != std::string::npos) {
                out = pending.substr(0, end);
                pending.erase(0, end + 2);
                return true;
            }
            if (pending.size() > (1 << 20) || !fill()) return false;
        }
    }

    bool bytes(std::size_t n, std::string& out) {
        while (pending.size() < n) {
            if (!fill()) return false;
        }
        out.append(pending, 0, n);
        pending.erase(0, n);
        return true;
    }
};

HttpClient::HttpClient(Endpoint endpoint, std::chrono::milliseconds timeout)
    : endpoint_(std::move(endpoint)), timeout_(timeout) {
    // OpenSSL writes with write(), which raises SIGPIPE on a connection the server closed; the
    // tools and tests that use this client want the error instead.
    static const bool ignored = [] { return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
    (void)ignored;
}
HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

void HttpClient::close() {
    conn_.reset();
}

bool HttpClient::closedByServer() {
    if (!conn_) return true;
    if (!conn_->pending.empty()) return false;
    pollfd p{conn_->fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    if (conn_->ssl) {
        // A TLS 1.3 server sends session tickets after the handshake: records to read, not a close.
        const int flags = fcntl(conn_->fd, F_GETFL);
        fcntl(conn_->fd, F_SETFL, flags | O_NONBLOCK);
        bool closed = false;
        char buf[4096];
        const int n = SSL_read(conn_->ssl, buf, sizeof buf);
        if (n > 0) {
            conn_->pending.append(buf, static_cast<std::size_t>(n));
        } else {
            const int err = SSL_get_error(conn_->ssl, n);
            closed = err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE;
        }
        ERR_clear_error();
        fcntl(conn_->fd, F_SETFL, flags);
        return closed;
    }
    char c;
    const long n = ::recv(conn_->fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

int HttpClient::fd() const {
    return conn_ ? conn_->fd : -1;
}

bool HttpClient::connect() {
    if (conn_ && !closedByServer()) return true;
    conn_.reset();
    sockaddr_storage addr{};
    socklen_t len = 0;
    if (!toAddress(endpoint_.host, endpoint_.port, addr, len)) return false;
    auto c = std::make_unique<Conn>();
    c->fd = ::socket(addr.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (c->fd < 0) return false;
    if (!endpoint_.sourceAddress.empty()) {
        sockaddr_storage local{};
        socklen_t localLen = 0;
        if (!toAddress(endpoint_.sourceAddress, 0, local, localLen) ||
            ::bind(c->fd, reinterpret_cast<sockaddr*>(&local), localLen) != 0)
            return false;
    }
    // Connect under the timeout, then block with the timeout on every read and write.
    const int flags = fcntl(c->fd, F_GETFL);
    fcntl(c->fd, F_SETFL, flags | O_NONBLOCK);
    if (::connect(c->fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        if (errno != EINPROGRESS) return false;
        pollfd p{c->fd, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(timeout_.count())) != 1) return false;
        int err = 0;
        socklen_t errLen = sizeof err;
        getsockopt(c->fd, SOL_SOCKET, SO_ERROR, &err, &errLen);
        if (err != 0) return false;
    }
    fcntl(c->fd, F_SETFL, flags);
    timeval tv{static_cast<time_t>(timeout_.count() / 1000),
               static_cast<suseconds_t>((timeout_.count() % 1000) * 1000)};
    setsockopt(c->fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(c->fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    int one = 1;
    setsockopt(c->fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (endpoint_.scheme == "https") {
        c->ctx = SSL_CTX_new(TLS_client_method());
        if (!c->ctx) return false;
        if (!endpoint_.caFile.empty()) {
            if (SSL_CTX_load_verify_locations(c->ctx, endpoint_.caFile.c_str(), nullptr) != 1) return false;
            SSL_CTX_set_verify(c->ctx, SSL_VERIFY_PEER, nullptr);
        }
        c->ssl = SSL_new(c->ctx);
        SSL_set_fd(c->ssl, c->fd);
        if (!endpoint_.caFile.empty()) {
            X509_VERIFY_PARAM* param = SSL_get0_param(c->ssl);
            in6_addr ignored{};
            if (inet_pton(AF_INET, endpoint_.host.c_str(), &ignored) == 1 ||
                inet_pton(AF_INET6, endpoint_.host.c_str(), &ignored) == 1)
                X509_VERIFY_PARAM_set1_ip_asc(param, endpoint_.host.c_str());
            else
                X509_VERIFY_PARAM_set1_host(param, endpoint_.host.c_str(), 0);
        }
        if (SSL_connect(c->ssl) != 1) {
            ERR_clear_error();
            return false;
        }
    }
    conn_ = std::move(c);
    return true;
}

bool HttpClient::send(std::string_view bytes) {
    if (!conn_ && !connect()) return false;
    return conn_->write(bytes);
}

Response HttpClient::read(bool head) {
    Response r;
    const auto fail = [&](const char* why) {
        conn_.reset();
        r.status = -1;
        r.error = why;
        return r;
    };
    if (!conn_) return fail("not connected");
    std::string line;
    bool close = false;
    for (;;) {  // interim 1xx replies come before the real one
        if (!conn_->line(line)) return fail("no reply");
        const auto space = line.find(' ');
        if (!line.starts_with("HTTP/1.") || space == std::string::npos) return fail("not an HTTP reply");
        int status = 0;
        std::from_chars(line.data() + space + 1, line.data() + line.size(), status);
        close = line.starts_with("HTTP/1.0");
        r.headers.clear();
        for (;;) {
            if (!conn_->line(line)) return fail("reply header cut short");
            if (line.empty()) break;
            const auto colon = line.find(':');
            if (colon == std::string::npos) return fail("malformed reply header");
            std::string value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.erase(0, 1);
            r.headers.emplace_back(line.substr(0, colon), std::move(value));
        }
        if (status >= 200) {
            r.status = status;
            break;
        }
    }
    const std::string connection = r.header("Connection");
    if (sameText(connection, "close")) close = true;
    if (sameText(connection, "keep-alive")) close = false;
    const std::string length = r.header("Content-Length");
    if (head || r.status == 204 || r.status == 304) {
    } else if (sameText(r.header("Transfer-Encoding"), "chunked")) {
        for (;;) {
            if (!conn_->line(line)) return fail("chunk cut short");
            std::size_t size = 0;
            std::from_chars(line.data(), line.data() + line.size(), size, 16);
            if (size == 0) {
                while (conn_->line(line) && !line.empty()) {
                }
                break;
            }
            if (!conn_->bytes(size, r.body) || !conn_->line(line)) return fail("chunk cut short");
        }
    } else if (!length.empty()) {
        std::size_t n = 0;
        std::from_chars(length.data(), length.data() + length.size(), n);
        if (!conn_->bytes(n, r.body)) return fail("body cut short");
    } else {
        while (conn_->fill()) {
        }
        r.body = std::move(conn_->pending);
        close = true;
    }
    if (close) conn_.reset();
    return r;
}

Response HttpClient::request(const std::string& method, const std::string& target, const Headers& headers,
                             const std::string& body) {
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: " + endpoint_.host + ":" +
                       std::to_string(endpoint_.port) + "\r\n";
    for (const auto& [name, value] : headers)
        text += name + ": " + value + "\r\n";
    if (!body.empty() || method == "POST") text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    text += "\r\n";
    text += body;
    if (!connect()) {
        Response r;
        r.error = "cannot connect";
        return r;
    }
    if (!send(text)) {
        conn_.reset();
        Response r;
        r.error = "cannot send";
        return r;
    }
    return read(method == "HEAD");
}

Response HttpClient::get(const std::string& target, const Headers& headers) {
    return request("GET", target, headers, "");
}

Response HttpClient::post(const std::string& target, const std::string& body, const std::string& contentType,
                          const Headers& headers) {
    Headers all = headers;
    all.emplace_back("Content-Type", contentType);
    return request("POST", target, all, body);
}

Endpoint parseUrl(const std::string& url) {
    Endpoint e;
    const auto sep = url.find("://");
    if (sep == std::string::npos) return e;
    e.scheme = url.substr(0, sep);
    std::string rest = url.substr(sep + 3);
    if (const auto slash = rest.find('/'); slash != std::string::npos) rest.resize(slash);
    const auto listen = parseListen(rest);
    if (!listen) return e;
    e.host = listen->host;
    e.port = listen->port;
    return e;
}

std::string loopbackSource(int group, int role) {
    if (group < 0 || group >= 250 * 250 || role < 1 || role > 254) return {};
    return "127." + std::to_string(1 + group / 250) + "." + std::to_string(1 + group % 250) + "." +
           std::to_string(role);
}

}  // namespace kemet::scores::client
