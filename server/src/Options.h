#pragma once

#include <string>
#include <vector>

#include "HttpServer.h"
#include "Validation.h"

namespace kemet::scores {

struct Options {
    ServerOptions server;
    std::string db = "sqlite:kemet-scores.db";
    std::string readDb;  // a PostgreSQL replica for boards and positions
    int dbConnections = 16;
    bool quiet = false;
    bool help = false;
};

// Command-line options of kemet-scores (without the program name).
Checked<Options> parseOptions(const std::vector<std::string>& args);

std::string usage();

}  // namespace kemet::scores
