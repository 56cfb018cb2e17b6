/*
 * Header names match exactly and case-sensitively, and a repeated header yields its first value.
 */
#include "support/http_portal.h"

namespace qc::test {

std::string RequestHead::Header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (key == name)
      return value;
  }
  return "<missing>";
}

}  // namespace qc::test
