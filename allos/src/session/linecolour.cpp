// Line colouring over the mini tokeniser.
#include "session/linecolour.h"

#include <algorithm>
#include <cstring>

#include "guiobj/guiclass.h"
#include "session/minihdr.h"
#include "session/minitoken.h"
#include "session/outline.h"
#include "session/syncolour.h"
#include "sysfns/guitables.h"

namespace {

constexpr int KW_ACCESS = 43, KW_IMPLEMENTS = 44, KW_REQUIRE = 45, KW_CLASS = 50, KW_FIELD = 60, KW_DEL = 61,
              KW_USING = 63, KW_SECTION = 64, KW_LAST = 67;

// Where a class-script statement's own grammar stands.
enum Statement : int {
    ST_NONE, ST_REST,   // the rest of the line is wrong but for blanks and comments
    ST_ACCESS, ST_FIELD,
    ST_IMPLSTART, ST_IMPLNAME, ST_IMPLNAMESTAR, ST_IMPLAFTERNAME, ST_IMPLDOTTED, ST_IMPLAFTERCTOR, ST_IMPLCOLON,
    ST_CLASSNAME, ST_CLASSAFTER, ST_CLASSBASES,
};

struct Run {
    ColourText* t;
    uint32_t mode;
    int32_t line;
    uint8_t* col;          // the line's new classes
    const char32_t* text;
    uint32_t flags;
    uint32_t prevcolour, prevtoken;
    char32_t prevchar;     // the first character of the last token that was not blank
    int32_t header;        // the header line whose locals govern, or -1
    int openfns;
    int braces;            // on a header line: the depth of { } around optional parts
    int stmt;
    bool session;
};

bool white(char32_t c) { return c == U' ' || c == U'\t'; }
char32_t lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }

bool sameword(const char32_t* s, UW n, const char* w) {
    UW m = std::strlen(w);
    if (m != n) return false;
    for (UW i = 0; i < n; i++)
        if (lower(s[i]) != lower(char32_t(w[i]))) return false;
    return true;
}

// The :Access word's attribute bit, or 0.
uint32_t attributeword(const char32_t* s, UW n) {
    static const struct {
        const char* word;
        uint32_t bit;
    } words[] = {{"Public", 0x1},       {"Private", 0x2000},  {"Shared", 0x40},   {"Instance", 0x20},
                 {"Overridable", 0x8000}, {"Override", 0x1000}, {"Indexer", 0x800}, {"Protected", 0x80},
                 {"Final", 0x400},      {"ReadOnly", 0x4000}, {"WebMethod", 0x100}};
    for (const auto& w : words)
        if (sameword(s, n, w.word)) return w.bit;
    return 0;
}

void fill(Run* r, UW pos, UW len, uint32_t cls) {
    if (!len) return;
    if (cls == MINI_COMMENT) {
        r->col[pos] = SCOL_LAMP;
        pos++, len--;
    }
    std::memset(r->col + pos, int(cls), len);
}

bool endsline(const MiniState& a) {
    UW i = a.pos;
    while (i < a.end && white(a.text[i])) i++;
    return i >= a.end || a.text[i] == U'⍝';
}

MiniState stop(MiniState a) {
    a.pos = a.end;
    return a;
}

// The token as the last one of the line so far.
MiniState done(Run* r, uint32_t cls, UW len, const MiniState& b, const MiniState& a, uint32_t colour) {
    if (cls == MINI_IDIOM) {
        // painted over tokens already remembered; a dfn's braces in it stay
        // braces, which the matching finds again in the stored classes
        for (UW i = b.pos; i < b.pos + len; i++)
            if (r->col[i] < SCOL_CONTROL || r->col[i] == SCOL_ERROR) r->col[i] = uint8_t(colour);
        return a;
    }
    fill(r, b.pos, len, colour);
    if (cls != MINI_WHITE) {
        r->prevcolour = colour;
        r->prevtoken = cls;
        r->prevchar = r->text[b.pos];
    }
    return a;
}

