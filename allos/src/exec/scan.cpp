// The line scanner, its character services and the control-keyword table.
//
// Positions in the text are indices into the right-argument register's
// 4-byte characters, and positions in the token buffer are offsets from its
// line-start byte: every allocation may move both pockets, so no address into
// them is kept across one.
#include "exec/scan.h"

#include "exec/ctrl.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "exec/idioms.h"
#include "exec/token.h"
#include "format/utf.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pool.h"
#include "numeric/numscan.h"
#include "state/aplerror.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/quadsym.h"

ScanHooks scanhooks;
int scan_parendepth, scan_bracketdepth;

constexpr int REG_LINE = 1, REG_SCRATCH = 5;

// ---- character classes ---------------------------------------------------------------------

static bool isnamechar(uint32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return true;
    if (c >= 0xC0 && c <= 0xFC) return c != 0xD7 && c != 0xDE && c != 0xF7;
    return c == 0xFE || c == 0x2206 || c == 0x2359 || (c >= 0x24B6 && c <= 0x24CF);
}

uint8_t chartoken(uint32_t c) {
    if (c >= '0' && c <= '9') return CC_DIGIT;
    if (isnamechar(c)) return CC_NAME;
    switch (c) {
    case '\'': return CC_QUOTE;
    case U'⎕': return CC_QUAD;
    case ':': return CC_COLON;
    case U'¯': return CC_HIGHMINUS;
    case U'∇': case U'⍺': case U'⍵': return CC_SPECIAL;
    case U'⍝': return CC_COMMENT;
    case U'⋄': return CC_DIAMOND;
    case '.': return CC_PERIOD;
    case '#': return CC_HASH;
    case U'←': return CC_ASSIGN;
    case '{': return CC_LBRACE;
    case '}': return CC_RBRACE;
    case '(': case ')': case '[': case ']': return CC_GROUP;
    case '!': return 11;
    case '&': return 73;
    case '*': return 8;
    case '+': return 2;
    case ',': return 33;
    case '-': return 3;
    case '/': return 64;
    case ';': return 100;
    case '<': return 19;
    case '=': return 21;
    case '>': return 23;
    case '?': return 38;
    case '@': return 93;
    case '\\': return 66;
    case '^': case U'∧': return 16;
    case '|': case U'∣': return 10;
    case '~': return 14;
    case U'¨': return 71;
    case U'×': return 4;
    case U'÷': return 5;
    case U'↑': return 36;
    case U'→': return 57;
    case U'↓': return 37;
    case U'∊': return 44;
    case U'∘': return 56;
    case U'∨': return 15;
    case U'∩': return 53;
    case U'∪': return 52;
    case U'≠': return 24;
    case U'≡': return 30;
    case U'≢': return 31;
    case U'≤': return 20;
    case U'≥': return 22;
    case U'⊂': return 50;
    case U'⊃': return 51;
    case U'⊆': return 79;
    case U'⊖': return 43;
    case U'⊢': return 83;
    case U'⊣': return 82;
    case U'⊤': return 46;
    case U'⊥': return 45;
    case U'⌈': return 6;
    case U'⌊': return 7;
    case U'⌶': return 75;
    case U'⌷': return 55;
    case U'⌸': return 89;
    case U'⌹': return 49;
    case U'⌺': return 91;
    case U'⌽': return 42;
    case U'⌿': return 65;
    case U'⍀': return 67;
    case U'⍉': return 41;
    case U'⍋': return 40;
    case U'⍎': return 47;
    case U'⍒': return 39;
    case U'⍕': return 48;
    case U'⍞': return 60;
    case U'⍟': return 9;
    case U'⍠': return 84;
    case U'⍣': return 72;
    case U'⍤': return 85;
    case U'⍨': return 74;
    case U'⍪': return 34;
    case U'⍬': return 107;
    case U'⍱': return 17;
    case U'⍲': return 18;
    case U'⍳': return 35;
    case U'⍴': return 32;
    case U'⍷': return 54;
    case U'⍸': return 92;
    case U'○': return 12;
    default: return CC_INVALID;
    }
}

static inline bool isdigitc(uint32_t c) { return c >= '0' && c <= '9'; }
static inline bool isblankc(uint32_t c) { return c == ' ' || c == '\t'; }

// Character i of a text of ElementType type.
static inline uint32_t unitat(const void* chars, uint32_t type, UW i) {
    switch (type) {
    case ET_WCHAR16: return static_cast<const uint16_t*>(chars)[i];
    case ET_WCHAR32: return static_cast<const uint32_t*>(chars)[i];
    default: return static_cast<const uint8_t*>(chars)[i];
    }
}

UW namelen(const void* chars, uint32_t type, UW count) {
    if (count == 0 || !isnamechar(unitat(chars, type, 0))) return 0;
    UW n = 1;
    while (n < count) {
        uint32_t c = unitat(chars, type, n);
        if (!isnamechar(c) && !isdigitc(c)) break;
        n++;
    }
    return n;
}

static UW unitbytes(uint32_t type) { return type == ET_WCHAR16 ? 2 : type == ET_WCHAR32 ? 4 : 1; }

UW dottedname(const void* chars, UW count, uint32_t type, DottedFn fn, void* user) {
    auto at = [&](UW i) { return i < count ? unitat(chars, type, i) : 0u; };
    UW len;
    int part;
    if (at(0) == '#') {
        len = at(1) == '#' ? 2 : 1;
        part = len == 2 ? DP_PARENT : DP_ROOT;
    } else if (at(0) == U'⎕' && (at(1) | 0x20) == 's' && (at(2) | 0x20) == 'e' && at(3) == '.') {
        len = 3;
        part = DP_SE;
    } else {
        len = namelen(chars, type, count);
        if (!len) return 0;
        part = at(len) == '.' ? DP_NAME : DP_LAST;
    }
    bool more = at(len) == '.';
    if (!more && part != DP_LAST) return 0;   // "#", "##" and "⎕SE" count only before a period
    if (fn) chars = fn(chars, len, type, part, user);
    if (!more) return len;
    const void* rest = static_cast<const uint8_t*>(chars) + (len + 1) * unitbytes(type);
    UW r = dottedname(rest, count - len - 1, type, fn, user);
    return r ? len + 1 + r : 0;
}

// Copy a name of at most 31 characters into a 0-ended 16-bit buffer; false
// when it is longer.
static bool name16(char16_t* buf, const void* chars, uint32_t type, UW length) {
    if (length >= 32) return false;
    for (UW i = 0; i < length; i++) buf[i] = char16_t(unitat(chars, type, i));
    buf[length] = 0;
    return true;
}

static void upcase16(char16_t* s) {
    for (; *s; s++)
        if (*s >= 'a' && *s <= 'z') *s = char16_t(*s - 32);
}

// Look a name up as written, then with a-z upper-cased; the row found comes
// with its own (canonical) name.
static int sysname_find(SysNameRow* rec, const void* chars, uint32_t type, UW length) {
    char16_t buf[32];
    if (!name16(buf, chars, type, length)) return 0;
    *rec = SysNameRow{buf, 0, 0};
    if (!sysnamelookup(rec)) {
        upcase16(buf);
        *rec = SysNameRow{buf, 0, 0};
        if (!sysnamelookup(rec)) return 0;
    }
    rec->name = nullptr;
    return sysnamelookup(rec);
}

