// Fixing scripts: the fix state and its cursor, the report lines, the
// pre-scan, the statement builder of namespaces, classes and interfaces,
// ⎕FIX and ⎕SRC.
#include "classes/oo_fix.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "appshell/msgbox.h"
#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_fnstmt.h"
#include "classes/oo_memberpos.h"
#include "classes/oo_override.h"
#include "classes/oo_packsrc.h"
#include "classes/placeholder.h"
#include "classes/scriptsvc.h"
#include "exec/apply.h"
#include "exec/defn.h"
#include "exec/fixapfns.h"
#include "exec/fixfn.h"
#include "exec/handlerrows.h"
#include "exec/parse.h"
#include "exec/runnow.h"
#include "exec/scan.h"
#include "exec/tokenise.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "platform/pfile.h"
#include "session/minihdr.h"
#include "session/scriptfile.h"
#include "session/scripttext.h"
#include "state/dmx.h"
#include "state/nspath.h"
#include "state/qem.h"
#include "state/records.h"
#include "state/settings.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thrquery.h"
#include "state/triggers.h"
#include "structural/match.h"
#include "sysfns/qsym.h"
#include "tools/status.h"

FixState* fixtop;

namespace {

constexpr int CODE_FX = 123, CODE_NR = 124, CODE_FIX = 204, CODE_SRC = 207;
// Messages: an AC number n is message 130 + n.
constexpr int32_t ac(int n) { return 130 + n; }
constexpr int32_t MSG_NOPREFIX = 728, MSG_NOKIND = 729, MSG_NOTOPEN = 465;
constexpr uint32_t ERR_FILENAME = 22;

W* items(W* v) { return static_cast<W*>(pdata(v)); }
// Item i of a list node (borrowed).
W nodeitem(W v, int i) { return items(P(v))[i]; }
FixState& fs() { return *fixtop; }

// ---- the cursor -------------------------------------------------------------------------------

void loadline() {
    FixState& f = fs();
    f.col = 0;
    f.cur = f.line < f.nlines ? f.text + f.start[f.line] : nullptr;
    f.curlen = f.line < f.nlines ? f.start[f.line + 1] - f.start[f.line] : 0;
}

void gotoline(UW n) {
    fs().line = n;
    loadline();
}

char32_t at(UW c) { return c < fs().curlen ? fs().cur[c] : 0; }
char32_t here() { return at(fs().col); }
bool atend() { return fs().col >= fs().curlen; }
bool isblank(char32_t c) { return c == U' ' || c == U'\t'; }
char32_t upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }

// The length of a :Require prefix at the start of text: 8 for the
// statement, 10 for a require comment, else 0.
UW isrequire(const char32_t* t, UW n) {
    auto word = [&](UW p) {
        static const char32_t kw[] = U"REQUIRE";
        for (UW i = 0; i < 7; i++)
            if (upper(t[p + i]) != kw[i]) return false;
        return true;
    };
    if (n > 7 && t[0] == U':' && word(1)) return 8;
    if (n >= 10 && t[0] == U'⍝' && t[1] == U'!' && t[2] == U':' && word(3)) return 10;
    return 0;
}

// Blanks, and a comment unless keep (a require comment alone on its line stays).
void skip(bool keep = false) {
    FixState& f = fs();
    while (f.col < f.curlen && isblank(f.cur[f.col])) f.col++;
    if (here() != U'⍝') return;
    UW b = 0;
    while (b < f.col && isblank(f.cur[b])) b++;
    if (b == f.col && isrequire(f.cur + f.col, f.curlen - f.col)) return;
    if (!keep) f.col = f.curlen;
}

UW wordlen() {
    UW c = fs().col;
    while (c < fs().curlen && !isblank(at(c)) && at(c) != U'\'' && at(c) != U'⍝') c++;
    return c - fs().col;
}

void advance(UW n) {
    fs().col = fs().col + n < fs().curlen ? fs().col + n : fs().curlen;
    skip();
}

UW namehere() { return atend() ? 0 : namelen(fs().cur + fs().col, ET_WCHAR32, fs().curlen - fs().col); }
UW pathhere() { return atend() ? 0 : dottedname(fs().cur + fs().col, fs().curlen - fs().col, ET_WCHAR32, nullptr, nullptr); }

// The word at the column matches the keyword (upper case) exactly.
bool kwmatch(UW n, const char* kw) {
    UW i = 0;
    for (; i < n && kw[i]; i++)
        if (upper(at(fs().col + i)) != char32_t(kw[i])) return false;
    return i == n && !kw[i];
}

// The word (without a colon) names a control-structure keyword.
bool iskeyword(const char32_t* w, UW n) {
    char16_t buf[32];
    if (n == 0 || n >= 32) return false;
    for (UW i = 0; i < n; i++) {
        if (w[i] > 0xFFFF) return false;
        buf[i] = char16_t(upper(w[i]));
    }
    buf[n] = 0;
    ControlKeyword rec{};
    rec.name = buf;
    return cskw_lookup(&rec) != 0;
}

// ---- reports ----------------------------------------------------------------------------------

bool quietfix() {
    static int quiet = -1;
    if (quiet < 0) {
        const char16_t* v = get_setting(u"QUIET_FIX", 23);
        quiet = v && *v && !(v[0] == u'0' && !v[1]);
    }
    return quiet;
}

// Report a line with the Status output class cls.
__attribute__((format(printf, 2, 3))) void statusline(int32_t cls, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    status_vreport(cls, fmt, ap);
    va_end(ap);
}

void writeline(const char16_t* text, UW n, int32_t cls) {
    static char* buf;
    static UW cap;
    growbuffer(buf, cap, 3 * n + 1);
    UW k = 0;
    for (UW i = 0; i < n; i++) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) buf[k++] = char(c);
        else if (c < 0x800) buf[k++] = char(0xC0 | c >> 6), buf[k++] = char(0x80 | (c & 63));
        else if (c < 0x10000)
            buf[k++] = char(0xE0 | c >> 12), buf[k++] = char(0x80 | (c >> 6 & 63)), buf[k++] = char(0x80 | (c & 63));
        else
            buf[k++] = char(0xF0 | c >> 18), buf[k++] = char(0x80 | (c >> 12 & 63)),
            buf[k++] = char(0x80 | (c >> 6 & 63)), buf[k++] = char(0x80 | (c & 63));
    }
    buf[k] = 0;
    std::fflush(stdout);
    statusline(cls, "%s", buf);
}

// The report line: where, what and the quoted line; then the caret under the column.
void fixmsg(bool error, int32_t msg, va_list args) {
    constexpr UW LIMIT = 1021;
    char16_t text[1024], line[1100];
    const char16_t* fmt = msg ? dmx_formatof(msg) : u"%ls";
    dmx_fmt(text, 1023, fmt ? fmt : u"", args);
    FixState* f = fixtop;
    char buf[96];
    int n = f ? std::snprintf(buf, sizeof buf, "line(%lld,%lld) : %s AC%04d: ", (long long)f->line, (long long)f->col,
                             error ? "error" : "warning", msg ? int(msg - 130) : -1)
              : std::snprintf(buf, sizeof buf, "%s AC%04d: ", error ? "error" : "warning", int(msg));
    UW k = 0;
    for (int i = 0; i < n; i++) line[k++] = char16_t(buf[i]);
    for (UW i = 0; text[i] && k < LIMIT; i++) line[k++] = text[i];
    UW quoted = 0;
    bool quote = f && f->line < f->nlines;
    if (quote) {
        if (k + 2 > LIMIT) k = LIMIT - 2;
        line[k++] = u' ', line[k++] = u'"';
        quoted = k;
        const char32_t* s = f->text + f->start[f->line];
        UW len = f->start[f->line + 1] - f->start[f->line];
        while (len && isblank(s[len - 1])) len--;
        for (UW i = 0; i < len && k < LIMIT; i++) {
            char32_t c = s[i];
            c = c == U'\t' ? U' ' : c == U'\n' || c == U'\r' ? U'?' : c;
            k += UW(utf16_show(c, line + k));
        }
        line[k++] = u'"', line[k++] = u' ';
    }
    if (error && f) {
        f->errors++;
        if (!f->firstmsg && msg && !dmx_hasargs(msg)) f->firstmsg = msg;
    }
    if (f ? f->options & FO_QUIET : quietfix()) return;
    // errors in the error colour, warnings in the warning colour
    int32_t cls = error ? SC_ERROR : SC_WARN;
    writeline(line, k, cls);
    if (quote && f->col <= LIMIT) {
        // as many blanks as fill the report line's width up to the column
        // in the font the Status output is shown in
        char16_t caret[1100];
        UW upto = quoted + f->col, shown = upto < k ? upto : k;
        int32_t blank = status_textwidth(u" ", 1);
        UW c = blank > 0 ? UW(status_textwidth(line, shown) / blank) + upto - shown : upto;
        if (c > 1098) c = 1098;
        for (UW i = 0; i < c; i++) caret[i] = u' ';
        caret[c] = u'^';
        writeline(caret, c + 1, cls);
    }
}

// ---- values -----------------------------------------------------------------------------------

// Insert the record in *item (its reference moves in) at position at of the
// list in *slot (a nested vector, 0 when empty), which a new list replaces.
// slot is a word that compaction updates.
void listinsert(W* slot, UW at, ProtectedLocal* item) {
    W old = *slot;
    UW k = isref(old) ? pocketcount(P(old)) : 0;
    W* all = getarray(ET_NESTED, 1, k + 1);
    old = *slot;
    for (UW i = 0, j = 0; i <= k; i++) items(all)[i] = i == at ? item->pocket : si_ref(items(P(old))[j++]);
    item->pocket = 0;
    *slot = A(all);
    if (isref(old)) _relpref(&old);
}

// Item i of the nested vector in *rec := v (a new value, moved in).
void setitem(ProtectedLocal* rec, int i, W* v) { items(P(rec->pocket))[i] = A(v); }

// Characters of the current line as a new character vector, narrowed.
W* linetext(UW from, UW n) {
    W* v = getarray(ET_WCHAR32, 1, n);
    std::memcpy(pdata(v), fs().cur + from, n * 4);
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(v)));
    squeeze_array(P(keep.pocket));
    v = P(keep.pocket);
    pcount(v)--;
    keep.pocket = 0;
    protdrop(&keep);
    return v;
}

// Lines first to last - 1 of the script as a nested vector, the first
// with a leading ∇ replaced by a blank; line first becomes repl (n
// characters) when repl is given.
W* linesvector(UW first, UW last, const char32_t* repl = nullptr, UW rn = 0) {
    ProtectedLocal keep;
    protpush(&keep, A(getarray(ET_NESTED, 1, last - first)));
    for (UW i = first; i < last; i++) items(P(keep.pocket))[i - first] = 0;
    UW back = fs().line;
    for (UW i = first; i < last; i++) {
        gotoline(i);
        W* v;
        if (i == first) {
            // the header, without its ∇
            const char32_t* s = repl ? repl : fs().cur;
            UW n = repl ? rn : fs().curlen;
            v = getarray(ET_WCHAR32, 1, n);
            char32_t* d = static_cast<char32_t*>(pdata(v));
            std::memcpy(d, s, n * 4);
            for (UW j = 0; j < n && (isblank(d[j]) || d[j] == U'∇'); j++)
                if (d[j] == U'∇') {
                    d[j] = U' ';
                    break;
                }
        } else {
            v = linetext(0, fs().curlen);
        }
        items(P(keep.pocket))[i - first] = A(v);
    }
    gotoline(back);
    W* r = P(keep.pocket);
    keep.pocket = 0;
    protdrop(&keep);
    return r;
}

// Run fn on the value in *right in the current namespace; the value comes
// back in *result (null: none wanted).  0 or the error number.
uint32_t runin(W code, W* right, W* result) {
    W fn = code;
    // the fix reports the error itself
    return runnow_quiet(u"⎕FIX", nullptr, right, &fn, result);
}

// Execute n characters of the current line from column from: 0 or the error.
uint32_t execline(UW from, UW n, W* value) {
    ProtectedLocal text;
    protpush(&text, A(linetext(from, n)));
    uint32_t en = runin(CODE_EXECUTE, &text.pocket, value);
    protdrop(&text);
    return en;
}

// The symbol of a name in the current namespace (created when insert).
W* symbol(const char32_t* s, UW n, bool insert) {
    return find_symbol(s, n, ET_WCHAR32, insert ? sym_insert : nullptr, nullptr);
}

void symbits(W* node, W flags) {
    kindword(node) &= ~(SYMK_PUBLIC | SYMK_SHARED);
    if (flags & FA_PUBLIC) kindword(node) |= SYMK_PUBLIC;
    if (flags & FA_SHARED) kindword(node) |= SYMK_SHARED;
}

// The namespace an included name of the current tree came from, or null
// when node is no included name.
W* includedfrom(W* node) {
    W v = symclass(node) == NC_LINK ? symget(node) : 0;
    if (!isref(v) || pkind(P(v)) != PK_SYMBOL || !(kindword(P(v)) & SYMK_OWNED) || !isref(P(v)[SYM_OWNER])) return nullptr;
    return oons(P(v)[SYM_OWNER]);
}

// A member record of subtype sub with words empty up to last; count 1.
W* memberrecord(uint32_t sub, int last) {
    W* r = getspace(last + 1);
    pcount(r) = 1;
    kindword(r) = PK_RESOURCE | sub << 4;
    for (int i = 3; i <= last; i++) r[i] = 0;
    return r;
}

// Make the name at the column a member of the current space held in a
// record of subtype sub (kept when it is one already); its symbol, held in
// *keep.
void member(UW n, uint32_t sub, int last, W flags, ProtectedLocal* keep) {
    W* node = symbol(fs().cur + fs().col, n, true);
    keep->pocket = si_ref(A(node));
    if (symclass(node) != NC_PROP || !isresource(symget(node), sub)) {
        W* r = memberrecord(sub, last);
        r[MEM_SYMBOL] = si_ref(keep->pocket);
        symset(P(keep->pocket), A(r), NC_PROP);
    }
    symbits(P(keep->pocket), flags);
}

