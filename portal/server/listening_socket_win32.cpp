// winsock2.h brings windows.h, after itself as it must be.
#include <winsock2.h>

#include <stdexcept>
#include <string>

#include "portal/server/listening_socket.h"

namespace qc::portal {

void OpenListening(boost::asio::ip::tcp::acceptor& acceptor, int port, int passedFd) {
  namespace ip = boost::asio::ip;
  if (passedFd >= 0)
    throw std::runtime_error("portal: a passed socket is a Linux service manager's");
  const ip::tcp::endpoint endpoint(ip::address_v4::loopback(), static_cast<unsigned short>(port));
  boost::system::error_code error;
  acceptor.open(endpoint.protocol(), error);
  if (!error) {
    // Without it another program could bind the same port with SO_REUSEADDR and take requests.
    using Exclusive = boost::asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>;
    acceptor.set_option(Exclusive(true), error);
    const SOCKET socket = acceptor.native_handle();
    SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
  }
  if (!error)
    acceptor.bind(endpoint, error);
  if (!error)
    acceptor.listen(SOMAXCONN, error);
  if (error)
    throw std::runtime_error("portal: cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
                             error.message());
}

}  // namespace qc::portal
