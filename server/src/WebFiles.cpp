/*
 * Loads a folder of web files into memory and answers requests from that copy. The constructor
 * first collects the contents of the whole tree, then turns them into assets with type, tag, cache
 * rule and packed copies; it needs both passes because a file's ready-made .gz or .br copy may be
 * met before or after it. serve() decodes the request path into a key, looks it up, picks an
 * encoding and adds the headers. After construction the asset map is only read, so a changed file
 * on disk shows up after a restart.
 */
#include "WebFiles.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace kemet::scores {

namespace fs = std::filesystem;

namespace {

// 256 MiB. The limit also keeps sizes well inside zlib's 32-bit input and output counters, which
// gzipOf fills by a narrowing cast.
constexpr std::uintmax_t kLargestFile = 256u << 20;

// Searched from the top for the first matching suffix. The leading dot keeps similar endings
// apart: "a.mjs" does not end with ".js".
const std::array<std::pair<std::string_view, std::string_view>, 24> kTypes = {{
    {".html", "text/html; charset=utf-8"},
    {".htm", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".data", "application/octet-stream"},
    {".css", "text/css; charset=utf-8"},
    {".txt", "text/plain; charset=utf-8"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".webp", "image/webp"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".ogg", "audio/ogg"},
    {".wav", "audio/wav"},
    {".mp3", "audio/mpeg"},
    {".ttf", "font/ttf"},
    {".otf", "font/otf"},
    {".woff2", "font/woff2"},
    {".map", "application/json"},
    {".xml", "application/xml"},
}};

// Already compressed formats gain nothing from another pass.
bool compressible(std::string_view type) {
    return type.starts_with("text/") || type == "application/wasm" || type == "application/json" ||
           type == "application/manifest+json" || type == "application/octet-stream" ||
           type == "image/svg+xml" || type == "application/xml" || type == "font/ttf" || type == "font/otf" ||
           type == "audio/wav" || type == "image/x-icon";
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Packs in one call. Adding 16 to the window bits of 15 asks zlib for a gzip wrapper instead of a
// zlib one, which is what the "gzip" content encoding means.
std::optional<std::string> gzipOf(const std::string& data) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    // deflateBound gives the worst-case size, so a single deflate with Z_FINISH has room to end
    // the stream; another result than Z_STREAM_END counts as failure.
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    // total_out is read before deflateEnd releases the stream's state.
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<std::string> brotliOf(const std::string& data) {
    // size works both ways: it tells the encoder the room in the buffer and comes back as the
    // length written. A bound of 0 means that the input is too large for brotli's estimate.
    std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
    if (size == 0) return std::nullopt;
    std::string out(size, '\0');
    if (!BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                               reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                               reinterpret_cast<std::uint8_t*>(out.data())))
        return std::nullopt;
    out.resize(size);
    return out;
}

// A copy is kept only when it saves something worth a header.
std::shared_ptr<const std::string> worthIt(std::optional<std::string> packed, std::size_t plain) {
    // A packed copy must save more than 64 bytes: for 1000 plain bytes, 935 packed are kept and
    // 936 are dropped. A failed packing gives null too, and serve() then falls back to another
    // form.
    if (!packed || packed->size() + 64 >= plain) return nullptr;
    return std::make_shared<const std::string>(std::move(*packed));
}

std::string etagOf(const std::string& data) {
    // FNV-1a over the bytes and their length: the tag changes whenever the file does.
    std::uint64_t h = 1469598103934665603ULL;
    // Bytes are taken as unsigned, since a negative char would be sign-extended and flip the upper
    // bits of the hash.
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    // The quotes belong to the tag, as HTTP requires. Two quotes, 16 hash digits, a dash, at most
    // 16 size digits and the final zero take 36 characters.
    char buf[48];
    std::snprintf(buf, sizeof buf, "\"%016llx-%zx\"", static_cast<unsigned long long>(h), data.size());
    return buf;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether the client's Accept-Encoding takes `coding` (named, and not with q=0).
bool accepts(std::string_view header, std::string_view coding) {
    while (!header.empty()) {
        const std::size_t comma = header.find(',');
        std::string_view item = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        const std::size_t semi = item.find(';');
        std::string_view name = item.substr(0, semi);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        // The first entry with the wanted name decides. For "gzip;q=0, br", gzip is refused and br
        // taken; a "*" entry matches neither name.
        if (!equalsIgnoringCase(name, coding)) continue;
        if (semi == std::string_view::npos) return true;
        const std::string_view params = item.substr(semi + 1);
        const std::size_t q = params.find("q=");
        if (q == std::string_view::npos) return true;
        const std::string_view value = params.substr(q + 2);
        double weight = 0;
        const auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), weight);
        // A weight that does not parse counts as a refusal, so the client gets a form it can
        // surely read.
        return err == std::errc{} && weight > 0;
    }
    return false;
}

}  // namespace

