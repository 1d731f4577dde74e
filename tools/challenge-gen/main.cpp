// kemet-challenge-gen: draws the weekly challenge's week files (content/challenge/README.md).
#include <iostream>
#include <string>
#include <vector>

#include "challenge-gen/ChallengeGenCommand.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    // The log's lines reach stdout through --verbose; stderr keeps only a failure.
    engine::Log::SetEcho(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kemet::challenge_gen::RunChallengeGen(args, std::cout, std::cerr);
}