std::vector<LocalEntry>* locallist(Run* r) {
    return r->header >= 0 && size_t(r->header) < r->t->lines.size() && r->t->lines[size_t(r->header)].haslocals ? &r->t->lines[size_t(r->header)].locals
                                                                        : nullptr;
}

void addlocal(Run* r, UW pos, UW len, int32_t kind) {
    if (auto* l = locallist(r)) l->push_back({r->line, int32_t(len), int32_t(pos), kind});
}

// The kind of the local spelt by len characters at pos, or 0.
int32_t localkind(Run* r, UW pos, UW len) {
    auto* l = locallist(r);
    if (!l) return 0;
    for (const LocalEntry& e : *l) {
        if (!e.kind || UW(e.length) != len || size_t(e.line) >= r->t->lines.size()) continue;
        const std::u32string& s = r->t->lines[size_t(e.line)].text;
        if (size_t(e.position) + len > s.size()) continue;
        if (std::memcmp(s.data() + e.position, r->text + pos, len * sizeof(char32_t)) == 0) return e.kind;
    }
    return 0;
}

// Whether a ; beginning this line continues the header's list of locals: no
// line of code between it and the header line above.
bool continuesheader(Run* r) {
    for (int32_t i = r->line - 1; i >= 0; i--) {
        uint32_t f = r->t->lines[size_t(i)].flags;
        if (f & LF_HEADER) return true;
        if (f & LF_CODE) return false;
    }
    return false;
}

// The script-reference colourer of :Require and :Using: the reference up to a
// comment is one name run.
MiniState reference_standin(Run* r, const MiniState& a) {
    UW i = a.pos, e = a.pos;
    while (e < a.end && a.text[e] != U'⍝') e++;
    UW last = e;
    while (last > i && white(a.text[last - 1])) last--;
    while (i < last && white(a.text[i])) r->col[i++] = MINI_WHITE;
    std::memset(r->col + i, SCOL_NAMERUN, last - i);
    std::memset(r->col + last, MINI_WHITE, e - last);
    fill(r, e, a.end - e, MINI_COMMENT);
    return stop(a);
}

// A name of a GUI object's members: a property some class has (55), the
// exact name of an event or method of some class (57), on and the name of
// an event that is no method (56); else 0.
uint32_t guiname(const char32_t* s, UW len) {
    char16_t name[32];
    if (len >= 32) return 0;
    for (UW i = 0; i < len; i++) {
        if (s[i] > 0xFFFF) return 0;
        name[i] = char16_t(s[i]);
    }
    name[len] = 0;
    if (guiprop_anyclass(name)) return SCOL_OBJ_PROP;
    if (gui_memberanyclass(name)) return SCOL_OBJ_METHOD;
    auto event = [](const char16_t* n) {
        bool byname = false;
        const int ev = gui_eventnumber(n, &byname);
        const char* known = ev >= 0 && byname ? gui_eventname(ev) : nullptr;
        UW i = 0;
        while (known && known[i] && char16_t(known[i]) == n[i]) i++;
        return known && !known[i] && !n[i] ? ev : -1;
    };
    if (len > 2 && name[0] == u'o' && name[1] == u'n') {
        const int ev = event(name + 2);
        if (ev >= 0 && !guimethod_known(ev)) return SCOL_OBJ_EVENT;
    }
    return 0;
}

bool isword(uint32_t cls) { return cls == MINI_NAME || cls == MINI_LABEL; }

