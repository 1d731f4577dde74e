/*
 * Puts the score service and the web board behind an HTTP or HTTPS server. The constructor picks
 * the server type, sets its limits and registers routes and hooks; after that bind() must come
 * before run(), which serves until stop(). A request gets its start time in the pre-routing hook,
 * has its raw query or form body parsed, goes to a service method, and its Reply is copied into
 * the response. Malformed input is answered here and never reaches the service.
 */
#include "HttpServer.h"

#include <httplib.h>

#include <thread>

#include "RequestLog.h"

namespace kemet::scores {

namespace {

constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";

// Any mount prefix before kevrit-hs/ is accepted: the game appends these paths to its base URL.
std::string gamePath(const std::string& script) {
    // Matches both /kevrit-hs/NAME.php and /any/prefix/kevrit-hs/NAME.php; the escaped dot stands
    // for itself only.
    return R"(/(?:.*/)?kevrit-hs/)" + script + R"(\.php)";
}

// The raw query string: parsed here rather than by the library so GET and POST read alike.
std::optional<Params> queryOf(const httplib::Request& req) {
    // No "?" means no parameters, which is valid; an empty optional is left for malformed text,
    // which the callers answer with 400.
    const std::size_t q = req.target.find('?');
    if (q == std::string::npos) return Params{};
    return parseForm(std::string_view(req.target).substr(q + 1));
}

void send(httplib::Response& res, const Reply& reply, const char* type = kText) {
    res.status = reply.status;
    res.set_content(reply.body, type);
}

void refuse(httplib::Response& res, int status, const char* why) {
    send(res, {status, std::string(why) + "\n"});
}

std::string statusText(int status) {
    switch (status) {
        case 404:
            return "not found\n";
        case 405:
            return "method not allowed\n";
        case 413:
            return "request too large\n";
        case 414:
            return "request line too long\n";
        default:
            return "request refused\n";
    }
}

// One pool thread carries a request from the pre-routing hook to the logger, so a value per thread
// pairs start and end without a lock.
thread_local std::chrono::steady_clock::time_point requestStart;

// The library listens with a backlog of 5; a burst of menu starts would overflow it and then
// wait a second for the SYN retry. Listening again on the bound socket widens it.
struct Backlog {
    virtual ~Backlog() = default;
    virtual void widen() = 0;
};

// The listening socket is a protected member of the library's server, so only a derived class can
// reach it. The template covers the plain and the TLS server with the same code.
template <class Base>
class Listener : public Base, public Backlog {
  public:
    using Base::Base;
    void widen() override { ::listen(this->svr_sock_.load(), SOMAXCONN); }
};

std::unique_ptr<httplib::Server> makeServer(const ServerOptions& o) {
    // True when exactly one of the two is given.
    if (o.certFile.empty() != o.keyFile.empty()) throw ServerError("--cert and --key go together");
    if (o.certFile.empty()) {
        if (!isLoopback(o.listen.host))
            throw ServerError("refusing plain HTTP on " + o.listen.host +
                              ": give --cert and --key, or listen on a loopback address");
        return std::make_unique<Listener<httplib::Server>>();
    }
    auto server = std::make_unique<Listener<httplib::SSLServer>>(o.certFile.c_str(), o.keyFile.c_str());
    // The library's constructor doesn't throw on a bad file, so the result has to be asked for.
    if (!server->is_valid()) throw ServerError("cannot load the certificate or key (" + o.certFile + ")");
    return server;
}

}  // namespace

// The later members read options_, not the moved-from parameter, so options_ must be declared
// before them in the class: declaration order decides, not this list. The handlers registered
// below capture this, so the object must stay at its address.
HttpServer::HttpServer(ScoreService& service, ServerOptions options)
    : service_(service),
      web_(service),
      options_(std::move(options)),
      uploads_(options_.uploadRate, options_.uploadBurst, service.clock().steady),
      http_(makeServer(options_)),
      tls_(!options_.certFile.empty()) {
    // A keep-alive connection holds a pool thread while it is open, so this number limits how many
    // clients are served at once. By default 8 cores give max(64, 32) = 64 and 32 cores give 128;
    // an unknown core count of 0 also gives 64.
    const int threads = options_.threads > 0
                            ? options_.threads
                            : std::max(64, 4 * static_cast<int>(std::thread::hardware_concurrency()));
    // The library takes ownership of the queue returned here.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http_->set_payload_max_length(options_.maxBody);
    http_->set_read_timeout(options_.timeout);
    http_->set_write_timeout(options_.timeout);
    http_->set_keep_alive_timeout(options_.timeout.count());
    // Closing a connection after 1000 requests frees its thread for waiting clients.
    http_->set_keep_alive_max_count(1000);
    http_->set_tcp_nodelay(true);
    // The library's default also sets SO_REUSEPORT, which would let a second server share the port silently.
    http_->set_socket_options([](socket_t sock) {
        // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    routeGameClient();
    routeWebBoard();
    installHooks();
}

HttpServer::~HttpServer() {
    stop();
}

void HttpServer::routeGameClient() {
    // Registers one handler shape for any service method with this signature. The inner lambda
    // copies endpoint, because it runs long after this call has returned.
    const auto getRoute = [this](const std::string& script, Reply (ScoreService::*endpoint)(const Params&)) {
        http_->Get(gamePath(script), [this, endpoint](const httplib::Request& req, httplib::Response& res) {
            const auto query = queryOf(req);
            if (!query) return refuse(res, 400, "malformed query string");
            send(res, (service_.*endpoint)(*query));
        });
    };
    getRoute("get_highscore_kevrit", &ScoreService::highscores);
    getRoute("get_player_position_kevrit", &ScoreService::regionPositions);
    getRoute("get_player_position_campaign_kevrit", &ScoreService::challengePosition);

    http_->Post(gamePath("send_score_kevrit"), [this](const httplib::Request& req, httplib::Response& res) {
        // Asked before the type and body are checked, so malformed uploads go through the limiter
        // too.
        if (!uploads_.allow(clientAddress(req))) return refuse(res, 429, "too many uploads, try later");
        // A prefix test, so a trailing "; charset=UTF-8" is accepted.
        if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
            return refuse(res, 415, "expected a form body");
        const auto form = parseForm(req.body);
        if (!form) return refuse(res, 400, "malformed form body");
        send(res, service_.upload(*form));
    });
}

void HttpServer::routeWebBoard() {
    const auto html = [](httplib::Response& res, const Reply& reply) {
        // Only a 200 carries a page; other replies are sent as plain text.
        send(res, reply, reply.status == 200 ? kHtml : kText);
        res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    };
    http_->Get("/",
               [this, html](const httplib::Request&, httplib::Response& res) { html(res, web_.index()); });
    http_->Get("/board", [this, html](const httplib::Request& req, httplib::Response& res) {
        const auto query = queryOf(req);
        if (!query) return refuse(res, 400, "malformed query string");
        html(res, web_.board(*query));
    });
}

void HttpServer::installHooks() {
    http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        // Unhandled lets normal routing go on after the time is noted.
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Errors the library raises itself (404, 413, ...) still get a short text body.
    const httplib::Server::HandlerWithResponse onError = [](const httplib::Request&, httplib::Response& res) {
        // A body already set, as by refuse(), is kept.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        res.set_content(statusText(res.status), kText);
        return httplib::Server::HandlerResponse::Handled;
    };
    http_->set_error_handler(onError);
    // The client gets a fixed text, and the exception's own message stays out of the answer.
    http_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        refuse(res, 500, "internal error");
    });
    // Leaves early without a log function, so a hook that must always be installed belongs above
    // this line.
    if (!options_.log) return;
    http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - requestStart);
        // Logs the path and not the target, which keeps query strings with player names and ids
        // out of the log.
        options_.log(
            requestLogLine(std::chrono::system_clock::now(), req.method, req.path, res.status, took));
    });
}

