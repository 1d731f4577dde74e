// kemet-scores: the online score server of Kemet.
#include <pthread.h>

#include <csignal>
#include <iostream>
#include <mutex>
#include <thread>

#include "CommandLine.h"
#include "HttpServer.h"
#include "Options.h"
#include "StoreFactory.h"

using namespace kemet::scores;

namespace {

// SIGINT and SIGTERM are taken by one thread that waits for them, so stopping runs as normal code
// rather than inside a signal handler. Blocked before any other thread starts, so all inherit it.
sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        std::cerr << CommandLine::refusalLine("kemet-scores", parsed.error);
        return 2;
    }
    Options options = *parsed.value;
    if (options.help) {
        std::cout << usage();
        return 0;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    static std::mutex logMutex;
    if (!options.quiet) {
        options.server.log = [](const std::string& line) {
            std::lock_guard lock(logMutex);
            std::cerr << line << '\n';
        };
    }
    const long files = raiseOpenFileLimit();
    try {
        auto store = openStore(options.db, options.readDb, options.dbConnections);
        ScoreService service(*store, Clock::system());
        HttpServer server(service, options.server);
        const int port = server.bind();
        std::cerr << "kemet-scores: serving " << (server.tls() ? "https" : "http") << " on "
                  << options.server.listen.host << ":" << port << "\n";
        std::cerr << "kemet-scores: holds up to " << server.maxConnections()
                  << " connections (open-file limit " << files << ")";
        if (options.server.connectionsPerAddress > 0)
            std::cerr << ", " << options.server.connectionsPerAddress << " per client address";
        std::cerr << "\n";
        if (!options.server.webDir.empty())
            std::cerr << "kemet-scores: the web game at /play/: " << server.webFiles() << " files from "
                      << options.server.webDir << "\n";
        std::thread waiter([&server, signals] {
            int which = 0;
            sigwait(&signals, &which);
            server.stop();
        });
        server.run();
        // Stopped by a signal, or the server ended on its own: either way the waiter must go.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
    } catch (const std::exception& e) {
        std::cerr << "kemet-scores: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
