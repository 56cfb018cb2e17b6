/*
 * Opens the acceptor either by adopting a passed descriptor, or by opening, binding and listening
 * on the loopback port. Each step runs only if the one before succeeded, and the first failure is
 * thrown.
 */
#include <sys/socket.h>

#include <stdexcept>
#include <string>

#include "portal/server/listening_socket.h"

namespace qc::portal {

void OpenListening(boost::asio::ip::tcp::acceptor& acceptor, int port, int passedFd) {
  namespace ip = boost::asio::ip;
  boost::system::error_code error;
  if (passedFd >= 0) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(passedFd, reinterpret_cast<sockaddr*>(&address), &length);
    // The passed socket's own address family decides the protocol the acceptor is given, so an
    // IPv6 socket is not adopted as IPv4.
    acceptor.assign(address.ss_family == AF_INET6 ? ip::tcp::v6() : ip::tcp::v4(), passedFd, error);
    if (error)
      throw std::runtime_error("portal: cannot take over the passed socket: " + error.message());
    return;
  }
  const ip::tcp::endpoint endpoint(ip::address_v4::loopback(), static_cast<unsigned short>(port));
  acceptor.open(endpoint.protocol(), error);
  if (!error)
    acceptor.set_option(ip::tcp::acceptor::reuse_address(true), error);
  if (!error)
    acceptor.bind(endpoint, error);
  if (!error)
    acceptor.listen(boost::asio::socket_base::max_listen_connections, error);
  if (error)
    throw std::runtime_error("portal: cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
                             error.message());
}

}  // namespace qc::portal
