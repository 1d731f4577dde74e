#include "HttpConnection.h"

#include <boost/asio/post.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <optional>

#include "RequestLog.h"

namespace kemet::scores {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Steady = std::chrono::steady_clock;
using error_code = boost::system::error_code;

// Pipelined requests may wait in the buffer; beyond this a request is too large anyway.
constexpr std::size_t kBufferLimit = 64 * 1024;
// After a refusal, what the client is still sending is read and dropped for a moment, so closing
// does not reset the connection before the client has read the answer.
constexpr std::size_t kDrainLimit = 256 * 1024;
constexpr std::chrono::milliseconds kDrainTime{1000};
// A large reply (a file of the web game) gets time to reach a slow phone on top of the deadline.
constexpr std::size_t kSlowestBytesPerSecond = 64 * 1024;

// Where a refusal that the transport makes comes from.
struct Refusal {
    int status;
    const char* text;
};

Refusal refusalOf(const error_code& ec, bool requestLineDone) {
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
        return requestLineDone ? Refusal{431, "request header too large\n"}
                               : Refusal{414, "request line too long\n"};
    if (ec == http::error::body_limit) return {413, "request too large\n"};
    if (ec == http::error::bad_version) return {505, "HTTP/1.1 only\n"};
    return {400, "malformed request\n"};
}

bool clientWentAway(const error_code& ec) {
    return ec == http::error::end_of_stream || ec == http::error::partial_message || ec == net::error::eof ||
           ec == net::error::connection_reset || ec == net::error::operation_aborted ||
           ec == net::error::broken_pipe || ec == net::ssl::error::stream_truncated;
}

template <class Stream>
class HttpSession : public Connection, public std::enable_shared_from_this<HttpSession<Stream>> {
  public:
    template <class... Args>
    HttpSession(ConnectionHub& hub, std::string address, Args&&... streamArgs)
        : hub_(hub),
          address_(std::move(address)),
          stream_(std::forward<Args>(streamArgs)...),
          buffer_(kBufferLimit) {}

    ~HttpSession() override {
        hub_.slots.give(address_);
        if (id_ != 0) hub_.leave(id_);
    }

    void start() {
        id_ = hub_.enter(this->weak_from_this());
        if constexpr (kTls) {
            lowest().expires_after(hub_.limits.requestTimeout);
            stream_.async_handshake(net::ssl::stream_base::server,
                                    [self = this->shared_from_this()](error_code ec) {
                                        if (ec) return self->close();
                                        self->waitForRequest();
                                    });
        } else {
            waitForRequest();
        }
    }

    void stopSoon() override {
        net::post(lowest().get_executor(), [self = this->shared_from_this()] {
            if (!self->answering_) self->close();
        });
    }

  private:
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

    beast::tcp_stream& lowest() { return beast::get_lowest_layer(stream_); }

    // Idle until the next request's first byte, which starts its deadline.
    void waitForRequest() {
        if (hub_.stopping) return close();
        if (buffer_.size() > 0) return beginRequest();
        buffer_.shrink_to_fit();  // an idle connection keeps no buffer of its last request
        lowest().expires_after(hub_.limits.idleTimeout);
        stream_.async_read_some(buffer_.prepare(1024),
                                [self = this->shared_from_this()](error_code ec, std::size_t n) {
                                    self->buffer_.commit(n);
                                    if (ec && n == 0) return self->close();
                                    self->beginRequest();
                                });
    }

