/*
 * Splits a listen address into host and port, and tells whether a host stands for the local
 * machine. Neither function resolves names or opens sockets.
 */
#include "Listen.h"

#include <arpa/inet.h>

#include <charconv>

namespace kemet::scores {

std::optional<ListenAddress> parseListen(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::string_view portText = text.substr(colon + 1);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return std::nullopt;
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string_view::npos) {
        return std::nullopt;  // a bare IPv6 address is ambiguous with its port
    }
    int port = -1;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The whole port text must be a number in range: an empty port, "80x" and "65536" are refused,
    // and so is "-1", which from_chars itself accepts.
    if (ec != std::errc{} || end != portText.data() + portText.size() || port < 0 || port > 65535)
        return std::nullopt;
    return ListenAddress{std::string(host), port};
}

bool isLoopback(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    // ntohl puts the first byte on top, so every 127.x.x.x address counts, not just the default
    // one.
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

}  // namespace kemet::scores