// A token under a class-script statement's grammar: its class, or -1 when
// the statement is over and the token is the main scan's.
int statement(Run* r, uint32_t cls, UW len, const MiniState& b) {
    const char32_t* s = r->text + b.pos;
    const char32_t c = *s;
    if (cls == MINI_WHITE || cls == MINI_COMMENT) return int(cls);
    switch (r->stmt) {
    case ST_REST: return SCOL_ERROR;
    case ST_ACCESS:
    case ST_FIELD: {
        uint32_t bit = isword(cls) ? attributeword(s, len) : 0;
        if (bit) {
            r->t->lines[size_t(r->line)].attributes |= bit;
            return SCOL_OO_ATTRIBUTE;
        }
        if (r->stmt == ST_ACCESS) return SCOL_ERROR;
        r->stmt = ST_NONE;
        return isword(cls) ? SCOL_OO_MEMBER : -1;
    }
    case ST_IMPLSTART: {
        static const struct {
            const char* word;
            int next;
        } words[] = {{"Constructor", ST_IMPLAFTERCTOR}, {"PropertyGet", ST_IMPLNAME}, {"PropertySet", ST_IMPLNAME},
                     {"PropertyShape", ST_IMPLNAME},    {"Trigger", ST_IMPLNAMESTAR},  {"Method", ST_IMPLDOTTED},
                     {"Property", ST_IMPLDOTTED},       {"Destructor", ST_REST},       {"ClassConstructor", ST_REST},
                     {"Validator", ST_REST}};
        if (isword(cls))
            for (const auto& w : words)
                if (sameword(s, len, w.word)) {
                    r->stmt = w.next;
                    if (w.next == ST_IMPLAFTERCTOR) r->t->lines[size_t(r->line)].attributes |= 0x2;
                    return SCOL_OO_ATTRIBUTE;
                }
        r->stmt = ST_REST;
        return SCOL_ERROR;
    }
    case ST_IMPLNAME:
    case ST_IMPLNAMESTAR:
        if (isword(cls) || (r->stmt == ST_IMPLNAMESTAR && c == U'*')) {
            r->stmt = ST_IMPLAFTERNAME;
            return SCOL_OO_ATTRIBUTE;
        }
        break;
    case ST_IMPLAFTERNAME:
        if (c == U',') {
            r->stmt = ST_IMPLNAME;
            return SCOL_OO_ATTRIBUTE;
        }
        break;
    case ST_IMPLDOTTED:
        if (isword(cls) || (c == U'.' && len == 1)) return SCOL_OO_ATTRIBUTE;
        break;
    case ST_IMPLAFTERCTOR:
        // ":Base" comes as one colon word; a lone colon is followed by the word
        if (c == U':' && len == 5 && sameword(s + 1, 4, "base")) {
            r->stmt = ST_NONE;
            return SCOL_OO_ATTRIBUTE;
        }
        if (c == U':' && len == 1) {
            r->stmt = ST_IMPLCOLON;
            return SCOL_OO_ATTRIBUTE;
        }
        break;
    case ST_IMPLCOLON:
        if (isword(cls) && sameword(s, len, "base")) {
            r->stmt = ST_NONE;
            return SCOL_OO_ATTRIBUTE;
        }
        break;
    case ST_CLASSNAME:
        if (isword(cls)) {
            r->stmt = ST_CLASSAFTER;
            return SCOL_OO_MEMBER;
        }
        break;
    case ST_CLASSAFTER:
    case ST_CLASSBASES:
        if (c == U':' && r->stmt == ST_CLASSAFTER) {
            // a colon word ":Bar" is the colon and the first base's name
            r->stmt = ST_CLASSBASES;
            fill(r, b.pos + 1, len - 1, MINI_NAME);
            r->col[b.pos] = SCOL_OO_ATTRIBUTE;
            return -2;
        }
        if (r->stmt == ST_CLASSBASES) {
            if (c == U',') return SCOL_OO_ATTRIBUTE;
            if (isword(cls) || cls == MINI_SPACE || (c == U'.' && len == 1))
                return int(cls == MINI_LABEL ? MINI_NAME : cls);
        }
        break;
    default: return -1;
    }
    r->stmt = ST_REST;
    return SCOL_ERROR;
}

