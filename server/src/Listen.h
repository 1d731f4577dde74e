#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kemet::scores {

struct ListenAddress {
    std::string host = "127.0.0.1";
    int port = 8443;
};

// "ADDR:PORT", with IPv6 addresses in brackets ("[::1]:8443"). Port 0 picks a free one.
std::optional<ListenAddress> parseListen(std::string_view text);

// Plain HTTP is only allowed where nothing leaves the machine.
bool isLoopback(const std::string& host);

}  // namespace kemet::scores
