/*
 * Starts a private PostgreSQL server for the tests by running its command line tools. The
 * constructor finds the binaries, picks the user to run as and makes a folder, then start()
 * creates and launches the cluster. Any failure leaves uri_ empty and a reason in whyNot_, so
 * tests can skip instead of failing. The destructor stops the server before it deletes the folder.
 */
#include "PgCluster.h"

#include <unistd.h>

#include <cstdlib>

namespace kemet::scores::test {

namespace {

namespace fs = std::filesystem;

// The environment variable wins and is not checked here, so a wrong path shows up later as a
// failed initdb. Otherwise the first listed version with both tools is taken.
fs::path findPgBin() {
    if (const char* env = std::getenv("KEMET_PG_BIN")) return env;
    for (const char* version : {"15", "16", "17", "14", "13"}) {
        const fs::path bin = fs::path("/usr/lib/postgresql") / version / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl")) return bin;
    }
    return {};
}

// Returns 0 on success. Output is dropped to keep the test log readable.
int run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

}  // namespace

PgCluster& PgCluster::shared() {
    // Built on the first call and destroyed at normal process exit, which is what stops the
    // server.
    static PgCluster cluster;
    return cluster;
}

PgCluster::PgCluster() {
    bin_ = findPgBin();
    if (bin_.empty()) {
        whyNot_ = "PostgreSQL server binaries not found (install the postgresql package or set KEMET_PG_BIN)";
        return;
    }
    if (geteuid() == 0) {
        if (run("id -u postgres") != 0) {
            whyNot_ = "running as root and there is no postgres user to run the cluster";
            return;
        }
        asUser_ = "runuser -u postgres -- ";
    }
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real path.
    std::string pattern = (fs::temp_directory_path() / "kemet-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        whyNot_ = "cannot make a temporary folder";
        return;
    }
    root_ = pattern;
    if (!start()) uri_.clear();
}

bool PgCluster::start() {
    // mkdtemp makes a folder only its owner can enter, so as root it must be handed over before
    // initdb runs as postgres.
    if (!asUser_.empty() && run("chown postgres " + root_.string()) != 0) {
        whyNot_ = "cannot hand the cluster folder to postgres";
        return false;
    }
    const std::string data = (root_ / "data").string();
    const std::string initdb = asUser_ + (bin_ / "initdb").string() + " -D " + data +
                               " -A trust -U kemet -E UTF8 --locale=C --no-sync";
    if (run(initdb) != 0) {
        whyNot_ = "initdb failed";
        return false;
    }
    // Unix socket only: no port to collide with, nothing reachable from outside. -w waits until ready.
    const std::string options = "-c listen_addresses='' -k " + root_.string() + " -F";
    const std::string start = asUser_ + (bin_ / "pg_ctl").string() + " -D " + data + " -l " +
                              (root_ / "log").string() + " -w -t 60 -o \"" + options + "\" start";
    if (run(start) != 0) {
        whyNot_ = "pg_ctl start failed (see " + (root_ / "log").string() + ")";
        return false;
    }
    // Set last, because a non-empty uri_ is what marks the cluster as available.
    uri_ = "postgresql://kemet@/postgres?host=" + root_.string();
    return true;
}

std::string PgCluster::freshDatabase() {
    const std::string name = "kemet_test_" + std::to_string(++databases_);
    run(asUser_ + (bin_ / "createdb").string() + " -h " + root_.string() + " -U kemet " + name);
    return "postgresql://kemet@/" + name + "?host=" + root_.string();
}

PgCluster::~PgCluster() {
    // Immediate mode skips the clean shutdown, which is fine for data that is deleted next.
    if (!uri_.empty())
        run(asUser_ + (bin_ / "pg_ctl").string() + " -D " + (root_ / "data").string() +
            " -m immediate -w stop");
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
}

}  // namespace kemet::scores::test
