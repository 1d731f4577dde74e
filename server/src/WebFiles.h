#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "HttpMessage.h"

namespace kemet::scores {

// A built web game served at /play/: every file of its folder read once at start, with a gzip
// and a brotli copy of what compresses (or the .gz/.br files the build left beside it). Requests
// only ever look names up among those files, so no path can reach outside the folder, and a link
// inside it that leads outside is left out.
class WebFiles {
  public:
    static constexpr std::string_view kMount = "/play/";
    // What the game's page may do: its own script files and WebAssembly, fetches and the service
    // worker from this origin; nothing inline, nothing from elsewhere.
    static constexpr std::string_view kPolicy =
        "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; img-src 'self'; "
        "style-src 'self'; font-src 'self'; media-src 'self'; manifest-src 'self'; worker-src 'self'; "
        "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

    // Reads the folder; throws std::runtime_error when it is not one.
    explicit WebFiles(const std::filesystem::path& folder);

    // GET or HEAD of a path under /play/ (or /play itself).
    HttpResponse serve(const HttpRequest& request) const;
    std::size_t files() const { return assets_.size(); }
    std::size_t skipped() const { return skipped_; }

    struct Asset {
        std::string type;
        std::string cacheControl;
        std::string etag;
        std::shared_ptr<const std::string> plain;
        std::shared_ptr<const std::string> gzip;    // null when it does not pay
        std::shared_ptr<const std::string> brotli;  // null when it does not pay
    };

  private:
    std::map<std::string, Asset, std::less<>> assets_;  // by path below the folder, "a/b.js"
    std::size_t skipped_ = 0;
};

// The MIME type served for a file name.
std::string webContentType(std::string_view name);
// Hashed names ("game.3f9a1c2e.wasm") never change content: cached for a year; others revalidate.
bool hashedName(std::string_view name);
// "/play/a%20b/c.js" to "a b/c.js"; empty optional for anything that is not a plain relative name
// (".." or "." segments, empty segments, backslashes, control characters, bad escapes).
std::optional<std::string> webRelativePath(std::string_view path);

}  // namespace kemet::scores