int quadvarnum(const void* chars, uint32_t type, UW length) {
    SysNameRow r;
    if (!sysname_find(&r, chars, type, length) || r.kind != SNK_VAR) return -1;
    return int(r.code & 0xFF);
}

// ---- control keywords ---------------------------------------------------------------------

#define KW(name, disp, id, flags, out, in, word, before, after, help) \
    {name, disp, {id, flags, out, in, word, before, after, 0}, help}
static const char16_t DODGY[] = u"dodgy";
static const char16_t OOP[] = u"../Object Oriented Programming/";

const ControlKeyword controlkeywords[NKEYWORDS] = {
    KW(u"IF", u":If", 0, 1, 0, 1, 1, 0x1f, 0x1f, u"If"),
    KW(u"ANDIF", u":AndIf", 1, 1, -1, 1, 1, 0x1f, 0x1f, u"If"),
    KW(u"ORIF", u":OrIf", 2, 1, -1, 1, 1, 0x1f, 0x1f, u"If"),
    KW(u"ELSEIF", u":ElseIf", 3, 1, -1, 1, 1, 0x1f, 0x1f, u"Control Structures Summary"),
    KW(u"ELSE", u":Else", 4, 3, -1, 1, 1, 0x1f, 0x1f, u"Control Structures Summary"),
    KW(u"ENDIF", u":EndIf", 5, 3, -1, 0, 1, 0x1f, 0x1f, u"If"),
    KW(u"WHILE", u":While", 6, 1, 0, 1, 1, 0x1f, 0x1f, u"While"),
    KW(u"ENDWHILE", u":EndWhile", 7, 3, -1, 0, 1, 0x1f, 0x1f, u"While"),
    KW(u"REPEAT", u":Repeat", 8, 3, 0, 1, 1, 0x1f, 0x1f, u"Repeat"),
    KW(u"UNTIL", u":Until", 9, 1, -1, 0, 1, 0x1f, 0x1f, u"Repeat"),
    KW(u"ENDREPEAT", u":EndRepeat", 10, 3, -1, 0, 1, 0x1f, 0x1f, u"Repeat"),
    KW(u"FOR", u":For", 11, 1, 0, 1, 1, 0x1f, 0x1f, u"For"),
    KW(u"IN", u":In", 12, 0, 0, 0, 1, 0x1f, 0x1f, u"For"),
    KW(u"INEACH", u":InEach", 42, 0, 0, 0, 1, 0x1f, 0x1f, u"For"),
    KW(u"ENDFOR", u":EndFor", 13, 3, -1, 0, 1, 0x1f, 0x1f, u"For"),
    KW(u"SELECT", u":Select", 14, 1, 0, 1, 1, 0x1f, 0x1f, u"Select"),
    KW(u"CASE", u":Case", 15, 1, -1, 1, 1, 0x1f, 0x1f, u"Select"),
    KW(u"CASELIST", u":CaseList", 16, 1, -1, 1, 1, 0x1f, 0x1f, u"Select"),
    KW(u"ENDSELECT", u":EndSelect", 18, 3, -1, 0, 1, 0x1f, 0x1f, u"Select"),
    KW(u"HOLD", u":Hold", 38, 1, 0, 1, 1, 0x1f, 0x1f, u"Hold"),
    KW(u"ENDHOLD", u":EndHold", 39, 3, -1, 0, 1, 0x1f, 0x1f, u"Hold"),
    KW(u"WITH", u":With", 40, 1, 0, 1, 1, 0x1f, 0x1f, u"With"),
    KW(u"ENDWITH", u":EndWith", 41, 3, -1, 0, 1, 0x1f, 0x1f, u"With"),
    KW(u"DISPOSABLE", u":Disposable", 66, 1, 0, 1, 1, 0x1f, 0x1f, u"Disposable"),
    KW(u"ENDDISPOSABLE", u":EndDisposable", 67, 3, -1, 0, 1, 0x1f, 0x1f, u"Disposable"),
    KW(u"END", u":End", 19, 3, -1, 0, 1, 0x1f, 0x1f, u"Control Structures Summary"),
    KW(DODGY, u"", 17, 0, 0, 0, 1, 0x1f, 0x1f, u""),
    KW(DODGY, u":OrIf", 22, 1, 0, 0, 1, 0x1f, 0x1f, u""),
    KW(DODGY, u":AndIf", 21, 1, 0, 0, 1, 0x1f, 0x1f, u""),
    KW(u"GOTO", u":GoTo", 23, 1, 0, 0, 1, 0x1f, 0x1f, u"Goto"),
    KW(u"CONTINUE", u":Continue", 25, 3, 0, 0, 1, 0x1f, 0x1f, u"Continue"),
    KW(u"LEAVE", u":Leave", 26, 3, 0, 0, 1, 0x1f, 0x1f, u"Leave"),
    KW(u"RETURN", u":Return", 24, 3, 0, 0, 1, 0x1f, 0x1f, u"Return"),
    KW(u"TRAP", u":Trap", 36, 1, 0, 1, 1, 0x1f, 0x1f, u"Trap"),
    KW(u"ENDTRAP", u":EndTrap", 37, 3, -1, 0, 1, 0x1f, 0x1f, u"Trap"),
    KW(u"ACCESS", u":Access", 43, 1, 0, 0, 1, 0x1f, 0x1f, u"Access"),
    KW(u"IMPLEMENTS", u":Implements", 44, 1, 0, 0, 1, 0x1f, 0x1f, u"Implements"),
    KW(u"REQUIRE", u":Require", 45, 1, 0, 0, 1, 0x1f, 0x1f,
       u"../Object Oriented Programming/Including Script Files"),
    KW(u"SIGNATURE", u":Signature", 48, 1, 0, 0, 1, 0x1f, 0x1f, u"Signature"),
    KW(u"ATTRIBUTE", u":Attribute", 49, 1, 0, 0, 1, 0x1f, 0x1f, u"Attribute"),
    KW(u"FIELD", u":Field", 60, 1, 0, 0, 1, 0x1f, 0x1f, u"../Object Oriented Programming/Field Statement"),
    KW(u"CLASS", u":Class", 50, 1, 0, 1, 1, 0x1f, 0x1f, u"Class"),
    KW(u"ENDCLASS", u":EndClass", 51, 3, -1, 0, 1, 0x1f, 0x1f, u"Class"),
    KW(u"SECTION", u":Section", 64, 1, 0, 1, 1, 0x1f, 0x1f, u"Section"),
    KW(u"ENDSECTION", u":EndSection", 65, 1, -1, 0, 1, 0x1f, 0x1f, u"Section"),
    KW(u"INTERFACE", u":Interface", 52, 1, 0, 1, 1, 0x1f, 0x1f, u"Interface"),
    KW(u"ENDINTERFACE", u":EndInterface", 53, 3, -1, 0, 1, 0x1f, 0x1f, u"Interface"),
    KW(u"NAMESPACE", u":Namespace", 54, 1, 0, 1, 1, 0x1f, 0x1f, u"Namespace"),
    KW(u"ENDNAMESPACE", u":EndNamespace", 55, 3, -1, 0, 1, 0x1f, 0x1f, u"Namespace"),
    KW(u"PROPERTY", u":Property", 56, 1, 0, 1, 1, 0x1f, 0x1f,
       u"../Object Oriented Programming/Property Section/Property Section"),
    KW(u"ENDPROPERTY", u":EndProperty", 57, 3, -1, 0, 1, 0x1f, 0x1f,
       u"../Object Oriented Programming/Property Section/Property Section"),
    KW(DODGY, u"∇", 61, 1, 0, 0, 0, 0x1f, 0x1f, u""),
    KW(u"PRAGMA", u"", 47, 1, 0, 0, 1, 0x1f, 0x1f, u""),
    KW(u"INCLUDE", u":Include", 62, 1, 0, 0, 1, 0x1f, 0x1f,
       u"../Object Oriented Programming/Including Namespaces in Classes"),
    KW(u"USING", u":Using", 63, 1, 0, 0, 1, 0x1f, 0x1f, u"Using"),
    KW(DODGY, u"{", 27, 0, 0, 1, 1, 0x04, 0x08, u""),
    KW(DODGY, u"}", 30, 0, -1, 0, 1, 0x04, 0x08, u""),
    KW(DODGY, u"}", 31, 0, -1, 0, 1, 0x04, 0x08, u""),
    KW(DODGY, u"}", 32, 0, -1, 0, 1, 0x04, 0x08, u""),
    KW(u"", u":", 28, 0, 0, 0, 1, 0x04, 0x08, u""),
    KW(u":", u"::", 34, 0, 0, 0, 1, 0x04, 0x08, u""),
    KW(DODGY, u"⋄", 29, 0, 0, 0, 0, 0x1f, 0x1f, u""),
    KW(DODGY, u"⍺←", 33, 0, 0, 0, 0, 0x10, 0x08, u""),
    KW(DODGY, u"", 35, 0, 0, 0, 1, 0x1f, 0x1f, u""),
};
#undef KW