// The name, when it already has a value in the current space: reported
// unless several objects are fixed.
// A required file defines nothing over a name that has a value: false, and
// a warning naming it.
bool namefree(const char32_t* s, UW n) {
    W* node = symbol(s, n, false);
    // a name included from a namespace gives way to the class's own
    if (node && includedfrom(lastsym)) {
        node = lastsym;
        symset(node, 0, NC_UNDEF);
    }
    uint32_t c = node ? symclass(node) : NC_UNDEF;
    if (c == NC_UNDEF || c == 10) return true;
    char16_t buf[256];
    for (UW i = 0; i < n && i < 255; i++) buf[i] = char16_t(s[i]);
    buf[n < 255 ? n : 255] = 0;
    if (fs().options & FO_REQUIRED) {
        fixwarn(ac(118), buf);
        return false;
    }
    if (!(fs().options & FO_NAMES)) fixreport(ac(39), buf);
    return true;
}

void addname(W* node) {
    FixState& f = fs();
    if (!(f.options & FO_NAMES) || !isref(f.slot[FS_NAMES].pocket)) return;
    if (f.nnames >= pocketcount(P(f.slot[FS_NAMES].pocket))) return;
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(node)));
    W* name = mknamestrat(&keep.pocket);
    items(P(fs().slot[FS_NAMES].pocket))[fs().nnames++] = A(name);
    protdrop(&keep);
}

// ---- the pre-scan -----------------------------------------------------------------------------

void prescan() {
    FixState& f = fs();
    int depth = 0;
    bool open = false;
    UW delline = 0;
    for (f.line = 0; f.line < f.nlines; f.line++) {
        loadline();
        skip();
        bool marked = false;
        while (!atend()) {
            char32_t c = here();
            if (c == U'\'') {
                UW e = f.col + 1;
                while (e < f.curlen && f.cur[e] != U'\'') e++;
                if (e >= f.curlen) {
                    f.col = f.curlen;
                    fixreport(ac(109));
                    f.stop = true;
                    break;
                }
                f.col = e + 1;
                continue;
            }
            if (c == U'⍝') break;
            if (c == U':' && depth == 0) {
                f.col++;
                UW n = wordlen();
                if (kwmatch(n, "BASE") || kwmatch(n, "FIELD")) marked = true;
                f.col += n;
                continue;
            }
            if (c == U'{') depth++;
            else if (c == U'}' && depth > 0) depth--;
            else if (c == U'∇' && depth == 0) {
                UW d = f.col;
                f.col++;
                skip();
                bool opens = !atend();
                if (opens == open) {
                    UW c2 = f.col;
                    f.col = d;
                    fixreport(ac(84));
                    f.col = c2;
                    f.stop = true;
                }
                open = opens;
                delline = f.line;
                continue;
            } else if (c == U'⋄' && marked) {
                fixreport(ac(102));
                f.stop = true;
            }
            f.col++;
        }
    }
    if (open) {
        gotoline(delline);
        fixreport(ac(42));
    }
    gotoline(0);
}

// ---- members ----------------------------------------------------------------------------------

bool inclass() { return curns()[NS_FLAGS] & OOF_CLASS; }
bool ininterface() { return curns()[NS_FLAGS] & OOF_INTERFACE; }

// The attribute statements of the function on lines first to last - 1:
// :Access and :Implements, read into *flags; whether it has an :Access.
// The :Signature statement of line i (keyword n characters at the cursor)
// is checked in a class or interface; a function name I.M makes the
// function implement M of interface I unless :Implements named a member.
// One argument of a :Signature: its {name type} pair after those before.
void sigarg(void* list, UW type, UW tlen, UW name, UW nlen) {
    ProtectedLocal pair;
    protpush(&pair, A(getarray(ET_NESTED, 1, 2)));
    items(P(pair.pocket))[0] = items(P(pair.pocket))[1] = 0;
    setitem(&pair, 0, linetext(name, nlen));
    setitem(&pair, 1, linetext(type, tlen));
    W* slot = static_cast<W*>(list);
    listinsert(slot, isref(*slot) ? pocketcount(P(*slot)) : 0, &pair);
    protdrop(&pair);
}

// The declaration at pos of the current line read as a :Signature statement's
// into a new record in *out (0, the fault reported, when it is not sound);
// the name's start and length in *fp, *fl.
void sigrecord(UW pos, W* out, UW* fp, UW* fl) {
    ProtectedLocal rec[3];   // the record, its arguments, its result pair
    protpushn(rec, 3);
    SigParts parts{0, 0, sigarg, &rec[1].pocket};
    if (int32_t msg = clssignature(fs().cur, fs().curlen, pos, fp, fl, &parts)) {
        prot_cutback(&rec[2]);
        return fixreport(msg);
    }
    rec[2].pocket = A(getarray(ET_NESTED, 1, 2));
    items(P(rec[2].pocket))[0] = items(P(rec[2].pocket))[1] = 0;
    setitem(&rec[2], 0, mkstr32(U""));
    setitem(&rec[2], 1, linetext(parts.rtype, parts.rlen));
    if (!isref(rec[1].pocket)) rec[1].pocket = A(getarray(ET_NESTED, 1, 0));
    rec[0].pocket = A(getarray(ET_NESTED, 1, SG_ITEMS));
    for (int k = 0; k < SG_ITEMS; k++) items(P(rec[0].pocket))[k] = 0;
    setitem(&rec[0], SG_NAME, linetext(*fp, *fl));
    items(P(rec[0].pocket))[SG_RESULT] = rec[2].pocket, rec[2].pocket = 0;
    items(P(rec[0].pocket))[SG_ARGS] = rec[1].pocket, rec[1].pocket = 0;
    *out = rec[0].pocket;
    rec[0].pocket = 0;
    prot_cutback(&rec[2]);
}

void signature(UW i, UW n, W* flags, UW* tline, UW* tpos, UW* tlen, W* sigs) {
    if (!(curns()[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE | OOF_INSTANCE))) return;
    UW fp, fl;
    ProtectedLocal rec;
    protpush(&rec);
    sigrecord(fs().col + n, &rec.pocket, &fp, &fl);
    if (!isref(rec.pocket)) return protdrop(&rec);
    listinsert(sigs, isref(*sigs) ? pocketcount(P(*sigs)) : 0, &rec);
    protdrop(&rec);
    bool dotted = false;
    for (UW j = 0; j < fl; j++) dotted |= fs().cur[fp + j] == U'.';
    if (!dotted || *tlen) return;
    *flags |= FA_METHOD;
    *tline = i, *tpos = fp, *tlen = fl;
}

// An :Event statement (keyword n characters at the cursor): access words,
// then a declaration read as :Signature's.  Its name becomes an event member
// of the space (one already there keeps its record), which keeps the
// declaration and the access attribute word; the name's symbol is public or
// shared as the access says.
void eventstmt(UW n) {
    UW p = fs().col + n, fp, fl;
    W flags = clsaccessdefault(clsaccesswords(fs().cur, fs().curlen, &p));
    ProtectedLocal k[2];   // the declaration, the symbol
    protpushn(k, 2);
    sigrecord(p, &k[0].pocket, &fp, &fl);
    // an event of an interface's (I.E) names no member of this space
    bool plain = isref(k[0].pocket) && !std::char_traits<char32_t>::find(fs().cur + fp, fl, U'.');
    if (W* node = plain ? symbol(fs().cur + fp, fl, true) : nullptr) {
        k[1].pocket = si_ref(A(node));
        if (symclass(node) != NC_PROP || !isresource(symget(node), SUB_EVENT)) {
            W* r = memberrecord(SUB_EVENT, EV_WORDS - 1);
            symset(P(k[1].pocket), A(r), NC_PROP);
        }
        W* r = P(symget(P(k[1].pocket)));
        oostore(&r[EV_DECL], k[0].pocket);
        r[EV_ATTR] = flags;
        symbits(P(k[1].pocket), flags);
    }
    for (ProtectedLocal& x : k) protdrop(&x);
}

UW digitshere() {
    UW c = fs().col;
    while (c < fs().curlen && at(c) >= U'0' && at(c) <= U'9') c++;
    return c - fs().col;
}

// Line-pragma records: {file name (4-byte characters), line index of the
// pragma, end line index (¯1 until a :Pragma Line End completes it), the
// line number given, the line count the End gives (0 until then)}, kept
// oldest first in FS_PRAGMAS.  They map the script's lines to lines of the
// file; the fix leaves them as item 2 of the source record.
enum : int { LP_FILE, LP_LINE, LP_END, LP_GIVEN, LP_COUNT, LP_ITEMS };

// Integer item i of a line-pragma or member-position record.
int64_t lpitem(W rec, int i) { return pock_firstint64(P(items(P(rec))[i])); }

int64_t digitvalue(UW from, UW n) {
    int64_t v = 0;
    for (UW i = 0; i < n; i++) v = v * 10 + (at(from + i) - U'0');
    return v;
}

// A new record for a :Pragma Line naming the file at columns from..from+n.
void pragmaadd(int64_t given, UW from, UW n) {
    ProtectedLocal rec;
    protpush(&rec, A(getarray(ET_NESTED, 1, LP_ITEMS)));
    for (int i = 0; i < LP_ITEMS; i++) items(P(rec.pocket))[i] = 0;
    W* file = getarray(ET_WCHAR32, 1, n);
    std::memcpy(pdata(file), fs().cur + from, n * 4);
    items(P(rec.pocket))[LP_FILE] = A(file);
    const int64_t v[] = {int64_t(fs().line), -1, given, 0};
    for (int i = LP_LINE; i < LP_ITEMS; i++) {
        W* k = mkint64(v[i - LP_LINE]);   // may move the record
        items(P(rec.pocket))[i] = A(k);
    }
    W old = fs().slot[FS_PRAGMAS].pocket;
    listinsert(&fs().slot[FS_PRAGMAS].pocket, isref(old) ? pocketcount(P(old)) : 0, &rec);
    protdrop(&rec);
}

// The position of a member fixed from lines first to last (its symbol sym,
// or 0): into the list before the first position that does not begin earlier.
void memberposadd(W sym, UW first, UW last, int32_t code) {
    ProtectedLocal rec;
    protpush(&rec, A(mkmemberpos(sym, int64_t(first), int64_t(last), code)));
    W old = fs().slot[FS_MEMBERS].pocket;
    UW k = isref(old) ? pocketcount(P(old)) : 0, at = 0;
    while (at < k && lpitem(items(P(old))[at], MP_FIRST) < int64_t(first)) at++;
    listinsert(&fs().slot[FS_MEMBERS].pocket, at, &rec);
    protdrop(&rec);
}

// A :Pragma Line End completes the newest record; before any :Pragma Line
// there is none, and it changes nothing.
void pragmaend(int64_t count) {
    if (!isref(fs().slot[FS_PRAGMAS].pocket)) return;
    const int64_t v[] = {int64_t(fs().line), count};
    for (int i = 0; i < 2; i++) {
        W* n = mkint64(v[i]);   // may move the records
        W* all = P(fs().slot[FS_PRAGMAS].pocket);
        W rec = items(all)[pocketcount(all) - 1];
        W* slot = &items(P(rec))[i ? LP_COUNT : LP_END];
        W prev = *slot;
        *slot = A(n);
        if (isref(prev)) _relpref(&prev);
    }
}

// Whether records i and j of the list name the same file (their names may
// have been narrowed since).
bool samefile(UW i, UW j) {
    ProtectedLocal k[2];
    protpushn(k, 2);
    W* all = P(fs().slot[FS_PRAGMAS].pocket);
    k[0].pocket = si_ref(items(P(items(all)[i]))[LP_FILE]);
    k[1].pocket = si_ref(items(P(items(all)[j]))[LP_FILE]);
    bool same = simplematch(&k[0].pocket, &k[1].pocket) == 1;
    for (ProtectedLocal& x : k) protdrop(&x);
    return same;
}

// At the end of a class every record must name the newest record's file
// (AC0086 once otherwise); the records are then put in order of the line
// numbers they give.
void pragmasfinish() {
    if (!isref(fs().slot[FS_PRAGMAS].pocket)) return;
    UW n = pocketcount(P(fs().slot[FS_PRAGMAS].pocket));
    for (UW i = 0; i + 1 < n; i++)
        if (!samefile(i, n - 1)) {
            fixreport(ac(86));
            break;
        }
    W* v = P(fs().slot[FS_PRAGMAS].pocket);
    for (UW i = 1; i < n; i++)
        for (UW j = i; j > 0 && lpitem(items(v)[j - 1], LP_GIVEN) > lpitem(items(v)[j], LP_GIVEN); j--)
            std::swap(items(v)[j - 1], items(v)[j]);
}

// A :Pragma statement (keyword n characters at the cursor):
// Line [End] number [(count name)] "file".  With End the file becomes the
// space's source file when it has none yet.
void pragmastmt(UW n) {
    advance(n);
    UW w = wordlen();
    if (!kwmatch(w, "LINE")) return fixreport(ac(55));
    advance(w);
    w = wordlen();
    bool end = kwmatch(w, "END");
    if (end) advance(w);
    // more digits than a 64-bit count holds are as malformed as none
    constexpr UW MAXDIGITS = 18;
    UW d = digitshere();
    if (!d || d > MAXDIGITS) return fixreport(ac(56));
    int64_t given = digitvalue(fs().col, d), count = 0;
    advance(d);
    if (end) {
        if (here() == U'(') advance(1);
        d = digitshere();
        if (!d || d > MAXDIGITS) return fixreport(ac(57));
        count = digitvalue(fs().col, d);
        advance(d);
        advance(namehere());
        if (here() != U')') return fixreport(ac(57));
        advance(1);
    }
    UW from = fs().col + 1, to = from;
    while (to < fs().curlen && at(to) != U'"') to++;
    if (here() != U'"' || to >= fs().curlen || to == from) return fixreport(ac(58));
    if (end && ooinfo(curns()) && !isref(ooinfoitem(curns(), CI_FILE))) {
        ProtectedLocal file;
        protpush(&file, A(linetext(from, to - from)));
        ooinfoset(curns(), CI_FILE, file.pocket);
        protdrop(&file);
    }
    if (end) pragmaend(count);
    else pragmaadd(given, from, to - from);
    advance(to + 1 - fs().col);
    if (!atend()) fixreport(ac(85));
}

