#pragma once
// What the product server does with a request head: which answer it gets and whether the
// connection stays open after it. It reads the head only; it sends nothing and calls no source.

#include <string>

#include "portal/server/portal_request.h"

namespace qc::portal {

enum class RouteKind {
  CityPage,          // ask the pages for `city`
  Icon,              // the embedded picture `icon`, or the 404 page
  NotFound,          // the 404 page
  CrossSite,         // 403: a browser asked on behalf of a web page
  BadRequest,        // 400: not an HTTP/1.x request for a path
  MethodNotAllowed,  // 405: neither GET nor HEAD
};

struct Route {
  RouteKind kind = RouteKind::NotFound;
  std::string city;  // CityPage: the decoded GBK name
  std::string icon;  // Icon: the name without ".png"
  bool headOnly = false;
  // The client asked to keep the connection and sent no body the server would have to skip.
  bool keepAlive = false;
};

Route RouteRequest(const LoggedRequest& request);

}  // namespace qc::portal
