#pragma once
// The condition icons from the portal, cached in the TP folder next to the program so that
// each is downloaded once, also across runs. A cached file is never refreshed, so only a body
// that arrived whole and holds a whole PNG of icon size is ever stored; anything else is
// dropped and asked for again at the next use.

#include <cstddef>

#include "drawing/decoded_picture.h"
#include "primitives/text.h"

namespace qc {

// The path of the icon's file in the cache, downloading it first when it is missing. The file
// may still be missing when the path is returned: where it could not be written, the running
// query holds the picture under that path (fetched_icons.h), and DrawPanelIcon draws it from
// there; otherwise the caller's load draws nothing. A query downloads each icon at most once.
// An empty name, or one that could reach outside the cache folder or match another file, is
// neither fetched nor stored, and its path names no file. Within a query the download shares the
// query's time budget, and none is made once an icon request of the query has timed out
// (query_budget.h).
Text ResolveIcon(const Text& name, const Text& fileSuffix, const Text& downloadSuffix);

// "zhenxue" (exactly) becomes "xiaoxue": the portal has no icon of its own for it.
Text SubstituteIconName(const Text& name);

// True for a name that may be used in a path and a URL: no "/", "\", ":", "*", "?", "<", ">", '"',
// "|", "..", no byte below 0x20.
bool IsSafeIconName(const Text& name);

// Bodies of this many bytes or fewer are error pages, not icons.
inline constexpr int kSmallestIcon = 1000;
// An icon is drawn into an 80- or 40-pixel square, and the portal's are 78 pixels: a picture
// wider or taller than this is refused, since decoding it at every draw would cost seconds and
// hundreds of megabytes. Its body may not be larger than the cap either, which the transfer
// stops at.
inline constexpr unsigned kLargestIconSide = 256;
inline constexpr std::size_t kLargestIconBody = 256u * 1024u;

// The picture of a downloaded body that may be stored as an icon: it arrived whole, is longer
// than kSmallestIcon, is one whole PNG no larger than kLargestIconSide on either side, and
// decodes. A null picture for any other body.
DecodedPicture CheckedIcon(const Bytes& body, bool complete);
bool IsStorableIcon(const Bytes& body, bool complete);

}  // namespace qc