static uint8_t kwbyname[NKEYWORDS], kwbyid[NKEYWORDS];
static bool kwunbuilt = true;

void cskw_init() {
    if (!kwunbuilt) return;
    kwunbuilt = false;
    for (int i = 0; i < NKEYWORDS; i++) kwbyname[i] = kwbyid[i] = uint8_t(i);
    std::sort(kwbyname, kwbyname + NKEYWORDS, [](uint8_t a, uint8_t b) {
        return u16cmp(controlkeywords[a].name, controlkeywords[b].name) < 0;
    });
    std::sort(kwbyid, kwbyid + NKEYWORDS,
              [](uint8_t a, uint8_t b) { return controlkeywords[a].info.id < controlkeywords[b].info.id; });
}

int cskw_lookup(ControlKeyword* rec) {
    cskw_init();
    const uint8_t* view = rec->name ? kwbyname : kwbyid;
    int row = viewsearch(view, NKEYWORDS, [rec](int i) {
        const ControlKeyword& k = controlkeywords[i];
        return rec->name ? u16cmp(rec->name, k.name) : (rec->info.id < k.info.id ? -1 : rec->info.id > k.info.id);
    });
    if (row < 0) return 0;
    const char16_t* name = rec->name;
    *rec = controlkeywords[row];
    if (name) rec->name = name;
    return 1;
}

static const ControlKeyword* kwbyidrow(int id) {
    if (id < 0 || id > 255) return nullptr;
    ControlKeyword k{};
    k.info.id = uint8_t(id);
    if (!cskw_lookup(&k)) return nullptr;
    for (const ControlKeyword& r : controlkeywords)
        if (r.info.id == id) return &r;
    return nullptr;
}

const char16_t* cskw_name(int id) {
    static char16_t buf[32];
    buf[0] = 0;
    if (const ControlKeyword* k = kwbyidrow(id)) {
        int n = 0;
        for (const char16_t* s = k->display; *s && n < 31; s++) buf[n++] = *s;
        buf[n] = 0;
    }
    return buf;
}

int cskw_namelen(int id) {
    const ControlKeyword* k = kwbyidrow(id);
    if (!k) return 0;
    if (!u16cmp(k->name, DODGY)) return 1;
    int n = 0;
    while (k->name[n]) n++;
    return n + 1;
}

// ---- token reading --------------------------------------------------------------------------

W tokread(const uint8_t* b, W first, W p, Token* t) {
    auto u16 = [b](W at) { return (uint32_t(b[at]) << 8) | b[at + 1]; };
    int c = b[p];
    t->code = c;
    t->a = t->b = 0;
    W start = p;
    if (c >= TK_NAME) {
        t->a = uint32_t(c - TK_NAME);
    } else {
        switch (c) {
        case TK_LONG: {
            if (p - 3 < first) return -1;
            uint32_t v = u16(p - 2);
            int k = b[p - 3];
            t->code = k;
            t->a = v;
            if (k == TK_NAME) start = p - 3;
            else if (k == TK_CONSTVEC || k == TK_CONST || k == TK_BLANKS) start = p - 4;
            else if (k == TK_TEXT) start = p - 4 - W(v);
            else return -1;
            break;
        }
        case TK_CONSTVEC: case TK_CONST: case TK_SPECIAL: case TK_BLANKS: case TK_SYSFN: case TK_SYSVAR:
        case TK_SYSNILADIC: case TK_SYSOP: case 80: case 105:
            start = p - 1;
            if (start >= first) t->a = b[p - 1];
            break;
        case TK_COMMENT: case TK_RESTTEXT: case TK_UNSCAN: case TK_MEMBER: case TK_MEMBEREND:
            start = p - 2;
            if (start >= first) t->a = u16(p - 2);
            break;
        case TK_STMT:
            start = p - 2;
            if (start >= first) t->a = b[p - 2] | uint32_t(b[p - 1]) << 8;
            break;
        case TK_IDIOM:
            start = p - 2;
            if (start >= first) t->a = b[p - 1], t->b = b[p - 2];
            break;
        case TK_STRUCT:
            if (p - 4 < first) return -1;
            t->a = b[p - 1];
            t->b = u16(p - 3);
            start = t->a == SID_DFNLINEEND ? p - 6 : p - 4;
            break;
        case TK_TEXT: case TK_TEXT25:
            if (p - 1 < first) return -1;
            t->a = b[p - 1];
            start = p - 1 - W(t->a);
            break;
        default: break;
        }
    }
    t->start = start;
    return start < first ? -1 : start;
}

// ---- the symbol vector --------------------------------------------------------------------------

constexpr uint32_t KW_NAMEMARK = PK_RESOURCE | (1u << 4);   // name-cache marker, 5 words

static W* newrefvec(UW capacity, UW count) {
    W* v = getspace(W(3 + capacity));
    pcount(v) = 1;
    kindword(v) = PK_REFVEC | uint32_t(count) << 4;
    std::memset(v + 3, 0, capacity * sizeof(W));
    return v;
}

W* symvec_new(UW capacity, UW count) { return newrefvec(capacity, count); }

static W* symvec() { return P(symvecslot()); }

