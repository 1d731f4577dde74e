#include "ConnectionHub.h"

#include <vector>

namespace kemet::scores {

ConnectionHub::ConnectionHub(boost::asio::io_context& io_, Router& router_, int workerCount,
                             ConnectionLimits limits_, int perAddress,
                             std::function<void(const std::string&)> log_)
    : io(io_),
      router(router_),
      workers(static_cast<std::size_t>(workerCount)),
      limits(limits_),
      slots(perAddress),
      log(std::move(log_)) {}

std::uint64_t ConnectionHub::enter(std::weak_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    const std::uint64_t id = ++next_;
    open_.emplace(id, std::move(connection));
    return id;
}

void ConnectionHub::leave(std::uint64_t id) {
    std::function<void()> done;
    {
        std::lock_guard lock(mutex_);
        open_.erase(id);
        if (open_.empty() && onEmpty_) done = std::exchange(onEmpty_, nullptr);
    }
    if (done) done();
}

std::size_t ConnectionHub::open() const {
    std::lock_guard lock(mutex_);
    return open_.size();
}

void ConnectionHub::stopAll(std::function<void()> onEmpty) {
    std::vector<std::shared_ptr<Connection>> all;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, weak] : open_) {
            if (auto c = weak.lock()) all.push_back(std::move(c));
        }
        if (open_.empty()) {
            onEmpty();
            return;
        }
        onEmpty_ = std::move(onEmpty);
    }
    for (const auto& c : all)
        c->stopSoon();
}

void ConnectionHub::forgetStop() {
    std::lock_guard lock(mutex_);
    onEmpty_ = nullptr;
}

}  // namespace kemet::scores