MiniState maincb(uint32_t cls, UW len, const MiniState& b, const MiniState& a) {
    Run* r = static_cast<Run*>(b.context);
    if (cls == MINI_IDIOM) return done(r, cls, len, b, a, MINI_IDIOM);
    const char32_t c = r->text[b.pos];
    if (r->stmt != ST_NONE) {
        int k = statement(r, cls, len, b);
        if (k == -2) {
            r->prevtoken = cls;
            return a;
        }
        if (k >= 0) return done(r, cls, len, b, a, uint32_t(k));
    }
    if (r->flags & LF_DECLARATION) {
        bool ok = cls == MINI_WHITE || cls == MINI_COMMENT;
        bool aftersemi = r->prevtoken == MINI_PRIMITIVE && r->prevchar == U';';
        if ((cls == MINI_NAME || cls == MINI_QUADVAR) && aftersemi) ok = true;
        if (c == U';' && cls == MINI_PRIMITIVE && !aftersemi && !endsline(a)) ok = true;
        if (!ok) return done(r, cls, len, b, a, SCOL_ERROR);
    } else if (cls != MINI_WHITE && cls != MINI_COMMENT) {
        r->flags |= LF_CODE;
    }
    uint32_t colour = cls;
    switch (cls) {
    case MINI_COMMENT:
        if (!(r->flags & (LF_DECLARATION | LF_CODE))) r->flags |= LF_COMMENT;
        break;
    case MINI_LABEL:
        if (r->session) {
            colour = MINI_NAME;
            break;
        }
        addlocal(r, b.pos, len, MINI_LABEL);
        r->flags |= LF_LABEL;
        break;
    case MINI_NAME:
    case MINI_QUADVAR: {
        const int32_t kind = cls == MINI_NAME ? MINI_NAME : MINI_QUADVAR;
        if (r->flags & LF_DECLARATION) addlocal(r, b.pos, len, kind);
        const bool afterdot = r->prevtoken == MINI_PRIMITIVE && r->prevchar == U'.';
        if (b.dfn != 0) colour = SCOL_DFN_NAME;
        else if (afterdot && r->prevcolour == MINI_NAME + SCOL_LOCAL) colour = cls + SCOL_LOCAL;
        else if (!afterdot) {
            int32_t k = localkind(r, b.pos, len);
            if (k) colour = k == MINI_LABEL ? MINI_LABEL : uint32_t(k) + SCOL_LOCAL;
            else if (cls == MINI_NAME && (r->mode & CM_GUI)) {
                if (uint32_t g = guiname(r->text + b.pos, len)) colour = g;
            }
        }
        break;
    }
    case MINI_KEYWORD: {
        const int id = int(b.value);
        switch (id) {
        case KW_ACCESS: r->stmt = ST_ACCESS; break;
        case KW_IMPLEMENTS: r->stmt = ST_IMPLSTART; break;
        case KW_CLASS: r->stmt = ST_CLASSNAME; break;
        case KW_FIELD: r->stmt = ST_FIELD; break;
        case KW_DEL:
            if (r->openfns == 0) {
                r->flags |= LF_HEADER;
                ctl_add(&r->t->ctl, id, r->line, int32_t(b.pos), int32_t(len));
                r->flags |= LF_KEYWORD;
                done(r, cls, len, b, a, SCOL_CONTROL + KW_DEL);
                return stop(a);   // the rest is the header pass's
            }
            r->openfns--;
            r->header = -1;
            break;
        default: break;
        }
        if (id <= KW_LAST) {
            ctl_add(&r->t->ctl, id, r->line, int32_t(b.pos), int32_t(len));
            r->flags |= LF_KEYWORD;
            colour = SCOL_CONTROL + uint32_t(id);
        }
        done(r, cls, len, b, a, colour);
        if (id == KW_SECTION) {   // a section's title is a comment
            std::memset(r->col + a.pos, MINI_COMMENT, a.end - a.pos);
            return stop(a);
        }
        if (id == KW_REQUIRE || id == KW_USING) return reference_standin(r, a);
        return a;
    }
    case MINI_PRIMITIVE:
    case MINI_DIAMOND:
    case MINI_COLON: {
        const bool first = r->prevtoken == 0;
        if (r->session && first && c == U')') {
            UW e = b.pos;
            bool quoted = false;
            while (e < a.end && (quoted || r->text[e] != U'⍝')) quoted ^= r->text[e++] == U'"';
            std::memset(r->col, SCOL_SYS_COMMAND, e);
            r->prevtoken = cls, r->prevcolour = SCOL_SYS_COMMAND;
            MiniState n = a;
            n.pos = e;
            return n;
        }
        if (r->session && first && c == U']') {
            std::memset(r->col + b.pos, SCOL_USR_COMMAND, a.end - b.pos);
            return stop(a);
        }
        if (c == U'.' && r->prevtoken == MINI_NAME &&
            (r->prevcolour == MINI_NAME || r->prevcolour == MINI_NAME + SCOL_LOCAL))
            colour = r->prevcolour;
        else if (c == U':' && r->prevtoken == MINI_LABEL && r->prevcolour == MINI_LABEL)
            colour = MINI_LABEL;
        else if (c == U';' && first) {
            if (b.dfn != 0 || r->session || !continuesheader(r)) {
                std::memset(r->col + b.pos, SCOL_ERROR, a.end - b.pos);
                return stop(a);
            }
            r->flags = (r->flags | LF_DECLARATION) & ~LF_CODE;
        }
        cls = MINI_PRIMITIVE;   // diamonds and colons count as primitives from here
        break;
    }
    default: break;
    }
    return done(r, cls, len, b, a, colour);
}