std::string webContentType(std::string_view name) {
    for (const auto& [ext, type] : kTypes) {
        if (name.size() > ext.size() && name.ends_with(ext)) return std::string(type);
    }
    return "application/octet-stream";
}

bool hashedName(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    // Any dot-separated part of eight or more hex digits before the extension.
    std::size_t start = 0;
    while (start < base.size()) {
        std::size_t end = base.find('.', start);
        if (end == std::string_view::npos) break;  // the last part is the extension
        const std::string_view part = base.substr(start, end - start);
        // The first part never counts, even when it is all hex digits. In "game.3f9a1c2e.wasm" the
        // part from 5 to 13 has eight hex digits and matches; "3f9a1c2e.js" does not.
        if (start > 0 && part.size() >= 8 &&
            part.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos)
            return true;
        start = end + 1;
    }
    return false;
}

// Decodes first and checks segments afterwards, so "%2e%2e" and "%2F" meet the same rules as the
// characters they stand for. Decoding happens once: "%252e" stays the literal text "%2e".
std::optional<std::string> webRelativePath(std::string_view path) {
    if (!path.starts_with(WebFiles::kMount)) return std::nullopt;
    path.remove_prefix(WebFiles::kMount.size());
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '%') {
            // Both digits must lie inside the path: "%41" at the very end passes, "%4" is refused.
            if (i + 2 >= path.size()) return std::nullopt;
            const int hi = hexValue(path[i + 1]);
            const int lo = hexValue(path[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        // Without the cast, UTF-8 bytes from 0x80 up could be negative and be taken for control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '\\') return std::nullopt;
        out.push_back(c);
    }
    // A folder stands for its index page: "/play/" gives "index.html" and "/play/sub/" gives
    // "sub/index.html".
    if (out.empty() || out.back() == '/') out += "index.html";
    std::size_t start = 0;
    while (start <= out.size()) {
        // find returns npos for the last segment; clamping it to the size makes start end up one
        // past the size, which stops the loop.
        const std::size_t end = std::min(out.find('/', start), out.size());
        const std::string_view segment = std::string_view(out).substr(start, end - start);
        if (segment.empty() || segment == "." || segment == ".." || segment.front() == '.')
            return std::nullopt;
        start = end + 1;
    }
    return out;
}

WebFiles::WebFiles(const fs::path& folder) {
    std::error_code ec;
    const fs::path root = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root))
        throw std::runtime_error("--web " + folder.string() + " is not a folder");
    // Resolves links before comparing with the root. A dangling link cannot be resolved and so
    // counts as outside.
    const auto inside = [&](const fs::path& p) {
        const fs::path real = fs::canonical(p, ec);
        if (ec) return false;
        const auto rel = real.lexically_relative(root);
        return !rel.empty() && *rel.begin() != "..";
    };
    std::map<std::string, std::string> contents;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string rel = p.lexically_relative(root).generic_string();
        const bool hidden = p.filename().string().starts_with(".");
        // Links are tested before hidden names, so a hidden link that leads outside is counted as
        // skipped, while other hidden entries are passed over without counting.
        if (it->is_symlink(ec) && !inside(p)) {
            ++skipped_;
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (hidden) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        // On an error file_size returns the largest possible value, so a file whose size cannot be
        // read is skipped here as well.
        if (it->file_size(ec) > kLargestFile) {
            ++skipped_;
            continue;
        }
        contents.emplace(rel, readFile(p));
    }
    for (auto& [rel, data] : contents) {
        // A .gz or .br beside a file is its compressed copy, not a file of its own.
        if (rel.ends_with(".gz") && contents.count(rel.substr(0, rel.size() - 3))) continue;
        if (rel.ends_with(".br") && contents.count(rel.substr(0, rel.size() - 3))) continue;
        Asset a;
        a.type = webContentType(rel);
        a.etag = etagOf(data);
        // Pages and manifests revalidate even under a hashed name. "no-cache" still lets the
        // browser store them, but it must ask again, and the tag can then earn a 304.
        const bool revalidate = rel.ends_with(".html") || rel.ends_with(".webmanifest") || !hashedName(rel);
        a.cacheControl = revalidate ? "no-cache" : "public, max-age=31536000, immutable";
        if (compressible(a.type)) {
            // Copies from the folder are preferred to packing here. Their entries still hold their
            // bytes, because the loop skips them above and never moves them out.
            const auto gz = contents.find(rel + ".gz");
            const auto br = contents.find(rel + ".br");
            a.gzip = worthIt(gz != contents.end() ? std::optional(gz->second) : gzipOf(data), data.size());
            a.brotli =
                worthIt(br != contents.end() ? std::optional(br->second) : brotliOf(data), data.size());
        }
        // Moves the bytes out of the map, so it must follow the hashing and packing. The key stays
        // behind, which the .gz and .br checks rely on.
        a.plain = std::make_shared<const std::string>(std::move(data));
        assets_.emplace(rel, std::move(a));
    }
}

