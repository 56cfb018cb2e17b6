/*
 * Hashes the 54 strip files into a digest-to-index map, then looks up each DrawPicture op's sha1
 * text from the last query's start onward.
 */
#include "e2e/drawn_pictures.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <cstdio>
#include <map>
#include <string>

namespace qc::test {

std::vector<int> DrawnStripPictures(const ProbeRunner& probe, const ProbeResult& result,
                                    const char* panel) {
  constexpr int kStripPictures = 54;
  std::map<std::string, int> stripIndexOf;
  for (int i = 0; i < kStripPictures; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "strip-%02d.bmp", i);
    QFile file(QString::fromStdString((probe.OutDir() / name).string()));
    // Any missing strip file yields an empty result, never a partial map.
    if (!file.open(QIODevice::ReadOnly))
      return {};
    // Lowercase hex matches the ops' sha1 text; byte-equal strip files keep the first index, since
    // emplace ignores a duplicate key.
    stripIndexOf.emplace(
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex().toStdString(),
        i);
  }
  const QJsonArray queries = result.final["queries"].toArray();
  const int start = queries.last().toObject()["start"].toObject()[panel].toInt();
  const QJsonArray ops = PanelOps(result.final, panel);
  std::vector<int> drawn;
  for (int i = start; i < ops.size(); ++i) {
    const QJsonObject op = ops[i].toObject();
    if (op["op"].toString() != "DrawPicture")
      continue;
    auto found = stripIndexOf.find(op["sha1"].toString().toStdString());
    drawn.push_back(found == stripIndexOf.end() ? -1 : found->second);
  }
  return drawn;
}

}  // namespace qc::test