MiniState headercb(uint32_t cls, UW len, const MiniState& b, const MiniState& a) {
    Run* r = static_cast<Run*>(b.context);
    const char32_t c = r->text[b.pos];
    uint32_t colour = cls;
    switch (cls) {
    case MINI_NAME:
    case MINI_LABEL:
    case MINI_QUADVAR:
        addlocal(r, b.pos, len, cls == MINI_QUADVAR ? MINI_QUADVAR : MINI_NAME);
        colour = (cls == MINI_QUADVAR ? MINI_QUADVAR : MINI_NAME) + SCOL_LOCAL;
        break;
    case MINI_NC:
    case MINI_IDIOM:
        if (!r->braces) colour = SCOL_ERROR;
        break;
    case MINI_KEYWORD:
        if (b.value <= KW_LAST) {
            ctl_add(&r->t->ctl, int(b.value), r->line, int32_t(b.pos), int32_t(len));
            r->flags |= LF_KEYWORD;
            colour = SCOL_CONTROL + b.value;
        }
        break;
    case MINI_PRIMITIVE:
    case MINI_DIAMOND:
    case MINI_COLON: {
        if (c == U'{' || c == U'}') {
            r->braces += c == U'{' ? 1 : r->braces > 0 ? -1 : 0;
            colour = MINI_PRIMITIVE;
            break;
        }
        if (r->braces) break;
        const bool afterlist = r->prevtoken == MINI_PRIMITIVE && (r->prevchar == U'←' || r->prevchar == U';');
        const bool ok = c == U'(' || c == U')' || ((c == U'←' || c == U';') && !afterlist && !endsline(a));
        colour = ok ? uint32_t(MINI_PRIMITIVE) : SCOL_ERROR;
        cls = MINI_PRIMITIVE;
        break;
    }
    default: break;
    }
    return done(r, cls, len, b, a, colour);
}

// The header pass of line text (n characters), scanned from pos.
void headerline(Run* r, MiniState s, bool skipdel) {
    ColourLine& line = r->t->lines[size_t(r->line)];
    r->openfns++;
    line.locals.clear();
    line.haslocals = true;
    r->header = r->line;
    r->braces = 0;
    r->prevtoken = r->prevcolour = 0;
    if (skipdel) {
        while (s.pos < s.end && white(s.text[s.pos])) r->col[s.pos++] = MINI_WHITE;
        if (s.pos < s.end && s.text[s.pos] == U'∇') s.pos++;
    }
    s.flags |= MINIF_HEADER;
    if (s.pos < s.end) mini_scan(s, headercb);
    HeaderName name{};
    uint32_t shape = mini_header(r->text, s.end, &name);
    if (shape && name.len) {
        std::memset(r->col + name.pos, name.cls, name.len);
        for (LocalEntry& e : line.locals)
            if (e.line == r->line && UW(e.position) == name.pos) e = LocalEntry{};
    }
    if (shape & HS_OPERATOR) r->flags |= LF_OPERATOR;
}

