#pragma once

#include <string>

#include "HttpMessage.h"
#include "RateLimiter.h"
#include "ScoreService.h"
#include "WebBoard.h"

namespace kemet::scores {

class WebFiles;

struct RouterOptions {
    double uploadRate = 1.0;  // uploads per second and client address
    double uploadBurst = 20;
    std::string clientAddressHeader;  // e.g. X-Forwarded-For behind a balancer
};

// What each path answers: the game's four scripts, the web board, and the web game's files.
// Independent of the transport, and safe to call from many threads at once.
class Router {
  public:
    Router(ScoreService& service, RouterOptions options, const WebFiles* webGame = nullptr);

    HttpResponse handle(const HttpRequest& request);

    // The address the upload limit counts: the peer, or behind a balancer the last entry of the
    // configured header over all its lines (the one the balancer appended; earlier ones are the
    // client's own claim).
    std::string clientAddress(const HttpRequest& request) const;

  private:
    HttpResponse gameClient(const HttpRequest& request, std::string_view script);
    HttpResponse upload(const HttpRequest& request);
    HttpResponse webBoard(const HttpRequest& request, bool index);

    ScoreService& service_;
    WebBoard web_;
    RouterOptions options_;
    RateLimiter uploads_;
    const WebFiles* webGame_;
};

// True when `path` is "/…/kevrit-hs/<script>.php" with any prefix of whole segments; gives the script.
bool gameScript(std::string_view path, std::string_view& script);

}  // namespace kemet::scores
