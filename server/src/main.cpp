// kemet-scores: the online score server of Kemet.
#include <csignal>
#include <iostream>
#include <mutex>

#include "HttpServer.h"
#include "Options.h"
#include "StoreFactory.h"

using namespace kemet::scores;

namespace {

// Null until the port is bound. It is a global because std::signal takes a plain function pointer,
// which cannot carry the server.
HttpServer* running = nullptr;

void onSignal(int) {
    if (running) running->stop();
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // The exit code is 2 for bad arguments, 1 for an exception while opening or serving, and 0 for
    // help or a normal stop.
    if (!parsed) {
        std::cerr << "kemet-scores: " << parsed.error << "\n" << usage();
        return 2;
    }
    Options options = *parsed.value;
    if (options.help) {
        std::cout << usage();
        return 0;
    }
    // Static, so the lambda needs no capture and the mutex outlives the server that logs through
    // it.
    static std::mutex logMutex;
    if (!options.quiet) {
        options.server.log = [](const std::string& line) {
            std::lock_guard lock(logMutex);
            std::cerr << line << '\n';
        };
    }
    try {
        // Each object is built on the one before, so leaving the block destroys the server first
        // and the store last.
        auto store = openStore(options.db, options.readDb, options.dbConnections);
        ScoreService service(*store, Clock::system());
        HttpServer server(service, options.server);
        const int port = server.bind();
        std::cerr << "kemet-scores: serving " << (server.tls() ? "https" : "http") << " on "
                  << options.server.listen.host << ":" << port << "\n";
        running = &server;
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        server.run();
        running = nullptr;
    } catch (const std::exception& e) {
        std::cerr << "kemet-scores: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
