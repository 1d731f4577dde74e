// The built web game served at /play/: types, caching, compression, the page's policy, and
// names that try to leave the folder.
#include <brotli/decode.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

#include "TestServer.h"
#include "WebFiles.h"

namespace kemet::scores::test {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders, so a name such as "weeks/522026.json" works. Binary mode keeps
// the bytes exact for the later comparison, and the temporary stream closes the file at the end of
// the statement, before the server can read it.
void write(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

// The digit after each piece runs 0 to 6 and starts over: "tile;0tile;1" up to "tile;6", then
// "tile;0" again. Text this repetitive shrinks well, which the size check on compressed replies
// relies on.
std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece + std::to_string(i % 7);
    return out;
}

std::string gunzip(const std::string& data) {
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib expect a gzip header and trailer instead
    // of its own format.
    inflateInit2(&z, 15 + 16);
    // One call with Z_FINISH needs room for the whole result. The largest file made in SetUp is
    // 12,000 bytes, so 1 MiB is plenty; bigger test files would need more.
    std::string out(1 << 20, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    inflate(&z, Z_FINISH);
    // Cuts the buffer to what was really written. Broken input leaves a short or empty text, which
    // then fails the caller's comparison.
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

std::string unbrotli(const std::string& data) {
    std::string out(1 << 20, '\0');
    // Goes in as the room available and comes back as the number of bytes decoded.
    std::size_t size = out.size();
    if (BrotliDecoderDecompress(data.size(), reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                                reinterpret_cast<std::uint8_t*>(out.data())) != BROTLI_DECODER_RESULT_SUCCESS)
        return "not brotli";
    out.resize(size);
    return out;
}

// A web build in miniature, with a file outside it that links inside try to reach.
class ScoreServerWebGame : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path web = root_.path() / "web";
        files_["index.html"] = "<!DOCTYPE html><html><head><script src=\"kemet.js\"></script></head><body>" +
                               repeated("<p>Kemet</p>", 200) + "</body></html>";
        files_["kemet.js"] = repeated("function f(){return 1;}", 300);
        // The length is given because the header contains zero bytes; without it the string would
        // end at the first one and be empty.
        files_["kemet.3f9a1c2e.wasm"] = std::string("\0asm\1\0\0\0", 8) + repeated("wasm", 2000);
        files_["kemet.data"] = repeated("tile;", 2000);
        files_["sw.js"] = repeated("self.addEventListener('fetch',()=>{});", 50);
        files_["manifest.webmanifest"] = "{\"name\":\"Kemet\",\"start_url\":\"/play/\"}";
        // An eight-byte PNG signature and filler. The filler would compress easily, so a reply
        // without encoding shows that the server leaves this type alone and not that packing
        // gained nothing.
        files_["icon.png"] = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, 'x');
        files_["weeks/522026.json"] = repeated("{\"week\":522026}", 100);
        files_["pre.js"] = repeated("let a=1;", 400);
        for (const auto& [name, content] : files_)
            write(web / name, content);
        // Deliberately not valid Brotli: if this text arrives unchanged, the server sent the
        // neighbouring file and didn't compress pre.js itself.
        write(web / "pre.js.br", "made by the build");
        write(web / ".secret", "hidden");
        write(root_.path() / "outside.txt", "not for the web");
        // Two links lead out of the web folder, one to a file and one to the parent folder, and
        // must be refused. The alias below stays inside and must be served. This separates a check
        // on where a link ends from a ban on links.
        fs::create_symlink(root_.path() / "outside.txt", web / "link-out.txt");
        fs::create_directory_symlink(root_.path(), web / "up");
        fs::create_symlink(web / "kemet.js", web / "alias.js");
        TestServerConfig config;
        config.options.webDir = web.string();
        server_ = std::make_unique<TestServer>(std::move(config));
    }

    client::Response get(const std::string& path, const client::Headers& headers = {}) {
        // Each call makes a new client, so nothing carries over between requests; a test about one
        // lasting connection has to hold its own client.
        return server_->client().get(path, headers);
    }

    // Declared before server_, so the folder is removed after the server has gone.
    TempDir root_;
    // The exact content by name, kept as the reference for replies. The hidden file, the .br copy
    // and the links are left out of it, as they aren't compared this way.
    std::map<std::string, std::string> files_;
    std::unique_ptr<TestServer> server_;
};

// One request and the reply it must get. An empty acceptEncoding means the header isn't sent at
// all, which differs from asking for "identity".
struct Served {
    std::string path;
    std::string acceptEncoding;
    std::string file;  // the file it must carry
    std::string type;
    std::string encoding;  // "", "gzip", "br"
    bool immutable;
};

