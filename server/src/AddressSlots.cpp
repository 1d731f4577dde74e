#include "AddressSlots.h"

namespace kemet::scores {

bool AddressSlots::take(const std::string& address) {
    std::lock_guard lock(mutex_);
    int& n = held_[address];
    if (perAddress_ > 0 && n >= perAddress_) {
        if (n == 0) held_.erase(address);
        return false;
    }
    ++n;
    return true;
}

void AddressSlots::give(const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto it = held_.find(address);
    if (it == held_.end()) return;
    if (--it->second <= 0) held_.erase(it);
}

int AddressSlots::held(const std::string& address) const {
    std::lock_guard lock(mutex_);
    const auto it = held_.find(address);
    return it == held_.end() ? 0 : it->second;
}

}  // namespace kemet::scores
