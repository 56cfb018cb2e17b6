// The product server under load: 50 clients on kept-alive connections asking for one city whose
// page is ready, as fast as the answers come. Reports answers per second, the latency of one
// request (p50, p99) and the process's resident memory before and after the run.
#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "portal/page/gbk.h"
#include "portal/server/portal_server.h"
#include "portal/simulated/table_pages.h"
#include "support/resident_memory.h"

namespace qc {
namespace {

namespace net = boost::asio;
using net::ip::tcp;
using Clock = std::chrono::steady_clock;

// All clients share one io_context driven by io.run() in the benchmark thread, and each keeps at
// most one request outstanding, so at most 50 requests are in flight at a time.
constexpr int kClients = 50;

// One kept-alive connection sending its next request as soon as the last answer is whole.
class LoadClient {
 public:
  // The connection is opened synchronously, before timing starts; request_ and latencies_ are
  // references, so the request string and the latency vector must outlive the client. no_delay
  // turns off Nagle's algorithm so each small request leaves at once.
  LoadClient(net::io_context& io, int port, const std::string& request, int requests,
             std::vector<Clock::duration>& latencies)
      : socket_(io), request_(request), left_(requests), latencies_(latencies) {
    socket_.connect(
        tcp::endpoint(net::ip::address_v4::loopback(), static_cast<unsigned short>(port)));
    socket_.set_option(tcp::no_delay(true));
  }

  void Next() {
    // Post-decrement: a client built with requests = 2000 sends exactly 2000, then adds no more
    // work, which lets io.run() return once every client is done.
    if (left_-- == 0)
      return;
    // The clock starts before the write, so a latency covers the write, the server's handling and
    // the full read of the answer.
    sent_ = Clock::now();
    // The next request is sent only from ReadBody, once the whole answer has been read.
    net::async_write(socket_, net::buffer(request_),
                     [this](boost::system::error_code error, std::size_t) {
                       if (!error)
                         ReadHead();
                     });
  }

  bool failed = false;

 private:
  void ReadHead() {
    // The read may go past the blank line into the body; end counts the bytes up to and including
    // "\r\n\r\n", and any surplus stays in buffer_ for ReadBody.
    net::async_read_until(socket_, net::dynamic_buffer(buffer_), "\r\n\r\n",
                          [this](boost::system::error_code error, std::size_t end) {
                            if (error) {
                              failed = true;
                              return;
                            }
                            // The key is matched case-sensitively and only before end, so the same
                            // text inside a body is ignored; with no such header the body is taken
                            // as empty. Example: end = 120 and a length of 5000 give whole = 5120.
                            const std::string key = "Content-Length: ";
                            const std::size_t at = buffer_.find(key);
                            const std::size_t length =
                                at < end ? std::stoul(buffer_.substr(at + key.size())) : 0;
                            ReadBody(end + length);
                          });
  }

  // whole counts the bytes of the full answer from the start of buffer_; only those are erased, so
  // bytes beyond them are kept.
  void ReadBody(std::size_t whole) {
    if (buffer_.size() >= whole) {
      buffer_.erase(0, whole);
      latencies_.push_back(Clock::now() - sent_);
      Next();
      return;
    }
    // Only the shortfall is read, then the check repeats. Example: whole = 5120 with 1400 bytes
    // buffered reads exactly 3720.
    net::async_read(socket_, net::dynamic_buffer(buffer_),
                    net::transfer_exactly(whole - buffer_.size()),
                    [this, whole](boost::system::error_code error, std::size_t) {
                      if (error) {
                        failed = true;
                        return;
                      }
                      ReadBody(whole);
                    });
  }

  tcp::socket socket_;
  const std::string& request_;
  int left_;
  std::vector<Clock::duration>& latencies_;
  Clock::time_point sent_;
  std::string buffer_;
};

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_PortalServerKeepAliveLoad(benchmark::State& state) {
  // Requests per client; Arg(2000) makes 50 × 2000 = 100000 requests in one run.
  const int perClient = static_cast<int>(state.range(0));
  // Taken before the server and its pages exist, so the after value includes them.
  const double before = static_cast<double>(test::ResidentBytes());
  portal::PortalServer server(portal::PortalOptions{.pages = portal::TablePages()});
  // The city name goes into the query as raw GBK bytes. HTTP/1.1 without a Connection header keeps
  // the connection alive.
  const std::string request = "GET /search.php?f=1&c=1&city=" + portal::ToGbk("岳阳") +
                              "&dpc=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n";
  std::vector<Clock::duration> latencies;
  Clock::duration elapsed{};
  for (auto _ : state) {
    latencies.clear();
    // Reserving keeps the vector from reallocating while handlers push into it during the run.
    latencies.reserve(static_cast<std::size_t>(kClients * perClient));
    net::io_context io;
    std::vector<std::unique_ptr<LoadClient>> clients;
    for (int i = 0; i < kClients; ++i)
      clients.push_back(
          std::make_unique<LoadClient>(io, server.Port(), request, perClient, latencies));
    // Taken after every connection is open, so connection set-up is excluded from elapsed and from
    // requests_per_s.
    const Clock::time_point start = Clock::now();
    for (auto& client : clients)
      client->Next();
    // Returns when no handler is left: every client has read its last answer or stopped on an
    // error.
    io.run();
    elapsed = Clock::now() - start;
    for (auto& client : clients) {
      if (client->failed)
        state.SkipWithError("a request failed");
    }
  }
  // Percentiles by rank share × (n − 1), truncated: with 100000 latencies p50 is index 49999 and
  // p99 index 98999.
  std::sort(latencies.begin(), latencies.end());
  const auto at = [&](double share) {
    return latencies.empty()
               ? 0.0
               : Milliseconds(latencies[static_cast<std::size_t>(share * (latencies.size() - 1))]);
  };
  state.counters["requests_per_s"] =
      static_cast<double>(latencies.size()) / std::chrono::duration<double>(elapsed).count();
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["rss_before_MB"] = before / (1024 * 1024);
  state.counters["rss_after_MB"] = static_cast<double>(test::ResidentBytes()) / (1024 * 1024);
}
// Real time is reported because this thread spends the run waiting on sockets. One iteration means
// latencies and elapsed describe a single run.
BENCHMARK(BM_PortalServerKeepAliveLoad)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qc