void attributestmt(UW n, W* list);

// The :Signature and :Attribute records of a function being fixed.
enum : int { DECL_SIGS, DECL_ATTRS, DECL_SLOTS };

bool fnstatements(UW first, UW last, W* flags, bool* any, UW* tline, UW* tpos, UW* tlen, ProtectedLocal* decl) {
    bool access = false;
    *any = false;
    *tlen = 0;
    UW back = fs().line;
    for (UW i = first + 1; i < last; i++) {
        gotoline(i);
        skip();
        if (here() != U':') continue;
        fs().col++;
        UW n = wordlen();
        if (kwmatch(n, "SIGNATURE")) {
            signature(i, n, flags, tline, tpos, tlen, &decl[DECL_SIGS].pocket);
            continue;
        }
        if (kwmatch(n, "ATTRIBUTE")) {
            attributestmt(n, &decl[DECL_ATTRS].pocket);
            continue;
        }
        bool impl = kwmatch(n, "IMPLEMENTS");
        if (!impl && !kwmatch(n, "ACCESS")) continue;
        access |= !impl;
        *any = true;
        UW tp, tl;
        clsstatement(fs().cur, fs().curlen, fs().col + n, impl, flags, &tp, &tl);
        if (tl) *tline = i, *tpos = tp, *tlen = tl;
    }
    gotoline(back);
    return access;
}

// The checks of a constructor's and destructor's syntax and access.
void rolechecks(W flags, uint32_t hdr) {
    if (flags & FA_CTOR) {
        if (hdr & HF_RESULT) fixreport(ac(66));
        if (hdr & (HF_LEFT | HF_OPTLEFT)) fixreport(ac(67));
        if (flags & FA_SHARED) fixreport(ac(71));
        if (!(flags & FA_PUBLIC)) fixreport(ac(70));
    } else if (flags & FA_DTOR) {
        if (hdr & HF_RESULT) fixreport(ac(66));
        if (hdr & (HF_LEFT | HF_OPTLEFT)) fixreport(ac(67));
        if (hdr & HF_RIGHT) fixreport(ac(68));
        if (flags & FA_SHARED) fixreport(ac(72));
        if (flags & FA_PUBLIC) fixreport(ac(69));
    }
}

// Give the function of node an attribute record with flags and the
// declarations in decl (when given); its name's public and shared bits
// follow the flags.
void setattrs(ProtectedLocal* node, W flags, ProtectedLocal* decl = nullptr) {
    W fn = symget(P(node->pocket));
    if (!isref(fn) || pkind(P(fn)) != PK_FUNCTION) return;
    W* t = si_newtag();
    t[AR_WORD] = flags;
    if (decl) t[AR_SIGS] = si_ref(decl[DECL_SIGS].pocket), t[AR_ATTRS] = si_ref(decl[DECL_ATTRS].pocket);
    W* f = P(symget(P(node->pocket)));
    W old = f[FP_ATTR];
    f[FP_ATTR] = A(t);
    if (isref(old)) _relpref(&old);
    symbits(P(node->pocket), flags);
}

W* lookupspace(UW n);
W* pathspace(W* found, UW n);

// The function of *node implements the interface member named by n
// characters from column from of line: I.M, I an interface of the current class.
void implement(ProtectedLocal* node, UW line, UW from, UW n) {
    gotoline(line);
    UW dot = n;
    for (UW i = 0; i < n; i++)
        if (fs().cur[from + i] == U'.') dot = i;
        else if (fs().cur[from + i] == U',') break;
    if (dot == n) return;
    fs().col = from;
    W* iface = lookupspace(dot);
    bool declared = false;
    for (W e = ooinfoitem(curns(), CI_IFACES); isref(e) && iface && !declared; e = nodeitem(e, 0))
        declared = oons(nodeitem(e, 1)) == iface;
    UW m = from + dot + 1;
    UW len = m < fs().curlen ? namelen(fs().cur + m, ET_WCHAR32, fs().curlen - m) : 0;
    if (declared) ooimplmap(node, iface, fs().cur + m, len);
}

// The constructor of *node names a base constructor's argument in the n
// characters from column from of line (its :Base keyword first): the text
// after the keyword, kept in its attribute record (empty for none).
void baseclause(ProtectedLocal* node, UW line, UW from, UW n) {
    W fn = symget(P(node->pocket));
    if (!isref(fn) || pkind(P(fn)) != PK_FUNCTION || !isref(P(fn)[FP_ATTR])) return;
    gotoline(line);
    UW w = from;
    while (w < from + n && fs().cur[w] != U' ') w++;
    W text = A(linetext(w, from + n - w));
    oostore(&P(P(symget(P(node->pocket)))[FP_ATTR])[AR_BASEARG], text);
    _relpref(&text);
}

// The name at the cursor (n characters) becomes a field of the current class
// whose trigger list takes the function in *fn; a variable's value is kept,
// and a field keeps its own access.
void triggerfield(UW n, W flags, ProtectedLocal* fn) {
    W* s = symbol(fs().cur + fs().col, n, true);
    W v = s ? symget(s) : 0;
    bool was = s && symclass(s) == NC_PROP && isresource(v, SUB_FIELD);
    if (!s || (symclass(s) != NC_UNDEF && symclass(s) != NC_VAR && symclass(s) != NC_NS && !was)) return fixreport(ac(22));
    ProtectedLocal k[3];   // the symbol, the value kept, the trigger list
    protpushn(k, 3);
    if (!was && isref(v)) k[1].pocket = si_ref(v);
    W attrs = was ? P(v)[FLD_ATTR] | FA_TRIGGER : clsaccessdefault(flags);
    member(n, SUB_FIELD, FIELDWORDS - 1, attrs, &k[0]);
    W list = P(symget(P(k[0].pocket)))[FLD_TRIGGERS];
    UW had = isref(list) ? pocketcount(P(list)) : 0;
    k[2].pocket = A(getarray(ET_NESTED, 1, had + 1));
    W* rec = P(symget(P(k[0].pocket)));
    for (UW i = 0; i < had; i++) items(P(k[2].pocket))[i] = si_ref(items(P(rec[FLD_TRIGGERS]))[i]);
    items(P(k[2].pocket))[had] = si_ref(fn->pocket);
    oostore(&rec[FLD_TRIGGERS], k[2].pocket);
    rec[FLD_ATTR] = attrs;
    if (!was) oostore(&rec[FLD_VALUE], k[1].pocket);
    prot_cutback(&k[2]);
}

// The function of *node (attribute flags, header flags hdr) is a trigger of
// the names in the n characters from column from of line, or of every name
// of the space for none or "*": in a class each name becomes a field that
// the function watches; elsewhere the space's trigger table watches the
// names.  An operator or a function of two arguments is refused on the
// Status window, and keeps no trigger.
void triggertargets(ProtectedLocal* node, W flags, uint32_t hdr, UW line, UW from, UW n) {
    if (hdr & (HF_LOPERAND | HF_ROPERAND)) return statusprintf("An operator cannot act as a trigger function");
    if (hdr & (HF_LEFT | HF_OPTLEFT)) return statusprintf("A trigger function can only take a single argument");
    ProtectedLocal k[2];   // the function, the names watched
    protpushn(k, 2);
    k[0].pocket = si_ref(symget(P(node->pocket)));
    if (n) gotoline(line);
    if (!n || fs().cur[from] == U'*') {
        k[1].pocket = A(getarray(ET_WCHAR8, 1, 1));
        *static_cast<uint8_t*>(pdata(P(k[1].pocket))) = '*';
        trig_add(&k[0].pocket, &k[1].pocket);
        return prot_cutback(&k[1]);
    }
    // the names, separated by commas
    UW count = 0;
    for (UW p = from; p < from + n;) {
        fs().col = p;
        skip();
        UW at = fs().col, m = namehere();
        if (m && inclass()) triggerfield(m, flags, &k[0]);
        else if (m) {
            W* text = linetext(fs().col, m);
            ProtectedLocal t;
            protpush(&t, A(text));
            W* all = getarray(ET_NESTED, 1, count + 1);
            for (UW i = 0; i < count; i++) items(all)[i] = si_ref(items(P(k[1].pocket))[i]);
            items(all)[count++] = t.pocket;
            t.pocket = 0;
            protdrop(&t);
            slotrelease(&k[1].pocket);
            k[1].pocket = A(all);
        }
        gotoline(line);
        p = at + m;
        while (p < from + n && fs().cur[p] != U',') p++;
        p++;
    }
    if (count) trig_add(&k[0].pocket, &k[1].pocket);
    prot_cutback(&k[1]);
}

// The attributes of the traditional function of *node from its :Access
// and :Implements statements on lines first to last - 1: its attribute
// record, its name's public and shared bits, its overrides and the
// interface member it implements (replacing those of an earlier function of
// its name).  give: attribute bits added.  Whether it has an :Access statement.
bool fnattributes(ProtectedLocal* node, UW first, UW last, W give) {
    W flags = 0;
    bool any;
    UW tl = 0, tp = 0, tn;
    ProtectedLocal decl[DECL_SLOTS];
    protpushn(decl, DECL_SLOTS);
    bool access = fnstatements(first, last, &flags, &any, &tl, &tp, &tn, decl);
    bool declared = isref(decl[DECL_SIGS].pocket) || isref(decl[DECL_ATTRS].pocket);
    // a property block's access applies to its accessors unless one states its own
    flags |= access ? give & ~ACCESSBITS : give;
    uint32_t hdr = fnhdrflags(P(symget(P(node->pocket))));
    // the pairings of a function of this name that was fixed before give way
    if (inclass()) oooverridesdrop(P(node->pocket));
    if (access && ininterface()) fixreport(ac(108));
    if ((flags & FA_PUBLIC) && (hdr & (HF_LOPERAND | HF_ROPERAND))) fixreport(ac(73));
    rolechecks(flags, hdr);
    if (any || give || ininterface() || declared) {
        if (ininterface()) flags = (flags & ~FA_SHARED) | FA_PUBLIC | FA_INSTANCE | FA_OVERRIDABLE;
        // an override may be overridden in turn
        if (flags & FA_OVERRIDE) flags |= FA_OVERRIDABLE;
        setattrs(node, flags, decl);
    } else {
        kindword(P(node->pocket)) &= ~SYMK_PUBLIC;
    }
    prot_cutback(&decl[DECL_SLOTS - 1]);
    if (inclass() && (flags & FA_OVERRIDE)) oomapoverrides(node);
    if (inclass() && (flags & FA_METHOD) && tn) implement(node, tl, tp, tn);
    if ((flags & FA_CTOR) && tn) baseclause(node, tl, tp, tn);
    if (flags & FA_TRIGGER) triggertargets(node, flags, hdr, tl, tp, tn);
    return access;
}

// Fix the function on lines first to last - 1 (a dfn: to last inclusive),
// the header line replaced by repl when given.  Its symbol in *node (0 when
// it did not fix).  give: attribute bits added (a property block's).
void fixfunction(int depth, UW first, UW last, bool dfn, ProtectedLocal* node, W give, const char32_t* repl = nullptr,
                 UW rn = 0) {
    node->pocket = 0;
    UW end = dfn ? last + 1 : last;
    // the checks of colon statements
    UW back = fs().line;
    for (UW i = first + 1; !dfn && i < last; i++) {
        gotoline(i);
        skip();
        if (here() == U'[') {
            while (!atend() && here() != U']') fs().col++;
            advance(1);
        }
        if (here() != U':') continue;
        fs().col++;
        UW n = wordlen();
        if (!iskeyword(fs().cur + fs().col, n)) fixreport(ac(37));
    }
    gotoline(first);
    HeaderName hn{};
    uint32_t shape = repl ? mini_header(repl, rn, &hn) : mini_header(fs().cur, fs().curlen, &hn);
    if (shape && hn.len && !namefree((repl ? repl : fs().cur) + hn.pos, hn.len)) return gotoline(back);
    ProtectedLocal lines, result;
    protpush(&lines, A(linesvector(first, end, repl, rn)));
    protpush(&result);
    fs().fx = true;
    uint32_t en = runin(CODE_FX, &lines.pocket, &result.pocket);
    fs().fx = false;
    W r = result.pocket;
    bool named = !en && isref(r) && pkind(P(r)) == PK_SIMPLE && (typeinfo[ptype(P(r))].flags & TF_CHAR);
    if (!named) {
        gotoline(first);
        fixreport(ac(40));
        protdrop(&result);
        protdrop(&lines);
        gotoline(back);
        return;
    }
    W* s = find_symbol_arr(nullptr, P(r));
    protdrop(&result);
    protdrop(&lines);
    if (!s) return gotoline(back);
    node->pocket = si_ref(A(s));
    memberposadd(node->pocket, first, last, dfn ? 27 : 61);
    if (depth == 0) addname(P(node->pocket));
    gotoline(first);
    W fn = symget(P(node->pocket));
    if (dfn || !isref(fn) || pkind(P(fn)) != PK_FUNCTION) {
        // a dfn of a script is private
        if (!dfn) fixreport(ac(104));
        kindword(P(node->pocket)) &= ~SYMK_PUBLIC;
        return gotoline(back);
    }
    fnattributes(node, first, last, give);
    gotoline(back);
}

