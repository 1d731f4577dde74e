/*
 * Answers HTTP requests from canned routes and decodes posted forms, so a test can check both what
 * a client sent and how it treats the reply. A connection passes from AcceptLoop to its own Serve
 * thread, where ReadRequest parses it, the request is recorded, and Respond picks the reply that
 * Send writes. The test thread and the server threads share the request list, the open sockets and
 * the /slow gate under one mutex. Shutdown depends on order: raise the stop flag, wake the blocked
 * threads, join them, and only then close the listening socket and the pipe.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the HTTP client tests: an ephemeral port, one accept
// thread, one thread per connection (so a held /slow reply does not hold up the others), and every
// reply closes its connection. Header-only because the test build only compiles tests/*.cpp.
//
// Paths:
//   /text[?q]    200, "Hello from Thebes" (followed by " " and the query when there is one)
//   /status/N    status N, body "status N"
//   /echo        200, the request's Content-Type, a newline, then the request body
//   /redirect    302 to /text
//   /redirect-to?URL   307 to URL (a redirect to another scheme, host or port)
//   /slow        200 "slow reply", but only once the test calls ReleaseSlow()
//   anything else: 404 "no such page"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine::testsupport {

struct ReceivedRequest {
    std::string method;
    std::string target;                          // path and query as sent
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;

    // The name must be given in lower case, because ReadRequest stores names that way:
    // "Content-Type" finds nothing, "content-type" does. A missing header and an empty one both
    // come back as an empty string.
    std::string Header(const std::string& lowerName) const {
        auto found = headers.find(lowerName);
        return found == headers.end() ? std::string() : found->second;
    }
};

// Decodes an application/x-www-form-urlencoded body ('+' and %20 both read as a space).
inline std::vector<std::pair<std::string, std::string>> DecodeForm(std::string_view body) {
    // Returns -1 for a character that is not a hex digit, which decode uses to tell a real escape
    // from a stray '%'.
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    auto decode = [&](std::string_view text) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            // An escape needs two hex digits after the '%': "%4E" gives 4 * 16 + 14 = 78, the
            // letter N. A '%' without them is kept as it stands, so "50%" stays "50%".
            if (text[i] == '+') {
                out += ' ';
            } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                       hexValue(text[i + 2]) >= 0) {
                out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> fields;
    if (body.empty()) return fields;
    size_t start = 0;
    // The bound is <= so that an empty last field still counts: "a=1&" has size 4, the second pass
    // starts at 4 and adds an empty name with an empty value. An empty body has already returned
    // with no fields.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        // The split comes before the decoding, so an escaped separator stays inside its value:
        // "a=1%262" gives "a" and "1&2". Only the first '=' divides, so "k=a=b" gives "k" and
        // "a=b".
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            fields.emplace_back(decode(pair), std::string());
        } else {
            fields.emplace_back(decode(pair.substr(0, eq)), decode(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return fields;
}

// A port on 127.0.0.1 where nothing listens: the socket is bound (so nobody else takes the port) but
// never listens, so connecting to it is refused.
class RefusingPort {
  public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the system to pick a free port; getsockname then reads back which one it
        // chose.
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            // The reason is taken before close, which may overwrite errno.
            const std::string reason = std::strerror(errno);
            ::close(fd_);
            throw std::runtime_error("bind: " + reason);
        }
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    // The object owns its descriptor, so a copy would close the same number twice.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    uint16_t Port() const { return port_; }

  private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

class TestHttpServer {
  public:
    static constexpr const char* kTextBody = "Hello from Thebes";
    static constexpr const char* kSlowBody = "slow reply";

    // Binds, listens and opens the wake pipe before the thread starts, so AcceptLoop finds its
    // descriptors ready. Clients can connect as soon as the constructor returns, since the socket
    // is already listening. Throws if any of the system calls fails.
    TestHttpServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listenFd_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listenFd_, 64) != 0 ||
            ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            ::pipe(wakePipe_) != 0) {
            const std::string reason = std::strerror(errno);
            ::close(listenFd_);
            throw std::runtime_error("test server: " + reason);
        }
        port_ = ntohs(address.sin_port);
        acceptThread_ = std::thread([this] { AcceptLoop(); });
    }

    // Stops the server even while clients are connected or held at /slow; those get no further
    // reply.
    ~TestHttpServer() {
        {
            // Under the lock, a connection is either already in openConnections_ and is shut down
            // here, which ends a blocked recv or send, or AcceptLoop gets the lock later, sees
            // stopping_ and drops it.
            std::lock_guard lock(mutex_);
            stopping_ = true;
            for (int fd : openConnections_)
                ::shutdown(fd, SHUT_RDWR);
        }
        slowReleased_.notify_all();
        // The byte makes the pipe readable, which ends a poll that would otherwise wait without a
        // time limit.
        const char wake = 'x';
        [[maybe_unused]] ssize_t written = ::write(wakePipe_[1], &wake, 1);
        // The accept thread goes first: once it has ended, nothing more can be added to workers_.
        acceptThread_.join();
        std::vector<std::thread> workers;
        {
            // The threads are moved out and joined without the lock, because Serve needs mutex_ to
            // finish; joining while holding it would deadlock.
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (std::thread& worker : workers)
            worker.join();
        ::close(listenFd_);
        ::close(wakePipe_[0]);
        ::close(wakePipe_[1]);
    }

    // The running threads hold a pointer to this object, so it must stay where it was built.
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    uint16_t Port() const { return port_; }
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

    // Lets every waiting /slow request, and every later one, answer.
    void ReleaseSlow() {
        {
            std::lock_guard lock(mutex_);
            slowOpen_ = true;
        }
        slowReleased_.notify_all();
    }
    // Counts the /slow requests held right now. A test can wait for this to reach the number it
    // expects before it calls ReleaseSlow or cancels a request.
    int SlowWaiting() const {
        std::lock_guard lock(mutex_);
        return slowWaiting_;
    }
    // Returns a copy taken under the lock, so the caller can read it while other connections add
    // to the list. The order is that in which requests were fully read, which may differ from the
    // order of connecting.
    std::vector<ReceivedRequest> Received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    // Counts accepted connections, including those that never sent a complete request, so it can
    // exceed the size of Received().
    int Connections() const { return connections_.load(); }

  private:
    void AcceptLoop() {
        for (;;) {
            pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // The wake pipe is checked before the listening socket, so stopping wins over a client
            // that arrives at the same moment.
            if (fds[1].revents) return;
            if (!(fds[0].revents & POLLIN)) continue;
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections_;
            // Held until the end of the pass, so that the stop check, the entry in
            // openConnections_ and the new thread form one step for the destructor.
            std::lock_guard lock(mutex_);
            if (stopping_) {
                ::close(fd);
                return;
            }
            openConnections_.insert(fd);
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd) {
        ReceivedRequest request;
        if (ReadRequest(fd, request)) {
            {
                // Recorded before the reply goes out: a client that has its answer can count on
                // the request being in Received(), and a held /slow request is listed too.
                std::lock_guard lock(mutex_);
                received_.push_back(request);
            }
            Respond(fd, request);
        }
        // Erasing and closing happen under one lock. Otherwise the destructor could shut down a
        // number that was already closed and reused for something else.
        std::lock_guard lock(mutex_);
        openConnections_.erase(fd);
        ::close(fd);
    }

    // Returns false when the client closes early, the request line is malformed, the length is not
    // a number or a limit is passed; Serve then closes the connection with no reply and no record.
    static bool ReadRequest(int fd, ReceivedRequest& request) {
        constexpr size_t kMaxHead = 64 * 1024;
        constexpr size_t kMaxBody = 1024 * 1024;
        std::string data;
        size_t headEnd = std::string::npos;
        char buffer[4096];
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            // Checked before each read, so the data can pass the limit by at most one buffer of
            // 4096 bytes.
            if (data.size() > kMaxHead) return false;
            const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0) return false;
            data.append(buffer, static_cast<size_t>(got));
        }
        const std::string head = data.substr(0, headEnd);
        // A read may run past the blank line, so what follows its four characters is already the
        // start of the body.
        std::string body = data.substr(headEnd + 4);

        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const size_t firstSpace = requestLine.find(' ');
        const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
        if (firstSpace == std::string::npos || secondSpace == std::string::npos) return false;
        request.method = requestLine.substr(0, firstSpace);
        // For "GET /text?a HTTP/1.1" the spaces are at 3 and 11, so the target is the 7 characters
        // from 4: "/text?a".
        request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);

        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            // Moved on before the line is examined, so skipping a line without a colon still makes
            // progress. After the last header it becomes npos and ends the loop.
            lineEnd = head.find("\r\n", start);
            const std::string line =
                head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            const size_t valueStart = line.find_first_not_of(' ', colon + 1);
            // A repeated header keeps its last value.
            request.headers[name] = valueStart == std::string::npos ? std::string() : line.substr(valueStart);
        }

        // Without a Content-Length the body is taken as empty, and bytes already read after the
        // head are dropped by the resize below.
        size_t contentLength = 0;
        const std::string lengthText = request.Header("content-length");
        if (!lengthText.empty()) {
            try {
                contentLength = std::stoul(lengthText);
            } catch (const std::exception&) {
                return false;
            }
        }
        if (contentLength > kMaxBody) return false;
        while (body.size() < contentLength) {
            const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0) return false;
            body.append(buffer, static_cast<size_t>(got));
        }
        // The loop has made the body at least this long, so this only cuts off bytes beyond the
        // declared length.
        body.resize(contentLength);
        request.body = std::move(body);
        return true;
    }

    void Respond(int fd, const ReceivedRequest& request) {
        const std::string& target = request.target;
        // Only the first '?' splits the target, so the URL given to /redirect-to can carry a query
        // of its own.
        const size_t queryStart = target.find('?');
        const std::string path = target.substr(0, queryStart);
        const std::string query =
            queryStart == std::string::npos ? std::string() : target.substr(queryStart + 1);

        if (path == "/text") {
            Send(fd, 200, query.empty() ? std::string(kTextBody) : std::string(kTextBody) + " " + query);
        } else if (path.rfind("/status/", 0) == 0) {
            // Stays 0 when the text after "/status/" is not a number, which the range check then
            // turns into a 400.
            int status = 0;
            try {
                status = std::stoi(path.substr(8));
            } catch (const std::exception&) {
            }
            if (status < 100 || status > 599) {
                Send(fd, 400, "bad status");
            } else {
                Send(fd, status, "status " + std::to_string(status));
            }
        } else if (path == "/echo") {
            Send(fd, 200, request.Header("content-type") + "\n" + request.body);
        } else if (path == "/redirect") {
            Send(fd, 302, "moved", "Location: /text\r\n");
        } else if (path == "/redirect-to") {
            // A 307 tells the client to repeat the request with the same method and body.
            Send(fd, 307, "moved elsewhere", "Location: " + query + "\r\n");
        } else if (path == "/slow") {
            std::unique_lock lock(mutex_);
            ++slowWaiting_;
            // Waiting gives up mutex_, so other connections and the test's calls go on meanwhile.
            // If the gate is already open it returns at once.
            slowReleased_.wait(lock, [this] { return slowOpen_ || stopping_; });
            --slowWaiting_;
            // Read while the lock is still held; the lock is then dropped so that a slow send does
            // not block the other threads.
            const bool answer = !stopping_;
            lock.unlock();
            if (answer) Send(fd, 200, kSlowBody);
        } else {
            Send(fd, 404, "no such page");
        }
    }

    static const char* Reason(int status) {
        switch (status) {
            case 200:
                return "OK";
            case 302:
                return "Found";
            case 307:
                return "Temporary Redirect";
            case 400:
                return "Bad Request";
            case 404:
                return "Not Found";
            case 500:
                return "Internal Server Error";
            case 503:
                return "Service Unavailable";
            default:
                return "Status";
        }
    }

    // Each line in extraHeaders must end with its own "\r\n", as the text is placed straight
    // between two headers.
    static void Send(int fd, int status, const std::string& body, const std::string& extraHeaders = {}) {
        std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n" +
                            "Content-Type: text/plain; charset=utf-8\r\n" +
                            "Content-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders +
                            "Connection: close\r\n\r\n" + body;
        size_t sent = 0;
        while (sent < reply.size()) {
            // One send may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a write
            // to a client that has gone into an error return instead of a SIGPIPE, which would end
            // the test program.
            const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
    }

    int listenFd_ = -1;
    // AcceptLoop polls the read end [0]; the destructor writes to [1].
    int wakePipe_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::thread acceptThread_;
    // Atomic because the accept thread raises it before taking mutex_.
    std::atomic<int> connections_{0};

    // Guards the fields below it; mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    std::condition_variable slowReleased_;
    bool stopping_ = false;
    // Never set back to false: once released, /slow answers at once for the rest of the server's
    // life.
    bool slowOpen_ = false;
    int slowWaiting_ = 0;
    std::set<int> openConnections_;
    // Finished threads stay here until the destructor joins them.
    std::vector<std::thread> workers_;
    std::vector<ReceivedRequest> received_;
};

}  // namespace engine::testsupport
