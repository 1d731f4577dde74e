#include "Options.h"

#include <charconv>
#include <functional>
#include <map>

namespace kemet::scores {

namespace {

bool toNumber(const std::string& text, auto& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

using Setter = std::function<bool(Options&, const std::string&)>;

const std::map<std::string, Setter>& setters() {
    static const std::map<std::string, Setter> all = {
        {"--listen",
         [](Options& o, const std::string& v) {
             const auto l = parseListen(v);
             if (l) o.server.listen = *l;
             return l.has_value();
         }},
        {"--cert", [](Options& o, const std::string& v) { return !(o.server.certFile = v).empty(); }},
        {"--key", [](Options& o, const std::string& v) { return !(o.server.keyFile = v).empty(); }},
        {"--db", [](Options& o, const std::string& v) { return !(o.db = v).empty(); }},
        {"--db-read", [](Options& o, const std::string& v) { return !(o.readDb = v).empty(); }},
        {"--threads",
         [](Options& o, const std::string& v) {
             return toNumber(v, o.server.threads) && o.server.threads > 0;
         }},
        {"--io-threads",
         [](Options& o, const std::string& v) {
             return toNumber(v, o.server.ioThreads) && o.server.ioThreads > 0;
         }},
        {"--max-connections",
         [](Options& o, const std::string& v) {
             return toNumber(v, o.server.maxConnections) && o.server.maxConnections > 0;
         }},
        {"--connections-per-address",
         [](Options& o, const std::string& v) {
             return toNumber(v, o.server.connectionsPerAddress) && o.server.connectionsPerAddress >= 0;
         }},
        {"--web", [](Options& o, const std::string& v) { return !(o.server.webDir = v).empty(); }},
        {"--db-connections",
         [](Options& o, const std::string& v) {
             return toNumber(v, o.dbConnections) && o.dbConnections > 0;
         }},
        {"--upload-rate",
         [](Options& o, const std::string& v) {
             return toNumber(v, o.server.uploadRate) && o.server.uploadRate >= 0;
         }},
        {"--upload-burst",
         [](Options& o, const std::string& v) {
             return toNumber(v, o.server.uploadBurst) && o.server.uploadBurst >= 1;
         }},
        {"--client-address-header",
         [](Options& o, const std::string& v) { return !(o.server.clientAddressHeader = v).empty(); }},
    };
    return all;
}

}  // namespace

Checked<Options> parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--quiet") {
            o.quiet = true;
            continue;
        }
        const auto it = setters().find(arg);
        if (it == setters().end()) return Checked<Options>::refused("unknown option " + arg);
        if (i + 1 >= args.size()) return Checked<Options>::refused(arg + " needs a value");
        if (!it->second(o, args[++i]))
            return Checked<Options>::refused("bad value for " + arg + ": " + args[i]);
    }
    if (o.server.certFile.empty() != o.server.keyFile.empty())
        return Checked<Options>::refused("--cert and --key go together");
    if (o.server.certFile.empty() && !isLoopback(o.server.listen.host))
        return Checked<Options>::refused("refusing plain HTTP on " + o.server.listen.host +
                                         ": give --cert and --key, or listen on a loopback address");
    return Checked<Options>::ok(std::move(o));
}

std::string usage() {
    return "usage: kemet-scores [options]\n"
           "  --listen ADDR:PORT          where to listen (default 127.0.0.1:8443; [::1]:PORT for IPv6)\n"
           "  --cert FILE --key FILE      serve HTTPS; without them plain HTTP, loopback only\n"
           "  --db sqlite:PATH            SQLite file (default sqlite:kemet-scores.db)\n"
           "  --db postgresql://...       PostgreSQL connection URI, for more than one server process\n"
           "  --db-read postgresql://...  a replica to read boards and positions from (uploads go to --db)\n"
           "  --db-connections N          store connections (default 16)\n"
           "  --threads N                 workers answering requests (default two per core, at least 16)\n"
           "  --io-threads N              threads reading and writing connections (default one per core)\n"
           "  --max-connections N         connections held at most (default: what the open-file limit "
           "allows)\n"
           "  --connections-per-address N connections one client address may hold (default 64; 0 = no cap)\n"
           "  --upload-rate R             uploads per second per client address (default 1; 0 = no limit)\n"
           "  --upload-burst N            uploads a client may send at once (default 20)\n"
           "  --client-address-header H   take the client address from header H (behind a balancer)\n"
           "  --web DIR                   also serve the built web game in DIR at /play/\n"
           "  --quiet                     no request log\n";
}

}  // namespace kemet::scores