TEST_F(ScoreServerWebGame, EachFileComesWithItsTypeCachingAndTheEncodingAsked) {
    // The cases cover the choice of encoding: br wins when both are offered, "br;q=0" rules it out
    // and leaves gzip, and the PNG goes out plain even though both are accepted. For the alias,
    // the file to match is its target, kemet.js.
    const Served cases[] = {
        {"/play/", "gzip, deflate, br", "index.html", "text/html; charset=utf-8", "br", false},
        {"/play/index.html", "gzip", "index.html", "text/html; charset=utf-8", "gzip", false},
        {"/play/kemet.js", "", "kemet.js", "text/javascript; charset=utf-8", "", false},
        {"/play/kemet.3f9a1c2e.wasm", "br;q=1.0, gzip;q=0.5", "kemet.3f9a1c2e.wasm", "application/wasm", "br",
         true},
        {"/play/kemet.3f9a1c2e.wasm", "gzip, br;q=0", "kemet.3f9a1c2e.wasm", "application/wasm", "gzip",
         true},
        {"/play/kemet.3f9a1c2e.wasm", "identity", "kemet.3f9a1c2e.wasm", "application/wasm", "", true},
        {"/play/kemet.data", "gzip", "kemet.data", "application/octet-stream", "gzip", false},
        {"/play/sw.js", "br", "sw.js", "text/javascript; charset=utf-8", "br", false},
        {"/play/manifest.webmanifest", "", "manifest.webmanifest", "application/manifest+json", "", false},
        {"/play/icon.png", "gzip, br", "icon.png", "image/png", "", false},
        {"/play/weeks/522026.json", "gzip", "weeks/522026.json", "application/json", "gzip", false},
        {"/play/alias.js", "", "kemet.js", "text/javascript; charset=utf-8", "", false},
    };
    for (const Served& c : cases) {
        client::Headers h;
        if (!c.acceptEncoding.empty()) h.emplace_back("Accept-Encoding", c.acceptEncoding);
        const auto r = get(c.path, h);
        ASSERT_EQ(r.status, 200) << c.path;
        EXPECT_EQ(r.header("Content-Type"), c.type) << c.path;
        EXPECT_EQ(r.header("Content-Encoding"), c.encoding) << c.path << " " << c.acceptEncoding;
        const std::string body = c.encoding == "br"     ? unbrotli(r.body)
                                 : c.encoding == "gzip" ? gunzip(r.body)
                                                        : r.body;
        // Comparing after decoding proves that the encoding named in the header is the one really
        // used.
        EXPECT_EQ(body, files_[c.file]) << c.path;
        if (!c.encoding.empty()) {
            EXPECT_LT(r.body.size(), files_[c.file].size()) << c.path;
        }
        // A name with a hash can be cached for a year (365 x 86,400 = 31,536,000 seconds), since
        // new content gets a new name. The other names stay the same between builds, so the
        // browser must ask again each time.
        EXPECT_EQ(r.header("Cache-Control"), c.immutable ? "public, max-age=31536000, immutable" : "no-cache")
            << c.path;
        EXPECT_FALSE(r.header("ETag").empty()) << c.path;
        EXPECT_EQ(r.header("X-Content-Type-Options"), "nosniff") << c.path;
    }
    // A compressed copy the build left beside a file is sent as it is.
    const auto pre = get("/play/pre.js", {{"Accept-Encoding", "br"}});
    EXPECT_EQ(pre.header("Content-Encoding"), "br");
    EXPECT_EQ(pre.body, "made by the build");
}

TEST_F(ScoreServerWebGame, ThePageMayRunItsOwnScriptAndWasmAndNothingElse) {
    const auto r = get("/play/");
    const std::string policy = r.header("Content-Security-Policy");
    // Equality ties the header to the constant in the code; the checks below then look at what
    // that constant says, so an edit to it can't drop a needed source unnoticed.
    EXPECT_EQ(policy, WebFiles::kPolicy);
    for (const char* needed : {"script-src 'self' 'wasm-unsafe-eval'", "connect-src 'self'",
                               "worker-src 'self'", "default-src 'none'", "manifest-src 'self'"})
        EXPECT_NE(policy.find(needed), std::string::npos) << needed;
    for (const char* never : {"unsafe-inline", "unsafe-eval'", "*", "http:", "https:"})
        EXPECT_EQ(policy.find(std::string(" ") + never), std::string::npos) << never;
}

