// The development windows' mini tokeniser.
#include "session/minitoken.h"

#include <cstdlib>
#include <cstring>

#include "exec/idioms.h"
#include "exec/scan.h"
#include "state/aplerror.h"
#include "sysfns/quadsym.h"

namespace {

constexpr int KEYWORDMAX = 31;
// ⎕AV's code in the system-name table.
constexpr uint32_t CODE_QUADAV = 18;
constexpr int KW_DFNOPEN = 27, KW_GUARD = 28, KW_DFNCLOSE = 30, KW_DFNLAST = 35, KW_DEL = 61;

bool white(char32_t c) { return c == U' ' || c == U'\t'; }
bool namefirst(char32_t c) { return chartoken(c) == CC_NAME; }
bool namenext(char32_t c) { return chartoken(c) == CC_NAME || chartoken(c) == CC_DIGIT; }

UW nameend(const MiniState& s, UW i) {
    if (i >= s.end || !namefirst(s.text[i])) return i;
    while (i < s.end && namenext(s.text[i])) i++;
    return i;
}

char32_t upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }

MiniToken token(uint32_t cls, const MiniState& before, UW end) {
    MiniToken t{cls, before, before};
    t.after.pos = end;
    return t;
}

// One number in literal form at i: its end (i when none) and its value.
UW literal(const MiniState& s, UW i, double* v) {
    char buf[80];
    int n = 0;
    auto put = [&](char c) {
        if (n < int(sizeof buf) - 1) buf[n++] = c;
    };
    auto real = [&](UW j) {
        UW start = j;
        if (j < s.end && s.text[j] == U'¯') put('-'), j++;
        UW digits = 0;
        while (j < s.end && s.text[j] >= U'0' && s.text[j] <= U'9') put(char(s.text[j++])), digits++;
        if (j < s.end && s.text[j] == U'.') {
            put('.');
            j++;
            while (j < s.end && s.text[j] >= U'0' && s.text[j] <= U'9') put(char(s.text[j++])), digits++;
        }
        if (!digits) return start;
        if (j < s.end && (s.text[j] == U'E' || s.text[j] == U'e')) {
            UW k = j + 1, m = n;
            put('e');
            if (k < s.end && s.text[k] == U'¯') put('-'), k++;
            UW e = k;
            while (k < s.end && s.text[k] >= U'0' && s.text[k] <= U'9') put(char(s.text[k++]));
            if (k > e) j = k;
            else n = int(m);
        }
        return j;
    };
    UW e = real(i);
    if (e == i) return i;
    buf[n] = 0;
    *v = std::strtod(buf, nullptr);
    if (e < s.end && (s.text[e] == U'J' || s.text[e] == U'j')) {
        UW f = real(e + 1);
        if (f > e + 1) {
            *v = 0.25;   // a complex number has no number class
            return f;
        }
    }
    return e;
}

MiniToken number(const MiniState& s) {
    UW i = s.pos, last = s.pos;
    int count = 0;
    double v = 0;
    for (;;) {
        UW e = literal(s, i, &v);
        if (e == i) break;
        count++;
        last = e;
        UW j = e;
        while (j < s.end && s.text[j] == U' ') j++;
        if (j == e || j >= s.end) break;
        i = j;
    }
    if (!count) {   // what a literal's start consumed
        last = s.pos + 1;
        while (last < s.end && (s.text[last] == U'¯' || s.text[last] == U'.')) last++;
    }
    MiniToken t = token(MINI_NC, s, last);
    t.before.value = count != 1 ? 0 : v == -1 ? 1 : v == 0 ? 2 : v == 0.5 ? 3 : v == 1 ? 4 : 0;
    return t;
}

MiniToken quote(const MiniState& s) {
    UW i = s.pos;
    while (i < s.end && s.text[i] == U'\'') {
        UW j = i + 1;
        while (j < s.end && s.text[j] != U'\'') j++;
        if (j >= s.end) return token(MINI_UCC, s, s.end);
        i = j + 1;
    }
    return token(MINI_CC, s, i);
}

