/*
 * Builds the probe's JSON view from the shared form state. WindowToJson gathers all of it into one
 * object: the window facts, the control table, the form's texts, the query records, each named
 * panel's recorded operations (through OpToJson) and the accessibility facts. Text held as GBK
 * goes through Utf8FromGbk, which re-encodes the UTF-16 units from GbkToUtf16 as UTF-8, and paths
 * pass through RelativePath first. Every level is a std::map, so the written keys come out sorted
 * whatever order they are inserted in here.
 */
#include "probe/probe_json.h"

#include <cstdio>

#include "drawing/gbk_to_unicode.h"
#include "program/form_state.h"
#include "program/form_table.h"
#include "program/globals.h"

namespace qc {
namespace {

// Six uppercase hex digits, red then green then blue; the buffer holds those six and the
// terminating zero.
std::string Hex(Colour c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
  return buffer;
}

std::string Utf(std::string_view utf8) {
  return std::string(utf8);
}

JsonArray Texts(const TextArray& texts) {
  JsonArray array;
  // TextArray is read from index 1 through Size() inclusive.
  for (int i = 1; i <= texts.Size(); ++i)
    array.emplace_back(Utf8FromGbk(texts.Get(i)));
  return array;
}

// Paths are reported relative to the run directory, in the "TP/name" form.
std::string RelativePath(const Text& path) {
  Text relative = path;
  // The prefix test compares bytes, so case must match, and any backslashes left after the prefix
  // are dropped. For example, run directory C:\run and path C:\run\tp\a.bmp give tp\a.bmp, then
  // tp/a.bmp, then TP/a.bmp.
  if (!RunDirectory.empty() && relative.compare(0, RunDirectory.size(), RunDirectory) == 0) {
    relative.erase(0, RunDirectory.size());
    while (!relative.empty() && relative.front() == '\\')
      relative.erase(0, 1);
  }
  for (char& c : relative) {
    if (c == '\\')
      c = '/';
  }
  std::string text = Utf8FromGbk(relative);
  // Only the first two letters are rewritten, and only when a slash follows them, so any casing of
  // tp/ becomes TP/ while the rest of the path keeps its case.
  if (text.size() >= 3 && (text[0] == 't' || text[0] == 'T') &&
      (text[1] == 'p' || text[1] == 'P') && text[2] == '/')
    text.replace(0, 2, "TP");
  return text;
}

struct OpVisitor {
  JsonObject operator()(const ClearRectOp& op) const {
    return {{"op", "ClearRect"}, {"rect", JsonInts({op.left, op.top, op.right, op.bottom})}};
  }
  JsonObject operator()(const DrawLineOp& op) const {
    return {{"op", "DrawLine"},
            {"from", JsonInts({op.x1, op.y1})},
            {"to", JsonInts({op.x2, op.y2})},
            {"colour", Hex(op.colour)}};
  }
  JsonObject operator()(const WriteAtOp& op) const {
    JsonValue font;
    // Without a font the member is still written, as null.
    if (op.font) {
      font = JsonObject{
          {"face", Utf8FromGbk(op.font->face)}, {"size", op.font->size}, {"bold", op.font->bold}};
    }
    return {{"op", "WriteAt"},
            {"at", JsonInts({op.x, op.y})},
            {"text", Utf8FromGbk(op.text)},
            {"font", font},
            {"colour", Hex(op.colour)}};
  }
  JsonObject operator()(const DrawPictureOp& op) const {
    return {{"op", "DrawPicture"},
            {"rect", JsonInts({op.left, op.top, op.width, op.height})},
            {"format", op.format ? JsonValue(*op.format) : JsonValue()},
            {"sha1", op.sha1}};
  }
  JsonObject operator()(const DrawImageOp& op) const {
    return {{"op", "DrawImage"},
            {"rect", JsonArray{op.x, op.y, op.width, op.height}},
            {"path", RelativePath(op.path)},
            {"loaded", op.loaded}};
  }
};

}  // namespace

std::string Utf8FromGbk(const Text& text) {
  std::string out;
  for (const char16_t unit : GbkToUtf16(text)) {
    // GBK holds no character outside the basic plane, so every unit is one code point.
    const auto c = static_cast<unsigned>(unit);
    // Each unit takes one to three bytes: for example U+00E9 gives C3 A9 and U+4E2D gives E4 B8
    // AD.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

JsonObject OpToJson(const PanelOp& op) {
  return std::visit(OpVisitor{}, op);
}

JsonObject WindowToJson(const WindowFacts& window, const std::vector<QueryRecord>& queries) {
  FormState& form = Form();
  JsonObject root;
  root["caption"] = window.captionUtf8;
  root["client_size"] = JsonInts({window.clientWidth, window.clientHeight});

  // The array is indexed by the control kind's integer value, so that enum's values must run from
  // 0 to 4 in this order.
  static constexpr const char* kKinds[] = {"DrawPanel", "PicBox", "SuperBtn", "EditBox",
                                           "TransLabel"};
  JsonArray controls;
  for (const ControlSpec& spec : FormControlsTable()) {
    controls.emplace_back(
        JsonObject{{"name", Utf(spec.name)},
                   {"kind", kKinds[static_cast<int>(spec.kind)]},
                   {"parent", Utf(spec.parent)},
                   {"rect", JsonInts({spec.left, spec.top, spec.width, spec.height})}});
  }
  root["controls"] = controls;
  root["search_text"] = Utf8FromGbk(form.searchBox.Get());
  root["title_label"] = Utf8FromGbk(form.titleLabel.Get());
  root["region_label"] = Utf8FromGbk(form.regionLabel.Get());
  root["tooltip"] = Utf8FromGbk(form.tooltip.Get());
  root["city_slots"] = Texts(CitySlots);
  root["nearby_conditions"] = Texts(NearbyConditions);

  JsonArray queryArray;
  for (const QueryRecord& query : queries) {
    JsonObject start;
    // A panel named twice keeps its last index.
    for (const auto& [panel, index] : query.start)
      start[panel] = index;
    queryArray.emplace_back(JsonObject{{"city", Utf8FromGbk(query.city)}, {"start", start}});
  }
  root["queries"] = queryArray;

  JsonObject panels;
  for (const NamedPanel& named : NamedPanels(form)) {
    JsonArray ops;
    for (const PanelOp& op : named.panel->Ops())
      ops.emplace_back(OpToJson(op));
    panels[Utf(named.name)] = ops;
  }
  root["panels"] = panels;

  // What the window exposes to assistive technology, as the platform's view read it back.
  JsonObject accessible;
  for (const AccessibleFacts& panel : window.accessible) {
    JsonObject entry{{"name", panel.name}, {"description", panel.description}};
    // The items member appears only for a panel exposed as a list; an empty list still writes an
    // empty array.
    if (panel.items) {
      JsonArray items;
      for (const std::string& item : *panel.items)
        items.emplace_back(item);
      entry["items"] = items;
    }
    // Entries are keyed by control name, so a repeated name keeps only the last panel's facts.
    accessible[panel.control] = entry;
  }
  root["accessible"] = accessible;
  return root;
}

}  // namespace qc
