#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace kemet::scores {

// Open connections per client address, so one address cannot hold every connection the server
// can take. A cap of 0 counts without limit.
class AddressSlots {
  public:
    explicit AddressSlots(int perAddress) : perAddress_(perAddress) {}

    // Takes a slot for `address`; false (and nothing taken) when it already holds the cap.
    bool take(const std::string& address);
    void give(const std::string& address);
    int held(const std::string& address) const;

  private:
    int perAddress_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, int> held_;
};

}  // namespace kemet::scores