// Append the node held in keep: its index, or -1 when the vector is full.
static int symappend(ProtectedLocal* keep) {
    UW n = symveccount(symvec());
    UW cap = UW(pwords(symvec()) - 3);
    if (n >= UW(SYMVECMAX)) return -1;
    if (n >= cap) {
        UW bigger = cap < 1023 ? 1023 : std::min<UW>(cap + 1024, SYMVECMAX);
        W* v = newrefvec(bigger, n);
        W* old = symvec();
        for (UW i = 0; i < n; i++) {
            v[3 + i] = old[3 + i];
            if (isref(v[3 + i])) pcount(P(v[3 + i]))++;
        }
        W was = symvecslot();
        symvecslot() = A(v);
        _relpref(&was);
    }
    W* v = symvec();
    W* node = P(keep->pocket);
    pcount(node)++;
    v[3 + n] = A(node);
    kindword(v) = (kindword(v) & ~0xFFF0u) | uint32_t(n + 1) << 4;
    return int(n);
}

static bool ismarker(W v) { return isref(v) && (kindword(P(v)) & 0xFFFF) == KW_NAMEMARK; }

// Index of the name node held in keep: through its marker, or appended and
// marked.  A stale marker (left by a scan whose markers were not removed) is
// taken over, so a node never carries two.
static int nameindex(ProtectedLocal* keep) {
    W* node = P(keep->pocket);
    W v = node[SYM_VALUE];
    if (ismarker(v)) {
        UW k = UW(P(v)[4]);
        if (k < symveccount(symvec()) && symvec()[3 + k] == A(node)) return int(k);
    }
    int k = symappend(keep);
    if (k < 0) return k;
    node = P(keep->pocket);
    if (ismarker(node[SYM_VALUE])) {
        P(node[SYM_VALUE])[4] = k;
        return k;
    }
    W* m = getspace(5);
    node = P(keep->pocket);
    pcount(m) = 1;
    kindword(m) = KW_NAMEMARK;
    m[3] = node[SYM_VALUE];
    m[4] = k;
    node[SYM_VALUE] = A(m);
    return k;
}

// Index of the constant holder held in keep.  Holders carry no marker: the
// pool orders its tree by the holders' value words, which must stay the values.
static int constindex(ProtectedLocal* keep) {
    W* v = symvec();
    UW n = symveccount(v);
    for (UW i = 0; i < n; i++)
        if (v[3 + i] == keep->pocket) return int(i);
    return symappend(keep);
}

// ---- scanner state -------------------------------------------------------------------------------

namespace {

struct ParenEntry {
    bool member;
    W start;
};

struct Scanner {
    UW pos, len;          // text position and length
    W w, cap;             // token bytes written and room in the buffer
    UW blanks;            // blanks and tabs skipped before the current token
    W prevstart, curstart;
    bool member;          // a member access waits for its right operand's end
    bool membertok;       // the token just written is the member access itself
    W opstart;            // start of that right operand
    W stmtstart;
    bool anystmt;         // a statement separator was written
    int npar;
    ParenEntry parens[256];
    int nbrk;             // open brackets; the first 256 keep where their indexed value starts
    W brackets[256];
    IdiomNode* idnode;
    W idstart;
    uint32_t* dfnflags;
    LineHeader hdr;
    bool intrsaved;
};

Scanner sc;
uint32_t localflags[256];

}  // namespace

static const uint32_t* text() { return static_cast<const uint32_t*>(pdata(P(reg(3).pocket))); }
static uint32_t ch(UW i) { return i < sc.len ? text()[i] : 0; }
static uint8_t* tb() { return reinterpret_cast<uint8_t*>(P(reg(REG_LINE).pocket)) + FIRSTTOKENOFF; }

// An interrupt that came while it was held off is signalled now, when
// interrupts were enabled at entry.
static void intrcheck() {
    strongintr_enabled = sc.intrsaved;
    if (strongintr_pending && strongintr_enabled) {
        strongintr_enabled = false;
        aplerror(ERR_INTERRUPT, 0, 0, "scan", __LINE__);
    }
}

// Double the token buffer until k more bytes fit.
static void need(W k) {
    while (sc.w + k > sc.cap) {
        W* old = P(reg(REG_LINE).pocket);
        UW n = UW(old[3]) * 2;
        W* q = getarray(ET_WCHAR8, 1, n);
        old = P(reg(REG_LINE).pocket);
        std::memcpy(pdata(q), pdata(old), UW(old[3]));
        kindword(q) |= KW_KEEPTYPE | KW_NARROWEST;
        pcount(q) = 2;   // the line and scratch registers
        reg(REG_LINE).pocket = reg(REG_SCRATCH).pocket = A(q);
        freespace(old);
        sc.cap = W(n) - 16;
        intrcheck();
        strongintr_enabled = false;
    }
}

static void put(uint8_t b) { tb()[sc.w++] = b; }
static void put16(uint32_t v) {
    put(uint8_t(v >> 8));
    put(uint8_t(v));
}
static void limitcheck(W v) {
    if (v > 65535) aplerror(ERR_LIMIT, 0, 0, "scan", __LINE__);
}

// ---- idiom recognition ---------------------------------------------------------------------------

static IdiomNode* idmatch(IdiomNode* list, char16_t c) {
    for (IdiomNode* n = list; n; n = n->sibling)
        if (n->ch == c) return n;
    return nullptr;
}

// Feed a key of n characters (0 for a token that can be part of no idiom).  A
// new idiom may start only at the key's first character; a key that does not
// match to its end is fed once more from the root.
static void feed(const char16_t* s, int n) {
    for (;;) {
        bool fromroot = !sc.idnode || sc.idnode == &idiomroot;
        int i = 0;
        for (; i < n; i++) {
            bool atroot = !sc.idnode || sc.idnode == &idiomroot;
            IdiomNode* m = idmatch(atroot ? &idiomroot : sc.idnode->child, s[i]);
            if (!m) break;
            sc.idnode = m;
            if (m->index == IDX_FIRST) sc.idstart = sc.curstart;
        }
        if (i == n) return;
        sc.idnode = &idiomroot;
        sc.idstart = -1;
        if (fromroot) return;
    }
}
static void feed1(char16_t c) { feed(&c, 1); }
static void feednone() { feed1(0); }

// ---- token writers --------------------------------------------------------------------------------

// A structure token with its link to the line's previous one.
static void structtok(int id) {
    bool lineend = id == SID_DFNLINEEND;
    need(lineend ? 7 : 5);
    W idat = FIRSTTOKENOFF + sc.w + (lineend ? 5 : 3);
    limitcheck(idat);
    if (lineend) put(0), put(0);
    put(0);
    put16(sc.hdr.chain);
    put(uint8_t(id));
    put(TK_STRUCT);
    sc.hdr.chain = uint16_t(idat);
}

// A token with a one-byte operand that takes the long form above 255.
static void indexedtok(int code, int k) {
    need(5);
    put(uint8_t(k));
    put(uint8_t(code));
    if (k > 255) {
        put16(uint32_t(k));
        put(TK_LONG);
    }
}

static void nametok(int k) {
    need(4);
    if (k < SHORTNAMES) {
        put(uint8_t(TK_NAME + k));
    } else {
        put(TK_NAME);
        put16(uint32_t(k));
        put(TK_LONG);
    }
}

// Pool the array held in keep (the reference moves to the pool) and enter its
// holder in the symbol vector; the index, or -1 when the vector is full.
static int poolconst(ProtectedLocal* keep) {
    W* node = poolintern(POOL_INSERT, P(keep->pocket));
    pcount(node)++;
    W arr = keep->pocket;
    keep->pocket = A(node);
    _relpref(&arr);
    return constindex(keep);
}

