/*
 * Chooses who answers a request by its path, then by its method, and turns the service's replies
 * into HTTP ones. Game scripts are matched first, then the web game if there is one, then the two
 * board pages; whatever is left gets a 404. Uploads alone pass through the rate limiter, keyed by
 * the client address worked out at the end.
 */
#include "Router.h"

#include <array>

#include "FormData.h"
#include "WebFiles.h"

namespace kemet::scores {

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr std::string_view kScriptFolder = "kevrit-hs/";

// The order matters: gameClient() picks the service call by index and treats the third name as
// what remains. Adding or moving a name means changing it as well.
constexpr std::array<std::string_view, 3> kReadScripts = {
    "get_highscore_kevrit", "get_player_position_kevrit", "get_player_position_campaign_kevrit"};
constexpr std::string_view kUploadScript = "send_score_kevrit";

// HEAD is routed exactly like GET, and the reply built for it here still has its body.
bool isRead(std::string_view method) {
    return method == "GET" || method == "HEAD";
}

HttpResponse fromReply(Reply reply) {
    return textResponse(reply.status, std::move(reply.body));
}

// A path that exists, asked with a method it does not serve.
HttpResponse notAllowed(std::string_view allow) {
    HttpResponse r = textResponse(405, "method not allowed\n");
    // HTTP requires a 405 to list the methods that do work.
    r.headers.emplace_back("Allow", std::string(allow));
    return r;
}

}  // namespace

// Accepts the script folder at any depth, so "/kevrit-hs/a.php" and "/x/kevrit-hs/a.php" both give
// "a". `script` becomes a view into `path` and is left alone when the answer is false.
bool gameScript(std::string_view path, std::string_view& script) {
    const std::size_t at = path.rfind(kScriptFolder);
    // The folder must be a whole path segment: "/my-kevrit-hs/a.php" fails on the "-" before it.
    // Testing for 0 first keeps path[at - 1] in range.
    if (at == std::string_view::npos || at == 0 || path[at - 1] != '/') return false;
    std::string_view rest = path.substr(at + kScriptFolder.size());
    if (!rest.ends_with(".php") || rest.find('/') != std::string_view::npos) return false;
    rest.remove_suffix(4);
    script = rest;
    return true;
}

// uploads_ is built from options_, since the parameter has been moved from by then. The web game
// is not owned: it must outlive the router, and null means there is none.
Router::Router(ScoreService& service, RouterOptions options, const WebFiles* webGame)
    : service_(service),
      web_(service),
      options_(std::move(options)),
      uploads_(options_.uploadRate, options_.uploadBurst, service.clock().steady),
      webGame_(webGame) {
    web_.linkWebGame(webGame_ != nullptr);
}

HttpResponse Router::handle(const HttpRequest& request) {
    const std::string_view path = request.path();
    std::string_view script;
    if (gameScript(path, script)) {
        if (script == kUploadScript) return request.method == "POST" ? upload(request) : notAllowed("POST");
        for (std::string_view known : kReadScripts) {
            if (script == known)
                return isRead(request.method) ? gameClient(request, script) : notAllowed("GET, HEAD");
        }
        // A path shaped like a script but with an unknown name ends here and does not fall through
        // to the web game or the boards.
        return textResponse(404, "not found\n");
    }
    if (webGame_ && (path == "/play" || path.starts_with(WebFiles::kMount))) return webGame_->serve(request);
    if (path == "/" || path == "/board") {
        if (!isRead(request.method)) return notAllowed("GET, HEAD");
        return webBoard(request, path == "/");
    }
    return textResponse(404, "not found\n");
}

HttpResponse Router::gameClient(const HttpRequest& request, std::string_view script) {
    const auto query = parseForm(request.query());
    if (!query) return textResponse(400, "malformed query string\n");
    if (script == kReadScripts[0]) return fromReply(service_.highscores(*query));
    if (script == kReadScripts[1]) return fromReply(service_.regionPositions(*query));
    // No test needed: handle() passes on only names from kReadScripts, so this is the third.
    return fromReply(service_.challengePosition(*query));
}

HttpResponse Router::upload(const HttpRequest& request) {
    // Counted before the body is looked at, so a malformed upload uses up the client's allowance
    // too.
    if (!uploads_.allow(clientAddress(request))) return textResponse(429, "too many uploads, try later\n");
    // A prefix test, so that parameters such as "; charset=utf-8" may follow. A missing header
    // reads as empty and is refused.
    if (!request.header("Content-Type").starts_with("application/x-www-form-urlencoded"))
        return textResponse(415, "expected a form body\n");
    const auto form = parseForm(request.body);
    if (!form) return textResponse(400, "malformed form body\n");
    return fromReply(service_.upload(*form));
}

HttpResponse Router::webBoard(const HttpRequest& request, bool index) {
    Reply reply;
    if (index) {
        reply = web_.index();
    } else {
        const auto query = parseForm(request.query());
        if (!query) return textResponse(400, "malformed query string\n");
        reply = web_.board(*query);
    }
    HttpResponse r = fromReply(std::move(reply));
    // Other statuses keep the plain text type set by textResponse(), as their bodies are messages.
    if (r.status == 200) r.contentType = kHtml;
    // Lets the page use inline styles and nothing else: a script, image or stylesheet file added
    // to it would be blocked by the browser.
    r.headers.emplace_back("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    return r;
}

// Takes the last entry of the last such header line, the one added by the nearest proxy; earlier
// entries are whatever arrived with the request. "a, b" gives "b" once blanks are removed. With no
// header configured, no such line, or nothing after the final comma, the connection's own peer is
// used.
std::string Router::clientAddress(const HttpRequest& request) const {
    if (options_.clientAddressHeader.empty()) return request.peer;
    const auto lines = request.headerLines(options_.clientAddressHeader);
    if (lines.empty()) return request.peer;
    const std::string_view header = lines.back();
    const std::size_t comma = header.rfind(',');
    std::string last(comma == std::string_view::npos ? header : header.substr(comma + 1));
    std::erase(last, ' ');
    std::erase(last, '\t');
    return last.empty() ? request.peer : last;
}

}  // namespace kemet::scores