    void beginRequest() {
        started_ = Steady::now();
        lowest().expires_at(started_ + hub_.limits.requestTimeout);
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(hub_.limits.maxHeaderBytes));
        parser_->body_limit(hub_.limits.maxBody);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = this->shared_from_this()](error_code ec, std::size_t) {
                                    if (ec) return self->failed(ec);
                                    self->checkHeader();
                                });
    }

    // What the parser accepts but this server does not.
    void checkHeader() {
        const auto& req = parser_->get();
        if (static_cast<std::size_t>(std::distance(req.begin(), req.end())) > hub_.limits.maxHeaders)
            return refuse(431, "too many header lines\n");
        if (req.version() != 10 && req.version() != 11) return refuse(505, "HTTP/1.1 only\n");
        if (req.count(http::field::transfer_encoding) > 0 && !parser_->chunked())
            return refuse(400, "unsupported transfer encoding\n");
        const bool hasLength = parser_->content_length().has_value() || parser_->chunked();
        if (req.method() == http::verb::post && !hasLength) return refuse(411, "length required\n");
        const auto expect = req[http::field::expect];
        if (!expect.empty()) {
            if (!beast::iequals(expect, "100-continue")) return refuse(417, "unsupported expectation\n");
            if (!parser_->is_done() && req.version() == 11) return sendContinue();
        }
        readBody();
    }

    void sendContinue() {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        net::async_write(stream_, net::buffer(kContinue.data(), kContinue.size()),
                         [self = this->shared_from_this()](error_code ec, std::size_t) {
                             if (ec) return self->failed(ec);
                             self->readBody();
                         });
    }

    void readBody() {
        if (parser_->is_done()) return dispatch();
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](error_code ec, std::size_t) {
                             if (ec) return self->failed(ec);
                             self->dispatch();
                         });
    }

    // Reading failed: a refusal the client hears, or a request that never completed.
    void failed(const error_code& ec) {
        if (ec == beast::error::timeout) {
            // The stream closed itself at the deadline; the log still says what happened.
            logLine(408);
            return close();
        }
        if (clientWentAway(ec)) return close();
        const Refusal r = refusalOf(ec, requestLineIn(buffer_));
        refuse(r.status, r.text);
    }

    static bool requestLineIn(const beast::flat_buffer& b) {
        const std::string_view seen(static_cast<const char*>(b.data().data()), b.size());
        return seen.find("\r\n") != std::string_view::npos;
    }

    void refuse(int status, const char* text) {
        HttpResponse r = textResponse(status, text);
        r.close = true;
        write(std::move(r));
    }

    void dispatch() {
        auto& req = parser_->get();
        HttpRequest request;
        request.method = std::string(req.method_string());
        request.target = std::string(req.target());
        request.peer = address_;
        for (const auto& field : req)
            request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        request.body = std::move(req.body());
        keepAlive_ = req.keep_alive();
        if (hub_.queued.load() >= hub_.limits.maxQueued)
            return write(textResponse(503, "server busy, try later\n"));
        ++hub_.queued;
        answering_ = true;
        net::post(hub_.workers, [self = this->shared_from_this(), request = std::move(request)] {
            HttpResponse response;
            try {
                response = self->hub_.router.handle(request);
            } catch (const std::exception&) {
                response = textResponse(500, "internal error\n");
            }
            --self->hub_.queued;
            net::post(self->lowest().get_executor(),
                      [self, response = std::move(response)]() mutable { self->write(std::move(response)); });
        });
    }

    void write(HttpResponse response) {
        answering_ = true;
        reply_ = std::move(response);
        const bool head = parser_ && parser_->is_header_done() && parser_->get().method() == http::verb::head;
        const bool keep = keepAlive_ && !reply_.close && !hub_.stopping && parser_ && parser_->is_done();
        const std::string_view content = reply_.content();
        message_ = {};
        message_.version(parser_ && parser_->is_header_done() && parser_->get().version() == 10 ? 10 : 11);
        message_.result(reply_.status);
        message_.set(http::field::content_type, reply_.contentType);
        for (const auto& [name, value] : reply_.headers)
            message_.insert(name, value);
        message_.keep_alive(keep);
        if (reply_.status != 304) message_.content_length(content.size());
        if (!head) message_.body() = {content.data(), content.size()};
        closeAfter_ = !keep;
        lowest().expires_after(hub_.limits.requestTimeout +
                               std::chrono::seconds(content.size() / kSlowestBytesPerSecond));
        http::async_write(stream_, message_, [self = this->shared_from_this()](error_code ec, std::size_t) {
            self->logLine(self->reply_.status);
            self->answering_ = false;
            self->message_ = {};
            self->reply_ = {};
            if (ec || self->closeAfter_) return self->finish();
            self->parser_.reset();
            self->waitForRequest();
        });
    }

    // After a reply that ends the connection: stop sending, drop what still comes for a moment.
    void finish() {
        error_code ignored;
        lowest().socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
        lowest().expires_after(kDrainTime);
        drainBuffer_ = std::make_unique<std::array<char, 4096>>();
        drain();
    }

    void drain() {
        lowest().async_read_some(net::buffer(*drainBuffer_),
                                 [self = this->shared_from_this()](error_code ec, std::size_t n) {
                                     self->drained_ += n;
                                     if (ec || self->drained_ >= kDrainLimit) return self->close();
                                     self->drain();
                                 });
    }

    void close() {
        error_code ignored;
        lowest().socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
        lowest().close();
    }

    void logLine(int status) {
        if (!hub_.log) return;
        std::string_view method = "-";
        std::string_view path = "-";
        if (parser_ && parser_->is_header_done()) {
            method = parser_->get().method_string();
            const std::string_view target = parser_->get().target();
            path = target.substr(0, target.find('?'));
        }
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - started_);
        hub_.log(requestLogLine(std::chrono::system_clock::now(), method, path, status, took));
    }

    ConnectionHub& hub_;
    std::string address_;
    Stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    HttpResponse reply_;
    http::response<http::span_body<const char>> message_;
    std::uint64_t id_ = 0;
    Steady::time_point started_ = Steady::now();
    bool keepAlive_ = false;
    bool closeAfter_ = false;
    bool answering_ = false;
    std::size_t drained_ = 0;
    std::unique_ptr<std::array<char, 4096>> drainBuffer_;
};

}  // namespace

void serveHttp(ConnectionHub& hub, net::ip::tcp::socket socket, std::string address) {
    std::make_shared<HttpSession<beast::tcp_stream>>(hub, std::move(address), std::move(socket))->start();
}

void serveHttps(ConnectionHub& hub, net::ip::tcp::socket socket, std::string address,
                net::ssl::context& tls) {
    std::make_shared<HttpSession<beast::ssl_stream<beast::tcp_stream>>>(hub, std::move(address),
                                                                        std::move(socket), tls)
        ->start();
}

}  // namespace kemet::scores