// A brace depth carried over the rest of the current line.
int bracedepth(int depth) {
    bool quoted = false;
    for (; !atend(); fs().col++) {
        char32_t c = here();
        if (c == U'\'') quoted = !quoted;
        else if (quoted) continue;
        else if (c == U'⍝') break;
        else if (c == U'{') depth++;
        else if (c == U'}') depth--;
    }
    fs().col = fs().curlen;
    return depth;
}

// A ∇ function from its header line (the current one) to the closing ∇:
// its symbol in *node, 0 when none was fixed.
void delfn(int depth, ProtectedLocal* node, W give, const char32_t* repl = nullptr, UW rn = 0) {
    UW first = fs().line;
    int braces = 0;
    node->pocket = 0;
    for (UW i = first + 1; i < fs().nlines; i++) {
        gotoline(i);
        skip();
        if (here() == U'∇' && braces <= 0) {
            advance(1);
            if (!atend()) fixreport(ac(85));
            fixfunction(depth, first, i, false, node, give, repl, rn);
            return gotoline(i);
        }
        if (here() != U':' && !atend() && ininterface()) fixreport(ac(41));
        braces = bracedepth(braces);
    }
    gotoline(fs().nlines);
    fixreport(ac(42));
}

// name←{ on the current line, ended by its brace on a line with nothing
// after it: that line's index; -1 when it has no such end, -2 when the line
// opens no dfn.
long dfnend() {
    FixState& f = fs();
    UW n = namehere();
    UW c = f.col + n;
    while (c < f.curlen && isblank(f.cur[c])) c++;
    if (!n || at(c) != U'←') return -2;
    c++;
    while (c < f.curlen && isblank(f.cur[c])) c++;
    if (at(c) != U'{') return -2;
    UW back = f.line;
    f.col = c + 1;
    int depth = 1;
    for (;;) {
        while (!atend()) {
            char32_t ch = here();
            f.col++;
            if (ch == U'\'') {
                while (!atend() && here() != U'\'') f.col++;
                f.col++;
            } else if (ch == U'⍝') {
                f.col = f.curlen;
            } else if (ch == U'{') {
                depth++;
            } else if (ch == U'}' && --depth == 0) {
                skip();
                long r = atend() ? long(f.line) : -1;
                gotoline(back);
                return r;
            }
        }
        if (f.line + 1 >= f.nlines) break;
        gotoline(f.line + 1);
    }
    gotoline(back);
    return -1;
}

// Run the current line from column from as an expression; an error is
// reported against the line.
void runreported(UW from, W* result = nullptr) {
    ProtectedLocal value;
    protpush(&value);
    uint32_t en = execline(from, fs().curlen - from, &value.pocket);
    if (result && !en) *result = value.pocket, value.pocket = 0;
    protdrop(&value);
    if (en) {
        errtext(en);
        fixreport(ac(8), errtext(en));
    }
}

void execstatement(int depth) {
    if (ininterface()) return fixreport(ac(38));
    if (depth == 0) return fixreport(ac(120));
    runreported(fs().col);
}

// An :Attribute statement (keyword n characters at the cursor): an
// optional <target>, the type, and an expression run in the space being
// built, whose error is reported.
void attributestmt(UW n, W* list) {
    UW expr, type, tlen;
    if (int32_t msg = clsattribute(fs().cur, fs().curlen, fs().col + n, &expr, &type, &tlen)) return fixreport(msg);
    // a class of the workspace named as the type must not be private: found
    // from the space being built outwards, as its code would find it
    UW back = fs().col;
    fs().col = type;
    W* cls = nullptr;
    for (W* from = curns(); from && !cls; from = nsparent(from)) cls = pathspace(from, tlen);
    if (cls && ooisclass(cls) && (cls[NS_FLAGS] & OOF_PRIVATE)) return fixreport(ac(93));
    fs().col = back;
    // {type, value (0 without an expression), target (0 without one), 0}, newest first
    ProtectedLocal rec;
    protpush(&rec, A(getarray(ET_NESTED, 1, AT_ITEMS)));
    for (int i = 0; i < AT_ITEMS; i++) items(P(rec.pocket))[i] = 0;
    setitem(&rec, AT_TYPE, linetext(type, tlen));
    UW p = fs().col + n;
    while (p < fs().curlen && isblank(at(p))) p++;
    if (at(p) == U'<') {
        UW q = p + 1, k;
        while (isblank(at(q))) q++;
        k = namelen(fs().cur + q, ET_WCHAR32, fs().curlen - q);
        setitem(&rec, AT_TARGET, linetext(q, k));
    }
    ProtectedLocal value;
    protpush(&value);
    if (expr < fs().curlen) runreported(expr, &value.pocket);
    items(P(rec.pocket))[AT_VALUE] = value.pocket;
    value.pocket = 0;
    protdrop(&value);
    listinsert(list, 0, &rec);
    protdrop(&rec);
}

// :Field [access] [type] name [← initialiser]
void fieldstmt() {
    advance(6);
    UW pos = fs().col;
    W flags = clsaccessdefault(clsaccesswords(fs().cur, fs().curlen, &pos));
    fs().col = pos;
    UW n = pathhere();
    UW c = fs().col + n;
    while (c < fs().curlen && isblank(at(c))) c++;
    UW m = c < fs().curlen ? namelen(fs().cur + c, ET_WCHAR32, fs().curlen - c) : 0;
    if (m) fs().col = c, n = m;   // the first word was a type
    n = namehere();
    if (!n) return fixreport(ac(44));
    namefree(fs().cur + fs().col, n);
    ProtectedLocal node;
    protpush(&node);
    member(n, SUB_FIELD, FIELDWORDS - 1, flags, &node);
    P(symget(P(node.pocket)))[FLD_ATTR] = flags;
    advance(n);
    if (atend()) return protdrop(&node);
    if (here() != U'←') {
        fixreport(ac(45));
        return protdrop(&node);
    }
    advance(1);
    if (atend()) {
        fixreport(ac(88));
        return protdrop(&node);
    }
    ProtectedLocal value;
    protpush(&value);
    uint32_t en = execline(fs().col, fs().curlen - fs().col, &value.pocket);
    if (en || !isref(value.pocket)) {
        fixreport(ac(43));
    } else {
        W* rec = P(symget(P(node.pocket)));
        W old = rec[FLD_VALUE];
        rec[FLD_VALUE] = value.pocket;
        value.pocket = 0;
        if (isref(old)) _relpref(&old);
    }
    fs().col = fs().curlen;
    protdrop(&value);
    protdrop(&node);
}

// ---- property blocks --------------------------------------------------------------------------

struct PropKind {
    const char* word;
    W bit;
};
constexpr PropKind propkinds[] = {
    {"KEYED", PA_KEYED}, {"NUMBERED", PA_NUMBERED}, {"SIMPLE", PA_SIMPLE}, {"DEFAULT", PA_DEFAULT},
    {"DEPENDENCY", PA_DEPENDENCY},
};
constexpr W PA_EXCLUSIVE = PA_KEYED | PA_NUMBERED | PA_SIMPLE | PA_DEPENDENCY;
constexpr int MAXPROPS = 16;

// Accessor roles: the word of the header, the prefix of the function's
// name, the attribute bit, whether it has a result.
struct Role {
    const char* word;
    const char32_t* prefix;
    W bit;
    bool result;
};
constexpr Role roles[] = {
    {"GET", U"get_", FA_PROPGET, true},       {"SHAPE", U"shape_", FA_PROPSHAPE, true},
    {"INIT", U"init_", 0x400000, true},       {"COERCE", U"coerce_", 0x40000000, true},
    {"VALIDATE", U"validate_", FA_VALIDATOR, true}, {"SET", U"set_", FA_PROPSET, false},
    {"CHANGED", U"change_", 0x80000000, false},
};

bool wordis(const char32_t* w, UW n, const char* kw, bool prefix) {
    UW i = 0;
    for (; i < n && kw[i]; i++)
        if (upper(w[i]) != char32_t(kw[i])) return false;
    return i == n && (prefix || !kw[i]);
}

// The header: kinds, then the names; each name's property member in list.
W prophead(ProtectedLocal* list, int* count) {
    W kind = 0;
    *count = 0;
    for (;;) {
        UW n = wordlen();
        UW c = fs().col + n;
        while (c < fs().curlen && isblank(at(c))) c++;
        if (!n || c >= fs().curlen || at(c) == U',' || at(c) == U':' || at(c) == U'⍝') break;
        const PropKind* k = nullptr;
        for (const PropKind& p : propkinds)
            if (wordis(fs().cur + fs().col, n, p.word, true)) k = &p;
        if (!k) {
            fixreport(ac(52));
            break;
        }
        if (kind & k->bit) fixreport(ac(50));
        else if ((k->bit & PA_EXCLUSIVE) && (kind & PA_EXCLUSIVE)) fixreport(ac(51));
        kind |= k->bit;
        advance(n);
    }
    if (!(kind & PA_EXCLUSIVE)) kind |= PA_SIMPLE;
    for (;;) {
        UW n = pathhere();
        if (!n) {
            fixreport(ac(53));
            break;
        }
        namefree(fs().cur + fs().col, n);
        if (*count < MAXPROPS) {
            member(n, SUB_PROPTYPE, PT_SYMBOL, 0, &list[*count]);
            ++*count;
        }
        advance(n);
        if (here() == U',') {
            advance(1);
            continue;
        }
        if (here() == U':') {
            advance(1);
            if (!pathhere()) fixreport(ac(11));
            else advance(pathhere());
        } else if (!atend()) {
            fixreport(ac(12));
        }
        break;
    }
    fs().col = fs().curlen;
    return kind | (kind & PA_DEFAULT ? W(FA_INDEXER) : W(0));
}

// One accessor function at the current line: its role bit, 0 for none.
W accessor(int depth, ProtectedLocal* list, int count, W flags) {
    skip();
    if (here() != U'∇') return 0;
    HeaderName hn{};
    uint32_t shape = mini_header(fs().cur, fs().curlen, &hn);
    const Role* role = nullptr;
    for (const Role& r : roles)
        if (shape && wordis(fs().cur + hn.pos, hn.len, r.word, false) && r.result == bool(shape & HS_RESULT)) role = &r;
    if (!role) fixreport(ac(47));
    // the accessor is named after its role and the first property
    static char32_t* buf;
    static UW cap;
    W* prop = P(list[0].pocket);
    UW pn = symnamelen(prop);
    UW plen = 0;
    while (role && role->prefix[plen]) plen++;
    UW rn = fs().curlen - hn.len + plen + pn;
    growbuffer(buf, cap, rn + 1);
    UW k = 0;
    for (UW i = 0; i < hn.pos; i++) buf[k++] = fs().cur[i];
    for (UW i = 0; i < plen; i++) buf[k++] = role->prefix[i];
    for (UW i = 0; i < pn; i++) buf[k++] = symname(prop)[i] == u'.' ? U'_' : symname(prop)[i];
    for (UW i = hn.pos + hn.len; i < fs().curlen; i++) buf[k++] = fs().cur[i];
    ProtectedLocal fn;
    protpush(&fn);
    UW header = fs().line;
    delfn(depth, &fn, flags | (role ? role->bit : 0), role ? buf : nullptr, k);
    W bit = 0;
    if (role && isref(fn.pocket) && isref(symget(P(fn.pocket)))) {
        bit = role->bit;
        uint32_t hdr = fnhdrflags(P(symget(P(fn.pocket))));
        int slot = bit == FA_PROPGET ? PT_GET : bit == FA_PROPSET ? PT_SET : bit == FA_PROPSHAPE ? PT_SHAPE : 0;
        for (int i = 0; i < count; i++) {
            W* rec = P(symget(P(list[i].pocket)));
            if ((bit == FA_PROPGET || bit == FA_PROPSET) && (rec[PT_ATTR] & (PA_KEYED | PA_NUMBERED)) &&
                !(hdr & HF_RIGHT)) {
                UW back = fs().line;
                gotoline(header);
                fixreport(ac(107));
                gotoline(back);
            }
            if (slot) oostore(&P(symget(P(list[i].pocket)))[slot], symget(P(fn.pocket)));
        }
    }
    protdrop(&fn);
    fs().line++;
    loadline();
    while (fs().line < fs().nlines && (skip(), atend())) fs().line++, loadline();
    return bit;
}

void propstmt(int depth) {
    ProtectedLocal list[MAXPROPS];
    protpushn(list, MAXPROPS);
    int count;
    W kind = prophead(list, &count);
    W flags = 0;
    bool access = false, impl = false;
    auto drop = [&] { prot_cutback(&list[MAXPROPS - 1]); };
    for (fs().line++;; fs().line++) {
        if (fs().line >= fs().nlines) {
            fixreport(ac(49));
            return drop();
        }
        loadline();
        skip();
        if (atend()) continue;
        if (here() != U':') break;
        fs().col++;
        UW n = wordlen();
        if (kwmatch(n, "ENDPROPERTY")) break;
        bool isimpl = kwmatch(n, "IMPLEMENTS");
        if (!isimpl && !kwmatch(n, "ACCESS")) continue;
        if (isimpl ? impl : access) fixreport(ac(isimpl ? 35 : 34));
        (isimpl ? impl : access) = true;
        UW tp, tl;
        clsstatement(fs().cur, fs().curlen, fs().col + n, isimpl, &flags, &tp, &tl);
    }
    flags = clsaccessdefault(flags);
    for (int i = 0; i < count; i++) {
        P(symget(P(list[i].pocket)))[PT_ATTR] = kind | flags;
        symbits(P(list[i].pocket), flags);
    }
    if (here() != U'∇') {
        fixreport(ac(48));
    } else if (count) {
        W got = 0;
        for (int i = 0; i < 4 && fs().line < fs().nlines; i++) got |= accessor(depth, list, count, flags);
        if ((kind & PA_NUMBERED) && !(got & FA_PROPSHAPE)) fixreport(ac(98));
        if ((kind & (PA_SIMPLE | PA_KEYED)) && (got & FA_PROPSHAPE)) fixreport(ac(97));
        if ((kind & PA_DEFAULT) && count > 1) fixreport(ac(96));
    }
    if (fs().line < fs().nlines) {
        loadline();
        skip();
        if (here() != U':' || (fs().col++, !kwmatch(wordlen(), "ENDPROPERTY"))) {
            fixreport(ac(49));
            // the block's own end, when it has one, ends it all the same
            UW back = fs().line, i = back;
            for (; i < fs().nlines; i++) {
                gotoline(i);
                skip();
                if (here() == U':' && (fs().col++, kwmatch(wordlen(), "ENDPROPERTY"))) break;
            }
            gotoline(i < fs().nlines ? i : back);
            fs().col = fs().curlen;
        } else {
            advance(wordlen());
            if (!atend()) fixreport(ac(85));
        }
    } else {
        fixreport(ac(49));
    }
    drop();
}