// A new wchar32 array for n characters: a scalar when scalar is set and n is 1.
static W* textarray(UW n, bool scalar) {
    return getarray(ET_WCHAR32, scalar && n == 1 ? 0 : 1, n);
}

// Pool text [from, to) as a character vector and write it as [hi] [lo] code.
static int texttok(int code, UW from, UW to) {
    ProtectedLocal keep;
    protpush(&keep, A(textarray(to - from, false)));
    std::memcpy(pdata(P(keep.pocket)), text() + from, (to - from) * 4);
    int k = poolconst(&keep);
    protdrop(&keep);
    if (k < 0) return SCAN_TOOMANY;
    need(3);
    put16(uint32_t(k));
    put(uint8_t(code));
    return 0;
}

static int unscannable(UW from, UW to) {
    feednone();
    return texttok(TK_UNSCAN, from, to);
}

// ---- class routines ---------------------------------------------------------------------------------

static int names() {
    UW n = namelen(text() + sc.pos, ET_WCHAR32, sc.len - sc.pos);
    W* node = find_symbol(text() + sc.pos, n, ET_WCHAR32, sym_insert, P(reg(3).pocket));
    if (!node) aplerror(ERR_NONCE, 0, 0, "scan", __LINE__);   // no namespace to hold names
    ProtectedLocal keep;
    pcount(node)++;
    protpush(&keep, A(node));
    int k = nameindex(&keep);
    protdrop(&keep);
    if (k < 0) return SCAN_TOOMANY;
    nametok(k);
    sc.pos += n;
    feednone();
    return 0;
}

static int32_t currentfr() { return scanhooks.curfr ? scanhooks.curfr() : FR_BINARY; }

// Characters offered to the number parser at i: up to the next blank when
// more than 255 remain.
static UW numavail(UW i) {
    UW rest = sc.len - i;
    if (rest <= 255) return rest;
    UW j = i;
    while (j < sc.len && !isblankc(ch(j))) j++;
    return j - i;
}

static bool isfinite_num(const ScannedNumber& r) {
    switch (r.type) {
    case ET_CMPX: return std::isfinite(r.z[0]) && std::isfinite(r.z[1]);
    case ET_DECF_BID: return bid128_isFinite(r.dec);
    default: return std::isfinite(r.f);
    }
}

// The recogniser's key of a one-number constant: 0, 1 and 0.5 have their own.
static char16_t numkey(const ScannedNumber& r) {
    _IDEC_flags f = 0;
    switch (r.type) {
    case ET_FLOAT:
        return r.f == 0 ? u'0' : r.f == 1 ? u'1' : r.f == 0.5 ? IDIOM_HALF : 0;
    case ET_DECF_BID: {
        BID_UINT128 half = bid128_div(bid128_from_int32(5), bid128_from_int32(10), BID_ROUNDING_TO_NEAREST, &f);
        if (bid128_quiet_equal(r.dec, bid128_from_int32(0), &f)) return u'0';
        if (bid128_quiet_equal(r.dec, bid128_from_int32(1), &f)) return u'1';
        return bid128_quiet_equal(r.dec, half, &f) ? IDIOM_HALF : 0;
    }
    default: return 0;
    }
}

// Parse the number at i in the given mode with the scanner's characters.
static int parsenum(ScannedNumber* r, UW i, int32_t mode, int64_t* used) {
    numscan(r, &numopts_scan, reinterpret_cast<const char32_t*>(text() + i), int64_t(numavail(i)), used, mode);
    return errno;
}

// The float64 values of a constant, read by the first pass of numbers.
static double* floats;
static UW floatcap;
constexpr UW FLOATSKEPT = UW(1) << 16;

static int numbers() {
    UW p0 = sc.pos, end = p0;
    // Under decimal arithmetic both passes read decimals, so that a constant
    // keeps its exact digits.
    int32_t mode = currentfr() == FR_DECIMAL ? FR_DECIMAL : FR_BINARY;
    uint32_t type = mode == FR_DECIMAL ? ET_DECF_BID : ET_FLOAT;
    UW count = 0;
    bool overflow = false;
    int64_t firstused = 0;
    // pass 1: how many numbers, of which type, up to where
    for (UW p = p0;;) {
        ScannedNumber r;
        int64_t used;
        int e = parsenum(&r, p, mode, &used);
        if (e == ENOMEM) aplerror(ERR_LIMIT, 0, 0, "scan", __LINE__);
        if (e == EINVAL) {
            if (count == 0) firstused = used;
            break;
        }
        if (e == ERANGE) {
            if (mode == FR_BINARY && type != ET_CMPX) {
                mode = FR_DECIMAL;   // out of binary range: read them all as decimals
                type = ET_DECF_BID;
                count = 0;
                p = end = p0;
                continue;
            }
            overflow = true;
        }
        if (r.type == ET_CMPX) type = ET_CMPX;
        // float64 values are kept for the second pass
        if (type == ET_FLOAT) growbuffer(floats, floatcap, count + 1, count)[count] = r.f;
        count++;
        p += UW(used);
        end = p;
        if (p >= sc.len || !isblankc(ch(p))) break;
        while (p < sc.len && isblankc(ch(p))) p++;
        if (p >= sc.len) break;
    }
    if (count == 0) {
        sc.pos = p0 + std::max<UW>(UW(firstused), 1);
        return unscannable(p0, sc.pos);
    }
    sc.pos = end;
    if (overflow) return unscannable(p0, end);

    // pass 2: the values, converted to the type
    ProtectedLocal keep;
    protpush(&keep, A(getarray(type, count == 1 ? 0 : 1, count)));
    char16_t key = 0;
    UW p = p0;
    for (UW k = 0; k < count; k++) {
        ScannedNumber r, v;
        if (type == ET_FLOAT) {
            r.type = ET_FLOAT, r.f = floats[k];
        } else {
            while (isblankc(ch(p))) p++;
            int64_t used;
            parsenum(&r, p, mode, &used);
            p += UW(used);
        }
        numconvert[4 * numkind[type] + numkind[r.type]](&v, &r);
        if (!isfinite_num(v)) {
            protdrop(&keep);
            return unscannable(p0, end);
        }
        void* d = pdata(P(keep.pocket));
        switch (type) {
        case ET_CMPX: std::memcpy(static_cast<double*>(d) + 2 * k, v.z, 16); break;
        case ET_DECF_BID: std::memcpy(static_cast<Decimal128*>(d) + k, &v.dec, 16); break;
        default: static_cast<double*>(d)[k] = v.f; break;
        }
        if (count == 1) key = numkey(v);
    }
    // a large buffer is not kept for the next constant
    if (floatcap > FLOATSKEPT) std::free(floats), floats = nullptr, floatcap = 0;
    int k = poolconst(&keep);
    protdrop(&keep);
    if (k < 0) return SCAN_TOOMANY;
    feed1(key);
    indexedtok(count == 1 ? TK_CONST : TK_CONSTVEC, k);
    return 0;
}

