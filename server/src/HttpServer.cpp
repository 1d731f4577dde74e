/*
 * Accepts connections and passes each to the HTTP or HTTPS code, with the hub carrying the state
 * they share: limits, address slots, workers and the stopping flag. Construction checks the
 * options and loads the certificate and the web game, bind() opens the socket, and run() lends its
 * own thread and some extra ones to the event loop. stop() raises the flag and posts the shutdown
 * to that loop, which ends run().
 */
#include "HttpServer.h"

#include "ConnectionHub.h"

#include <sched.h>
#include <sys/resource.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "HttpConnection.h"
#include "Router.h"
#include "WebFiles.h"

namespace kemet::scores {

namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using error_code = boost::system::error_code;

// Files the server needs besides its connections: the store's, the log, the listening socket.
constexpr long kReservedFiles = 128;
// How long requests being answered at stop() get to finish.
constexpr std::chrono::milliseconds kStopGrace{1000};
// After running out of file descriptors, accepting tries again this much later.
constexpr std::chrono::milliseconds kAcceptRetry{100};

// An unlimited or unreadable limit counts as 1 << 20 (1048576), a finite number that still fits an
// int once the reserved files are taken off.
long openFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1 << 20;
    return static_cast<long>(limit.rlim_cur);
}

// The cores this process may run on (taskset narrows them), not the machine's.
int cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency() may return 0 when it cannot tell. The result must be at least 1,
    // since run() takes one off for the calling thread.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The same two rules as in parseOptions(), applied here as well so that they hold for options
// filled in by other code.
void checkListen(const ServerOptions& o) {
    if (o.certFile.empty() != o.keyFile.empty()) throw ServerError("--cert and --key go together");
    if (o.certFile.empty() && !isLoopback(o.listen.host))
        throw ServerError("refusing plain HTTP on " + o.listen.host +
                          ": give --cert and --key, or listen on a loopback address");
}

// No certificate gives nullopt, which admit() reads as plain HTTP. The options switch off
// everything below TLS 1.2.
std::optional<net::ssl::context> makeTls(const ServerOptions& o) {
    if (o.certFile.empty()) return std::nullopt;
    std::optional<net::ssl::context> tls(std::in_place, net::ssl::context::tls_server);
    try {
        tls->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                         net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                         net::ssl::context::no_tlsv1_1 | net::ssl::context::single_dh_use);
        tls->use_certificate_chain_file(o.certFile);
        tls->use_private_key_file(o.keyFile, net::ssl::context::pem);
    } catch (const boost::system::system_error&) {
        // Turned into ServerError so that a caller has one type to catch for startup failures.
        throw ServerError("cannot load the certificate or key (" + o.certFile + ")");
    }
    if (SSL_CTX_check_private_key(tls->native_handle()) != 1)
        throw ServerError("the key does not belong to the certificate (" + o.certFile + ")");
    // An idle connection keeps no TLS buffers: thousands of them stay cheap.
    SSL_CTX_set_mode(tls->native_handle(), SSL_MODE_RELEASE_BUFFERS);
    return tls;
}

// Null when no folder is given; the router then serves nothing under /play/.
std::unique_ptr<WebFiles> loadWebGame(const std::string& folder) {
    if (folder.empty()) return nullptr;
    try {
        return std::make_unique<WebFiles>(folder);
    } catch (const std::exception& e) {
        throw ServerError(e.what());
    }
}

// maxQueued is not set here, because it depends on the number of workers; the constructor of Impl
// fills it in.
ConnectionLimits limitsOf(const ServerOptions& o) {
    ConnectionLimits l;
    l.maxBody = o.maxBody;
    l.maxHeaderBytes = o.maxHeaderBytes;
    l.maxHeaders = o.maxHeaders;
    l.requestTimeout = o.timeout;
    l.idleTimeout = o.idleTimeout;
    return l;
}

}  // namespace

// Lifts the soft limit to the hard one, which needs no privilege. The result of setrlimit() can be
// ignored because the limit is read again afterwards. Call it before building an HttpServer, whose
// constructor derives its connection cap from the limit.
long raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    return openFileLimit();
}

