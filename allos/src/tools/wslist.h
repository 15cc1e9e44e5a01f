// The member list's texts that need no window: the size text of a byte count.
#pragma once

#include <cstddef>
#include <cstdint>

// The size text of count bytes in buf (cap units, 0-ended, cut to fit): the
// count divided by 1024 while it is over 1024 (at most 8 times), as "%-9.4g"
// up to its first blank, then the unit ("b", "Kb", "Mb" ... "Yb"); with
// withbytes " (<count> bytes)" follows.  A count of all ones (-1, the size
// routine's failure) is "N/A".  Returns buf.
char16_t* fmtsize(uint64_t count, char16_t* buf, size_t cap, bool withbytes);