// Gives the key for the upload limiter. With a header of "a, b" the part after the last comma is "
// b", and erasing spaces leaves "b"; a missing or empty header falls back to the socket's address.
std::string HttpServer::clientAddress(const httplib::Request& req) const {
    if (options_.clientAddressHeader.empty()) return req.remote_addr;
    // The balancer appends the address it saw last; earlier hops are the client's own claim.
    const std::string header = req.get_header_value(options_.clientAddressHeader.c_str());
    const std::size_t comma = header.rfind(',');
    std::string last = comma == std::string::npos ? header : header.substr(comma + 1);
    std::erase(last, ' ');
    return last.empty() ? req.remote_addr : last;
}

// Returns the port really in use: with port 0 the system picks a free one, which the caller can
// learn only from here.
int HttpServer::bind() {
    const auto& l = options_.listen;
    int port = l.port;
    if (port == 0) {
        port = http_->bind_to_any_port(l.host);
        if (port <= 0) throw ServerError("cannot listen on " + l.host);
    } else if (!http_->bind_to_port(l.host, l.port)) {
        throw ServerError("cannot listen on " + l.host + ":" + std::to_string(l.port));
    }
    // The socket exists only once bound, so widening comes last. The cast works because makeServer
    // builds nothing but Listener types, which also derive from Backlog; another type would throw
    // std::bad_cast.
    dynamic_cast<Backlog&>(*http_).widen();
    return port;
}

// Blocks the calling thread until stop() is called from another one. The thread uses http_ all
// that time, so it must have left run() before the object is destroyed.
void HttpServer::run() {
    http_->listen_after_bind();
}

void HttpServer::stop() {
    if (http_) http_->stop();
}

bool HttpServer::running() const {
    return http_->is_running();
}

}  // namespace kemet::scores