// Members are built in the order declared, and later ones lean on earlier ones: tls and webGame
// read options, router keeps a pointer to webGame, and hub takes io and router. Keep that order
// when adding a field.
struct HttpServer::Impl {
    // The comma expression runs checkListen() before the options are moved, so a refused address
    // fails before any file is loaded. A thread count of 0 means automatic: on 4 cores that is 4
    // for io and max(16, 2 * 4) = 16 workers.
    explicit Impl(ScoreService& service, ServerOptions o)
        : options((checkListen(o), std::move(o))),
          tls(makeTls(options)),
          webGame(loadWebGame(options.webDir)),
          router(service, RouterOptions{options.uploadRate, options.uploadBurst, options.clientAddressHeader},
                 webGame.get()),
          io(std::make_unique<net::io_context>(options.ioThreads > 0 ? options.ioThreads : cores())),
          hub(*io, router, options.threads > 0 ? options.threads : std::max(16, 2 * cores()),
              limitsOf(options), options.connectionsPerAddress, options.log),
          acceptor(std::in_place, *io),
          retry(std::in_place, *io),
          grace(std::in_place, *io),
          maxConnections(options.maxConnections > 0
                             ? options.maxConnections
                             : static_cast<int>(std::max(16L, openFileLimit() - kReservedFiles))) {
        // 64 waiting requests per worker but no fewer than 1024: 32 threads give 2048, while 8
        // threads, or 0 (counted as 16), give 1024.
        hub.limits.maxQueued =
            static_cast<std::size_t>(std::max(1024, 64 * (options.threads > 0 ? options.threads : 16)));
    }

    ~Impl() {
        // Handlers still queued hold connections, which tell the hub when they go: drop them first.
        hub.workers.join();
        hub.forgetStop();
        // Left to themselves, members would go in reverse order, hub before io, and the handlers
        // io drops would then reach a destroyed hub. Resetting by hand keeps the hub alive until
        // io is gone; the timers and the acceptor go first because they are tied to io.
        grace.reset();
        retry.reset();
        acceptor.reset();
        io.reset();
    }

    // Keeps one accept pending: each completion starts the next, directly or through the retry
    // timer. Every connection gets a strand of its own, so handlers run through it never overlap
    // even though several threads run io.
    void accept() {
        acceptor->async_accept(net::make_strand(*io), [this](error_code ec, tcp::socket socket) {
            if (ec == net::error::operation_aborted || hub.stopping) return;
            if (ec) {
                // Out of descriptors (or a connection gone before it was taken): try again shortly.
                retry->expires_after(kAcceptRetry);
                retry->async_wait([this](error_code e) {
                    if (!e && !hub.stopping) accept();
                });
                return;
            }
            admit(std::move(socket));
            accept();
        });
    }

    // A new connection is served unless the server is full or its address holds its share.
    void admit(tcp::socket socket) {
        error_code ec;
        const auto peer = socket.remote_endpoint(ec);
        // The peer may already be gone. Returning here, as at the refusals below, destroys the
        // socket and so closes it without a reply.
        if (ec) return;
        auto address = peer.address();
        // On an IPv6 socket an IPv4 client can appear as a mapped address. Unwrapping it gives the
        // same text as a plain IPv4 connection, so both count against one share.
        if (address.is_v6() && address.to_v6().is_v4_mapped())
            address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
        std::string text = address.to_string();
        // Checked before a slot is taken: once take() succeeds the slot has to be given back, and
        // that duty passes to the serve functions along with the address.
        if (hub.open() >= static_cast<std::size_t>(maxConnections)) return;
        if (!hub.slots.take(text)) return;
        // Turns off Nagle's algorithm so that small replies are not held back. A failure only
        // costs speed, so ec is not looked at.
        socket.set_option(tcp::no_delay(true), ec);
        if (tls)
            serveHttps(hub, std::move(socket), std::move(text), *tls);
        else
            serveHttp(hub, std::move(socket), std::move(text));
    }

