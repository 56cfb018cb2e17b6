#include "query/icon_cache.h"

#include <algorithm>

#include "drawing/picture_decoding.h"
#include "primitives/files.h"
#include "program/globals.h"
#include "query/fetched_icons.h"
#include "query/http_get.h"
#include "query/png_structure.h"
#include "query/portal_host.h"
#include "query/query_budget.h"
#include "query/query_cancel.h"

namespace qc {
namespace {

// A path under the cache folder that can never name a file, for names we refuse.
constexpr char kNoIcon[] = "\\TP\\\x01refused";

}  // namespace

DecodedPicture CheckedIcon(const Bytes& body, bool complete) {
  if (!complete || BytesLength(body) <= kSmallestIcon)
    return {};
  // The structure first: it bounds the picture's size before a decoder sees a byte of it.
  const std::optional<PngSize> size = WholePngSize(body);
  if (!size || size->width > kLargestIconSide || size->height > kLargestIconSide)
    return {};
  // Right chunks and checksums can still frame image data that does not inflate. The reader that
  // will draw the file decides, so that what is stored is what can be drawn.
  return DecodeImageFile(body);
}

bool IsStorableIcon(const Bytes& body, bool complete) {
  return !CheckedIcon(body, complete).IsNull();
}

Text SubstituteIconName(const Text& name) {
  return name == "zhenxue" ? Text("xiaoxue") : name;
}

bool IsSafeIconName(const Text& name) {
  // Wildcards too: the existence test would take them as patterns and match other icons. The
  // Windows file functions also read "<", ">" and '"' as wildcards, and refuse "|".
  if (name.find_first_of("/\\:*?<>\"|") != Text::npos)
    return false;
  if (name.find("..") != Text::npos)
    return false;
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

Text ResolveIcon(const Text& rawName, const Text& fileSuffix, const Text& downloadSuffix) {
  const Text name = SubstituteIconName(rawName);
  // A page whose pattern found no icon gives no name: there is nothing to ask the portal for,
  // and the bare suffix is no icon's file.
  if (name.empty())
    return ConcatText({RunDirectory, kNoIcon});
  // The name comes from the page; one that could climb out of the cache folder is refused
  // before it reaches the file system or the network.
  if (!IsSafeIconName(name) || !IsSafeIconName(fileSuffix) || !IsSafeIconName(downloadSuffix)) {
    return ConcatText({RunDirectory, kNoIcon});
  }
  // The folder is created as TP; on a file system that tells the cases apart the icon paths
  // must use the same form.
  const Text path = ConcatText({RunDirectory, "\\TP\\", name, fileSuffix});
  if (FileExists(path))
    return path;

  // Asked once per query, whatever came back: a second answer to the same name would cost the
  // query's time for the same bytes.
  if (FetchedInThisQuery(path))
    return path;

  // A portal that let one icon time out is not asked for the others: each would wait as long.
  if (IconDownloadsStopped())
    return path;
  const HttpResponse response = HttpFetch(
      ConcatText({" ", "http://", PortalHost(), "/images/yb3/78_78/", name, downloadSuffix}),
      HttpCallBounds{kLargestIconBody, QueryDeadline(), QueryCancelFlag()});
  if (response.timedOut)
    StopIconDownloads();
  // A cached file is used for ever: an error page, a cut transfer or a broken picture stored
  // under the icon's name would leave its place empty for good, so only a whole icon is kept.
  DecodedPicture picture = CheckedIcon(response.body, response.complete);
  // Stored, it is drawn from its file like every cached icon. Where the file cannot be written
  // the picture is drawn all the same, from memory, for the rest of the query.
  if (!picture.IsNull() && WriteFileBytes(path, response.body))
    picture = DecodedPicture();
  NoteFetchedIcon(path, std::move(picture));
  return path;
}

}  // namespace qc