// ---- spaces -----------------------------------------------------------------------------------

// Names that do not stand for anything yet are kept to be resolved when the
// class is first used (5160⌶).
bool deferred;

}  // namespace

W* (*oofix_copiedspace)(const char32_t* path, UW n);

namespace {

// The namespace that a path names, seen from the parent of the space being
// defined; null when none.
// The space a dotted path of n characters at the cursor names, one name at
// a time from the own names of the space from.
W* pathspace(W* found, UW n) {
    for (UW i = 0; found;) {
        UW k = i;
        while (k < n && fs().cur[fs().col + k] != U'.') k++;
        char16_t buf[256];
        if (k - i >= 256) return nullptr;
        for (UW j = i; j < k; j++) buf[j - i] = char16_t(fs().cur[fs().col + j]);
        W* node = find_symbol_in(P(found[NS_TREE]), buf, k - i, ET_WCHAR16, 1);
        found = node && symclass(node) == NC_NS ? oons(symget(node)) : nullptr;
        if (k >= n) break;
        i = k + 1;
    }
    return found;
}

W* lookupspace(UW n) {
    W* found = pathspace(nsparent(curns()), n);
    if (!found && oofix_copiedspace) found = oofix_copiedspace(fs().cur + fs().col, n);
    return found;
}

bool isiface(W* ns) { return ns && (ns[NS_FLAGS] & OOF_INTERFACE); }

// Put an interface at the front of the current class's interface list.
void addiface(W* iface) {
    ProtectedLocal keep[2];   // the interface, the new node
    protpushn(keep, 2);
    keep[0].pocket = si_ref(A(iface));
    keep[1].pocket = A(getarray(ET_NESTED, 1, 2));
    items(P(keep[1].pocket))[0] = si_ref(ooinfoitem(curns(), CI_IFACES));
    items(P(keep[1].pocket))[1] = si_ref(keep[0].pocket);
    ooinfoset(curns(), CI_IFACES, keep[1].pocket);
    prot_cutback(&keep[1]);
}

// The part of a :Class header after the colon.
void baseclause(ProtectedLocal* self, UW selfname, UW selflen) {
    UW n = pathhere();
    if (!n) return fixreport(ac(30));
    bool recursive = n == selflen && !std::memcmp(fs().cur + fs().col, fs().cur + selfname, n * 4);
    W* base = recursive ? P(self->pocket) : lookupspace(n);
    if (!base && deferred) {
        // kept by name until the class is first used
        ProtectedLocal name;
        protpush(&name, A(linetext(fs().col, n)));
        ooinfoset(curns(), CI_BASE, name.pocket);
        protdrop(&name);
    } else if (!base) {
        fixreport(ac(28));
    } else if (isiface(base)) {
        addiface(base);
    } else if (!(base[NS_FLAGS] & OOF_CLASS)) {
        fixreport(ac(18));
    } else {
        // a chain of bases that comes back here is refused
        bool loop = base == P(self->pocket);
        for (W* b = base; b && !loop;) {
            W v = ooclassof(b, OOB_NONE);
            b = isref(v) ? oons(v) : nullptr;
            loop = b == P(self->pocket);
        }
        if (loop) {
            fixreport(ac(32));
        } else {
            ooinfoset(curns(), CI_BASE, A(base));
            if (base[NS_FLAGS] & OOF_HASDTOR) curns()[NS_FLAGS] |= OOF_HASDTOR;
        }
    }
    advance(n);
    while (!atend()) {
        if (here() != U',') {
            fixreport(ac(30));
            fs().col = fs().curlen;
            return;
        }
        advance(1);
        UW m = pathhere();
        W* i = m ? lookupspace(m) : nullptr;
        if (isiface(i)) addiface(i);
        else fixreport(ac(31));
        advance(m);
    }
}

// ---- included namespaces ----------------------------------------------------------------------

// The part a space keeps for cls (its own part when ns is cls), or null.
W* partof(W* ns, W* cls) {
    for (W p = ooinfoitem(ns, CI_PARTS); isref(p); p = P(p)[IP_NEXT])
        if (oons(P(p)[IP_CLASS]) == cls) return P(p);
    return nullptr;
}

// Whether cls's include list holds ns.
bool includes(W* cls, W* ns) {
    W* own = partof(cls, cls);
    for (W e = own ? own[IP_EXTRA] : 0; isref(e); e = nodeitem(e, 0))
        if (oons(nodeitem(e, 1)) == ns) return true;
    return false;
}

// The function of the namespace's symbol in *fn becomes a name of the
// current class that refers to it, so that a new definition of the function
// is the class's at once.  With again only an included name from the same
// namespace is replaced.
bool badsignature(W* node);

void includefn(ProtectedLocal* fn, bool again) {
    if (!again && badsignature(P(fn->pocket))) {
        char16_t buf[256];
        W* s = P(fn->pocket);
        UW len = symnamelen(s) < 255 ? symnamelen(s) : 255;
        for (UW i = 0; i < len; i++) buf[i] = symname(s)[i];
        buf[len] = 0;
        fixreport(ac(111), buf);
    }
    sym_findlike(sym_insert, P(fn->pocket));
    ProtectedLocal node;   // the class's own entry, links not followed
    protpush(&node, si_ref(A(lastsym)));
    W* s = P(fn->pocket);
    if (symclass(P(node.pocket)) != NC_UNDEF) {
        W* from = includedfrom(P(node.pocket));
        if (again && from != oons(s[SYM_OWNER])) return protdrop(&node);
        if (!again && P(symget(P(node.pocket))) != s) {
            char16_t buf[256];
            UW len = symnamelen(s);
            for (UW i = 0; i < len && i < 255; i++) buf[i] = symname(s)[i];
            buf[len < 255 ? len : 255] = 0;
            fixwarn(ac(60), buf);
            s = P(fn->pocket);
        }
    }
    W* n = P(node.pocket);
    kindword(n) = (kindword(n) & ~(SYMK_PUBLIC | SYMK_SHARED)) | (kindword(s) & (SYMK_PUBLIC | SYMK_SHARED));
    symset(n, si_ref(fn->pocket), NC_LINK);
    protdrop(&node);
}

// Every function and operator of the namespace in *src becomes the current class's.
void includens(ProtectedLocal* src, bool again) {
    ProtectedLocal walk;
    protpush(&walk);
    auto tree = [&] { return P(oons(src->pocket)[NS_TREE]); };
    for (W* s = symnext_in(tree(), nullptr); s; s = symnext_in(tree(), P(walk.pocket))) {
        oostore(&walk.pocket, A(s));
        if (symclass(s) == NC_FN || symclass(s) == NC_OP) includefn(&walk, again);
    }
    protdrop(&walk);
}

// The namespace in *src is included in the current class: recorded at the
// front of the class's include list, unless it is there already.
void include(ProtectedLocal* src) {
    W* ns = oons(src->pocket);
    ns[NS_FLAGS] |= OOF_INCLUDED;
    if (includes(curns(), ns)) return;
    if (!partof(curns(), curns())) return;
    W* node = getarray(ET_NESTED, 1, 2);
    W* own = partof(curns(), curns());
    items(node)[0] = own[IP_EXTRA];
    items(node)[1] = si_ref(A(oons(src->pocket)));
    own[IP_EXTRA] = A(node);
    includens(src, false);
}

// An include of the space that n characters at the cursor name, kept by
// that name at the front of the current class's include list.
void includelater(UW n) {
    ProtectedLocal name;
    protpush(&name, A(linetext(fs().col, n)));
    W* own = partof(curns(), curns());
    if (own) {
        W* node = getarray(ET_NESTED, 1, 2);
        own = partof(curns(), curns());
        items(node)[0] = own[IP_EXTRA];
        items(node)[1] = name.pocket;
        name.pocket = 0;
        own[IP_EXTRA] = A(node);
    }
    protdrop(&name);
}

bool plainspace(W* ns) { return ns && !(ns[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE | OOF_INSTANCE)); }

// :Include name
void includestmt() {
    UW n = pathhere();
    if (!n) return fixreport(ac(61));
    W* ns = lookupspace(n);
    if (!ns && deferred) {
        includelater(n);
    } else if (!plainspace(ns)) {
        fixreport(ac(59));
        fs().col = fs().curlen;
        return;
    } else {
        ProtectedLocal src;
        protpush(&src, si_ref(A(ns)));
        include(&src);
        protdrop(&src);
    }
    advance(n);
    if (!atend()) fixreport(ac(85));
    fs().col = fs().curlen;
}

void fixbody(int depth, W kind);

// Whether the file named by the n characters at name is one that a fix
// further out is fixing: a ring of requires, or a file requiring itself.
bool beingfixed(const char32_t* name, UW n) {
    static uint8_t text[4 * (SCRIPTNAMEMAX + 1)];
    static char want[4096], have[4096];
    W len = toutf8(name, 4, n, text, sizeof text - 1, 0);
    if (len < 0) return false;
    text[len] = 0;
    if (!pfile_fullpath(reinterpret_cast<char*>(text), want, sizeof want)) return false;
    for (FixState* f = fixtop; f; f = f->prev) {
        W own = f->slot[FS_OWNER].pocket;
        if (!isframe(own) || fsubkind(P(own)) != SUB_SCRIPTFILE) continue;
        len = arraytoutf8(P(P(own)[SF_NAME]), text, sizeof text - 1);
        if (len < 0) continue;
        text[len] = 0;
        if (pfile_fullpath(reinterpret_cast<char*>(text), have, sizeof have) && !std::strcmp(want, have)) return true;
    }
    return false;
}

// :Require file://name: the file, relative to the folder of the script's
// own file when it has one, is fixed as several objects that overwrite no
// name with a value.  Anything that keeps it from being read or fixed is
// one error.
void require() {
    FixState& f = fs();
    static char32_t* name;
    static UW cap;
    UW c = f.col;
    bool quoted = at(c) == U'"';
    c += quoted;
    UW end = c;
    while (end < f.curlen && (quoted ? f.cur[end] != U'"' : !isblank(f.cur[end])) && (quoted || f.cur[end] != U'⍝'))
        end++;
    bool ok = (!quoted || at(end) == U'"') && end - c > 7 && !std::memcmp(f.cur + c, U"file://", 28);
    f.col = f.curlen;
    // a name shorter than its scheme has no length to take past it
    if (!ok) return fixreport(ac(116));
    c += 7;
    // the folder of the fix's own file
    UW dir = 0;
    W own = f.slot[FS_OWNER].pocket;
    bool relative = f.cur[c] != U'/' && f.cur[c] != U'\\' && !(end - c > 1 && f.cur[c + 1] == U':');
    if (relative && isframe(own) && fsubkind(P(own)) == SUB_SCRIPTFILE) {
        W* nm = P(P(own)[SF_NAME]);
        growbuffer(name, cap, pocketcount(nm) + end - c + 1);
        UW n = arrtostr32(nm, name, pocketcount(nm));
        for (UW i = 0; i < n; i++)
            if (name[i] == U'/' || name[i] == U'\\') dir = i + 1;
    }
    growbuffer(name, cap, dir + end - c + 1);
    std::memcpy(name + dir, f.cur + c, (end - c) * 4);
    name[dir + end - c] = 0;
    if (dir + end - c > SCRIPTNAMEMAX) return fixreport(ac(116));
    // such a file's names come when that fix ends
    if (beingfixed(name, dir + end - c)) return;
    ProtectedLocal k[2];   // the file's record, its lines
    protpushn(k, 2);
    Status st;
    bool changed;
    readscript(&st, name, &k[0].pocket, &k[1].pocket, false, &changed);
    if (!st.en) {
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = k[1].pocket;
        k[1].pocket = 0;
        int kind = 0, format = 0;
        classifylines(&reg(REG_RIGHT).pocket, &kind, &format);
        uint32_t options = (f.options & FO_QUIET) | FO_NAMES | FO_REQUIRED | FO_OWNER | FO_NORESULT;
        fixscript(&st, k[0].pocket, 0, kind == TK_FUNCTION ? FK_FUNCTION : FK_SCRIPT, options);
    }
    prot_cutback(&k[1]);
    if (st.en) fixreport(ac(116));
}

// The source reference of a space: {the source record, first line, count}.
void setsource(W* space, UW first, UW count) {
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(space)));
    W* ref = getarray(ET_NESTED, 1, 3);
    items(ref)[0] = si_ref(fs().slot[FS_SRCREC].pocket);
    items(ref)[1] = 0;
    items(ref)[2] = 0;
    ProtectedLocal r;
    protpush(&r, A(ref));
    items(P(r.pocket))[1] = A(mkint64(int64_t(first)));
    items(P(r.pocket))[2] = A(mkint64(int64_t(count)));
    ooinfoset(P(keep.pocket), CI_SOURCE, r.pocket);
    protdrop(&r);
    protdrop(&keep);
}