// Give class 255 to each open or close of a pair (characters of the classes
// in cls) that has no partner.
void unmatched(Run* r, UW n, char32_t open, char32_t close, uint8_t openclass, uint8_t closeclass,
               std::vector<UW>* stack) {
    stack->clear();
    for (UW i = 0; i < n; i++) {
        if (r->text[i] == open && r->col[i] == openclass) stack->push_back(i);
        else if (r->text[i] == close && r->col[i] == closeclass) {
            if (stack->empty()) r->col[i] = SCOL_ERROR;
            else stack->pop_back();
        }
    }
    for (UW i : *stack) r->col[i] = SCOL_ERROR;
}

void colourline(Run* r, std::vector<uint8_t>* buf, std::vector<UW>* stack, int16_t* dfn) {
    ColourText* t = r->t;
    ColourLine& line = t->lines[size_t(r->line)];
    const UW n = line.text.size();
    buf->assign(n, 0);
    r->col = buf->data();
    r->text = line.text.data();
    r->flags = 0;
    r->prevcolour = r->prevtoken = 0;
    r->prevchar = 0;
    r->stmt = ST_NONE;
    line.attributes = 0;
    MiniState s = mini_state(r->text, n);
    s.dfn = *dfn;
    s.context = r;
    MiniState end = s;
    const bool fnheader = t->kind == EK_FUNCTION && r->line == 0;
    if (fnheader) {
        r->openfns = 0;
        headerline(r, s, false);
        r->flags |= LF_HEADER;
    } else if (n) {
        end = mini_scan(s, maincb);
        if ((r->flags & LF_HEADER) && (t->kind & EK_SCRIPTS)) headerline(r, s, true);
    }
    // The depths of the main scan; a header pass changes none.
    if (!fnheader && end.paren != 0) unmatched(r, n, U'(', U')', MINI_PRIMITIVE, MINI_PRIMITIVE, stack);
    if (!fnheader && end.bracket != 0) unmatched(r, n, U'[', U']', MINI_PRIMITIVE, MINI_PRIMITIVE, stack);
    if (r->session && end.dfn != 0) unmatched(r, n, U'{', U'}', SCOL_DFNOPEN, SCOL_DFNCLOSE, stack);
    // a brace too many is marked where it stands; the next line starts outside
    *dfn = fnheader ? *dfn : end.dfn < 0 ? int16_t(0) : end.dfn;
    if (*dfn != 0) r->flags |= LF_INDFN;
    if (locallist(r)) r->flags |= LF_LOCALS;
    line.flags = r->flags | (line.flags & ~LF_COLOURBITS);
    line.carried = uint8_t(*dfn < 255 ? *dfn : 255);   // deeper dfns carry on as 255
    line.header = locallist(r) ? r->header : -1;
    if ((r->mode & CM_NOTIFY) && r->line >= t->firstvisible && r->line <= t->lastvisible) {
        const std::vector<uint8_t>& old = line.colours;
        UW k = 0, m = old.size() < n ? old.size() : n;
        while (k < m && old[k] == (*buf)[k]) k++;
        if (k < m || old.size() != n) t->changes.push_back({r->line, int32_t(k)});
    }
    line.colours.swap(*buf);
    line.flags |= LF_RECOLOURED;
}

}  // namespace

