// The ∇ line editor of the console session: a function's lines kept under
// line numbers with up to four decimals, a bracketed number as the prompt,
// bracket commands to move, show, delete and edit lines, and the function
// fixed when a line ends in ∇.  Lines are kept as the detokeniser writes
// them, so that every line shows in one canonical form.
#include "session/deledit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exec/aplio.h"
#include "exec/defn.h"
#include "exec/parse.h"
#include "exec/scan.h"
#include "exec/token.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "platform/pintr.h"
#include "session/console.h"
#include "session/minihdr.h"
#include "session/session.h"
#include "session/subnr.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/host.h"
#include "sysfns/quadvar.h"

namespace {

// Line numbers are kept times 10000: four decimals.
constexpr int64_t ONE = 10000, MAXNUMBER = 10000 * ONE;
constexpr UW MAXLINES = 4096;
// Lines are edited within the print width, at most this many characters;
// a directive's inserted text may make a line of at most LONGEST.
constexpr UW WIDTHMAX = 255, LONGEST = 254;
constexpr UW TEXTMAX = 4096;

struct EditLine {
    int64_t number;
    char32_t* text;   // std::malloc'd
    UW len;
};
// The lines in number order, line 0 the header.  Native memory: an error
// cannot leave it behind, since the editor frees it when it ends.
EditLine lines[MAXLINES];
UW nlines;
int64_t current;

// The next number after n: one more in its last significant digit.
int64_t nextnumber(int64_t n) {
    int64_t step = ONE;
    while (step > 1 && n % step) step /= 10;
    return n + step;
}

void say(const char* text) { hostprintc(text); }

// "[n]" for the number, padded to 5 columns (12 when longer).
UW prompttext(int64_t n, char32_t* out) {
    char buf[24];
    int k = std::snprintf(buf, sizeof buf, "[%lld", static_cast<long long>(n / ONE));
    if (int64_t f = n % ONE) {
        char frac[8];
        std::snprintf(frac, sizeof frac, "%04lld", static_cast<long long>(f));
        int e = 4;
        while (e > 0 && frac[e - 1] == '0') e--;
        frac[e] = 0;
        k += std::snprintf(buf + k, sizeof buf - size_t(k), ".%s", frac);
    }
    buf[k++] = ']';
    UW width = k < 6 ? 5 : 12, i = 0;
    for (; i < UW(k); i++) out[i] = char32_t(buf[i]);
    for (; i < width + 1; i++) out[i] = U' ';
    return i;
}

void prompt(int64_t n) {
    char32_t p[16];
    aplio_write(p, prompttext(n, p));
}

UW find(int64_t n) {
    UW i = 0;
    while (i < nlines && lines[i].number < n) i++;
    return i;
}

// The text as the detokeniser writes it back after the scanner has read it
// (in canon); the scanner's result.  The line and symbol-vector registers
// hold the ∇ line's tokens, which the session no longer needs.
char32_t canon[TEXTMAX];
UW canonlen;
int canonical(const char32_t* t, UW len) {
    slotrelease(&reg(REG_RIGHT).pocket);
    W* s = getarray(ET_WCHAR32, 1, len);
    std::memcpy(pdata(s), t, len * sizeof(char32_t));
    reg(REG_RIGHT).pocket = A(s);
    int r = -1;
    // A line that the scanner refuses stays as it was typed.
    if (!guarded([&] { r = tokenizeline(nullptr); }) || r) {
        canonlen = len < TEXTMAX ? len : TEXTMAX;
        std::memcpy(canon, t, canonlen * sizeof(char32_t));
        return r;
    }
    W line = reg(REG_LINE).pocket;
    renderline(line, W(pocketcount(P(line))) + 31, symvecslot(), FIRSTTOKENOFF, 0);
    canonlen = UW(renderedtext(canon, TEXTMAX));
    slotrelease(&reg(REG_LINE).pocket);
    // The layout's indentation belongs to the whole function, not to one line.
    UW lead = 0;
    while (lead < canonlen && canon[lead] == U' ') lead++;
    canonlen -= lead;
    std::memmove(canon, canon + lead, canonlen * sizeof(char32_t));
    return 0;
}

// The print width, within which lines are edited.
UW linewidth() {
    int32_t w = sysvarint(SV_QPW, 80);
    return w > 0 && UW(w) < WIDTHMAX ? UW(w) : WIDTHMAX;
}

// A line wider than the print width is shown in its canonical form.
void showline(const EditLine& l) {
    prompt(l.number);
    if (l.len > linewidth()) {
        canonical(l.text, l.len);
        aplio_write(canon, canonlen);
    } else {
        aplio_write(l.text, l.len);
    }
    putc_image(13);
}

void dropline(UW i) {
    std::free(lines[i].text);
    std::memmove(lines + i, lines + i + 1, (nlines - i - 1) * sizeof(EditLine));
    nlines--;
}

bool store(int64_t n, const char32_t* t, UW len) {
    UW i = find(n);
    auto* copy = static_cast<char32_t*>(std::malloc((len + 1) * sizeof(char32_t)));
    if (!copy) return false;
    std::memcpy(copy, t, len * sizeof(char32_t));
    if (i < nlines && lines[i].number == n) {
        std::free(lines[i].text);
    } else {
        if (nlines == MAXLINES) {
            std::free(copy);
            return false;
        }
        std::memmove(lines + i + 1, lines + i, (nlines - i) * sizeof(EditLine));
        nlines++;
    }
    lines[i] = EditLine{n, copy, len};
    return true;
}

// The text of the line stored last in this editing: a line of ")" alone
// stores it again at the current number and offers it for editing.
char32_t scratch[TEXTMAX];
UW scratchlen;

void clearlines() {
    for (UW i = 0; i < nlines; i++) std::free(lines[i].text);
    nlines = 0;
    scratchlen = 0;
}

// A line number at t[*pos]: at most four digits, a point and four more.
bool number(const char32_t* t, UW end, UW* pos, int64_t* out) {
    UW p = *pos;
    int64_t whole = 0, frac = 0;
    int digits = 0;
    while (p < end && t[p] >= U'0' && t[p] <= U'9') {
        if (++digits > 4) return false;
        whole = whole * 10 + (t[p++] - U'0');
    }
    int fd = 0;
    if (p < end && t[p] == U'.') {
        p++;
        while (p < end && t[p] >= U'0' && t[p] <= U'9') {
            if (++fd > 4) return false;
            frac = frac * 10 + (t[p++] - U'0');
        }
    }
    if (!digits && !fd) return false;
    for (int k = fd; k < 4; k++) frac *= 10;
    *out = whole * ONE + frac;
    *pos = p;
    return true;
}

enum Command { C_NONE, C_GOTO, C_SHOWALL, C_SHOWFROM, C_SHOWLINE, C_DELETE, C_EDIT };

// One bracket group from t[*pos] (the "["): false when malformed.  count
// receives the number of lines to delete, or the column to edit from.
bool group(const char32_t* t, UW end, UW* pos, Command* cmd, int64_t* n, int64_t* count) {
    UW p = *pos + 1;
    auto blanks = [&] {
        while (p < end && t[p] == U' ') p++;
    };
    blanks();
    bool hasn = false;
    *count = 1;
    if (p < end && t[p] != U'⎕' && t[p] != U'∆') {
        if (!number(t, end, &p, n)) return false;
        hasn = true;
        blanks();
    }
    if (p < end && t[p] == U'⎕') {
        p++;
        blanks();
        if (!hasn && p < end && t[p] != U']') {
            if (!number(t, end, &p, n)) return false;
            *cmd = C_SHOWFROM;
        } else {
            *cmd = hasn ? C_SHOWLINE : C_SHOWALL;
            if (hasn && p < end && t[p] != U']') {
                int64_t m;
                if (!number(t, end, &p, &m) || m % ONE || m / ONE > 255) return false;
                *cmd = C_EDIT;
                *count = m / ONE;
            }
        }
    } else if (p < end && t[p] == U'∆') {
        p++;
        blanks();
        if (p < end && t[p] != U']') {
            int64_t m;
            if (!number(t, end, &p, &m)) return false;
            if (hasn) {
                if (m % ONE || m / ONE > 255) return false;
                *count = m / ONE;
            } else {
                *n = m;
                hasn = true;
            }
        }
        if (!hasn) return false;
        *cmd = C_DELETE;
    } else {
        if (!hasn) return false;
        *cmd = C_GOTO;
    }
    blanks();
    if (p >= end || t[p] != U']') return false;
    *pos = p + 1;
    return true;
}

void showfrom(int64_t n) {
    UW i = find(n);
    for (; i < nlines; i++) {
        // An interrupt ends the listing; the editor goes on reading.
        if (intr_arrived) {
            intr_arrived = 0;
            return say("...\n");
        }
        showline(lines[i]);
    }
    if (nlines) current = nextnumber(lines[nlines - 1].number);
}

// Whether the text's quotes are closed (a comment ends the look).
bool quotesclosed(const char32_t* t, UW len) {
    bool open = false;
    for (UW i = 0; i < len; i++) {
        if (t[i] == U'\'') open = !open;
        else if (t[i] == U'⍝' && !open) break;
    }
    return !open;
}

// Warn when a header names something twice (a local list repeating a name
// or an argument): the names are the runs between its punctuation, up to a
// comment.  The header is kept.
void warnduplicates(const char32_t* t, UW len) {
    constexpr char32_t punct[] = U" \t←;(){}∇";
    auto ispunct = [&](char32_t c) { return std::char_traits<char32_t>::find(punct, sizeof punct / sizeof *punct - 1, c) != nullptr; };
    UW end = 0;
    while (end < len && t[end] != U'⍝') end++;
    for (UW i = 0; i < end;) {
        while (i < end && ispunct(t[i])) i++;
        UW a = i;
        while (i < end && !ispunct(t[i])) i++;
        if (a == i) break;
        for (UW j = i; j < end;) {
            while (j < end && ispunct(t[j])) j++;
            UW b = j;
            while (j < end && !ispunct(t[j])) j++;
            if (j - b == i - a && std::equal(t + a, t + i, t + b)) return say("warning duplicate name\n");
        }
    }
}

// Store the text as line `current`, in canonical form (the header as
// typed); a refused line is shown again after its prompt.
void storeline(const char32_t* t, UW len) {
    const char* refusal = nullptr;
    HeaderName h;
    if (!quotesclosed(t, len)) refusal = "open quote error\n";
    else if (current == 0 && !mini_header(t, len, &h)) refusal = "defn error\n";
    else if (current == 0) warnduplicates(t, len);
    else {
        if (canonical(t, len) == SCAN_TOOMANY) refusal = "too many names\n";
        else {
            if (scan_parendepth) say("warning unmatched parentheses\n");
            if (scan_bracketdepth) say("warning unmatched brackets\n");
            t = canon;
            len = canonlen;
        }
    }
    if (refusal) {
        say(refusal);
        prompt(current);
        aplio_write(t, len);
        putc_image(13);
        return;
    }
    if (!store(current, t, len)) {
        say("defn error\n");
        return;
    }
    if (t != scratch) {
        scratchlen = len < TEXTMAX ? len : TEXTMAX;
        std::memcpy(scratch, t, scratchlen * sizeof(char32_t));
    }
    current = nextnumber(current);
}


// The shown line (prompt and text) in out; its length.
UW shown(const EditLine& l, char32_t* out) {
    UW k = prompttext(l.number, out);
    UW n = l.len < TEXTMAX - k ? l.len : TEXTMAX - k;
    std::memcpy(out + k, l.text, n * sizeof(char32_t));
    return k + n;
}

// A line entered at once by the editing, processed before the next read.
char32_t entered[TEXTMAX];
UW enteredlen;
bool haveentered;

// The input line becomes the text with the cursor at col: shown on the
// session, it is what the next read edits at a terminal.
void offer(const char32_t* t, UW len, UW col) {
    lineimage_clear();
    aplio_write(t, len);
    lineimage.col = int64_t(col);
    if (len && !isinteractive(0)) putc_image(13);
}

// The next directive line: the characters typed from the cursor on (blanks
// the read gives back before the cursor are the cursor's own).
UW readdirectives(UW cursor, char32_t* out) {
    offer(nullptr, 0, 0);
    for (UW i = 0; i < cursor; i++) putc_image(U' ');
    slotrelease(&reg(REG_RIGHT).pocket);
    int r = aplio_readline(0);
    W* l = r == RD_LINE && isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    UW n = l ? arrtostr32(l, out, TEXTMAX - 1) : 0;
    slotrelease(&reg(REG_RIGHT).pocket);
    UW skip = 0;
    while (skip < n && skip < cursor && out[skip] == U' ') skip++;
    if (skip < cursor) skip = 0;
    std::memmove(out, out + skip, (n - skip) * sizeof(char32_t));
    return n - skip;
}

// Line editing: directives typed under the shown line d from column cursor
// change it (/ deletes the character above, a digit or a letter inserts
// blanks before it, a comma inserts the rest and offers another pass, a
// period inserts the rest and ends).  The result is offered as the input
// line; a period with nothing inserted enters it at once.
void directives(char32_t* d, UW len, UW cursor, UW width) {
    static char32_t dir[TEXTMAX], out[TEXTMAX];
    for (;;) {
        UW dn = readdirectives(cursor, dir);
        // Past the line's end only a comma or a period has an effect.
        UW o = cursor < len ? cursor : len, i = o, firstblank = UW(-1);
        std::memcpy(out, d, o * sizeof(char32_t));
        int end = 0;   // 1 comma, 2 period
        UW again = 0;
        for (UW k = 0; k < dn && !end; k++) {
            char32_t c = dir[k];
            if (c == U',' || c == U'.') {
                UW rest = dn - k - 1;
                if (o + rest + (len - i) > LONGEST) break;
                again = o;
                std::memcpy(out + o, dir + k + 1, rest * sizeof(char32_t));
                o += rest;
                end = c == U',' ? 1 : 2;
                break;
            }
            if (i >= len) continue;
            UW blanks = c >= U'0' && c <= U'9' ? UW(c - U'0') : c >= U'A' && c <= U'Z' ? 5 * UW(c - U'A' + 1) : 0;
            if (blanks && o + blanks < TEXTMAX) {
                if (firstblank == UW(-1)) firstblank = o;
                for (UW b = 0; b < blanks; b++) out[o++] = U' ';
            }
            if (c == U'/') i++;
            else if (o < TEXTMAX) out[o++] = d[i++];
        }
        UW tail = len - i < TEXTMAX - o ? len - i : TEXTMAX - o;
        std::memcpy(out + o, d + i, tail * sizeof(char32_t));
        o += tail;
        bool atonce = end == 2 && firstblank == UW(-1);
        if (o > (atonce ? WIDTHMAX : width)) {
            lineimage_clear();   // too long: the edit is dropped
            return;
        }
        if (end == 1 || atonce) {
            // Shown as it stands: another pass over it, or entered as typed.
            aplio_write(out, o);
            putc_image(13);
            std::memcpy(end == 1 ? d : entered, out, o * sizeof(char32_t));
            if (atonce) {
                enteredlen = o;
                haveentered = true;
                return;
            }
            len = o;
            cursor = again;
            continue;
        }
        offer(out, o, firstblank == UW(-1) ? o : firstblank);
        return;
    }
}

// [n⎕m]: line n offered for editing from column m (m 0: as it stands).
void editline(int64_t n, UW m) {
    UW i = find(n);
    current = n;
    if (i >= nlines || lines[i].number != n) return;
    static char32_t d[TEXTMAX];
    UW len = shown(lines[i], d);
    if (m == 0) return offer(d, len, len);
    UW width = linewidth();
    showline(lines[i]);
    if (m <= width && len <= width) directives(d, len, m, width);
}

// Process one line; false when the editing ends after it.
bool process(const char32_t* t, UW len) {
    while (len && t[len - 1] == U' ') len--;
    bool closing = len && t[len - 1] == U'∇';
    if (closing) {
        len--;
        while (len && t[len - 1] == U' ') len--;
    }
    UW pos = 0;
    Command cmd = C_NONE;
    int64_t n = current, count = 1;
    while (pos < len && t[pos] == U' ') pos++;
    while (pos < len && t[pos] == U'[') {
        if (!group(t, len, &pos, &cmd, &n, &count)) return true;   // abandoned silently
        while (pos < len && t[pos] == U' ') pos++;
    }
    if (n >= MAXNUMBER) return true;
    switch (cmd) {
    case C_GOTO: current = n; break;
    case C_SHOWALL: showfrom(0); break;
    case C_SHOWFROM: showfrom(n); break;
    case C_SHOWLINE: {
        UW i = find(n);
        if (i < nlines && lines[i].number == n) showline(lines[i]);
        current = n;
        break;
    }
    case C_DELETE:
        for (int64_t k = 0; k < count; k++) {
            if (n == 0) break;   // the header stays
            UW i = find(n);
            if (i < nlines && lines[i].number == n) dropline(i);
            current = n = nextnumber(n);
        }
        break;
    case C_EDIT: editline(n, UW(count)); break;
    case C_NONE: break;
    }
    if (pos + 1 == len && t[pos] == U')' && scratchlen) {
        // the line stored last, again, offered for editing as [n⎕1] offers it
        int64_t at = current;
        storeline(scratch, scratchlen);
        if (current != at) editline(at, 1);
    } else if (pos < len) {
        storeline(t + pos, len - pos);
    }
    return !closing;
}

// Fix the lines as a function; "defn error" when they do not fix.
void fixlines() {
    ProtectedLocal v;
    protpush(&v, A(getarray(ET_NESTED, 1, nlines)));
    for (UW i = 0; i < nlines; i++) {
        W* s = getarray(ET_WCHAR32, 1, lines[i].len);
        std::memcpy(pdata(s), lines[i].text, lines[i].len * sizeof(char32_t));
        static_cast<W*>(pdata(P(v.pocket)))[i] = A(s);
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = v.pocket;
    v.pocket = 0;
    protdrop(&v);
    fixdefn(0);
    W r = reg(REG_RESULT).pocket;
    if (!isref(r) || !(typeinfo[ptype(P(r))].flags & TF_CHAR)) say("defn error\n");
    slotrelease(&reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
}

// Open the function that the header text names: its lines, or the header
// alone for a new one.  False when it cannot be edited.
bool openfn(const char32_t* header, UW len) {
    HeaderName h;
    if (!mini_header(header, len, &h)) {
        say("defn error\n");
        return false;
    }
    auto setname = [&] {
        W* name = getarray(ET_WCHAR32, 1, h.len);
        std::memcpy(pdata(name), header + h.pos, h.len * sizeof(char32_t));
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = A(name);
    };
    setname();
    uint32_t cls = findnamearg(0) ? symclass(P(reg(REG_RIGHT).pocket)) : NC_UNDEF;
    setname();
    fnarg(0);
    W f = reg(REG_RIGHT).pocket;
    if (cls == NC_UNDEF) {
        // A new function: the header as given (a lone name needs no more).
        slotrelease(&reg(REG_RIGHT).pocket);
        warnduplicates(header, len);
        store(0, header, len);
        current = ONE;
        return true;
    }
    if (!isref(f) || pkind(P(f)) != PK_FUNCTION) {
        slotrelease(&reg(REG_RIGHT).pocket);
        say(cls == NC_FN || cls == NC_OP ? "sorry this editor can't cope with this function\n" : "defn error\n");
        return false;
    }
    sub_nr();
    slotrelease(&reg(REG_RIGHT).pocket);
    W* v = P(reg(REG_RESULT).pocket);
    UW n = pocketcount(v);
    static char32_t buf[4096];
    for (UW i = 0; i < n && i < MAXLINES; i++) {
        W* l = P(static_cast<W*>(pdata(v))[i]);
        UW k = arrtostr32(l, buf, sizeof buf / sizeof buf[0] - 1);
        store(int64_t(i) * ONE, buf, k);
    }
    slotrelease(&reg(REG_RESULT).pocket);
    current = int64_t(n) * ONE;
    return true;
}

}  // namespace

bool deledit(const char32_t* text, UW len) {
    UW pos = 0;
    while (pos < len && (text[pos] == U' ' || text[pos] == U'\t')) pos++;
    pos++;   // the ∇
    while (pos < len && text[pos] == U' ') pos++;
    UW end = pos;
    while (end < len && text[end] != U'[' && text[end] != U'∇') end++;
    UW hlen = end;
    while (hlen > pos && text[hlen - 1] == U' ') hlen--;
    if (hlen == pos) return false;
    clearlines();
    if (!openfn(text + pos, hlen - pos)) {
        clearlines();
        return true;
    }
    bool going = process(text + end, len - end);
    static char32_t buf[TEXTMAX];
    while (going) {
        UW n;
        if (haveentered) {
            haveentered = false;
            n = enteredlen;
            std::memcpy(buf, entered, n * sizeof(char32_t));
        } else {
            if (!lineimage.len) prompt(current);
            slotrelease(&reg(REG_RIGHT).pocket);
            int r = aplio_readline(0);
            if (r == RD_EOF) break;
            if (r == RD_INTERRUPT) {
                // the prompt goes, a new line starts and the same prompt comes again
                lineimage_clear();
                say("\n");
                continue;
            }
            W* l = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
            n = l ? arrtostr32(l, buf, TEXTMAX - 1) : 0;
            slotrelease(&reg(REG_RIGHT).pocket);
        }
        going = process(buf, n);
    }
    fixlines();
    clearlines();
    return true;
}