// The base chain of cls (from its base on) holds a class derived from old.
bool recursive(W* old, W* cls) {
    auto base = [](W* c) {
        W v = ooclassof(c, OOB_NONE);
        return isref(v) ? oons(v) : nullptr;
    };
    for (W* b = base(cls); b; b = base(b))
        for (W* d = base(b); d; d = base(d))
            if (d == old) return true;
    return false;
}

// Remember that class old is replaced by the new class in slot.
void addpair(W old, W neu) {
    FixState& f = fs();
    ProtectedLocal k[2];
    protpushn(k, 2);
    k[0].pocket = si_ref(old);
    k[1].pocket = si_ref(neu);
    if (!isref(f.slot[FS_PAIRS].pocket)) f.slot[FS_PAIRS].pocket = A(getarray(ET_NESTED, 1, 2 * f.nlines + 2));
    W* v = P(f.slot[FS_PAIRS].pocket);
    if (2 * f.npairs + 2 <= pocketcount(v)) {
        for (int i = 0; i < 2; i++) items(v)[2 * f.npairs + i] = k[i].pocket, k[i].pocket = 0;
        f.npairs++;
    }
    prot_cutback(&k[1]);
}

void inincluders(ProtectedLocal* ns, void (*fn)(ProtectedLocal*), ProtectedLocal* arg);
void swapinclude(ProtectedLocal* pair);
void swaprecord(ProtectedLocal* pair);

// The definition whose header is on the current line.
void fixdefinition(int depth) {
    FixState& f = fs();
    UW first = f.line;
    int64_t errs = f.errors;
    UW n = wordlen();
    W kind = kwmatch(n, "CLASS") ? OOF_CLASS : kwmatch(n, "INTERFACE") ? OOF_INTERFACE : 0;
    advance(n);
    UW namepos = f.col, namel = namehere();
    ProtectedLocal sp;
    protpush(&sp);
    nspush();
    W* ns = nsnew(nullptr);
    sp.pocket = A(ns);
    ns[NS_FLAGS] |= kind | (kind == OOF_CLASS ? OOF_NOINSTANCE : 0) | (depth > 0 ? OOF_NESTED | OOF_PRIVATE : 0);
    ooinfoensure(P(sp.pocket));
    ProtectedLocal name;   // the space's symbol, for its position
    protpush(&name);
    if (namel) {
        W* node = symbol(f.cur + namepos, namel, true);
        name.pocket = si_ref(A(node));
        nsbindname(P(sp.pocket), node, 0);
    } else if (f.options & FO_NAMES) {
        fixreport(ac(121));
    } else if (depth > 0) {
        fixreport(ac(89));
    }
    nssetcur(P(sp.pocket));
    if (kind) {
        ProtectedLocal part;
        protpush(&part, A(ooownpartnew(P(sp.pocket))));
        oopartadd(&sp.pocket, P(part.pocket));
        protdrop(&part);
        ooinstset(P(sp.pocket));
    }
    advance(namel);
    if (kind == OOF_CLASS && !atend()) {
        if (here() != U':') {
            fixreport(ac(30));
        } else {
            advance(1);
            if (atend()) fixreport(ac(30));
            else baseclause(&sp, namepos, namel);
        }
    }
    if (!atend()) fixreport(ac(85));
    uint32_t saved = f.options;
    if (depth > 0) f.options &= ~(FO_NAMES | FO_REQUIRED);
    f.line++;
    fixbody(depth + 1, kind);
    f.options = saved;
    // the user may keep a definition with errors: asked once a fix
    if (f.errors != errs) f.mode = fixerrask(nullptr, f.mode);
    bool ok = f.errors == errs || f.mode == 1;
    if (depth == 0 && !isref(f.slot[FS_RESULT].pocket)) f.slot[FS_RESULT].pocket = si_ref(sp.pocket);
    bool own = depth > 0 || (f.options & FO_NAMES);
    setsource(P(sp.pocket), own ? first : 0, own ? f.line - first + 1 : 0);
    memberposadd(name.pocket, first, f.line, kind == OOF_CLASS ? 50 : kind == OOF_INTERFACE ? 52 : 54);
    protdrop(&name);
    if (kind == OOF_CLASS) {
        ooctorlist(P(sp.pocket));
        ooinfoset(P(sp.pocket), CI_DTOR, 0);
        if (oodtorfind(P(sp.pocket))) P(sp.pocket)[NS_FLAGS] |= OOF_HASDTOR;
        ooimplcheckall();
    }
    if (f.errors != errs && f.mode == 1) P(sp.pocket)[NS_FLAGS] |= OOF_UNFIXED;
    nspop();
    // installed: named in the enclosing space
    if (ok && namel && (depth > 0 || !(f.options & FO_NOINSTALL))) {
        UW back = f.line;
        gotoline(first);
        ProtectedLocal at;
        protpush(&at, si_ref(A(symbol(f.cur + namepos, namel, true))));
        uint32_t c = symclass(P(at.pocket));
        W* old = c == NC_NS ? oons(symget(P(at.pocket))) : nullptr;
        // a required file keeps what is there
        bool refused = (f.options & FO_REQUIRED) && c != NC_UNDEF;
        // an included namespace replaced: its classes include the new one
        ProtectedLocal pair[2];
        protpushn(pair, 2);
        if (!refused && old && !kind && old != P(sp.pocket) && (old[NS_FLAGS] & OOF_INCLUDED) &&
            !(old[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE)))
            pair[0].pocket = si_ref(A(old)), pair[1].pocket = si_ref(sp.pocket);
        if (!refused && old && kind == OOF_CLASS && (old[NS_FLAGS] & OOF_CLASS) && old != P(sp.pocket)) {
            // a class replaced: none of its derived classes may become a base of the new one
            refused = recursive(old, P(sp.pocket));
            if (refused) fixreport(ac(105));
            else addpair(A(old), sp.pocket);
        }
        if (!refused && (c == NC_UNDEF || c == NC_NS || c == 10 || (f.options & FO_NAMES) || depth > 0)) {
            symset(P(at.pocket), si_ref(P(sp.pocket)[NS_SELF]), NC_NS);
            if (!(P(sp.pocket)[NS_FLAGS] & OOF_PRIVATE)) kindword(P(at.pocket)) |= SYMK_PUBLIC;
            if (depth == 0) addname(P(at.pocket));
            if (isref(pair[0].pocket)) {
                oons(pair[1].pocket)[NS_FLAGS] |= OOF_INCLUDED;
                inincluders(&pair[0], swapinclude, pair);
                inincluders(&pair[0], swaprecord, pair);
            }
        }
        prot_cutback(&pair[1]);
        protdrop(&at);
        gotoline(back);
    }
    protdrop(&sp);
}

// A space's own :Access statement (keyword n characters at the cursor),
// before its other statements: Public makes a nested space's name public.
void spaceaccess(UW n, bool* accessed) {
    if (*accessed) return fixreport(ac(34));
    *accessed = true;
    UW p = fs().col + n;
    W given = clsaccesswords(fs().cur, fs().curlen, &p);
    while (p < fs().curlen && isblank(at(p))) p++;
    if (p < fs().curlen && at(p) != U'⍝') return fixreport(ac(36));
    if (given & FA_PUBLIC) curns()[NS_FLAGS] &= ~OOF_PRIVATE;
}

void fixbody(int depth, W kind) {
    FixState& f = fs();
    int sections = 0;
    bool statement = false, accessed = false;
    for (;; f.line++) {
        if (f.line >= f.nlines) {
            if (depth > 0 && !(f.options & FO_NAMES)) fixreport(ac(83));
            return;
        }
        loadline();
        skip();
        if (atend()) continue;
        if (depth == 0 && f.topdone && !(f.options & FO_NAMES)) {
            fixreport(ac(64));
            f.line = f.nlines;
            return;
        }
        if (UW r = isrequire(f.cur + f.col, f.curlen - f.col)) {
            if (depth > 0 || statement) fixreport(ac(117));
            else advance(r), require();
            continue;
        }
        char32_t c = here();
        if (c == U':') {
            f.col++;
            UW n = wordlen();
            if (kwmatch(n, "NAMESPACE") || kwmatch(n, "CLASS") || kwmatch(n, "INTERFACE")) {
                if (kind == OOF_INTERFACE) fixreport(ac(65));
                fixdefinition(depth);
                if (depth == 0) f.topdone = true;
                statement = true;
                continue;
            }
            const char* ends[] = {"ENDNAMESPACE", "ENDCLASS", "ENDINTERFACE"};
            const W endkind[] = {0, OOF_CLASS, OOF_INTERFACE};
            int e = 0;
            while (e < 3 && !kwmatch(n, ends[e])) e++;
            if (e < 3) {
                if (kind != endkind[e] || depth == 0) fixreport(ac(74 + e));
                if (kind == OOF_CLASS) pragmasfinish();
                advance(n);
                if (!atend()) fixreport(ac(85));
                if (depth == 0) f.line = f.nlines;
                return;
            }
            if (kwmatch(n, "END")) {
                fixreport(ac(77));
            } else if (kwmatch(n, "USING") || kwmatch(n, "ACCESS")) {
                if (statement || depth == 0) fixreport(ac(63));
                else if (kwmatch(n, "ACCESS")) spaceaccess(n, &accessed);
                continue;   // still before the other statements
            } else if (kwmatch(n, "PROPERTY")) {
                if (!(curns()[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE))) fixreport(ac(62));
                advance(n);
                if (atend()) fixreport(ac(78));
                else propstmt(depth);
            } else if (kwmatch(n, "FIELD")) {
                if (depth > 0 && inclass()) fieldstmt();
                else fixreport(ac(62));
            } else if (kwmatch(n, "SECTION")) {
                sections++;
            } else if (kwmatch(n, "ENDSECTION")) {
                if (sections > 0) sections--;
                else fixreport(ac(122));
            } else if (kwmatch(n, "INCLUDE")) {
                if (depth > 0 && inclass()) advance(n), includestmt();
                else fixreport(ac(101));
            } else if (kwmatch(n, "EVENT")) {
                eventstmt(n);
            } else if (kwmatch(n, "PRAGMA")) {
                pragmastmt(n);
            } else if (kwmatch(n, "ATTRIBUTE") && !(curns()[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE))) {
                fixreport(ac(62));   // only a class or an interface keeps a list of them
            } else if (kwmatch(n, "ATTRIBUTE")) {
                ProtectedLocal list;   // the space's own attributes
                protpush(&list, si_ref(ooinfoitem(curns(), CI_BUILDER)));
                attributestmt(n, &list.pocket);
                ooinfoset(curns(), CI_BUILDER, list.pocket);
                protdrop(&list);
            } else {
                fixreport(ac(37));
            }
            statement = true;
            continue;
        }
        statement = true;
        if (depth == 0 && !(f.options & FO_NAMES)) {
            fixreport(ac(62));
            continue;
        }
        if (c == U'∇') {
            ProtectedLocal node;
            protpush(&node);
            delfn(depth, &node, 0);
            protdrop(&node);
            continue;
        }
        long end = dfnend();
        if (end >= 0) {
            ProtectedLocal node;
            protpush(&node);
            fixfunction(depth, f.line, UW(end), true, &node, 0);
            protdrop(&node);
            gotoline(UW(end));
            continue;
        }
        execstatement(depth);
    }
}

// ---- replacing classes ------------------------------------------------------------------------

// The class that replaces cls, or null.
W* newof(W* cls) {
    W* v = P(fs().slot[FS_PAIRS].pocket);
    for (UW i = 0; i < fs().npairs; i++)
        if (cls && oons(items(v)[2 * i]) == cls) return oons(items(v)[2 * i + 1]);
    return nullptr;
}

// A class or an instance that has a part of a replaced class, a class that
// derives from one or overrides a member of one.
bool replaced(W* b, W*) {
    W base = b[NS_FLAGS] & OOF_CLASS ? ooinfoitem(b, CI_BASE) : 0;
    bool r = isref(base) && newof(oons(base));
    for (W p = ooinfoitem(b, CI_PARTS); isref(p) && !r && ooinstclass(b); p = P(p)[IP_NEXT])
        r = newof(oons(P(p)[IP_CLASS]));
    for (W o = b[NS_FLAGS] & OOF_CLASS ? ooinfoitem(b, CI_OVERRIDES) : 0; isref(o) && !r; o = nodeitem(o, 0))
        r = newof(oons(nodeitem(o, 1)));
    return r;
}

// One walk of the heap, which neither allocates nor releases: the spaces
// that want accepts go into v (room for n).  Their number.
UW spacewalk(bool (*want)(W*, W*), W* arg, W* v, UW n) {
    UW k = 0;
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (*b > 0 || !isnamespace(b) || (b[NS_FLAGS] & (NSF_OBJREP | OOF_CAST)) || !want(b, arg)) continue;
        if (v && k < n) items(v)[k] = si_ref(b[NS_SELF]);
        k++;
    }
    return k;
}

// The spaces that want accepts (arg the namespace in *arg, or none) as a
// nested vector, one more reference; 0 when there are none.
W spacelist(bool (*want)(W*, W*), ProtectedLocal* arg) {
    auto argns = [&] { return arg ? oons(arg->pocket) : nullptr; };
    UW n = spacewalk(want, argns(), nullptr, 0);
    if (!n) return 0;
    W* v = getarray(ET_NESTED, 1, n);
    // the allocation may have collected spaces that nothing held: fewer found
    UW found = spacewalk(want, argns(), v, n);
    if (found < n) truncarray(v, found);
    return A(v);
}

// ---- namespaces included again ---------------------------------------------------------------

// A class that includes ns, or an instance with a part of one.
bool includer(W* b, W* ns) {
    if (!ooinstclass(b)) return (b[NS_FLAGS] & OOF_CLASS) && includes(b, ns);
    for (W p = ooinfoitem(b, CI_PARTS); isref(p); p = P(p)[IP_NEXT])
        if (includes(oons(P(p)[IP_CLASS]), ns)) return true;
    return false;
}

