/*
 * Runs a real score server inside the test process and gives tests the means to talk to it. Setup
 * builds a chain in which each part refers to the one before: temporary folder, store, service,
 * HTTP server, then a thread that runs its loop. Requests go over a real socket to the port that
 * bind() returned, with a new client for each upload() or get() call. Teardown stops the loop
 * before joining the thread, and the members then go in reverse order, so the folder outlives the
 * database in it.
 */
#include "TestServer.h"

#include <cstdlib>
#include <mutex>

#include "SqliteStore.h"

namespace kemet::scores::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kemet-scores-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so the buffer must be writable and
    // afterwards holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

Clock ManualClock::clock(std::chrono::year_month_day today) {
    Clock c = Clock::fixedDay(today);
    const auto start = std::chrono::steady_clock::now();
    // The lambda keeps its own shared pointer to the counter, so the clock stays valid after the
    // ManualClock is gone and still sees later advance() calls.
    c.steady = [start, base = base_] { return start + std::chrono::milliseconds(base->load()); };
    return c;
}

TestServer::TestServer(TestServerConfig config) : store_(std::move(config.store)) {
    if (!store_) store_ = std::make_unique<SqliteStore>((dir_.path() / "scores.db").string());
    service_ = std::make_unique<ScoreService>(*store_, std::move(config.clock));
    ServerOptions options = std::move(config.options);
    // With the default host, a port set by the caller is replaced by 0, so the system picks a free
    // one and parallel test runs don't collide.
    if (options.listen.host == ListenAddress{}.host) options.listen.port = 0;
    if (options.threads == 0) options.threads = 8;
    server_ = std::make_unique<HttpServer>(*service_, std::move(options));
    port_ = server_->bind();
    thread_ = std::thread([this] { server_->run(); });
    // The socket already listens, so clients may connect at once; stop() just needs the loop running.
    while (!server_->running())
        std::this_thread::yield();
}

TestServer::~TestServer() {
    // The order matters: join() waits for run() to return, which it does once stop() has ended the
    // loop.
    server_->stop();
    thread_.join();
}

client::Endpoint TestServer::endpoint() const {
    client::Endpoint e;
    e.scheme = server_->tls() ? "https" : "http";
    e.host = "127.0.0.1";
    e.port = port_;
    return e;
}

client::HttpClient TestServer::client() const {
    return client::HttpClient(endpoint());
}

int TestServer::upload(const std::string& name, const std::string& score, const std::string& campaign,
                       const std::string& id) const {
    // Encoding keeps a name's own separators out of the form: "Tom & Jerry" travels as
    // "Tom%20%26%20Jerry" and doesn't start a new field.
    const std::string body = "playerName=" + urlEncode(name) + "&score=" + urlEncode(score) +
                             "&campaign=" + urlEncode(campaign) + "&playerID=" + urlEncode(id);
    return client()
        .post("/kevrit-hs/send_score_kevrit.php", body, "application/x-www-form-urlencoded")
        .status;
}

std::pair<int, std::string> TestServer::get(const std::string& pathAndQuery) const {
    auto res = client().get(pathAndQuery);
    if (!res) return {-1, ""};
    return {res.status, res.body};
}

std::string urlEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: a negative char is undefined for isalnum and would give a
    // negative index into kHex. For example, 0xD0 gives 13 and 0, so "%D0".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::shared_ptr<std::vector<std::string>> captureLog(ServerOptions& options) {
    auto lines = std::make_shared<std::vector<std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    options.log = [lines, mutex](const std::string& line) {
        std::lock_guard lock(*mutex);
        lines->push_back(line);
    };
    return lines;
}

std::string caseName(const std::string& what) {
    std::string n;
    for (char ch : what)
        n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
}

}  // namespace kemet::scores::test
