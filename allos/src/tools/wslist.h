// The member list's parts that need no window: the size text of a byte
// count and the view mode kept in the settings.
#pragma once

#include <cstddef>
#include <cstdint>

// The size text of count bytes in buf (cap units, 0-ended, cut to fit): the
// count divided by 1024 while it is over 1024 (at most 8 times), as "%-9.4g"
// up to its first blank, then the unit ("b", "Kb", "Mb" ... "Yb"); with
// withbytes " (<count> bytes)" follows.  A count of all ones (-1, the size
// routine's failure) is "N/A".  Returns buf.
char16_t* fmtsize(uint64_t count, char16_t* buf, size_t cap, bool withbytes);

// The view modes, which are also their menu and tool-button commands.
constexpr int32_t WSLIST_LARGEICONS = 501, WSLIST_SMALLICONS = 502, WSLIST_LIST = 503, WSLIST_REPORT = 504;
// The view mode stored under the owner's settings key followed by
// "\ListMode" ("LargeIcons", "SmallIcons", "ListView", "ReportView" in any
// case); def when it is unset, of 254 characters or more, or anything else.
int32_t wslist_loadmode(const char16_t* key, int32_t def);
// Store command's mode there (not in a process without a development
// session, option-word bit 3); another command stores nothing.
void wslist_savemode(const char16_t* key, int32_t command);