// Run fn(arg) in every space that want accepts (of the space in *ns): in a
// class with the class current, and in each part of an instance whose class
// inpart accepts, the part in force.
void inspaces(bool (*want)(W*, W*), bool (*inpart)(W*, W*), ProtectedLocal* ns, void (*fn)(ProtectedLocal*),
              ProtectedLocal* arg) {
    ProtectedLocal list, part;
    protpush(&list, spacelist(want, ns));
    protpush(&part);
    for (UW i = 0; isref(list.pocket) && i < pocketcount(P(list.pocket)); i++) {
        auto sp = [&] { return oons(items(P(list.pocket))[i]); };
        nspush();
        nssetcur(sp());
        if (!ooinstclass(sp())) {
            ooinstset(sp());
            fn(arg);
        } else {
            for (oostore(&part.pocket, ooinfoitem(sp(), CI_PARTS)); isref(part.pocket);
                 oostore(&part.pocket, P(part.pocket)[IP_NEXT])) {
                W* cls = oons(P(part.pocket)[IP_CLASS]);
                if (!inpart(cls, oons(ns->pocket))) continue;
                ooinstset(cls);
                fn(arg);
            }
        }
        nspop();
    }
    protdrop(&part);
    protdrop(&list);
}

void inincluders(ProtectedLocal* ns, void (*fn)(ProtectedLocal*), ProtectedLocal* arg) {
    inspaces(includer, includes, ns, fn, arg);
}

bool same(W* a, W* b) { return a == b; }

// The class cls itself, or an instance with a part of it.
bool classorinstance(W* b, W* cls) {
    if (!ooinstclass(b)) return b == cls;
    for (W p = ooinfoitem(b, CI_PARTS); isref(p); p = P(p)[IP_NEXT])
        if (oons(P(p)[IP_CLASS]) == cls) return true;
    return false;
}

// The names of the current table that came from the old namespace pair[0]
// give way to the new one's, pair[1].
void swapinclude(ProtectedLocal* pair) {
    ProtectedLocal walk;
    protpush(&walk);
    for (W* s = symnext_in(curtree(), nullptr); s; s = symnext_in(curtree(), P(walk.pocket))) {
        oostore(&walk.pocket, A(s));
        if (includedfrom(s) == oons(pair[0].pocket)) symset(s, 0, NC_UNDEF);
    }
    protdrop(&walk);
    includens(&pair[1], true);
}

// The current class's include record of pair[0] holds pair[1] instead.
void swaprecord(ProtectedLocal* pair) {
    W* own = partof(curns(), curns());
    for (W e = own ? own[IP_EXTRA] : 0; isref(e); e = nodeitem(e, 0))
        if (oons(nodeitem(e, 1)) == oons(pair[0].pocket)) oostore(&items(P(e))[1], A(oons(pair[1].pocket)));
}

void reincludefn(ProtectedLocal* fn) { includefn(fn, true); }

// A function fixed in an included namespace: every class that includes the
// namespace has it too (unless it defines the name itself).
void reinclude(W* node) {
    W* ns = (kindword(node) & SYMK_OWNED) && isref(node[SYM_OWNER]) ? oons(node[SYM_OWNER]) : nullptr;
    if (!ns || !(ns[NS_FLAGS] & OOF_INCLUDED)) return;
    ProtectedLocal k[2];   // the function's symbol, its namespace
    protpushn(k, 2);
    k[0].pocket = si_ref(A(node));
    k[1].pocket = si_ref(A(ns));
    inincluders(&k[1], reincludefn, &k[0]);
    prot_cutback(&k[1]);
}

// An instance moves to the new classes: its parts are made again and its
// instance fields keep their values.
void carry(W inst) {
    ProtectedLocal k[2];   // the instance, its old parts
    protpushn(k, 2);
    k[0].pocket = si_ref(inst);
    W* ns = oons(k[0].pocket);
    k[1].pocket = si_ref(ooinfoitem(ns, CI_PARTS));
    if (W* nc = newof(ooinstclass(ns))) ooinfoset(ns, CI_CLASS, A(nc));
    ooinfoset(ns, CI_PARTS, 0);
    ooinstparts(ns);
    nspush();
    nssetcur(oons(k[0].pocket));
    for (W p = k[1].pocket; isref(p); p = P(p)[IP_NEXT]) {
        W* c = oons(P(p)[IP_CLASS]);
        W* now = partof(oons(k[0].pocket), newof(c) ? newof(c) : c);
        if (!now || !isref(now[IP_TREE]) || !isref(P(p)[IP_TREE])) continue;
        oostore(&stateentry(SE_CURTREE), now[IP_TREE]);
        W* tree = P(P(p)[IP_TREE]);
        for (W* s = symnext_in(tree, nullptr); s; s = symnext_in(tree, s)) {
            W v = symget(s);
            if (!isresource(v, SUB_FIELD) || (P(v)[FLD_ATTR] & FA_SHARED)) continue;
            W* t = sym_findlike(nullptr, s);
            if (t && isresource(symget(t), SUB_FIELD)) oostore(&P(symget(t))[FLD_VALUE], P(v)[FLD_VALUE]);
        }
    }
    nspop();
    prot_cutback(&k[1]);
}

// Suspended calls of the replaced classes' functions go on in the new ones.
void replacecalls(W oldcls, W newcls) {
    ProtectedLocal k[4];   // the old class, the new one, the name walked, the new function
    protpushn(k, 4);
    k[0].pocket = si_ref(oldcls);
    k[1].pocket = si_ref(newcls);
    nspush();
    nssetcur(oons(k[1].pocket));
    auto tree = [&] { return P(oons(k[0].pocket)[NS_TREE]); };
    for (W* s = symnext_in(tree(), nullptr); s; s = symnext_in(tree(), P(k[2].pocket))) {
        oostore(&k[2].pocket, A(s));
        W old = symget(s);
        if (symclass(s) != NC_FN || !isref(old) || pkind(P(old)) != PK_FUNCTION || !thr_fnactive(old)) continue;
        oostore(&stateentry(SE_CURTREE), oons(k[1].pocket)[NS_TREE]);
        W* t = sym_findlike(nullptr, P(k[2].pocket));
        W neu = t ? symget(t) : 0;
        if (!isref(neu) || pkind(P(neu)) != PK_FUNCTION) continue;
        slotrelease(&reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RESULT).pocket = si_ref(symget(P(k[2].pocket)));
        reg(REG_RIGHT).pocket = si_ref(neu);
        refix_frames();
        si_replacefn(reg(REG_RIGHT).pocket, reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
    }
    nspop();
    prot_cutback(&k[3]);
}

// After the whole script: every use of a replaced class in the workspace
// moves to the new class, in three walks for all the pairs at once.
void replaceold() {
    FixState& f = fs();
    if (!f.npairs) return;
    ProtectedLocal list;
    protpush(&list, spacelist(replaced, nullptr));
    if (isref(list.pocket)) {
        UW n = pocketcount(P(list.pocket));
        // derived classes take the new base before instances are made again
        for (UW i = 0; i < n; i++) {
            W* ns = oons(items(P(list.pocket))[i]);
            W base = ns[NS_FLAGS] & OOF_CLASS ? ooinfoitem(ns, CI_BASE) : 0;
            if (W* nb = isref(base) ? newof(oons(base)) : nullptr) ooinfoset(ns, CI_BASE, A(nb));
            ns = oons(items(P(list.pocket))[i]);
            if (ns[NS_FLAGS] & OOF_CLASS) oooverridesmove(ns, newof);
        }
        for (UW i = 0; i < n; i++)
            if (ooinstclass(oons(items(P(list.pocket))[i]))) carry(items(P(list.pocket))[i]);
    }
    protdrop(&list);
    placeholdersmove(newof);
    for (UW i = 0; i < f.npairs; i++)
        replacecalls(items(P(f.slot[FS_PAIRS].pocket))[2 * i], items(P(f.slot[FS_PAIRS].pocket))[2 * i + 1]);
}

// ---- the driver -------------------------------------------------------------------------------

void fixclean(void* data) {
    FixState* f = static_cast<FixState*>(data);
    std::free(f->text);
    std::free(f->start);
    f->text = nullptr;
    f->start = nullptr;
    fixtop = f->prev;
}

// Read the lines of the source slot into the state's native text.
void readsource(FixState* f) {
    W* src = P(f->slot[FS_SOURCE].pocket);
    UW n = pocketcount(src), total = 0;
    for (UW i = 0; i < n; i++) total += pocketcount(P(items(src)[i]));
    f->text = static_cast<char32_t*>(std::malloc((total + 1) * 4));
    f->start = static_cast<UW*>(std::malloc((n + 1) * sizeof(UW)));
    if (!f->text || !f->start) APLERR(ERR_WSFULL);
    f->nlines = n;
    UW k = 0;
    for (UW i = 0; i < n; i++) {
        f->start[i] = k;
        W* line = P(items(P(f->slot[FS_SOURCE].pocket))[i]);
        k += arrtostr32(line, f->text + k, pocketcount(line));
    }
    f->start[n] = k;
}

// Make f the newest fix state, of the lines in *source (the reference moves to it).
void fixpush(FixState* f, W* source, uint32_t options, int mode) {
    f->prev = fixtop;
    f->options = options;
    f->mode = mode;
    protpushn(f->slot, FS_SLOTS);
    f->slot[FS_SOURCE].pocket = *source;
    *source = 0;
    fixtop = f;
    errclean_push(&f->clean, fixclean, f);
    readsource(f);
}

void fixpop(FixState* f) {
    errclean_pop(&f->clean);
    fixclean(f);
    prot_cutback(&f->slot[FS_SLOTS - 1]);
}

// The attributes that accessorswapin collects.
W swapped;

// The get, set or shape functions named as the function of *node in the
// properties of the current table become that function; swapped collects
// the property's attributes and those roles.
void accessorswapin(ProtectedLocal* node) {
    static const struct {
        int slot;
        W role;
    } slots[] = {{PT_GET, FA_PROPGET}, {PT_SET, FA_PROPSET}, {PT_SHAPE, FA_PROPSHAPE}};
    constexpr W KEPT = 0x3f01fde1;   // the property's attributes an accessor keeps
    ProtectedLocal walk;
    protpush(&walk);
    for (W* s = symnext_in(curtree(), nullptr); s; s = symnext_in(curtree(), P(walk.pocket))) {
        oostore(&walk.pocket, A(s));
        W v = symget(s);
        if (!isresource(v, SUB_PROPTYPE)) continue;
        for (const auto& r : slots) {
            W old = P(v)[r.slot], fn = symget(P(node->pocket));
            W* named = isref(old) && old != fn ? fnnamesym(old) : nullptr;
            if (!named || !oosamename(named, P(node->pocket))) continue;
            swapped |= (P(v)[PT_ATTR] & KEPT) | r.role;
            oostore(&P(v)[r.slot], fn);
        }
    }
    protdrop(&walk);
}

// A function fixed again without an :Access statement keeps its name's
// place as an accessor, in the current class and its live instances; it
// gets the property's attributes and those roles.
void accessorswap(ProtectedLocal* node) {
    ProtectedLocal cls;
    protpush(&cls, si_ref(A(curns())));
    swapped = 0;
    inspaces(classorinstance, same, &cls, accessorswapin, node);
    protdrop(&cls);
    if (swapped) setattrs(node, swapped);
}

// A function fixed into a class or interface by ⎕FX rather than by a
// script: its :Access and :Implements statements make its attributes, as
// in a script.
void fxattributes(W* node) {
    W* ns = (kindword(node) & SYMK_OWNED) && isref(node[SYM_OWNER]) ? oons(node[SYM_OWNER]) : nullptr;
    if (!ns || ns != curns() || !(ns[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE)) || (fixtop && fixtop->fx)) return;
    W fn = symget(node);
    if (!isref(fn) || pkind(P(fn)) != PK_FUNCTION) return;
    ProtectedLocal k[3];   // the symbol, the function, its lines
    protpushn(k, 3);
    k[0].pocket = si_ref(A(node));
    k[1].pocket = si_ref(fn);
    if (!runin(CODE_NR, &k[1].pocket, &k[2].pocket) && isref(k[2].pocket)) {
        FixState f{};
        fixpush(&f, &k[2].pocket, FO_QUIET, 0);
        if (!fnattributes(&k[0], 0, f.nlines, 0)) accessorswap(&k[0]);
        fixpop(&f);
    }
    prot_cutback(&k[2]);
}

// Whether the traditional function of node has a :Signature statement
// that does not read.
bool badsignature(W* node) {
    W fn = symget(node);
    if (!isref(fn) || pkind(P(fn)) != PK_FUNCTION) return false;
    ProtectedLocal k[2];   // the function, its lines
    protpushn(k, 2);
    k[0].pocket = si_ref(fn);
    bool bad = false;
    if (!runin(CODE_NR, &k[0].pocket, &k[1].pocket) && isref(k[1].pocket)) {
        FixState f{};
        fixpush(&f, &k[1].pocket, FO_QUIET, 0);
        for (UW i = 1; i < f.nlines && !bad; i++) {
            gotoline(i);
            skip();
            if (here() != U':') continue;
            fs().col++;
            UW n = wordlen(), fp, fl;
            bad = kwmatch(n, "SIGNATURE") && clssignature(fs().cur, fs().curlen, fs().col + n, &fp, &fl);
        }
        fixpop(&f);
    }
    prot_cutback(&k[1]);
    return bad;
}

// Every function a fix binds.
void fnfixed(W* node) {
    ProtectedLocal keep;   // the symbol: each step may move it
    protpush(&keep, si_ref(A(node)));
    reinclude(P(keep.pocket));
    fxattributes(P(keep.pocket));
    // a script's own functions go into a class that has no instances yet
    if (!(fixtop && fixtop->fx)) oomemberspread(P(keep.pocket), SPREAD_SET);
    protdrop(&keep);
}

}  // namespace

