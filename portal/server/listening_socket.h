#pragma once
// The server's listening socket on 127.0.0.1, opened the way each platform needs: on Linux
// reusable at once after a restart, or the socket systemd passed; on Windows held exclusively
// and not inherited by programs the portal starts. It accepts nothing itself.

#include <boost/asio/ip/tcp.hpp>

namespace qc::portal {

// Opens `acceptor` listening on 127.0.0.1:port, or takes over `passedFd` when it is >= 0 (Linux
// only). Throws std::runtime_error when the port cannot be bound.
void OpenListening(boost::asio::ip::tcp::acceptor& acceptor, int port, int passedFd);

}  // namespace qc::portal