static int strings() {
    UW p0 = sc.pos, n = 0, q = p0 + 1;
    for (;; q++) {
        if (q >= sc.len) {   // no closing quote: the rest of the line is unscannable
            sc.pos = sc.len;
            return unscannable(p0, sc.len);
        }
        if (ch(q) != '\'') {
            n++;
        } else if (ch(q + 1) == '\'') {
            n++;
            q++;
        } else {
            break;
        }
    }
    ProtectedLocal keep;
    protpush(&keep, A(textarray(n, true)));
    uint32_t* d = static_cast<uint32_t*>(pdata(P(keep.pocket)));
    const uint32_t* t = text();
    for (UW i = p0 + 1, j = 0; j < n; i++, j++) {
        d[j] = t[i];
        if (t[i] == '\'') i++;
    }
    uint32_t first = n ? d[0] : 0;
    int k = poolconst(&keep);
    protdrop(&keep);
    if (k < 0) return SCAN_TOOMANY;
    if (n == 0) feed(u"''", 2);
    else if (n == 1 && first == ' ') feed(u"' '", 3);
    else feednone();
    indexedtok(TK_CONST, k);
    sc.pos = q + 1;
    return 0;
}

static int sysnames() {
    UW n = namelen(text() + sc.pos + 1, ET_WCHAR32, sc.len - sc.pos - 1);
    if (n == 0) {
        feed1(u'⎕');
        need(1);
        put(TK_QUAD);
        sc.pos++;
        return 0;
    }
    SysNameRow r;
    UW from = sc.pos;
    sc.pos += 1 + n;
    bool ok = sysname_find(&r, text() + from + 1, ET_WCHAR32, n) && (r.code & SNF_AVAILABLE);
    uint32_t num = r.code & 0xFF;
    if (!ok || (r.kind == SNK_VAR && (num == 11 || num == 12 || num == 40))) return unscannable(from, sc.pos);
    char16_t key[40];
    int k = 0;
    key[k++] = u'⎕';
    for (const char16_t* s = r.name; *s && k < 39; s++) key[k++] = *s;
    feed(key, k);
    static const uint8_t codes[4] = {TK_SYSFN, TK_SYSVAR, TK_SYSNILADIC, TK_SYSOP};
    need(2);
    put(uint8_t(num));
    put(codes[r.kind & 3]);
    return 0;
}

// Decode the token that ends the buffer; -1 when there is none.
static W lasttoken(Token* t) { return sc.w > 1 ? tokread(tb(), 1, sc.w - 1, t) : -1; }

static int keyword();

static int colon() {
    Token t;
    // a label: the line's first token, a name, directly before the colon
    if (sc.hdr.depth == 0 && sc.hdr.chain == 0 && sc.blanks == 0 && lasttoken(&t) == 1 && t.code >= TK_NAME) {
        sc.hdr.label = uint16_t(t.a);
        need(1);
        put(TK_LABEL);
        sc.pos++;
        feednone();
        return 0;
    }
    return keyword();
}

static bool isupper16(const char16_t* s) {
    for (; *s; s++)
        if (*s >= 'a' && *s <= 'z') return false;
    return true;
}

static int keyword() {
    UW p0 = sc.pos, wstart = p0 + 1, wlen;
    char16_t word[32];
    bool found = false;
    ControlKeyword k{};
    if (ch(wstart) == ':') {
        wlen = 1;
        word[0] = ':', word[1] = 0;
    } else {
        wlen = namelen(text() + wstart, ET_WCHAR32, sc.len - wstart);
    }
    if (wlen == 1 && ch(wstart) == ':') {
        k.name = word;
        found = cskw_lookup(&k);
    } else if (name16(word, text() + wstart, ET_WCHAR32, wlen)) {
        k.name = word;
        found = cskw_lookup(&k);
        if (!found && !isupper16(word)) {
            upcase16(word);
            k = ControlKeyword{};
            k.name = word;
            found = cskw_lookup(&k);
        }
    }
    UW after = wstart + wlen;
    int id = k.info.id;
    bool indfn = sc.hdr.depth != 0;
    // a typed "dodgy" finds an internal row by its marker name: refuse it
    bool ok = found && u16cmp(word, DODGY) != 0;
    if (ok) ok = indfn ? id >= 27 && id <= 35 : !(id >= 28 && id <= 35);
    if (ok && (k.info.flags & KWF_BEGINS)) {
        int last = sc.w ? int(tb()[sc.w - 1]) : int(TK_LINESTART);
        ok = last == TK_LINESTART || last == TK_STMT || last == TK_LABEL;
    }
    if (ok && (k.info.flags & KWF_ENDS)) {
        UW q = after;
        while (q < sc.len && isblankc(ch(q))) q++;
        ok = q >= sc.len || ch(q) == U'⋄' || ch(q) == U'⍝';
    }
    if (!ok) {
        if (indfn) {   // the colon alone is a guard; the word is read afresh
            structtok(SID_GUARD);
            sc.pos = p0 + 1;
            feednone();
            return 0;
        }
        sc.pos = after;
        return unscannable(p0, after);
    }
    bool script = id >= 43 && id <= 65;
    if (script && sc.hdr.script && scanhooks.scriptkeyword && !scanhooks.scriptkeyword(id, p0))
        return SCAN_REFUSED;
    structtok(id);
    feednone();
    if (!indfn && (id == 3 || id == 15 || id == 16)) sc.hdr.condend = 1;
    sc.pos = after;
    if (script) {
        UW e = sc.len;
        while (e > after && ch(e - 1) == ' ') e--;
        sc.pos = sc.len;
        return texttok(TK_RESTTEXT, after, e);
    }
    return 0;
}

static int specialname() {
    uint32_t c = ch(sc.pos);
    bool twice = ch(sc.pos + 1) == c;
    static const struct {
        char16_t c;
        int one, two;
        uint32_t flag1, flag2;
    } forms[3] = {
        {u'∇', SN_DEL, SN_DELDEL, 0, 0},
        {u'⍺', SN_ALPHA, SN_ALPHAALPHA, 8, 0x80},
        {u'⍵', SN_OMEGA, SN_OMEGAOMEGA, 4, 0x100},
    };
    for (const auto& f : forms) {
        if (f.c != c) continue;
        char16_t key[2] = {f.c, f.c};
        feed(key, twice ? 2 : 1);
        need(2);
        put(uint8_t(twice ? f.two : f.one));
        put(TK_SPECIAL);
        sc.dfnflags[sc.hdr.depth & 255] |= twice ? f.flag2 : f.flag1;
        sc.pos += twice ? 2 : 1;
        break;
    }
    return 0;
}

static int comment() {
    if (sc.blanks) indexedtok(TK_BLANKS, int(std::min<UW>(sc.blanks, 65535)));
    if (sc.curstart == 1) sc.hdr.lead = 0;   // the line holds only a comment
    UW e = sc.len;
    while (e > sc.pos + 1 && ch(e - 1) == ' ') e--;
    UW from = sc.pos + 1;
    sc.pos = sc.len;
    feednone();
    return texttok(TK_COMMENT, from, e);
}

static int diamond() {
    sc.pos++;
    feednone();
    if (sc.hdr.depth != 0) {
        structtok(SID_DFNDIAMOND);
        return 0;
    }
    if (sc.hdr.condend) {
        structtok(SID_CONDEND);
        sc.hdr.condend = 0;
    }
    W n = sc.w - sc.stmtstart;
    limitcheck(n);
    need(3);
    put(uint8_t(n));
    put(uint8_t(n >> 8));
    put(TK_STMT);
    sc.stmtstart = sc.w;
    sc.anystmt = true;
    return 0;
}