void newcol_lines(ColourText* t, int32_t first, int32_t last, uint32_t mode) {
    const int32_t count = int32_t(t->lines.size());
    if (last >= count) last = count - 1;
    if (first < 0) first = 0;
    t->changes.clear();
    t->coloured.clear();
    ctl_start(&t->ctl, t->lines.size());
    Run r{};
    r.t = t;
    r.mode = mode;
    r.session = t->kind == EK_SESSION;
    r.header = -1;
    int16_t dfn = 0;
    if (first > 0) {
        const ColourLine& above = t->lines[size_t(first - 1)];
        dfn = int16_t(above.carried);
        if (!r.session && (above.flags & LF_LOCALS)) r.header = above.header;
    }
    r.openfns = r.header >= 0 ? 1 : 0;
    std::vector<uint8_t> buf;
    std::vector<UW> stack;
    for (int32_t i = first; i <= last; i++) {
        ColourLine& line = t->lines[size_t(i)];
        if (line.haslocals && !(t->kind == EK_FUNCTION && i == 0)) {
            // a header no longer: its list goes unless the pass makes it again
            line.locals.clear();
            line.haslocals = false;
        }
        r.line = i;
        colourline(&r, &buf, &stack, &dfn);
        t->coloured.push_back(i);
    }
    if (!(mode & CM_NOMATCH)) ctl_mark(t);
}

void newcol_request(ColourText* t, int32_t line) {
    const uint32_t match = t->kind == EK_SESSION ? CM_NOMATCH : 0;
    if (line < 0 || line >= int32_t(t->lines.size())) return newcol_lines(t, 0, INT32_MAX, CM_NOTIFY | match);
    const ColourLine& l = t->lines[size_t(line)];
    const uint32_t oldflags = l.flags;
    const uint8_t oldcarried = l.carried;
    newcol_lines(t, line, line, CM_NOTIFY | CM_NOMATCH);
    const uint32_t newflags = l.flags;
    const uint32_t role = LF_HEADER | LF_LABEL | LF_DECLARATION;
    if (((oldflags | newflags) & role) || ((oldflags ^ newflags) & (LF_COMMENT | LF_CODE)) || oldcarried != l.carried)
        return newcol_lines(t, 0, INT32_MAX, CM_NOTIFY | match);
    // the keywords of the line take their marks again from the matching
    if (!match && ((oldflags | newflags) & LF_KEYWORD)) ctl_rescan(t);
}

int newcol_locals(const ColourText* t, int32_t line, LocalVisitor visit, void* context) {
    if (line < 0 || line >= int32_t(t->lines.size())) return 0;
    const int32_t h = t->lines[size_t(line)].header;
    if (h < 0 || size_t(h) >= t->lines.size() || !t->lines[size_t(h)].haslocals) return 0;
    for (const LocalEntry& e : t->lines[size_t(h)].locals) {
        if (!e.kind || size_t(e.line) >= t->lines.size()) continue;
        const std::u32string& s = t->lines[size_t(e.line)].text;
        if (size_t(e.position) + size_t(e.length) > s.size()) continue;
        if (int r = visit(s.data() + e.position, e.length, e.kind, context)) return r;
    }
    return 0;
}

int32_t newcol_runname(const ColourText* t, int32_t line, int32_t column, int32_t* start) {
    if (line < 0 || line >= int32_t(t->lines.size())) return 0;
    const std::vector<uint8_t>& c = t->lines[size_t(line)].colours;
    if (column < 0 || size_t(column) >= c.size() || c[size_t(column)] != SCOL_NAMERUN) return 0;
    int32_t a = column, e = column;
    while (a > 0 && c[size_t(a - 1)] == SCOL_NAMERUN) a--;
    while (size_t(e) < c.size() && c[size_t(e)] == SCOL_NAMERUN) e++;
    *start = a;
    return e - a;
}

void newcol_wholetext(ColourText* t, WholeColourer colourer) {
    std::vector<uint8_t> all;
    colourer(t, &all);
    t->changes.clear();
    t->coloured.clear();
    UW at = 0;
    for (UW i = 0; i < t->lines.size(); i++) {
        ColourLine& line = t->lines[i];
        const UW n = line.text.size(), have = at < all.size() ? std::min(n, all.size() - at) : 0;
        line.colours.assign(n, 0);
        if (have) std::memcpy(line.colours.data(), all.data() + at, have);
        at += n;
        line.flags |= LF_RECOLOURED;
        t->coloured.push_back(int32_t(i));
        t->changes.push_back({int32_t(i), 0});
    }
}
