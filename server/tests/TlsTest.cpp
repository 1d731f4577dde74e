// HTTPS with a self-signed certificate made by the openssl tool, as scripts/score-server does.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SqliteStore.h"
#include "TestServer.h"

namespace kemet::scores::test {
namespace {

bool makeCertificate(const TempDir& dir) {
    const std::string cmd =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-subj /CN=localhost -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " +
        (dir.path() / "key.pem").string() + " -out " + (dir.path() / "cert.pem").string() +
        " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

class ScoreServerTls : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping or failing here returns from SetUp, and gtest then doesn't run the test body,
        // so the tests can use server_ without a null check.
        if (std::system("command -v openssl >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "openssl tool not installed";
        ASSERT_TRUE(makeCertificate(certs_));
        TestServerConfig config;
        config.options.certFile = (certs_.path() / "cert.pem").string();
        config.options.keyFile = (certs_.path() / "key.pem").string();
        server_ = std::make_unique<TestServer>(std::move(config));
    }

    client::HttpClient client() const {
        client::Endpoint e = server_->endpoint();
        // The certificate signed itself, so it also serves as the authority the client trusts; the
        // system's own list doesn't know it.
        e.caFile = (certs_.path() / "cert.pem").string();
        return client::HttpClient(e);
    }

    // Declared before server_ so that it is destroyed after it: the certificate files stay in
    // place as long as the server lives.
    TempDir certs_;
    std::unique_ptr<TestServer> server_;
};

TEST_F(ScoreServerTls, ServesTheGameClientOverHttps) {
    auto c = client();
    auto up =
        c.post("/kevrit-hs/send_score_kevrit.php", "playerName=Imhotep&score=321&campaign=0&playerID=424242",
               "application/x-www-form-urlencoded");
    ASSERT_TRUE(up) << up.error;
    EXPECT_EQ(up.status, 200);
    auto board = c.get("/kevrit-hs/get_highscore_kevrit.php?campaign=0");
    ASSERT_TRUE(board);
    // One row reads name;score;id and ends with a comma, even when it is the last.
    EXPECT_EQ(board.body, "Imhotep;321;424242,");
}

TEST_F(ScoreServerTls, PlainHttpGetsNoAnswerOnTheTlsPort) {
    client::Endpoint plain = server_->endpoint();
    plain.scheme = "http";
    auto res = client::HttpClient(plain).get("/kevrit-hs/get_highscore_kevrit.php?campaign=0");
    // Either a failed transfer or a reply with another status passes; what must not happen is a
    // board served in the clear.
    EXPECT_FALSE(res && res.status == 200);
}

// The check belongs to the HttpServer constructor: neither bind() nor run() is called here. The
// message is compared too, since a ServerError for some other reason would otherwise pass.
TEST(ScoreServerTlsSetup, PlainHttpOffLoopbackIsRefused) {
    TempDir dir;
    SqliteStore store((dir.path() / "s.db").string());
    ScoreService service(store, Clock::fixedDay(kToday));
    ServerOptions options;
    options.listen = {"0.0.0.0", 0};
    try {
        HttpServer server(service, options);
        FAIL() << "plain HTTP on 0.0.0.0 was accepted";
    } catch (const ServerError& e) {
        EXPECT_NE(std::string(e.what()).find("refusing plain HTTP on 0.0.0.0"), std::string::npos)
            << e.what();
    }
}

TEST(ScoreServerTlsSetup, UnreadableCertificateIsRefused) {
    TempDir dir;
    SqliteStore store((dir.path() / "s.db").string());
    ScoreService service(store, Clock::fixedDay(kToday));
    ServerOptions options;
    options.listen = {"0.0.0.0", 0};
    // Neither file is ever created in the fresh folder. Both options are set, so this takes the
    // TLS path and not the plain HTTP refusal of the test above.
    options.certFile = (dir.path() / "missing.pem").string();
    options.keyFile = (dir.path() / "missing.key").string();
    EXPECT_THROW(HttpServer(service, options), ServerError);
}

}  // namespace
}  // namespace kemet::scores::test
