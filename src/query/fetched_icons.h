#pragma once
// What the running query has downloaded, by the icon's cache path: whether it asked the portal
// already, and the picture of an icon it could not store. It lets a query draw an icon that the
// file system would not take (a TP that is a file, a read-only or full disk) and ask for each
// icon once. It keeps nothing outside a query and nothing across queries: the next query asks
// again. It downloads and stores nothing itself (icon_cache.h does).

#include "drawing/decoded_picture.h"
#include "primitives/text.h"

namespace qc {

// Opens the memory of one query for its lifetime; QueryCity holds one.
class FetchedIcons {
 public:
  FetchedIcons();
  ~FetchedIcons();
  FetchedIcons(const FetchedIcons&) = delete;
  FetchedIcons& operator=(const FetchedIcons&) = delete;
};

// Notes that the running query downloaded the icon of that path, with the picture to draw when
// its file could not be written; a null picture when the file was written or the body refused.
void NoteFetchedIcon(const Text& path, DecodedPicture unstored);
bool FetchedInThisQuery(const Text& path);
// The picture the running query holds for that path; nullptr when it holds none.
const DecodedPicture* UnstoredIcon(const Text& path);

}  // namespace qc
