// The Workspace Explorer's rules that need no window: the title and the
// caption bar's text, the status bar's texts, the check of a name typed
// for a member, the member list merged with a namespace (a refresh inserts
// and deletes only what changed) and New Namespace's walk, which asks
// before a variable on its way becomes a namespace.
#pragma once

#include <cstddef>
#include <cstdint>

// The frame's flags (Explorer\Flags).
enum : int32_t { EXF_STATUSBARS = 1, EXF_TOOLBAR = 2, EXF_CAPTIONS = 4 };

// The caption bar's text ("Contents of " + location + scope, empty without
// a location) into bar, and the window's title into title: the caption
// template "EXPLORER" with XLOC the location and TITLE "Explorer", or the
// bar's text when the template is empty.  scope may be null.
void explorer_titles(const char16_t* location, const char16_t* scope, char16_t* bar, size_t barcap, char16_t* title,
                     size_t titlecap);
constexpr size_t EXPLORER_TITLECAP = 256;

// The status bar's two parts: part 0 "<count> object(s)." and, with auto
// refresh, " <free> free."; part 1 the bytes used (-1 the last shown, -2
// unknown) and selected (-1 unknown).
void explorer_statustexts(int32_t used, int32_t selected, int32_t count, bool autorefresh, uint64_t freebytes,
                          char16_t* part0, char16_t* part1, size_t cap);
extern int32_t explorer_lastused;   // the bytes used shown last
// The workspace's free bytes as the status bar shows them: its heap less
// every block in use that something still holds.
uint64_t explorer_freebytes();

// A text that is exactly one name; else the "Navigate Error" box says so.
bool wsview_checkname(const char16_t* text);

// The member list's rows as the merge sees them: the list view on Windows,
// a native list in tests and benchmarks.
struct ListStore {
    size_t (*count)(void* l);
    size_t (*text)(void* l, size_t row, char16_t* buf, size_t cap);   // column 0, 0-ended
    int32_t (*image)(void* l, size_t row);
    void (*setimage)(void* l, size_t row, int32_t image);
    void (*insert)(void* l, size_t row, const char16_t* text, int32_t image);
    void (*remove)(void* l, size_t row);
};
// Totals of a merge beyond a byte count.
constexpr int64_t WSV_SIZEUNKNOWN = -2, WSV_NOTCOUNTED = -3;
// Merge the rows (in ascending name order) with the members of the
// namespace at path whose name class is in mask: rows kept where the names
// agree, rows of names gone deleted, rows for new names inserted.  With
// counted the bytes the listed members take, else WSV_NOTCOUNTED;
// *changed tells whether a row was inserted or deleted.  An interpreter
// error ends the merge (unreported), the rows merged so far kept.
int64_t wsview_merge(const ListStore* s, void* list, const char16_t* path, int32_t mask, bool counted,
                     bool* changed);

// New Namespace: make the namespaces that answer (relative to the
// namespace at base) names.  When the answer names something defined, or a
// part on its way is a variable that would become a namespace, confirm is
// asked with that name first: false changes nothing.  1 when the walk ran
// (the explorer then refreshes), 0 when nothing was done; an interpreter
// error is reported in the "Navigate Error" box.
int wsview_newspace(const char16_t* answer, const char16_t* base, bool (*confirm)(const char16_t* name, void* u),
                    void* u);
