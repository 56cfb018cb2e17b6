/*
 * Runs one connection as a chain of asynchronous steps on its own strand. Admit registers it with
 * the shared cap, ReadHead and OnHead take one head, and Answer picks the response. AskPages hands
 * page work to the workers and posts the result back, Send writes it, and OnSent either reads the
 * next head or ends through Finish and Drain. Each step holds the session through
 * shared_from_this, so it lives while a read, write or job is pending, and its destructor removes
 * it from the cap.
 */
#include "portal/server/http_session.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/http/write.hpp>

#include <exception>
#include <utility>

#include "portal/page/not_found_page.h"
#include "portal/server/served_content.h"

namespace qc::portal {
namespace {

// Where a head ends: just past its blank line, whether lines end in CRLF or LF alone.
struct HeadEndMatch {
  template <typename Iterator>
  std::pair<Iterator, bool> operator()(Iterator begin, Iterator end) const {
    // A head ends at LF LF or at LF CR LF; in a CRLF head, the LF ending the last header line is
    // followed by CR LF, so both endings are found starting from an LF.
    for (Iterator at = begin; at != end; ++at) {
      if (*at != '\n')
        continue;
      Iterator next = at;
      if (++next == end)
        return {at, false};  // the next read may complete it: look again from here
      if (*next == '\n')
        return {++next, true};
      if (*next == '\r') {
        if (++next == end)
          return {at, false};
        if (*next == '\n')
          return {++next, true};
      }
    }
    return {end, false};
  }
};

}  // namespace
}  // namespace qc::portal

// Lets async_read_until take HeadEndMatch as its match condition.
template <>
struct boost::asio::is_match_condition<qc::portal::HeadEndMatch> : std::true_type {};

namespace qc::portal {
namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;

constexpr std::string_view kPlain = "text/plain";
constexpr std::chrono::seconds kDrainTime{1};
// Drain reads at most this much, within kDrainTime, before the socket is closed anyway.
constexpr std::size_t kMaxDrainBytes = 64 * 1024;

std::shared_ptr<const std::string> PageOf(const CityPages& pages, const std::string& city) {
  if (!pages)
    return nullptr;
  try {
    return pages(city);
  } catch (...) {
    // A source that breaks on one request answers it as an unknown city; the server goes on.
    return nullptr;
  }
}

}  // namespace

HttpSession::HttpSession(net::ip::tcp::socket socket, ServingShared& shared)
    : stream_(std::move(socket)), shared_(shared), id_(shared.nextId++) {}

HttpSession::~HttpSession() {
  shared_.cap.Remove(id_);
}

void HttpSession::Start() {
  net::dispatch(stream_.get_executor(),
                boost::beast::bind_front_handler(&HttpSession::Admit, shared_from_this()));
}

void HttpSession::Admit() {
  boost::system::error_code ignored;
  // Answers go out at once, not held back to be merged with a next one that never comes.
  stream_.socket().set_option(net::ip::tcp::no_delay(true), ignored);
  // The closer may be called from another connection's strand, so it posts the close onto this
  // session's executor. It holds only a weak pointer, so it keeps no session alive.
  auto close = [weak = weak_from_this(), executor = stream_.get_executor()] {
    net::post(executor, [weak] {
      if (std::shared_ptr<HttpSession> session = weak.lock())
        session->stream_.close();
    });
  };
  ConnectionCap::Admission admission = shared_.cap.Admit(id_, std::move(close));
  if (admission.closeGivingWay)
    admission.closeGivingWay();
  if (!admission.admitted) {
    stream_.close();
    return;
  }
  ReadHead(shared_.limits.headTime);
}

void HttpSession::ReadHead(std::chrono::milliseconds time) {
  // One deadline for the whole head, however it is cut into reads.
  stream_.expires_after(time);
  net::async_read_until(stream_, net::dynamic_buffer(buffer_, shared_.limits.maxHeadBytes),
                        HeadEndMatch{},
                        boost::beast::bind_front_handler(&HttpSession::OnHead, shared_from_this()));
}

void HttpSession::OnHead(boost::system::error_code error, std::size_t size) {
  // not_found is what async_read_until reports when maxHeadBytes fill before the head ends. Such a
  // head is still parsed and observed, cut at what was read, and answered with 431.
  const bool tooLong = error == net::error::not_found;
  if (error && !tooLong) {
    stream_.close();
    return;
  }
  // Marked before answering, so this connection cannot be chosen to give way while its answer is
  // under way.
  shared_.cap.Mark(id_, ConnectionState::Answering);
  const LoggedRequest request =
      ParseHead(std::string_view(buffer_).substr(0, tooLong ? buffer_.size() : size));
  if (shared_.observer)
    shared_.observer(request);
  if (tooLong) {
    buffer_.clear();
    Send(431, kPlain, "Request Header Fields Too Large", Route{});
    return;
  }
  // Only this head is erased; bytes a client pipelined after it stay in buffer_ for the next read.
  buffer_.erase(0, size);
  Answer(RouteRequest(request));
}

