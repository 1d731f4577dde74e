#pragma once
// The command line of kemet-scores-load.
#include <string>
#include <vector>

#include "LoadRun.h"
#include "Validation.h"

namespace kemet::scores::load {

struct LoadOptions {
    LoadConfig config;
    bool help = false;
};

// `args` without the program's name.
Checked<LoadOptions> parseLoadOptions(const std::vector<std::string>& args);
std::string loadUsage();

}  // namespace kemet::scores::load