    // Two things can end the loop, whichever comes first: the callback handed to stopAll(), or the
    // grace timer after 1000 ms. Stopping io a second time does no harm.
    void beginStop() {
        error_code ignored;
        acceptor->close(ignored);
        retry->cancel();
        grace->expires_after(kStopGrace);
        grace->async_wait([this](error_code ec) {
            if (!ec) io->stop();
        });
        hub.stopAll([this] { io->stop(); });
    }

    ServerOptions options;
    std::optional<net::ssl::context> tls;
    std::unique_ptr<WebFiles> webGame;
    Router router;
    std::unique_ptr<net::io_context> io;
    ConnectionHub hub;
    std::optional<tcp::acceptor> acceptor;
    std::optional<net::steady_timer> retry;
    std::optional<net::steady_timer> grace;
    int maxConnections;
    std::atomic<bool> running{false};
};

HttpServer::HttpServer(ScoreService& service, ServerOptions options)
    : impl_(std::make_unique<Impl>(service, std::move(options))) {}

// stop() only posts the shutdown and does not wait, so run() must have returned before the server
// is destroyed.
HttpServer::~HttpServer() {
    stop();
}

int HttpServer::bind() {
    const auto& l = impl_->options.listen;
    const std::string where = l.host + ":" + std::to_string(l.port);
    error_code ec;
    // Takes literal addresses only and looks up no names, which is why "localhost" is translated
    // by hand.
    const auto address = net::ip::make_address(l.host == "localhost" ? "127.0.0.1" : l.host, ec);
    if (ec) throw ServerError("cannot listen on " + where + ": not an IP address");
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(l.port));
    auto& acceptor = *impl_->acceptor;
    // From here each step runs only if ec is still clear, so the first failure skips the rest and
    // reaches the single check below.
    acceptor.open(endpoint.protocol(), ec);
    // Only SO_REUSEADDR: a second server must not share the port silently.
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(SOMAXCONN, ec);
    if (ec) {
        // open() fails on an acceptor that is already open, so closing it lets bind() be tried
        // again.
        acceptor.close(ec);
        throw ServerError("cannot listen on " + where);
    }
    return acceptor.local_endpoint().port();
}

void HttpServer::run() {
    Impl& s = *impl_;
    s.running = true;
    // Queued before any thread enters the loop, because io->run() returns at once when there is
    // nothing to wait for.
    s.accept();
    // The calling thread serves too: with 4 io threads, 3 are started here.
    const int extra = (s.options.ioThreads > 0 ? s.options.ioThreads : cores()) - 1;
    // A handler that throws (out of memory, say) costs its connection, not the server.
    const auto serve = [&s] {
        // An exception leaves io->run() but does not stop io, so the thread can simply enter it
        // again. A normal return means io was stopped or ran out of work.
        for (;;) {
            try {
                s.io->run();
                return;
            } catch (const std::exception&) {
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < extra; ++i)
        threads.emplace_back(serve);
    serve();
    for (auto& t : threads)
        t.join();
    s.running = false;
}

void HttpServer::stop() {
    bool expected = false;
    // Only the first call gets past the exchange, so repeated calls, the destructor's included, do
    // nothing. The flag is up before beginStop() runs, so an accept finishing in between is
    // dropped.
    if (!impl_->hub.stopping.compare_exchange_strong(expected, true)) return;
    net::post(*impl_->io, [s = impl_.get()] { s->beginStop(); });
}

bool HttpServer::running() const {
    return impl_->running;
}

bool HttpServer::tls() const {
    return impl_->tls.has_value();
}

// Fixed at construction. With no cap given, an open-file limit of 1024 leaves 1024 - 128 = 896,
// and a very low limit still leaves 16.
int HttpServer::maxConnections() const {
    return impl_->maxConnections;
}

std::size_t HttpServer::openConnections() const {
    return impl_->hub.open();
}

std::size_t HttpServer::webFiles() const {
    return impl_->webGame ? impl_->webGame->files() : 0;
}

}  // namespace kemet::scores