// Covers plain and percent-encoded dots, slashes and backslashes, links, a zero byte, a bad
// escape, hidden files and the .br copy under its own name. "/play/up/web/index.html" ends at a
// file that may be served, yet the way there leaves the folder, so it is refused too.
TEST_F(ScoreServerWebGame, NoNameReachesOutsideTheFolder) {
    for (const std::string path :
         {"/play/../outside.txt", "/play/%2e%2e/outside.txt", "/play/%2E%2E%2Foutside.txt",
          "/play/weeks/../../outside.txt", "/play/link-out.txt", "/play/up/outside.txt",
          "/play/up/web/index.html", "/play/.secret", "/play/pre.js.br", "/play//index.html",
          "/play/./index.html", "/play/weeks%2f..%2f..%2foutside.txt", "/play/..%5coutside.txt",
          "/play/index.html%00.js", "/play/%zz", "/play/missing.js", "/playx/index.html",
          "/play/index.html/"}) {
        const auto r = get(path);
        EXPECT_EQ(r.status, 404) << path;
        // Looks for the text of outside.txt itself, so a 404 that still carried the file would
        // fail.
        EXPECT_EQ(r.body.find("not for the web"), std::string::npos) << path;
    }
}

TEST_F(ScoreServerWebGame, RevalidationHeadAndMethods) {
    const auto first = get("/play/kemet.js");
    // Sends back the tag from the first reply; as the file hasn't changed, the answer is a 304
    // without a body.
    const auto again = get("/play/kemet.js", {{"If-None-Match", first.header("ETag")}});
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    // Another encoding is another representation, with a tag of its own.
    const auto packed = get("/play/kemet.js", {{"Accept-Encoding", "gzip"}});
    // With a shared tag, a cache holding the gzip copy could have it confirmed for a client that
    // asked for the plain one. Vary tells caches to keep the two apart.
    EXPECT_NE(packed.header("ETag"), first.header("ETag"));
    EXPECT_EQ(packed.header("Vary"), "Accept-Encoding");

    // One client for the next three requests, so the GET after the HEAD can show that the
    // connection is still in step.
    auto c = server_->client();
    const auto head = c.request("HEAD", "/play/kemet.js", {}, "");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.empty());
    // HEAD announces the length a GET would send, here the uncompressed size as no encoding was
    // asked for, but sends no body.
    EXPECT_EQ(head.header("Content-Length"), std::to_string(files_["kemet.js"].size()));
    EXPECT_EQ(c.get("/play/icon.png").body, files_["icon.png"]);  // the connection carried on after HEAD

    EXPECT_EQ(c.post("/play/index.html", "x=1", "application/x-www-form-urlencoded").status, 405);
    const auto bare = get("/play");
    EXPECT_EQ(bare.status, 301);
    // The final slash matters to the page: its script is named "kemet.js", which resolves to
    // /play/kemet.js from "/play/" but to /kemet.js from "/play".
    EXPECT_EQ(bare.header("Location"), "/play/");
}

TEST_F(ScoreServerWebGame, TheBoardLinksToTheGame) {
    const auto [status, html] = server_->get("/");
    ASSERT_EQ(status, 200);
    EXPECT_NE(html.find("<a href=\"/play/\">"), std::string::npos);
}

// An unset folder simply turns the game off, while one that is set but missing is an error at
// startup.
TEST(ScoreServerWebGameSetup, WithoutAFolderThereIsNoGameAndNoLink) {
    TestServer server;
    EXPECT_EQ(server.get("/play/").first, 404);
    EXPECT_EQ(server.get("/").second.find("/play/"), std::string::npos);
    TempDir dir;
    TestServerConfig config;
    config.options.webDir = (dir.path() / "missing").string();
    // The error has to reach the constructor's caller, so it must come before run() starts on its
    // own thread, where an uncaught exception would end the process.
    EXPECT_THROW(TestServer(std::move(config)), ServerError);
}

// A hash part is a run of hex digits between two dots: 8 and 16 digits pass, 6 are too few.
// Getting this wrong is costly, as a name taken for hashed is cached for a year without asking
// again.
TEST(ScoreServerWebGameNames, HashedNamesAndTypes) {
    EXPECT_TRUE(hashedName("kemet.3f9a1c2e.wasm"));
    EXPECT_TRUE(hashedName("assets/app.0123456789abcdef.js"));
    EXPECT_FALSE(hashedName("kemet.wasm"));
    EXPECT_FALSE(hashedName("3f9a1c2e3f.wasm"));  // the whole name is not a hash part
    EXPECT_FALSE(hashedName("kemet.3f9a1c.wasm"));
    EXPECT_EQ(webContentType("a.wasm"), "application/wasm");
    // Without a dot there is no extension, so the name falls back to the general binary type even
    // though it spells a known one.
    EXPECT_EQ(webContentType("wasm"), "application/octet-stream");
}

}  // namespace
}  // namespace kemet::scores::test
