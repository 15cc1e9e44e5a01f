// The expression before a caret, in two passes of the mini tokeniser: the
// first cuts the expression out of the line (brackets opened after a full
// stop continue it, other brackets start afresh), the second drops blanks
// and folds "#." and "##." steps.
#include "session/jeditexpr.h"

#include <algorithm>

#include "session/minitoken.h"

namespace {

constexpr UW WORK = 2048;
constexpr int SAVED = 64;

// One scanner's output: characters from start, the saved segment starts.
struct Out {
    char32_t* buf;
    UW start, w;
    UW saved[SAVED];
    int nsaved;
    void push() {
        if (nsaved < SAVED) saved[nsaved++] = w;
    }
    void cutback() {   // to the oldest segment start (the start when none)
        w = nsaved ? saved[0] : start;
        nsaved = 0;
    }
    void clear() {
        w = start;
        nsaved = 0;
    }
    void append(const char32_t* s, UW len) {
        for (UW i = 0; i < len && w < WORK; i++) buf[w++] = s[i];
    }
};

struct Scan {
    const char32_t* t;
    UW limit;
    bool done, error;
};

bool punctuation(uint32_t cls) {
    return cls == MINI_KEYWORD || cls == MINI_PRIMITIVE || cls == MINI_PRIMERR || cls == MINI_DIAMOND ||
           cls == MINI_COLON;
}
bool opening(char32_t c) { return c == U'(' || c == U'[' || c == U'{'; }
bool closing(char32_t c) { return c == U')' || c == U']' || c == U'}'; }
char32_t closer(char32_t c) { return c == U'(' ? U')' : c == U'[' ? U']' : U'}'; }

enum Mode { OUTER, CONTINUE, PLAIN };

MiniState nestedscan(Scan& sc, Out& out, MiniState s, Mode mode, char32_t expect, UW from);

// A bracket token b at s.pos; out is the scanning scanner's output, from the
// index where its scan began.  The state after the bracket's scan.
MiniState bracketscan(Scan& sc, Out& out, const MiniToken& b, UW from) {
    const UW at = b.before.pos;
    const char32_t c = sc.t[at];
    const bool afterdot = from < at && sc.t[at - 1] == U'.';
    if (b.after.pos >= sc.limit) {   // the last token before the caret
        if (from < at && !afterdot) out.clear();
        return b.after;
    }
    const bool cont = afterdot && c != U'[';
    if (!cont) out.clear();
    Out inner{out.buf, out.w, out.w, {}, 0};
    MiniState e = nestedscan(sc, inner, b.after, cont ? CONTINUE : PLAIN, closer(c), at);
    if (sc.error) return e;
    if (sc.done) {
        sc.done = false;
        out.cutback();
        if (e.pos >= sc.limit && out.w > out.start && out.buf[out.w - 1] == U'.') out.w--;
    } else {
        out.w = inner.w;
    }
    return e;
}

// Scan from s in mode; expect is the closing bracket due (0 in the outer
// scan) and from the index of the opening bracket (or where the scan began).
MiniState nestedscan(Scan& sc, Out& out, MiniState s, Mode mode, char32_t expect, UW from) {
    UW scanfrom = mode == OUTER ? s.pos : from;
    while (s.pos < sc.limit && !sc.error) {
        const MiniToken k = mini_next(s);
        const UW at = k.before.pos, len = k.after.pos - at;
        const char32_t c = sc.t[at];
        s = k.after;
        if (k.cls == MINI_UCC) {
            out.cutback();
            s = k.before;
            s.pos = at + 1;
            if (mode == OUTER) scanfrom = s.pos;
            continue;
        }
        if (k.cls == MINI_WHITE) {
            if (mode == OUTER) out.cutback();
            else out.clear();
            if (mode == PLAIN && s.pos >= sc.limit) sc.done = true;
            continue;
        }
        if (punctuation(k.cls) && len == 1 && opening(c)) {
            s = bracketscan(sc, out, k, scanfrom);
            continue;
        }
        if (punctuation(k.cls) && len == 1 && c == U'.') {
            if (mode != OUTER) out.push();
            out.append(sc.t + at, 1);
            continue;
        }
        if (mode != OUTER && punctuation(k.cls) && len == 1 && closing(c)) {
            if (c != expect) {
                sc.error = true;
                break;
            }
            if (mode == PLAIN) {
                out.clear();
                continue;
            }
            if (s.pos >= sc.limit || sc.t[s.pos] != U'.') {
                sc.done = true;
                out.clear();
            } else {   // the bracketed step, then on after it
                out.clear();
                out.append(sc.t + from, s.pos - from);
            }
            return s;
        }
        if (punctuation(k.cls)) {
            if (mode == OUTER) out.cutback();
            else out.clear();
            continue;
        }
        if (k.cls == MINI_NAME && mode == CONTINUE) out.push();
        out.append(sc.t + at, len);
    }
    return s;
}

}  // namespace

bool jedit_exprbefore(char32_t* t, UW* n, UW position) {
    if (*n > WORK) return false;
    static char32_t first[WORK], second[WORK];
    const UW limit = std::min(position, *n);
    Scan sc{t, limit, false, false};
    Out one{first, 0, 0, {}, 0};
    nestedscan(sc, one, mini_state(t, limit), OUTER, 0, 0);
    if (sc.error) return false;
    // Pass 2 over the first pass's result.
    Out two{second, 0, 0, {}, 0};
    MiniState s = mini_state(first, one.w);
    while (s.pos < s.end) {
        const MiniToken k = mini_next(s);
        const UW at = k.before.pos, len = k.after.pos - at;
        s = k.after;
        if (k.cls == MINI_WHITE) continue;
        if (k.cls == MINI_SPACE && at > 0 && first[at - 1] == U'.' && s.pos < s.end && first[s.pos] == U'.') {
            if (len == 1) {   // "#.": the root; what came before goes
                two.clear();
                continue;
            }
            if (two.nsaved) two.nsaved--;   // "##.": the newest step goes
            two.w = two.nsaved ? two.saved[two.nsaved - 1] : two.start;
            if (two.nsaved) two.nsaved--;
            continue;
        }
        if (punctuation(k.cls) && len == 1 && first[at] == U'.' && two.w > 0) two.push();
        two.append(first + at, len);
    }
    if (two.w == 0) return false;
    UW begin = 0;
    while (begin < limit && t[begin] == U' ') begin++;
    if (two.w >= limit - begin) return false;
    std::copy(second, second + two.w, t);
    *n = two.w;
    return true;
}