void HttpSession::Answer(const Route& route) {
  switch (route.kind) {
    case RouteKind::CityPage:
      AskPages(route);
      return;
    case RouteKind::Icon: {
      const std::span<const std::uint8_t> icon = ServedIcon(route.icon);
      if (icon.empty())
        break;
      Send(200, "image/png",
           std::string_view(reinterpret_cast<const char*>(icon.data()), icon.size()), route);
      return;
    }
    case RouteKind::NotFound:
      break;
    case RouteKind::CrossSite:
      Send(403, kPlain, "Forbidden", route);
      return;
    case RouteKind::BadRequest:
      Send(400, kPlain, "Bad Request", route);
      return;
    case RouteKind::MethodNotAllowed:
      Send(405, kPlain, "Method Not Allowed", route);
      return;
  }
  Send(404, kPageType, NotFoundBody(), route);
}

void HttpSession::AskPages(const Route& route) {
  // Runs on a worker thread and touches only shared_.pages and the executor. The page is posted
  // back to the session's executor, with self keeping the session alive until then.
  auto ask = [self = shared_from_this(), route] {
    std::shared_ptr<const std::string> page = PageOf(self->shared_.pages, route.city);
    net::post(self->stream_.get_executor(), [self, route, page = std::move(page)]() mutable {
      if (!page) {
        self->Send(404, kPageType, NotFoundBody(), route);
        return;
      }
      // page_ owns the bytes that response_'s span points into, until OnSent releases them.
      self->page_ = std::move(page);
      self->Send(200, kPageType, *self->page_, route);
    });
  };
  if (!shared_.workers.Submit(std::move(ask))) {
    // A refused job ends the connection after the 503, whatever the client asked for.
    Route busy = route;
    busy.keepAlive = false;
    Send(503, kPlain, "Service Unavailable", busy);
  }
}

void HttpSession::Send(unsigned status, std::string_view type, std::string_view body,
                       const Route& route) {
  // Clearing first drops any header left on response_ from the previous answer on this connection.
  response_ = {};
  response_.result(status);
  response_.version(11);
  response_.set(http::field::content_type, type);
  if (status == 405)
    response_.set(http::field::allow, "GET, HEAD");
  response_.content_length(body.size());
  response_.keep_alive(route.keepAlive);
  // Said outright, so that an HTTP/1.0 client that asked to keep the connection knows it may.
  if (route.keepAlive)
    response_.set(http::field::connection, "keep-alive");
  if (!route.headOnly)
    response_.body() = http::span_body<const char>::value_type(body.data(), body.size());
  stream_.expires_after(shared_.limits.sendTime);
  http::async_write(
      stream_, response_,
      [self = shared_from_this(), keepAlive = route.keepAlive](
          boost::system::error_code error, std::size_t) { self->OnSent(error, keepAlive); });
}

void HttpSession::OnSent(boost::system::error_code error, bool keepAlive) {
  // Released once the write has ended, so neither the page nor the span over it outlives its
  // answer.
  page_.reset();
  response_ = {};
  if (error) {
    stream_.close();
    return;
  }
  if (!keepAlive) {
    Finish();
    return;
  }
  // Bytes already buffered mean a next head has begun, so it gets the head deadline and counts as
  // reading; otherwise the connection waits idle with idleTime.
  if (buffer_.empty()) {
    shared_.cap.Mark(id_, ConnectionState::Idle);
    ReadHead(shared_.limits.idleTime);
  } else {
    shared_.cap.Mark(id_, ConnectionState::ReadingHead);
    ReadHead(shared_.limits.headTime);
  }
}

void HttpSession::Finish() {
  // A closing connection counts as idle, so at the bound it can be chosen to give way ahead of any
  // connection still reading its head.
  shared_.cap.Mark(id_, ConnectionState::Idle);
  boost::system::error_code ignored;
  stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
  stream_.expires_after(kDrainTime);
  Drain();
}

void HttpSession::Drain() {
  stream_.async_read_some(
      net::buffer(drain_),
      [self = shared_from_this()](boost::system::error_code error, std::size_t size) {
        self->drained_ += size;
        if (error || self->drained_ >= kMaxDrainBytes) {
          self->stream_.close();
          return;
        }
        self->Drain();
      });
}

}  // namespace qc::portal
