/*
 * Turns the command line into Options and prints the help from the same list. declare() names each
 * option once, with its help text and a callable that checks the value and writes it into a field.
 * parseOptions() runs that list over the arguments and then applies the rules that span several
 * options, while usage() only asks it for its text.
 */
#include "Options.h"

#include "CommandLine.h"

namespace kemet::scores {

namespace {

constexpr const char* kSynopsis = "usage: kemet-scores [options]\n";
constexpr std::size_t kColumn = 30;

// A number of at least `low`, else what it must be.
template <class T>
CommandLine::Take atLeast(T& out, T low, const std::string& needs) {
    // An empty string means the value was taken; anything else is the complaint to show. `out` is
    // held by reference, so the Options must outlive the CommandLine, while `low` and `needs` are
    // copied. Writing the test as !(n >= low) also turns away NaN, which n < low would let
    // through.
    return [&out, low, needs](const std::string& v) {
        T n{};
        if (!readNumber(v, n) || !(n >= low)) return needs;
        out = n;
        return std::string();
    };
}

// Any text but the empty one.
CommandLine::Take text(std::string& out, const std::string& needs) {
    // Checks for emptiness alone; what the text means is left to whoever uses the field. A refused
    // value leaves `out` as it was.
    return [&out, needs](const std::string& v) {
        if (v.empty()) return needs;
        out = v;
        return std::string();
    };
}

// The server's options, in the order the help lists them.
void declare(CommandLine& line, Options& o) {
    ServerOptions& s = o.server;
    line.value("--listen", "ADDR:PORT", "where to listen (default 127.0.0.1:8443; [::1]:PORT for IPv6)",
               [&s](const std::string& v) -> std::string {
                   // Parsed into a local first, so that a bad address leaves the default in place.
                   const auto listen = parseListen(v);
                   if (!listen) return "needs ADDR:PORT ([::1]:PORT for IPv6)";
                   s.listen = *listen;
                   return {};
               });
    // The pairing with --key cannot be checked here, since the two may come in either order;
    // parseOptions() does it once everything is read.
    line.value("--cert", "FILE", "serve HTTPS with this certificate (PEM), with --key",
               text(s.certFile, "needs a file"));
    line.value("--key", "FILE", "its key (PEM); without them plain HTTP, loopback only",
               text(s.keyFile, "needs a file"));
    line.value("--db", "STORE",
               "sqlite:PATH, a SQLite file (default sqlite:kemet-scores.db), or a\n"
               "postgresql://... connection URI, for more than one server process",
               text(o.db, "needs sqlite:PATH or a postgresql:// URI"));
    line.value("--db-read", "postgresql://...",
               "a replica to read boards and positions from (uploads go to --db)",
               text(o.readDb, "needs a postgresql:// URI"));
    line.value("--db-connections", "N", "store connections (default 16)",
               atLeast(o.dbConnections, 1, "needs a whole number of at least 1"));
    // 0 stands for "automatic" in ServerOptions but is refused when typed: leaving the option out
    // is how to get it. The same goes for --io-threads and --max-connections.
    line.value("--threads", "N", "workers answering requests (default two per core, at least 16)",
               atLeast(s.threads, 1, "needs a whole number of at least 1"));
    line.value("--io-threads", "N", "threads reading and writing connections (default one per core)",
               atLeast(s.ioThreads, 1, "needs a whole number of at least 1"));
    line.value("--max-connections", "N",
               "connections held at most (default: what the open-file limit allows)",
               atLeast(s.maxConnections, 1, "needs a whole number of at least 1"));
    // Here 0 is a real choice, no cap, so the minimum is 0.
    line.value("--connections-per-address", "N",
               "connections one client address may hold (default 64; 0 = no cap)",
               atLeast(s.connectionsPerAddress, 0, "needs a whole number of at least 0"));
    // The minimum has to be written 0.0: atLeast() deduces one type from both the field and the
    // minimum, and a plain 0 next to a double would not compile.
    line.value("--upload-rate", "R", "uploads per second per client address (default 1; 0 = no limit)",
               atLeast(s.uploadRate, 0.0, "needs a number of at least 0"));
    line.value("--upload-burst", "N", "uploads a client may send at once (default 20)",
               atLeast(s.uploadBurst, 1.0, "needs a number of at least 1"));
    line.value("--client-address-header", "H", "take the client address from header H (behind a balancer)",
               text(s.clientAddressHeader, "needs a header name"));
    line.value("--web", "DIR", "also serve the built web game in DIR at /play/",
               text(s.webDir, "needs a folder"));
    line.flag("--quiet", o.quiet, "no request log");
    line.flag("--help,-h", o.help, "this text");
}

}  // namespace

Checked<Options> parseOptions(const std::vector<std::string>& args) {
    Options o;
    CommandLine line(kSynopsis, kColumn);
    declare(line, o);
    // A refused argument ends the parse, and the partly filled Options are dropped with it.
    if (const std::string error = line.parse(args); !error.empty()) return Checked<Options>::refused(error);
    if (o.server.certFile.empty() != o.server.keyFile.empty())
        return Checked<Options>::refused("--cert and --key go together");
    // Judged after parsing, when both the address and the certificate are final. The defaults
    // pass, being plain HTTP on loopback; another host passes only with --cert and --key.
    if (o.server.certFile.empty() && !isLoopback(o.server.listen.host))
        return Checked<Options>::refused("refusing plain HTTP on " + o.server.listen.host +
                                         ": give --cert and --key, or listen on a loopback address");
    return Checked<Options>::ok(std::move(o));
}

std::string usage() {
    CommandLine line(kSynopsis, kColumn);
    // Only gives declare() fields to bind to; nothing is parsed, so they keep their defaults.
    Options unused;
    declare(line, unused);
    return line.help();
}

}  // namespace kemet::scores