HttpResponse WebFiles::serve(const HttpRequest& request) const {
    const std::string_view path = request.path();
    // Redirects before the method check. Relative links in the page would otherwise resolve
    // against "/" instead of "/play/".
    if (path == "/play") {
        HttpResponse r = textResponse(301, "moved to /play/\n");
        r.headers.emplace_back("Location", "/play/");
        return r;
    }
    if (request.method != "GET" && request.method != "HEAD") {
        HttpResponse r = textResponse(405, "method not allowed\n");
        r.headers.emplace_back("Allow", "GET, HEAD");
        return r;
    }
    const auto rel = webRelativePath(path);
    // A path that was refused and a name that does not exist give the same 404.
    const auto it = rel ? assets_.find(*rel) : assets_.end();
    if (it == assets_.end()) return textResponse(404, "not found\n");
    const Asset& a = it->second;
    HttpResponse r;
    r.contentType = a.type;
    std::string etag = a.etag;
    const std::string_view acceptEncoding = request.header("Accept-Encoding");
    // Brotli wins whenever the client accepts it, whatever weight it gives to gzip. The body is
    // shared with the asset, not copied.
    if (a.brotli && accepts(acceptEncoding, "br")) {
        r.sharedBody = a.brotli;
        r.headers.emplace_back("Content-Encoding", "br");
        // The suffix goes inside the closing quote, so each encoding has its own tag and a cache
        // does not mix up their bytes.
        etag.insert(etag.size() - 1, "-br");
    } else if (a.gzip && accepts(acceptEncoding, "gzip")) {
        r.sharedBody = a.gzip;
        r.headers.emplace_back("Content-Encoding", "gzip");
        etag.insert(etag.size() - 1, "-gz");
    } else {
        r.sharedBody = a.plain;
    }
    // Needed on plain replies too, or a shared cache could hand a stored form to clients with
    // another Accept-Encoding.
    if (a.gzip || a.brotli) r.headers.emplace_back("Vary", "Accept-Encoding");
    r.headers.emplace_back("Cache-Control", a.cacheControl);
    r.headers.emplace_back("ETag", etag);
    r.headers.emplace_back("X-Content-Type-Options", "nosniff");
    if (a.type.starts_with("text/html")) {
        r.headers.emplace_back("Content-Security-Policy", std::string(kPolicy));
        r.headers.emplace_back("Referrer-Policy", "no-referrer");
    }
    const std::string_view match = request.header("If-None-Match");
    // The search covers lists and weak tags such as W/"...". As the quotes are part of the tag,
    // the plain tag does not match inside its "-br" form.
    if (!match.empty() && (match == etag || match == "*" || match.find(etag) != std::string_view::npos)) {
        r.status = 304;
        r.sharedBody.reset();
    }
    return r;
}

}  // namespace kemet::scores
