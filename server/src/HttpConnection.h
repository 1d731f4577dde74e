#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include "ConnectionHub.h"

namespace kemet::scores {

// Serves one accepted connection until it closes: requests read under a deadline and within the
// hub's limits, answered one after another (pipelined ones too) by the hub's workers. `address`
// holds a slot of the hub's AddressSlots, given back when the connection ends.
void serveHttp(ConnectionHub& hub, boost::asio::ip::tcp::socket socket, std::string address);
void serveHttps(ConnectionHub& hub, boost::asio::ip::tcp::socket socket, std::string address,
                boost::asio::ssl::context& tls);

}  // namespace kemet::scores
