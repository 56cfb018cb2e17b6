#pragma once
// The probe's view of the window as JSON: caption, controls, texts, globals and every panel's
// operations since start-up. GBK texts are converted to UTF-8, invalid bytes to U+FFFD. Both
// probes (Qt and Win32) build their final.json here, from the same form state and operation
// record; only the caption and the client size come from the real window.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/panel_ops.h"
#include "primitives/text.h"
#include "probe/json_value.h"

namespace qc {

struct QueryRecord {
  Text city;
  // Index into each panel's operations where the query began, by panel name.
  std::vector<std::pair<std::string, int>> start;
};

// What assistive technology learns of one panel, as the platform's window exposes it (UTF-8).
struct AccessibleFacts {
  std::string control;  // the panel's form name
  std::string name;
  std::string description;
  std::optional<std::vector<std::string>> items;  // a panel exposed as a list: its items
};

// What the probe reads from the platform's window itself.
struct WindowFacts {
  std::string captionUtf8;
  int clientWidth = 0;
  int clientHeight = 0;
  std::vector<AccessibleFacts> accessible;
};

std::string Utf8FromGbk(const Text& text);
JsonObject OpToJson(const PanelOp& op);
JsonObject WindowToJson(const WindowFacts& window, const std::vector<QueryRecord>& queries);

}  // namespace qc
