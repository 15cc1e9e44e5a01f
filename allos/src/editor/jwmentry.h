// The entry points through which the shell's window procedures, the gutter
// and the session manager reach an editor or tracer by its window handle or
// id: each finds the window, holds a counted reference to its edit object
// for the call and asks the editor.  A handle no window has answers nothing
// (0, or an empty result).
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/memory.h"
#include "memory/pocket.h"

// What the entries ask of the windows and of the location history; null
// entries do nothing.
struct JwmEntryService {
    void (*pushlocation)(W* ref);   // the cursor's place on the location history
    void (*tofront)(W hwnd);        // bring the window to the front with the focus (same thread)
};
extern JwmEntryService jwmentrysvc;

// A counted reference to the edit object of the editor or tracer whose
// window has that handle, held in r (pushed; null when there is none).
W* jedit_refbyhandle(ProtectedLocal* r, W hwnd);
// f(ref) for the editor or tracer of hwnd, els when there is none.
template <class T, class F>
T jedit_withwindow(W hwnd, T els, F f) {
    ProtectedLocal r;
    W* ref = jedit_refbyhandle(&r, hwnd);
    T v = ref ? T(f(ref)) : els;
    protdrop(&r);
    return v;
}
// The number of lines before line that no collapsed block hides.
W jedit_shownbefore(W* ref, W line);

// The kind of the window that holds the edit object of ref, -1 when none.
int32_t jwm_indexofobj(W* ref);
// In slot, a nested vector of the texts of the lines of window id: at most
// maxcount (all when negative), a line longer than a non-negative maxwidth
// cut to its first maxwidth characters (the others shared); no lines, or no
// such window: an empty vector whose prototype is the empty vector.
void jedit_lines(int32_t id, W* slot, int32_t maxwidth, int32_t maxcount);
// The fold depth of a line (0 past the end), and whether the line opens a
// collapsed block (the next line lies deeper).
int32_t jedit_folddepth(W* ref, W line);
int32_t jedit_foldstart(W* ref, W line);
int32_t jedit_foldstarthwnd(W hwnd, W line);
// TO and MO on an outline block (null: the block of the current line).
struct EditOutline;
void jedit_outlinetogglehwnd(W hwnd, const EditOutline* node);
void jedit_outlinematchhwnd(W hwnd, const EditOutline* node);
// Scroll kinds: by lines (n -1 or 1), by pages, to an end (n 1 the end,
// else the start), to the shown line or column n - 1.
enum : int32_t { JSC_LINE, JSC_PAGE, JSC_END, JSC_TO };
// Scroll vertically over shown lines: the shown lines moved (negative up).
W jedit_vscroll(W hwnd, int32_t kind, W n);
// Scroll horizontally: the change of the left column.
W jedit_hscroll(W hwnd, int32_t kind, W n);
// The flag word of the line shown at a window row; *found 1 when a line is
// shown there.
W jedit_rowflags(W hwnd, W row, int32_t* found);
// Give line (counted in the text) of the window its new stop, trace and
// monitor marks; nothing past the text.
void jedit_setmarkshwnd(W hwnd, W line, W marks);
// Gutter widths left and right of the text; 0 for the session.
W jedit_gutterleft(W hwnd);
W jedit_gutterright(W hwnd);
// The edited object's name in buf (at most 1024 characters): its length.
constexpr size_t JWM_NAMEMAX = 1024;
size_t jedit_objectname(W hwnd, char32_t* buf);
// Open an undo group unless one collects: 1 when opened; close it.
int32_t jedit_groupbeginhwnd(W hwnd);
void jedit_groupendhwnd(W hwnd);
// The cursor to line (at most the last), column 0: with lead, line + lead
// is shown first; flags 2 pushes the location history, 1 brings the window
// to the front.
void jedit_gotolinehwnd(W hwnd, W line, W lead, int32_t flags);
// The completion text at the cursor of a writeable Function or script
// window whose current line is checked out: that line copied into out (at
// most cap characters, *length its length) and searched by the completion
// rule with the cursor column as *position; the rule's flags, 0x10 added for
// a line inserted in an outline block.  0 for any other window.
uint32_t jedit_completiontext(W hwnd, char32_t* out, UW cap, UW* length, UW* position, UW* start, uint32_t flags);
// The text of the reasons the bytecode check put on the line shown at a
// window row: each after a tab, one a line (line feeds between), 0-ended.
// The length it needs (0-end included) is returned; the buffer is filled
// only when size exceeds it, and otherwise holds the empty text (when size
// is not 0).  0 for a row without a line.
size_t jedit_rowmessages(W hwnd, W row, char32_t* buf, size_t size);
// Whether the frame the tracer of that handle shows is stopped in it.
int32_t trace_isstoppedhwnd(W hwnd);
// The edited function's namespace and instance made current.
void jedit_entercontexthwnd(W hwnd);
// Insert the texts held in the right-argument register as whole lines
// before line of window index (an empty last one kept), in one undo group,
// the place left pushed on the location history; the cursor goes to the
// line below them, column 0 (at most the last line).
void jedit_insertmember(int32_t index, W line);