MiniToken sysname(const MiniState& s) {
    UW e = nameend(s, s.pos + 1);
    if (e == s.pos + 1) {
        MiniToken t = token(MINI_QUADVAR, s, e);
        t.before.value = 11;
        return t;
    }
    if (e - s.pos - 1 > KEYWORDMAX) return token(MINI_QUADERR, s, e);
    char16_t name[KEYWORDMAX + 1];
    UW n = 0;
    for (UW i = s.pos + 1; i < e; i++) name[n++] = char16_t(upper(s.text[i]));
    name[n] = 0;
    SysNameRow rec{name, 0, 0};
    if (!sysnamelookup(&rec) || !(rec.code & SNF_AVAILABLE)) return token(MINI_QUADERR, s, e);
    const uint32_t code = rec.code & 0xFF;
    if (rec.kind == SNK_VAR && (code == 11 || code == 12 || code == 40)) return token(MINI_QUADERR, s, e);
    static constexpr uint32_t bykind[] = {MINI_QUADFN, MINI_QUADVAR, MINI_QUADCON, MINI_QUADOP};
    MiniToken t = token(bykind[rec.kind & 3], s, e);
    t.before.value = code;
    return t;
}

MiniToken primitive(const MiniState& s) {
    const char32_t c = s.text[s.pos];
    uint32_t cls = MINI_PRIMITIVE;
    if (c == U':') cls = s.prev == MINI_LABEL ? MINI_COLON : MINI_PRIMITIVE;
    else if (c == U'⍞') cls = MINI_QUADVAR;
    else if (c == U'⋄') cls = s.dfn > 0 || (s.paren == 0 && s.bracket == 0) ? MINI_DIAMOND : MINI_PRIMERR;
    return token(cls, s, s.pos + 1);
}

MiniToken keyword(const MiniState& s) {
    const bool indfn = s.dfn > 0;
    UW start = s.pos + 1;
    UW e = indfn && start < s.end && s.text[start] == U':' ? start + 1 : nameend(s, start);
    char16_t name[KEYWORDMAX + 1];
    ControlKeyword rec{};
    bool found = false;
    if (e > start && e - start <= KEYWORDMAX) {
        UW n = 0;
        for (UW i = start; i < e; i++) name[n++] = char16_t(upper(s.text[i]));
        name[n] = 0;
        rec.name = name;
        found = cskw_lookup(&rec);
    }
    bool ok = found && (!indfn || (rec.info.id >= KW_DFNOPEN && rec.info.id <= KW_DFNLAST)) &&
              (!(rec.info.flags & KWF_BEGINS) || s.prev == 0 || s.prev == MINI_DIAMOND || s.prev == MINI_COLON);
    if (ok && (rec.info.flags & KWF_ENDS)) {
        UW i = e;
        while (i < s.end && white(s.text[i])) i++;
        ok = i >= s.end || s.text[i] == U'⋄' || s.text[i] == U'⍝';
    }
    // The internal rows' word is lower-case "dodgy" and the typed word is in
    // capitals, so a lookup by name never reaches them: ":dodgy" stays unknown.
    if (ok) {
        MiniToken t = token(MINI_KEYWORD, s, e);
        t.before.value = rec.info.id;
        return t;
    }
    if (indfn) {   // the guard's colon; the word is scanned afresh
        MiniToken t = token(MINI_KEYWORD, s, s.pos + 1);
        t.before.value = KW_GUARD;
        return t;
    }
    return token(MINI_KEYWORDERR, s, e);
}