// The next character after blanks, from position p, is a primitive function
// or the { of a dfn: no member access can name it, so a period before it is
// an inner product's whatever stands on the period's left.
static bool functionfollows(UW p) {
    while (p < sc.len && ch(p) == ' ') p++;
    if (p >= sc.len) return false;
    uint8_t k = chartoken(ch(p));
    return k == CC_LBRACE || (k >= 2 && k <= 55 && k != 13) || k == 79 || k == 82 || k == 83 || k == 92;
}

static int period() {
    if (isdigitc(ch(sc.pos + 1)) || (ch(sc.pos + 1) == '.' && isdigitc(ch(sc.pos + 2)))) return numbers();
    sc.pos++;
    Token t;
    W at = lasttoken(&t);
    bool after29 = at >= 0 && t.code == TK_MEMBEREND;
    Token before = t;
    W prev = after29 && at > 1 ? tokread(tb(), 1, at - 1, &before) : at;
    // After the } of a dfn the period is an inner product's too: a dfn is a
    // function, never a namespace whose member could follow.
    bool dfnend = prev >= 0 && before.code == TK_STRUCT && before.a >= SID_DFNEND && before.a <= SID_DFNENDOP2;
    if (prev >= 0 && (tokentable.row[before.code].period || dfnend || functionfollows(sc.pos))) {
        feed1(u'.');
        need(1);
        put(TK_DOT);
        return 0;
    }
    W left = sc.prevstart;
    if (after29) {   // a chain a.b.c: the left operand is the right operand just ended
        left = at - W(t.a);
        sc.w = at;
    }
    feednone();
    need(3);
    W dist = sc.w - left;
    limitcheck(dist);
    put16(uint32_t(dist));
    put(TK_MEMBER);
    sc.member = true;
    sc.membertok = true;
    sc.opstart = sc.w;
    return 0;
}

static int hashes() {
    bool two = ch(sc.pos + 1) == '#';
    sc.pos += two ? 2 : 1;
    feednone();
    need(1);
    put(two ? TK_PARENT : TK_ROOT);
    return 0;
}

static int assign() {
    sc.pos++;
    Token t;
    W at = lasttoken(&t);
    if (at >= 0 && at == sc.w - 2 && t.code == TK_SPECIAL && t.a == SN_ALPHA) {
        sc.w = at;
        sc.curstart = at;
        structtok(SID_DEFALPHA);
        sc.dfnflags[sc.hdr.depth & 255] |= 0x10;
    } else {
        need(1);
        put(TK_ASSIGN);
    }
    feed1(u'←');
    return 0;
}

static int braces(bool open) {
    sc.pos++;
    feed1(open ? u'{' : u'}');
    if (open) {
        structtok(SID_DFNSTART);
        sc.hdr.depth = (sc.hdr.depth + 1) & 255;
        sc.dfnflags[sc.hdr.depth] = 0;
        return 0;
    }
    uint32_t f = sc.dfnflags[sc.hdr.depth & 255];
    structtok(f & 0x100 ? SID_DFNENDOP2 : f & 0x80 ? SID_DFNENDOP1 : SID_DFNEND);
    if (sc.hdr.depth) sc.hdr.depth--;
    return 0;
}

// Where the value that a "[" about to be written indexes starts: the token
// before it, or the whole member-access chain that ends there (a.b[1] indexes
// a.b).
static W indexedstart() {
    Token t;
    W at = lasttoken(&t);
    if (at < 0 || t.code != TK_MEMBEREND) return sc.prevstart;
    const uint8_t* b = tb();
    W pos = at - W(t.a);   // the start of the chain's last part
    while (pos > 3 && b[pos - 1] == TK_MEMBER) pos = pos - 3 - W(b[pos - 3] << 8 | b[pos - 2]);
    return pos;
}

static int grouping() {
    uint32_t c = ch(sc.pos);
    sc.pos++;
    feed1(char16_t(c));
    switch (c) {
    case '(':
        if (sc.npar >= 256) aplerror(ERR_LIMIT, 0, 0, "scan", __LINE__);
        sc.parens[sc.npar++] = ParenEntry{sc.member, sc.curstart};
        sc.member = false;
        scan_parendepth++;
        need(1);
        put(TK_LPAR);
        return 0;
    case ')': {
        scan_parendepth--;
        if (sc.w > 1 && tb()[sc.w - 1] == TK_LPAR && sc.prevstart == sc.w - 1) {
            // an empty pair: the "(" cannot be run
            sc.w--;
            ProtectedLocal keep;
            protpush(&keep, A(textarray(1, false)));
            *static_cast<uint32_t*>(pdata(P(keep.pocket))) = '(';
            int k = poolconst(&keep);
            protdrop(&keep);
            if (k < 0) return SCAN_TOOMANY;
            need(3);
            put16(uint32_t(k));
            put(TK_UNSCAN);
        }
        need(1);
        put(TK_RPAR);
        if (sc.npar) {
            ParenEntry e = sc.parens[--sc.npar];
            sc.member = e.member;
            sc.opstart = e.start;
            sc.curstart = e.start;
        } else {
            sc.member = false;
            sc.curstart = 1;
        }
        return 0;
    }
    case '[':
        scan_bracketdepth++;
        if (sc.nbrk < 256) sc.brackets[sc.nbrk] = indexedstart();
        sc.nbrk++;
        need(1);
        put(TK_LBRACK);
        return 0;
    default:
        scan_bracketdepth--;
        need(1);
        put(TK_RBRACK);
        // x[i] is one operand: a period after it makes x[i] a member access's left part.
        if (sc.nbrk > 0 && --sc.nbrk < 256) sc.curstart = sc.brackets[sc.nbrk];
        return 0;
    }
}

static int routine(uint8_t cls) {
    switch (cls) {
    case CC_DIGIT: case CC_HIGHMINUS: return numbers();
    case CC_QUOTE: return strings();
    case CC_QUAD: return sysnames();
    case CC_NAME: return names();
    case CC_COLON: return colon();
    case CC_SPECIAL: return specialname();
    case CC_COMMENT: return comment();
    case CC_DIAMOND: return diamond();
    case CC_PERIOD: return period();
    case CC_HASH: return hashes();
    case CC_ASSIGN: return assign();
    case CC_LBRACE: return braces(true);
    case CC_RBRACE: return braces(false);
    default: return grouping();
    }
}

// ---- the scan --------------------------------------------------------------------------------------

static void skipblanks() {
    UW n = 0;
    while (sc.pos < sc.len && isblankc(ch(sc.pos))) sc.pos++, n++;
    sc.blanks = n;
}

// The text in the right-argument register as 4-byte characters.
static void preparetext() {
    W* slot = &reg(3).pocket;
    if (isref(*slot) && pkind(P(*slot)) == PK_RESOURCE && acchooks.vrefget) acchooks.vrefget(slot, 0, 1);
    if (!isref(*slot)) aplerror(ERR_VALUE, 0, 0, "scan", __LINE__);
    W* p = P(*slot);
    if (pkind(p) != PK_SIMPLE) aplerror(ERR_DOMAIN, 0, 0, "scan", __LINE__);
    UW n = pocketcount(p);
    if (!(typeinfo[ptype(p)].flags & TF_CHAR)) {
        if (n) aplerror(ERR_DOMAIN, 0, 0, "scan", __LINE__);
        slotrelease(slot);   // an empty array of another type is an empty line
        *slot = A(getarray(ET_WCHAR32, 1, 0));
    }
    if (n > 4294967295u) aplerror(ERR_LIMIT, 0, 0, "scan", __LINE__);
    tochartype(slot, ET_WCHAR32, 0);
    sc.len = n;
}