void ooresolve(W* cls) {
    ProtectedLocal k[4];   // the class, its include record walked, the namespace found, the base
    protpushn(k, 4);
    k[0].pocket = si_ref(A(cls));
    k[3].pocket = si_ref(ooinfoitem(cls, CI_BASE));   // the base, or its name while unresolved
    W base = ooclassof(oons(k[0].pocket), OOB_ERROR | OOB_RESOLVE);
    if (isref(k[3].pocket) && !oons(k[3].pocket)) {
        // a name that leads back to the class itself stays unresolved
        for (W* b = oons(base); b; b = oons(ooclassof(b, OOB_NONE)))
            if (b == oons(k[0].pocket)) {
                ooinfoset(b, CI_BASE, k[3].pocket);
                oonamederror(b, ac(124));
            }
    }
    oostore(&k[3].pocket, base);
    if (isref(k[3].pocket)) {
        ooresolve(oons(k[3].pocket));
        // a base class's destructors run after the derived class's
        if (oons(k[3].pocket)[NS_FLAGS] & OOF_HASDTOR) oons(k[0].pocket)[NS_FLAGS] |= OOF_HASDTOR;
        oopairlate(oons(k[0].pocket));
    }
    W* own = partof(oons(k[0].pocket), oons(k[0].pocket));
    for (oostore(&k[1].pocket, own ? own[IP_EXTRA] : 0); isref(k[1].pocket);
         oostore(&k[1].pocket, nodeitem(k[1].pocket, 0))) {
        if (oons(nodeitem(k[1].pocket, 1))) continue;
        // the name as the class's parent sees it
        oostore(&k[2].pocket, nodeitem(k[1].pocket, 1));
        nspush();
        nssetcur(nsparent(oons(k[0].pocket)));
        W* ns = nswalk(&k[2].pocket, true, NSW_FIND, __LINE__);
        nspop();
        if (!plainspace(ns)) oonamederror(oons(k[0].pocket), ac(125));
        oostore(&k[2].pocket, A(ns));
        oostore(&items(P(k[1].pocket))[1], k[2].pocket);
        ns[NS_FLAGS] |= OOF_INCLUDED;
        // the class's own functions stand
        nspush();
        nssetcur(oons(k[0].pocket));
        includens(&k[2], true);
        nspop();
    }
    prot_cutback(&k[3]);
}

void ibeam5160(int32_t) {
    W w = reg(REG_RIGHT).pocket;
    int32_t on = pock_scalarint(isref(w) ? P(w) : nullptr, 0);
    if (on != 0 && on != 1) APLERR(ERR_DOMAIN);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(mkint(deferred));
    deferred = on;
}

void fixreport(int32_t msg, ...) {
    va_list args;
    va_start(args, msg);
    fixmsg(true, msg, args);
    va_end(args);
}

void fixwarn(int32_t msg, ...) {
    va_list args;
    va_start(args, msg);
    fixmsg(false, msg, args);
    va_end(args);
}

namespace {

// The fix's source record: its item 0 the file the lines came from, else the
// lines packed.
void fixsourcerecord(FixState& f) {
    ProtectedLocal src;
    protpush(&src, si_ref(isref(f.slot[FS_OWNER].pocket) ? f.slot[FS_OWNER].pocket : f.slot[FS_SOURCE].pocket));
    if (!isref(f.slot[FS_OWNER].pocket)) fixpacksource(&src.pocket);
    W* rec = getarray(ET_NESTED, 1, SR_ITEMS);
    for (int i = 0; i < SR_ITEMS; i++) items(rec)[i] = 0;
    items(rec)[SR_LINES] = src.pocket;
    src.pocket = 0;
    protdrop(&src);
    f.slot[FS_SRCREC].pocket = A(rec);
}

}  // namespace

void fixopen(FixState* f, W* source) { fixpush(f, source, FO_QUIET, 0); }
void fixclose(FixState* f) { fixpop(f); }
void fixlinestart(UW n) {
    gotoline(n);
    skip();
}
int fixbracedepth(int depth) { return bracedepth(depth); }
long fixdfnstart() { return dfnend(); }

Status* fixscript(Status* st, W owner, int mode, int kind, uint32_t options) {
    mkstatus(st, 0, 0, 0);
    FixState f{};
    fixpush(&f, &reg(REG_RIGHT).pocket, options, mode);
    reg(REG_RIGHT) = RegisterSlot{};
    if (isref(owner)) f.slot[FS_OWNER].pocket = si_ref(owner);
    fixsourcerecord(f);
    if (options & FO_NAMES) {
        W* names = getarray(ET_NESTED, 1, f.nlines + 1);
        for (UW i = 0; i <= f.nlines; i++) items(names)[i] = 0;
        f.slot[FS_NAMES].pocket = A(names);
    }
    if (kind == FK_FUNCTION) {
        // a function: fixed as ⎕FX would
        ProtectedLocal node;
        protpush(&node);
        gotoline(0);
        skip();
        if (!atend() && here() == U'∇') delfn(0, &node, 0);
        else if (dfnend() >= 0) fixfunction(0, 0, UW(dfnend()), true, &node, 0);
        else fixfunction(0, 0, f.nlines, false, &node, 0);
        // it keeps the whole source as its source reference: a file's link
        if (isref(node.pocket)) linkset(P(node.pocket), &f.slot[FS_SRCREC].pocket, 0, 0);
        else mkstatus(st, ERR_DOMAIN, 0, 0);
        protdrop(&node);
    } else {
        prescan();
        if (!f.stop && !f.errors) {
            f.line = 0;
            fixbody(0, 0);
        }
    }
    replaceold();
    // the source keeps the member positions and the line pragmas
    const int kept[][2] = {{FS_MEMBERS, SR_MEMBERS}, {FS_PRAGMAS, SR_PRAGMAS}};
    for (const auto& k : kept) {
        W* rec = P(f.slot[FS_SRCREC].pocket);
        if (isref(items(rec)[k[1]])) _relpref(&items(rec)[k[1]]);
        items(rec)[k[1]] = f.slot[k[0]].pocket;
        f.slot[k[0]].pocket = 0;
    }
    if (f.errors && !(f.options & FO_QUIET))
        statusprintf("Complete: %lld error%s.", (long long)f.errors, f.errors == 1 ? "" : "s");
    W result = 0;
    if (options & FO_NAMES) {
        // the name fixed last first
        W* all = P(f.slot[FS_NAMES].pocket);
        UW n = f.nnames;
        W* v = getarray(ET_NESTED, 1, n);
        all = P(f.slot[FS_NAMES].pocket);
        for (UW i = 0; i < n; i++) items(v)[i] = si_ref(items(all)[n - 1 - i]);
        if (n == 0) {
            ProtectedLocal e;
            protpush(&e, A(v));
            items(P(e.pocket))[0] = A(mkstr32(U""));
            v = P(e.pocket);
            e.pocket = 0;
            protdrop(&e);
        }
        result = A(v);
    } else if (isref(f.slot[FS_RESULT].pocket)) {
        result = si_ref(P(f.slot[FS_RESULT].pocket)[NS_SELF]);
    }
    bool nothing = !isref(f.slot[FS_RESULT].pocket) && !(options & FO_NAMES);
    if (kind == FK_FUNCTION) nothing = !(options & FO_NAMES);
    if (!st->en && (nothing || f.errors)) mkstatus(st, ERR_DOMAIN, f.errors ? f.firstmsg : 0, 0);
    if (!(options & FO_NORESULT) && !st->en) {
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = result;
    } else if (isref(result)) {
        _relpref(&result);
    }
    fixpop(&f);
    return st;
}

W scriptsrc(W* space, bool subrange) {
    W ref = ooinfoitem(space, CI_SOURCE);
    if (!isref(ref) || pkind(P(ref)) != PK_NESTED || pocketcount(P(ref)) != 3) return 0;
    W rec = items(P(ref))[0];
    if (!isref(rec) || pkind(P(rec)) != PK_NESTED) return 0;
    W lines = items(P(rec))[0];
    if (!isref(lines)) return 0;
    int64_t first = pock_firstint64(P(items(P(ref))[1]));
    int64_t count = pock_firstint64(P(items(P(ref))[2]));
    lines = editsrc(lines);
    // a count of 0 means the whole script; a range may start at line 0
    if (!subrange || !count) return lines;
    ProtectedLocal all;
    protpush(&all, lines);
    UW n = pocketcount(P(all.pocket));
    UW from = UW(first) < n ? UW(first) : n;
    UW m = from + UW(count) <= n ? UW(count) : n - from;
    W* v = getarray(ET_NESTED, 1, m);
    for (UW i = 0; i < m; i++) items(v)[i] = si_ref(items(P(all.pocket))[from + i]);
    protdrop(&all);
    return A(v);
}

namespace {

void quadsrc() {
    W v = reg(REG_RIGHT).pocket;
    W* ns = isnsvalue(v) ? oons(v) : nullptr;
    if (!ns) APLERR(ERR_DOMAIN);
    W lines = scriptsrc(ns, true);
    if (!lines) APLERR(ERR_NONCE);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = lines;
}

// Fix the script in a file: the fix's owner is the record of the file,
// from which ⎕SRC reads it again.  A name too long to be opened as given is
// a file that cannot be opened.
void fixfile(Status* st, const char32_t* name, UW n, uint32_t options) {
    if (n == 0 || n > SCRIPTNAMEMAX) return void(mkstatus(st, ERR_FILENAME, 0, 0));
    ProtectedLocal k[2];   // the file's record, its lines
    protpushn(k, 2);
    bool changed;
    readscript(st, name, &k[0].pocket, &k[1].pocket, false, &changed);
    if (st->en) return prot_cutback(&k[1]);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = k[1].pocket;
    k[1].pocket = 0;
    int kind = 0, format = 0;
    // a file of blank and comment lines fixes nothing and gives no result
    if (!classifylines(&reg(REG_RIGHT).pocket, &kind, &format)) return prot_cutback(&k[1]);
    // plain text, XML or JSON is no code to fix
    if (kind != TK_FUNCTION && kind != TK_SCRIPT && kind != TK_INTERFACE) {
        char16_t text[SCRIPTNAMEMAX + 1];
        for (UW i = 0; i < n; i++) text[i] = name[i] < 0x10000 ? char16_t(name[i]) : u'?';
        text[n] = 0;
        aplerror(ERR_DOMAIN, MSG_NOKIND, 0, __FILE_NAME__, __LINE__, text);
    }
    fixscript(st, k[0].pocket, 0, kind == TK_FUNCTION ? FK_FUNCTION : FK_SCRIPT, options | FO_OWNER);
    prot_cutback(&k[1]);
}

// ⎕FIX's arguments: the left a scalar integer, the right the lines of a
// script or a "file://" name.
void fixargs(Status* st) {
    uint32_t options = quietfix() ? uint32_t(FO_QUIET) : 0u;
    if (!execflags[XF_NEEDRESULT]) options |= FO_NORESULT;
    if (W l = reg(REG_LEFT).pocket) {
        W* a = P(l);
        if (prank(a) != 0) APLERR(ERR_RANK);
        int32_t k = pock_scalarint(a, 0);
        if (k == 0) options |= FO_NOINSTALL;
        if (k == 2) options |= FO_NAMES;
    }
    W* r = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    if (!r) APLERR(ERR_DOMAIN);
    if (pkind(r) == PK_SIMPLE && (typeinfo[ptype(r)].flags & TF_CHAR) && prank(r) <= 1) {
        char32_t name[SCRIPTNAMEMAX + 9];
        UW n = arrtostr32(r, name, SCRIPTNAMEMAX + 8);
        if (n < 7 || std::memcmp(name, U"file://", 28)) aplerror(ERR_DOMAIN, MSG_NOPREFIX, 0, __FILE_NAME__, __LINE__);
        return fixfile(st, name + 7, n - 7, options);
    }
    if (ptype(r) != ET_NESTED) APLERR(ERR_DOMAIN);
    if (prank(r) != 1) APLERR(ERR_RANK);
    UW n = pocketcount(r);
    for (UW i = 0; i < n; i++) {
        W* item = isref(items(r)[i]) ? P(items(r)[i]) : nullptr;
        if (!item || pkind(item) != PK_SIMPLE || !(typeinfo[ptype(item)].flags & TF_CHAR)) APLERR(ERR_DOMAIN);
        if (prank(item) > 1) APLERR(ERR_RANK);
    }
    for (UW i = 0; i < n; i++) {
        W* item = P(items(P(reg(REG_RIGHT).pocket))[i]);
        if (prank(item) == 0) {
            W* v = getarray(ptype(item), 1, 1);
            item = P(items(P(reg(REG_RIGHT).pocket))[i]);
            std::memcpy(pdata(v), pdata(item), 4);
            W old = items(P(reg(REG_RIGHT).pocket))[i];
            items(P(reg(REG_RIGHT).pocket))[i] = A(v);
            _relpref(&old);
        }
    }
    int kind = 0, format = 0;
    classifylines(&reg(REG_RIGHT).pocket, &kind, &format);
    fixscript(st, 0, 0, kind == TK_FUNCTION ? FK_FUNCTION : FK_SCRIPT, options);
}

void quadfix() {
    Status st;
    fixargs(&st);
    if (!st.en) return;
    // file errors name the file that could not be opened
    bool file = (st.en >= 18 && st.en <= 38) || (st.en >= 100 && st.en <= 999);
    aplerror(st.en, file ? MSG_NOTOPEN : st.msg ? st.msg : ac(2), st.os, __FILE_NAME__, __LINE__);
}

}  // namespace

void oofix_init() {
    fnfixed_hook = fnfixed;
    exfunction_hook = oofnerasing;
    static const HandlerRow rows[] = {
        {CODE_FIX, quadfix, quadfix},
        {CODE_SRC, quadsrc, nonce_handler},
    };
    sethandlers(rows);
}
