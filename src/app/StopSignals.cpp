#include "app/StopSignals.h"

#include <unistd.h>

#include <csignal>

namespace kemet {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnStop(int) {
    stopRequested = 1;
    // The headless driver may be waiting for its next line, or about to: with its input gone the read
    // ends at once, whenever the signal came.
    ::close(0);
}

}  // namespace

void InstallStopSignals() {
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool StopRequested() {
    return stopRequested != 0;
}

}  // namespace kemet