// Give up: free the buffer, empty the line and scratch registers.
static int abandon(int code) {
    W* buf = P(reg(REG_LINE).pocket);
    reg(REG_LINE) = RegisterSlot{0, 0, 0};
    reg(REG_SCRATCH) = RegisterSlot{0, 0, 0};
    freespace(buf);
    strongintr_enabled = sc.intrsaved;
    return code;
}

int scan(uint64_t* state, uint32_t* dfnflags) {
    sc.intrsaved = strongintr_enabled;
    strongintr_enabled = false;
    idiomtrie_build();
    sysnameinit();
    cskw_init();
    preparetext();
    if (!isref(symvecslot())) symvecslot() = A(symvec_new());

    slotrelease(&reg(REG_LINE).pocket);
    slotrelease(&reg(REG_SCRATCH).pocket);
    W* buf = getarray(ET_WCHAR8, 1, 128);
    kindword(buf) |= KW_KEEPTYPE | KW_NARROWEST;
    pcount(buf) = 2;
    reg(REG_LINE).pocket = reg(REG_SCRATCH).pocket = A(buf);
    sc.cap = 128 - 16;
    sc.w = 0;
    put(TK_LINESTART);

    sc.pos = 0;
    skipblanks();
    sc.hdr = LineHeader{NOLABEL, 0, uint32_t(sc.blanks < 256 ? sc.blanks : 0), 0, 0, 0, 0, 0};
    if (state) {
        uint32_t lo = uint32_t(*state), hi = uint32_t(*state >> 32);
        sc.hdr.depth = lo < 256 ? lo : 0;
        sc.hdr.condend = uint8_t(hi);
        sc.hdr.script = uint8_t(hi >> 8);
        sc.hdr.locals = uint8_t(hi >> 16);
        sc.hdr.spare = uint8_t(hi >> 24);
    }
    if (sc.hdr.locals && sc.hdr.depth == 0 && sc.pos < sc.len) {
        uint32_t c = ch(sc.pos);
        if (c == ';') sc.hdr.locals = 2;
        else if (c != U'⍝') sc.hdr.locals = 0;
    }
    if (!dfnflags) {
        std::memset(localflags, 0, sizeof localflags);
        dfnflags = localflags;
    }
    sc.dfnflags = dfnflags;
    sc.prevstart = sc.curstart = 0;
    sc.member = false;
    sc.opstart = 0;
    sc.stmtstart = 1;
    sc.anystmt = false;
    sc.npar = 0;
    sc.nbrk = 0;
    scan_parendepth = scan_bracketdepth = 0;
    sc.idnode = &idiomroot;
    sc.idstart = -1;

    while (sc.pos < sc.len) {
        sc.prevstart = sc.curstart;
        sc.curstart = sc.w;
        if (sc.member && tb()[sc.w - 1] == TK_MEMBER) {
            uint32_t c = ch(sc.pos);
            if (c == ')' || c == ':' || c == '[' || c == ']' || c == '}' || c == U'→' || c == U'⋄' || c == U'⍝')
                sc.member = false;   // no right operand follows
        }
        uint32_t c = ch(sc.pos);
        uint8_t cls = chartoken(c);
        sc.membertok = false;
        if (cls < CC_DIGIT && cls != CC_INVALID) {
            feed1(c == '^' ? u'∧' : c == U'∣' ? u'|' : char16_t(c));
            need(1);
            put(cls);
            sc.pos++;
        } else {
            int r;
            if (cls == CC_INVALID) {
                sc.pos++;
                r = unscannable(sc.pos - 1, sc.pos);
            } else {
                r = routine(cls);
            }
            if (r) return abandon(r);
        }
        if (sc.member && !sc.membertok) {
            W dist = sc.w - sc.opstart;
            limitcheck(dist);
            need(3);
            put16(uint32_t(dist));
            put(TK_MEMBEREND);
            sc.member = false;
            feednone();
        }
        if (sc.idstart >= 0 && sc.idnode && sc.idnode->index >= 0) {
            W d = sc.w - sc.idstart;
            if (d > 255) aplerror(ERR_LIMIT, 0, 0, "scan", __LINE__);
            need(3);
            put(uint8_t(d));
            put(uint8_t(sc.idnode->index));
            put(TK_IDIOM);
        }
        skipblanks();
    }

    if (sc.hdr.depth == 0 && sc.hdr.condend) {
        structtok(SID_CONDEND);
        sc.hdr.condend = 0;
    }
    if (sc.hdr.depth != 0) structtok(SID_DFNLINEEND);
    if (sc.anystmt) {
        W n = sc.w - sc.stmtstart;
        limitcheck(n);
        need(3);
        put(uint8_t(n));
        put(uint8_t(n >> 8));
        put(TK_STMT);
    }
    W* line = P(reg(REG_LINE).pocket);
    truncarray(line, UW(16 + sc.w));
    std::memcpy(lineheader(line), &sc.hdr, sizeof sc.hdr);
    reg(REG_SCRATCH) = RegisterSlot{0, 0, 0};
    pcount(line) = 1;
    reg(REG_LINE).data = A(reinterpret_cast<W*>(linetokens(line) + sc.w - 1));
    intrcheck();
    return 0;
}

void scan_join(W* first) {
    W* a = P(*first);
    W* b = P(reg(REG_LINE).pocket);
    W na = W(linetokencount(a)), nb = W(linetokencount(b));
    W total = na + nb - 1;   // the second line's line-start byte goes
    limitcheck(FIRSTTOKENOFF + total);
    W* c = getarray(ET_WCHAR8, 1, UW(16 + total));
    kindword(c) |= KW_KEEPTYPE | KW_NARROWEST;
    a = P(*first);
    b = P(reg(REG_LINE).pocket);
    std::memcpy(linetokens(c), linetokens(a), size_t(na));
    std::memcpy(linetokens(c) + na, linetokens(b) + 1, size_t(nb - 1));
    LineHeader h = *lineheader(b);
    const LineHeader* ha = lineheader(a);
    auto* cb = reinterpret_cast<uint8_t*>(c);
    W delta = na - 1;
    tokreloclinks(cb, FIRSTTOKENOFF + na, FIRSTTOKENOFF + total - 1, delta, 0);
    if (h.chain) {
        // the second line's first keyword follows the first line's last
        W p = h.chain + delta;
        while (kwlink(cb, p)) p = kwlink(cb, p);
        kwsetlink(cb, p, ha->chain);
        h.chain = uint16_t(h.chain + delta);
    } else {
        h.chain = ha->chain;
    }
    h.label = ha->label;
    h.lead = ha->lead;
    *lineheader(c) = h;
    slotrelease(&reg(REG_LINE).pocket);
    reg(REG_LINE) = RegisterSlot{A(c), A(reinterpret_cast<W*>(linetokens(c) + total - 1)), 0};
}
