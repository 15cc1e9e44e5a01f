// Toggle localisation.
#include "editor/editlocal.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editor/editcomment.h"
#include "editor/editcursor.h"
#include "editor/editsel.h"
#include "editor/edittext.h"
#include "editor/editundo.h"
#include "editor/jwm.h"
#include "memory/memory.h"
#include "session/minihdr.h"
#include "session/minitoken.h"
#include "session/sessmouse.h"
#include "session/xlt.h"

namespace {

constexpr uint32_t LS_INLIST = 0x100, LS_ELSEWHERE = 0x200, LS_FOUND = 0x400, LS_FIXED = 0x800, LS_STOP = 0x1000;
constexpr UW NOPOS = ~UW(0);

// The scan of the header lines: the toggled name, the function name's
// position on the header line, what was met and where the scan stopped.
struct LocalScan {
    const char32_t* name;
    UW namelen;
    UW fnpos;
    uint32_t flags;
    UW at;     // the found name's position, else where the code ends (a comment or the end)
} scan;


char32_t upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }
bool sameupper(const char32_t* a, const char32_t* b, UW n) {
    for (UW i = 0; i < n; i++)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

MiniState stopped(const MiniState& after, uint32_t flag) {
    scan.flags |= flag | LS_STOP;
    MiniState s = after;
    s.pos = s.end;
    return s;
}

MiniState localrule(uint32_t cls, UW length, const MiniState& before, const MiniState& after) {
    const char32_t* t = before.text + before.pos;
    bool quad = scan.namelen && scan.name[0] == U'⎕';
    bool inlist = scan.flags & LS_INLIST;
    switch (cls) {
    case MINI_COMMENT:
        scan.at = before.pos;
        return stopped(after, 0);
    case MINI_WHITE:
        return after;
    case MINI_NAME:
        if (!quad && length == scan.namelen && std::memcmp(t, scan.name, length * sizeof(char32_t)) == 0) {
            if (inlist) {
                scan.at = before.pos;
                return stopped(after, LS_FOUND);
            }
            if (before.pos != scan.fnpos) scan.flags |= LS_ELSEWHERE;
        }
        return after;
    case MINI_QUADVAR:
        if (quad && length == scan.namelen && sameupper(t, scan.name, length)) {
            scan.at = before.pos;
            return stopped(after, LS_FOUND);
        }
        return after;
    case MINI_KEYWORD:
        if (length > 1 || (inlist && (t[0] == U'{' || t[0] == U'}'))) return stopped(after, LS_FIXED);
        return after;
    case MINI_PRIMITIVE:
    case MINI_DIAMOND:
    case MINI_COLON:
        if (length > 1) return stopped(after, LS_FIXED);
        if (t[0] == U';') {
            scan.flags |= LS_INLIST;
        } else if (std::char_traits<char32_t>::find(U"()[]←", 5, t[0])) {
            if (inlist) return stopped(after, LS_FIXED);
        }
        return after;
    default:
        return stopped(after, LS_FIXED);
    }
}

// Where the code of a header line starts: after blanks, tabs and one ∇.
UW codestart(const char32_t* t, UW n) {
    UW i = 0;
    while (i < n && (t[i] == U' ' || t[i] == U'\t')) i++;
    if (i < n && t[i] == U'∇') i++;
    return i;
}

// Scan n characters of t from its code start with the rules: the flags.
uint32_t scanline(const char32_t* t, UW n, UW fnpos) {
    scan.flags &= ~LS_STOP;
    scan.fnpos = fnpos;
    scan.at = n;
    MiniState s = mini_state(t, n);
    s.pos = codestart(t, n);
    if (s.pos < n) mini_scan(s, localrule);
    return scan.flags;
}

}  // namespace

UW jedit_nameat(const char32_t* t, UW n, UW col, UW* start) {
    // tokens from the line's start, a name or else one character: a name
    // that ends at or after the column (a cursor just behind it takes it),
    // else none when a character that is no name stands at the column
    for (UW k = 0; k < n;) {
        UW len = UW(nameextent(t + k, n - k, 0));
        if (len && k + len >= col) {
            *start = k;
            return len;
        }
        if (!len && k >= col) return 0;
        k += std::max<UW>(len, 1);
    }
    return 0;
}

void jedit_selectname(W* ref) {
    W t = jedit_linetext(ref, eo(ref)->curline);
    UW start, len = t ? jedit_nameat(jedit_chars(t), UW(jedit_textlen(t)), UW(eo(ref)->curcol), &start) : 0;
    if (!len) return;
    int32_t line = int32_t(eo(ref)->curline);
    selset(jedit_selwindow(ref), line, int32_t(start), line, int32_t(start + len), 0, true);
}