MiniToken meta(const MiniState& s) {
    const char32_t c = s.text[s.pos];
    UW e = s.pos;
    while (e < s.end && s.text[e] == c) e++;
    const UW n = e - s.pos;
    if (s.dfn > 0) return token(n <= 2 ? MINI_META : MINI_METAERR, s, e);
    if (c == U'∇' && n == 1) {
        MiniToken t = token(MINI_KEYWORD, s, e);
        t.before.value = KW_DEL;
        return t;
    }
    return token(MINI_METAERR, s, e);
}

MiniToken bracket(const MiniState& s) {
    const char32_t c = s.text[s.pos];
    MiniToken t = token(MINI_PRIMITIVE, s, s.pos + 1);
    int16_t& depth = c == U'(' || c == U')' ? t.after.paren : t.after.bracket;
    if (c == U'(' || c == U'[') {
        if (depth != 512) depth++;
    } else {
        depth = depth == 0 || depth == 512 ? 512 : int16_t(depth - 1);
    }
    return t;
}

MiniToken brace(const MiniState& s) {
    const bool open = s.text[s.pos] == U'{';
    if (s.flags & MINIF_HEADER) return token(MINI_PRIMITIVE, s, s.pos + 1);
    MiniToken t = token(MINI_KEYWORD, s, s.pos + 1);
    t.after.dfn = int16_t(s.dfn + (open ? 1 : -1));
    t.before.value = open ? KW_DFNOPEN : KW_DFNCLOSE;
    return t;
}

MiniToken dot(const MiniState& s) {
    if (s.pos + 1 >= s.end) return token(MINI_PRIMERR, s, s.pos + 1);
    UW look = s.pos + 1;
    if (s.text[look] == U'.' && look + 1 < s.end) look++;
    if (s.text[look] >= U'0' && s.text[look] <= U'9') {
        MiniToken t = number(s);
        if (t.after.pos > s.pos + 1 || t.before.value) return t;
    }
    return token(MINI_PRIMITIVE, s, s.pos + 1);
}

MiniToken recognise(const MiniState& s) {
    const char32_t c = s.text[s.pos];
    if (white(c)) {
        UW e = s.pos;
        while (e < s.end && white(s.text[e])) e++;
        return token(MINI_WHITE, s, e);
    }
    switch (chartoken(c)) {
    case CC_DIGIT:
    case CC_HIGHMINUS: return number(s);
    case CC_QUOTE: return quote(s);
    case CC_QUAD: return sysname(s);
    case CC_NAME: {
        MiniToken t = token(MINI_NAME, s, nameend(s, s.pos));
        if (s.flags & MINIF_LABELPENDING) {
            t.cls = MINI_LABEL;
            t.after.flags = (s.flags & ~MINIF_LABELPENDING) | MINIF_LABELTAKEN;
        }
        return t;
    }
    case CC_COLON:
        if (s.dfn <= 0 && (s.flags & MINIF_LABELTAKEN)) {
            MiniState t = s;
            t.flags &= ~MINIF_LABELTAKEN;
            t.prev = MINI_LABEL;
            MiniToken k = primitive(t);
            k.before = s;
            k.after.flags = t.flags;
            return k;
        }
        return keyword(s);
    case CC_SPECIAL: return meta(s);
    case CC_COMMENT: return token(MINI_COMMENT, s, s.end);
    case CC_PERIOD: return dot(s);
    case CC_HASH: {
        UW e = s.pos;
        while (e < s.end && s.text[e] == U'#') e++;
        return token(e - s.pos <= 2 ? MINI_SPACE : MINI_SPACEERR, s, e);
    }
    case CC_LBRACE:
    case CC_RBRACE: return brace(s);
    case CC_GROUP: return bracket(s);
    case CC_INVALID: return token(MINI_PRIMERR, s, s.pos + 1);
    default: return c == U'`' ? token(MINI_PRIMERR, s, s.pos + 1) : primitive(s);
    }
}

