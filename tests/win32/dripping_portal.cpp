// Winsock comes before anything that includes <windows.h>.
#include <winsock2.h>

#include "win32/dripping_portal.h"

#include <chrono>

namespace qc::test {

DrippingPortal::DrippingPortal() : listening_(INVALID_SOCKET) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
    return;
  listening_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  // Port 0 in the address lets the system pick a free port, which getsockname reads back; any
  // failure leaves host_ empty and starts no thread.
  if (listening_ == INVALID_SOCKET ||
      bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listening_, 4) != 0 ||
      getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  host_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  server_ = std::thread([this] { Serve(); });
}

DrippingPortal::~DrippingPortal() {
  // Set before the socket closes, so Serve leaves its loop after the failed accept, or within 100
  // ms if it is dripping to a client.
  stopping_ = true;
  if (listening_ != INVALID_SOCKET)
    closesocket(listening_);  // ends the accept
  if (server_.joinable())
    server_.join();
  WSACleanup();
}

void DrippingPortal::Serve() {
  while (!stopping_) {
    const SOCKET client = accept(listening_, nullptr, nullptr);
    if (client == INVALID_SOCKET)
      return;
    char request[4096];
    // The request is read once and otherwise ignored.
    recv(client, request, sizeof request, 0);
    const char head[] = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";
    bool open = send(client, head, sizeof head - 1, 0) > 0;
    // Up to 600 bytes, 100 ms apart, keep a connection open for about a minute; a failed send
    // means the client has gone.
    for (int i = 0; open && !stopping_ && i < 600; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      open = send(client, "x", 1, 0) == 1;
    }
    closesocket(client);
  }
}

}  // namespace qc::test
