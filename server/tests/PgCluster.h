#pragma once

#include <filesystem>
#include <string>

namespace kemet::scores::test {

// A throwaway PostgreSQL cluster in a temporary folder, listening on a unix socket only.
// PostgreSQL refuses to run as root, so as root it runs as the package's "postgres" user.
// Started on first use in a test process, stopped when the process ends.
class PgCluster {
  public:
    static PgCluster& shared();

    bool available() const { return !uri_.empty(); }
    const std::string& whyNot() const { return whyNot_; }
    // A libpq URI to a fresh database; each call makes a new one so tests do not share rows.
    std::string freshDatabase();

    ~PgCluster();

  private:
    PgCluster();
    bool start();

    std::filesystem::path root_;
    std::filesystem::path bin_;
    std::string asUser_;  // "runuser -u postgres -- " when root
    std::string uri_;
    std::string whyNot_;
    int databases_ = 0;
};

}  // namespace kemet::scores::test