// Feed character c of the token that starts at start to the idiom
// candidates: a new one begins while fewer than four are live; each steps
// to the trie node for c, or falls back to the header and is dropped.  A
// node that ends an idiom stops the stepping for this character.
void idiomfeed(MiniState& s, char32_t c, UW start) {
    if (c == U'^') c = U'∧';
    if (c == U'∣') c = U'|';
    if (s.idioms < MINIIDIOMS) s.idiom[s.idioms++] = {nullptr, start};
    for (int k = 0; k < s.idioms;) {
        MiniIdiom& m = s.idiom[k];
        const IdiomNode* n = m.node ? m.node->child : &idiomroot;
        while (n && n->ch != c) n = n->sibling;
        m.node = n ? n : &idiomroot;
        switch (m.node->index) {
        case IDX_FIRST: m.start = start; break;
        case IDX_HEADER:
            for (int j = k + 1; j < s.idioms; j++) s.idiom[j - 1] = s.idiom[j];
            s.idioms--;
            continue;
        case IDX_INNER: break;
        default: return;
        }
        k++;
    }
}

// The idiom step of token t: its characters fed to the candidates, or the
// candidates dropped, by its class.
void idiomstep(MiniToken& t) {
    MiniState& s = t.after;
    const UW from = t.before.pos, len = s.pos - from;
    const char32_t* text = s.text + from;
    auto feed = [&](const char32_t* cs, UW n) {
        for (UW i = 0; i < n; i++) idiomfeed(s, cs[i], from);
    };
    switch (t.cls) {
    case MINI_WHITE: return;
    case MINI_PRIMITIVE:
    case MINI_DIAMOND:
    case MINI_META: return feed(text, len);
    case MINI_KEYWORD:
        if (*text == U'{' || *text == U'}') return feed(text, 1);
        break;
    case MINI_CC:
        if (len == 2 || (len == 3 && text[1] == U' ')) return feed(text, len);
        break;
    case MINI_NC: {
        static constexpr char32_t byvalue[] = {0, 0, U'0', IDIOM_HALF, U'1'};
        if (t.before.value >= 2 && t.before.value <= 4) return feed(&byvalue[t.before.value], 1);
        break;
    }
    case MINI_QUADCON:
        if (t.before.value == CODE_QUADAV) return feed(U"⎕AV", 3);
        break;
    case MINI_NULL:
    case MINI_IDIOM: syserror(450, "code: %d", 450);
    default: break;
    }
    s.idioms = 0;
}

}  // namespace

MiniState mini_state(const char32_t* text, UW end) {
    MiniState s{};
    s.text = text;
    s.end = end;
    return s;
}

MiniToken mini_next(MiniState s) {
    MiniToken t = recognise(s);
    if (t.cls != MINI_WHITE) t.after.prev = t.cls;
    idiomstep(t);
    return t;
}

MiniState mini_labelscan(MiniState s) {
    if (s.dfn != 0) return s;
    UW i = s.pos;
    while (i < s.end && white(s.text[i])) i++;
    UW e = nameend(s, i);
    if (e == i) return s;
    while (e < s.end && white(s.text[e])) e++;
    if (e < s.end && s.text[e] == U':') s.flags |= MINIF_LABELPENDING;
    return s;
}

MiniState mini_scan(MiniState s, MiniCallback cb) {
    s = mini_labelscan(s);
    s.idioms = 0;
    std::memset(s.idiom, 0, sizeof s.idiom);
    while (s.pos < s.end) {
        MiniToken t = mini_next(s);
        s = cb(t.cls, t.after.pos - s.pos, t.before, t.after);
        // The oldest candidate that has reached the end of an idiom (one
        // begun at the last character has not been stepped yet); a blank
        // steps none, so one found after it was reported before it.
        for (int k = 0; k < s.idioms && t.cls != MINI_WHITE; k++) {
            if (!s.idiom[k].node || s.idiom[k].node->index < 0) continue;
            MiniState at = s;
            at.pos = s.idiom[k].start;
            s = cb(MINI_IDIOM, s.pos - at.pos, at, s);
            break;
        }
    }
    return s;
}
