// The member list's parts that need no window: the size text of a byte
// count, the view mode kept in the settings, the columns with their cells
// and sort keys, the order of cell texts, the tool buttons' tips and the
// date texts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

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

// ---- columns, cells and order --------------------------------------------------------------
// The list's columns, in their order.
enum : int32_t {
    WSC_NAME, WSC_MESSAGE, WSC_LOCATION, WSC_TYPE, WSC_DESCRIPTION, WSC_SIZE, WSC_MODIFIEDON, WSC_MODIFIEDBY,
    WSLIST_NCOLUMNS
};
struct WsListColumn {
    const char16_t* header;
    bool right;      // aligned right
    int32_t width;   // pixels at the start
};
extern const WsListColumn WSLIST_COLUMNS[WSLIST_NCOLUMNS];

// The sort commands (505 by name ... 512 by message) and their flags.
constexpr int32_t WSLIST_SORTFIRST = 505, WSLIST_SORTLAST = 512;
constexpr int32_t WSLIST_SORTDOWN = 2, WSLIST_SORTGLOBAL = 4;
// The column a sort command sorts by, -1 for another command.
int32_t wslist_sortcolumn(int32_t command);
// The sort command of a column, 0 for none.
int32_t wslist_columnsort(int32_t column);
// The order of two cell texts: the first differing pair of characters
// decides by their lower-case code units, a text that ends first sorts
// first; negative, 0 or positive.
int wslist_cmptext(const char16_t* a, const char16_t* b);

// The tooltip of a tool button's command; empty for any other command.
const char16_t* wslist_tiptext(int32_t command);

// Date texts: the long form with WSD_LONG, the time after a blank with
// WSD_TIME, its seconds too with WSD_SECONDS.
constexpr int WSD_LONG = 1, WSD_TIME = 4, WSD_SECONDS = 8;
struct tm;
void wslist_datetext(const struct tm* t, char16_t* buf, size_t cap, int flags);
// The date text of a defined function's fix time; empty for anything else
// or a zero time.
void wslist_modtext(W* node, char16_t* buf, size_t cap, int flags);
// The name of the user who fixed the defined function at node, empty when
// unknown, appended to the 0-ended text in buf.
void wslist_appenduser(W* node, char16_t* buf, size_t cap);

// A cell of the member at a full name, Location excepted (its owner knows
// it): empty when the name is gone or undefined, "N/A" when the workspace
// guard cannot be taken with global.
void wslist_celltext(const char16_t* name, int32_t column, char16_t* buf, size_t cap, bool global);
// The sort keys: the member's size in bytes (0 when not found or unknown)
// and a defined function's fix time (0 for anything else).
int64_t wslist_objsize(const char16_t* name);
int64_t wslist_fixkey(const char16_t* name);