namespace {

// The first character of line that is not a blank (0 for none).
char32_t firstcode(W* ref, W line) {
    W t = jedit_linetext(ref, line);
    UW n = UW(jedit_textlen(t));
    for (UW i = 0; i < n; i++)
        if (jedit_chars(t)[i] != U' ' && jedit_chars(t)[i] != U'\t') return jedit_chars(t)[i];
    return 0;
}

// Cut cut characters at at of line's text and, with a name (the vector held
// in slot), put ";" and the name there: one undo record for the line.
void splice(W* ref, W line, UW at, UW cut, W* slot) {
    UW ins = slot ? UW(jedit_textlen(*slot)) + 1 : 0;
    W cur = eo(ref)->curline, col = eo(ref)->curcol;
    eo(ref)->curline = line;
    jedit_lineout(ref);
    UW n = UW(jedit_textlen(linebuf()));
    W* out = getarray(ET_WCHAR32, 1, n - cut + ins);
    kindword(out) |= KW_KEEPTYPE;
    auto* d = static_cast<char32_t*>(pdata(out));
    const char32_t* old = jedit_chars(linebuf());
    std::copy_n(old, at, d);
    if (slot) d[at] = U';', std::copy_n(jedit_chars(*slot), ins - 1, d + at + 1);
    std::copy_n(old + at + cut, n - at - cut, d + at + ins);
    edit_release(&linebuf());
    linebuf() = A(out);
    jedit_linein(ref);
    EditObject* E = eo(ref);
    E->curline = cur;
    E->curcol = col;
    // the cursor keeps its place in the text right of the change
    if (line == cur && UW(col) > at) {
        if (ins) E->curcol = col + W(ins);
        else E->curcol = UW(col) >= at + cut ? col - W(cut) : W(at);
    }
    if (editviewsvc.invalidaterows) {
        W row = jedit_rowof(ref, nullptr, &line);
        editviewsvc.invalidaterows(ref, row, row);
    }
    jedit_redraw(ref, EDR_LINE);
    jedit_markmodified(ref, 1, 1);
}

}  // namespace

int32_t jedit_canlocalise(const char32_t* name, UW n) {
    if (n == 0) return 1;
    for (UW i = n; i-- > 0;)
        if (name[i] == U'.') {
            n = i;
            break;
        }
    if (n == 0) return 1;
    if (name[0] != U'⎕') return 0;
    if (n == 1 || (n == 3 && sameupper(name, U"⎕SE", 3)) || (n == 4 && sameupper(name, U"⎕DMX", 4))) return 1;
    LocalScan saved = scan;
    scan = LocalScan{name, n, NOPOS, LS_INLIST, 0};
    uint32_t flags = scanline(name, n, NOPOS);
    scan = saved;
    return flags & LS_FIXED ? 1 : 0;
}

W jedit_headerline(W* ref, W* line) {
    EditObject* E = eo(ref);
    if (E->edittype == EDT_FUNCTION) {
        *line = 0;
        return jedit_linetext(ref, 0);
    }
    W first, last;
    if (!(E->edittype & EDT_SCRIPTS) || !editlinehooks.functionat ||
        !editlinehooks.functionat(ref, E->curline, &first, &last))
        return 0;
    *line = first;
    return jedit_linetext(ref, first);
}

void jedit_togglelocal(W* ref) {
    EditObject* E = eo(ref);
    if (E->readonly || (E->edittype != EDT_FUNCTION && !(E->edittype & EDT_SCRIPTS))) return jedit_beep();
    W cur = jedit_linetext(ref, E->curline);
    UW start, len = cur ? jedit_nameat(jedit_chars(cur), UW(jedit_textlen(cur)), UW(E->curcol), &start) : 0;
    if (!len || jedit_canlocalise(jedit_chars(cur) + start, len)) return jedit_beep();
    ProtectedLocal name;
    protpush(&name, A(getarray(ET_WCHAR32, 1, len)));
    std::copy_n(jedit_chars(jedit_linetext(ref, eo(ref)->curline)) + start, len, static_cast<char32_t*>(pdata(P(name.pocket))));
    W hdr;
    W t = jedit_headerline(ref, &hdr);
    HeaderName fn{};
    if (!t || mini_header(jedit_chars(t), UW(jedit_textlen(t)), &fn) == 0 || fn.cls != MINI_FNAME) {
        protdrop(&name);
        return jedit_beep();
    }
    // no allocation until the edit: the texts stay put while they are scanned
    scan = LocalScan{jedit_chars(name.pocket), len, NOPOS, 0, 0};
    W last = hdr;
    uint32_t flags = scanline(jedit_chars(t), UW(jedit_textlen(t)), fn.pos);
    UW at = scan.at;
    for (W i = hdr + 1; !(flags & (LS_FOUND | LS_FIXED)) && i < eo(ref)->linecount; i++) {
        char32_t c = firstcode(ref, i);
        if (c == 0 || c == U'⍝') continue;
        if (c != U';') break;
        W l = jedit_linetext(ref, i);
        flags = scanline(jedit_chars(l), UW(jedit_textlen(l)), NOPOS);
        last = i;
        at = scan.at;
    }
    if ((flags & LS_FIXED) || (!(flags & LS_FOUND) && (flags & LS_ELSEWHERE))) {
        protdrop(&name);
        return jedit_beep();
    }
    int began = jedit_groupbegin(ref);
    if (flags & LS_FOUND) {
        // the name, the blanks before it and the ";" before those
        const char32_t* l = jedit_chars(jedit_linetext(ref, last));
        UW from = at;
        while (from > 0 && l[from - 1] == U' ') from--;
        if (from > 0 && l[from - 1] == U';') from--;
        splice(ref, last, from, at + len - from, nullptr);
    } else {
        const char32_t* l = jedit_chars(jedit_linetext(ref, last));
        while (at > 0 && (l[at - 1] == U' ' || l[at - 1] == U'\t')) at--;
        splice(ref, last, at, 0, &name.pocket);
    }
    if (began) jedit_groupend(ref);
    protdrop(&name);
}
