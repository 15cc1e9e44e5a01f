// Editor services for scripts.
#include "classes/scriptsvc.h"

#include <cstring>
#include <string>

#include "appshell/captions.h"
#include "appshell/msgbox.h"
#include "classes/oo_fix.h"
#include "classes/oo_packsrc.h"
#include "exec/scan.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/config.h"
#include "session/quadfx.h"
#include "session/scriptfile.h"
#include "session/scripttext.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "state/stack.h"

int (*fixerrbox)(const FixErrQuestion* q);

namespace {

W* items(W* v) { return static_cast<W*>(pdata(v)); }
char32_t upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }
bool blank(char32_t c) { return c == U' ' || c == U'\t'; }
bool letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// A new 4-byte character vector of the n characters at s after lead blanks
// (and head, when given, in front of the characters).
W* linevector(UW lead, const char32_t* head, UW h, const char32_t* s, UW n) {
    W* v = getarray(ET_WCHAR32, 1, lead + h + n);
    char32_t* d = static_cast<char32_t*>(pdata(v));
    for (UW i = 0; i < lead; i++) d[i] = U' ';
    if (h) std::memcpy(d + lead, head, h * sizeof(char32_t));
    if (n) std::memcpy(d + lead + h, s, n * sizeof(char32_t));
    return v;
}

// The colon keyword at s (n characters): its letters, or 0 when s holds no
// colon and letter.
UW colonword(const char32_t* s, UW n) {
    if (n < 2 || s[0] != U':') return 0;
    UW k = 1;
    while (k < n && letter(s[k])) k++;
    return k - 1;
}

// The word (w letters) is the keyword kw (upper case) without regard to case.
bool wordis(const char32_t* w, UW n, const char* kw) {
    UW i = 0;
    for (; i < n && kw[i]; i++)
        if (upper(w[i]) != char32_t(kw[i])) return false;
    return i == n && !kw[i];
}

bool wordin(const char32_t* w, UW n, const char* const* list) {
    for (; *list; list++)
        if (wordis(w, n, *list)) return true;
    return false;
}

// The words that open a space.
const char* const SPACEWORDS[] = {"NAMESPACE", "CLASS", "INTERFACE", nullptr};
// The words that nest the lines after them one level deeper, and those that
// end a level.
const char* const OPENERS[] = {"NAMESPACE", "CLASS", "INTERFACE", "PROPERTY", nullptr};
const char* const CLOSERS[] = {"ENDNAMESPACE", "ENDCLASS", "ENDINTERFACE", "ENDPROPERTY", "ENDSELECT", nullptr};
// The statements that stand one level out from the lines around them.
const char* const OUTDENTED[] = {"ELSE",      "OVERWRITE", "ACCESS",   "USING",        "RETURNS",     "PARAMETERLIST",
                                 "SIGNATURE", "IMPLEMENTS", "CASE",    "CASELIST",     "IMPORTS",     "INCLUDES",
                                 "ENDCLASS",  "ENDNAMESPACE", "ENDINTERFACE", "ENDPROPERTY", "REFERENCE", nullptr};

// Blanks per level, the default before the settings are read.
int tabstops() { return devconfig.tabstops >= 1 ? devconfig.tabstops : 4; }

FixState& fs() { return *fixtop; }
const char32_t* linetext(UW i, UW* n) {
    *n = fs().start[i + 1] - fs().start[i];
    return fs().text + fs().start[i];
}

// Line i of the result becomes v.
void replaceline(ProtectedLocal* out, UW i, W* v) {
    W old = items(P(out->pocket))[i];
    items(P(out->pocket))[i] = A(v);
    if (isref(old)) _relpref(&old);
}

// Re-indent line i by its first word, carrying the depth on.
void reindent(ProtectedLocal* out, UW i, int* depth) {
    UW n;
    const char32_t* s = linetext(i, &n);
    UW lead = 0;
    while (lead < n && blank(s[lead])) lead++;
    if (lead == n || s[lead] == U'⍝') return;
    int before = *depth;
    if (UW w = colonword(s + lead, n - lead)) {
        if (wordin(s + lead + 1, w, OPENERS)) ++*depth;
        else if (wordin(s + lead + 1, w, CLOSERS) && *depth > 0) --*depth;
    }
    // the outdented statements may stand behind a bracketed prefix
    UW p = lead;
    if (s[p] == U'[') {
        while (p < n && s[p] != U']') p++;
        p++;
        while (p < n && blank(s[p])) p++;
    }
    UW w = p < n ? colonword(s + p, n - p) : 0;
    bool out1 = w && wordin(s + p + 1, w, OUTDENTED);
    long wanted = long(tabstops()) * (out1 ? before - 1 : before);
    if (wanted < 0 || UW(wanted) == lead) return;
    W* v = linevector(UW(wanted), nullptr, 0, s + lead, n - lead);
    replaceline(out, i, v);
}

// Lines first to last as a nested vector, the del that opens the first and
// the last line blanked when dels.
W* rangevector(UW first, UW last, bool dels) {
    ProtectedLocal v;
    protpush(&v, A(getarray(ET_NESTED, 1, last - first + 1)));
    for (UW i = first; i <= last; i++) items(P(v.pocket))[i - first] = 0;
    for (UW i = first; i <= last; i++) {
        UW n;
        const char32_t* s = linetext(i, &n);   // native: it stays where it is
        W* line = getarray(ET_WCHAR32, 1, n);
        char32_t* d = static_cast<char32_t*>(pdata(line));
        std::memcpy(d, s, n * sizeof(char32_t));
        if (dels && (i == first || i == last)) {
            UW k = 0;
            while (k < n && blank(d[k])) k++;
            if (k < n) d[k] = U' ';
        }
        items(P(v.pocket))[i - first] = A(line);
    }
    W* r = P(v.pocket);
    v.pocket = 0;
    protdrop(&v);
    return r;
}

// Lines first to last become the listing of the function they define, at
// depth; they stay as they are when it does not fix.
void relist(ProtectedLocal* out, UW first, UW last, int depth, bool dels) {
    ProtectedLocal k[2];   // the lines, then the function; its listing
    protpushn(k, 2);
    k[1].pocket = A(rangevector(first, last, dels));
    W fn = fnfromrepr(&k[1].pocket);
    slotrelease(&k[1].pocket);
    k[1].pocket = fn;
    // a line number (a simple scalar) says it does not fix
    if (!isref(fn) || pkind(P(fn)) == PK_SIMPLE) return prot_cutback(&k[1]);
    k[0].pocket = fnrepr(&k[1].pocket);
    if (pkind(P(k[0].pocket)) != PK_NESTED) return prot_cutback(&k[1]);
    UW count = pocketcount(P(k[0].pocket));
    UW indent = UW(depth) * UW(tabstops());
    for (UW i = first; i <= last; i++) {
        UW n = 0;
        const char32_t* s = i - first < count ? itemline(P(k[0].pocket), i - first, &n) : U"";
        UW lead = 0;
        while (lead < n && blank(s[lead])) lead++;
        bool comment = lead < n && s[lead] == U'⍝';
        bool end = i == first || i == last;
        W* v;
        if (comment && !end) {
            v = linevector(0, nullptr, 0, s, n);
        } else {
            // a comment that was indented begins after one blank
            UW cut = comment ? lead : 0;
            char32_t mark[2] = {dels && end ? U'∇' : U' ', U' '};
            v = linevector(indent, mark, cut ? 2 : 1, s + cut, n - cut);
        }
        replaceline(out, i, v);
    }
    prot_cutback(&k[1]);
}

// The line of the del that closes the function opened on line first (brace
// depth kept), or -1.
long delclose(UW first) {
    int braces = 0;
    for (UW i = first + 1; i < fs().nlines; i++) {
        fixlinestart(i);
        if (fs().col < fs().curlen && fs().cur[fs().col] == U'∇' && braces <= 0) return long(i);
        braces = fixbracedepth(braces);
    }
    return -1;
}

// Whether v is a vector of simple character vectors or scalars.
bool linesvalue(W v) {
    if (!isref(v) || pkind(P(v)) != PK_NESTED || prank(P(v)) != 1) return false;
    for (UW i = 0, n = pocketcount(P(v)); i < n; i++) {
        W it = items(P(v))[i];
        W* p = isref(it) ? P(it) : nullptr;
        if (!p || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_CHAR) || prank(p) > 1) return false;
    }
    return true;
}

}  // namespace

W* scriptskel(const char16_t* name, UW n, int32_t kind) {
    const char32_t* open = kind == EK_CLASS ? U":Class " : kind == EK_INTERFACE ? U":Interface " : U":Namespace ";
    const char32_t* close = kind == EK_CLASS ? U":EndClass" : kind == EK_INTERFACE ? U":EndInterface" : U":EndNamespace";
    UW h = std::char_traits<char32_t>::length(open);
    ProtectedLocal r;
    protpush(&r, A(getarray(ET_NESTED, 1, 2)));
    items(P(r.pocket))[0] = items(P(r.pocket))[1] = 0;
    W* first = getarray(ET_WCHAR32, 1, h + n);
    char32_t* d = static_cast<char32_t*>(pdata(first));
    std::memcpy(d, open, h * sizeof(char32_t));
    for (UW i = 0; i < n; i++) d[h + i] = name[i];
    items(P(r.pocket))[0] = A(first);
    W* second = mkstr32(close);
    items(P(r.pocket))[1] = A(second);
    W* v = P(r.pocket);
    r.pocket = 0;
    protdrop(&r);
    return v;
}

bool scriptname(void* source, UW count, LineGetter line, UW* at, UW* column, UW* length) {
    for (UW i = 0; i < count; i++) {
        UW n;
        const char32_t* s = line(source, i, &n);
        UW c = 0;
        while (c < n && blank(s[c])) c++;
        if (c == n || s[c] == U'⍝') continue;
        if (s[c] != U':') return false;
        // a colon before a word of one letter or none is passed over
        UW w = colonword(s + c, n - c);
        if (w < 2) continue;
        if (!wordin(s + c + 1, w, SPACEWORDS)) return false;
        c += 1 + w;
        while (c < n && blank(s[c])) c++;
        UW k = c < n ? namelen(s + c, ET_WCHAR32, n - c) : 0;
        if (!k) return false;
        *at = i;
        *column = c;
        *length = k;
        return true;
    }
    return false;
}

W editsrc(W stored) {
    if (!isref(stored)) return 0;
    if (isframe(stored) && fsubkind(P(stored)) == SUB_SCRIPTFILE) {
        // a file's lines are read again
        ProtectedLocal keep[2];
        protpushn(keep, 2);
        keep[0].pocket = si_ref(stored);
        Status st;
        bool changed;
        readscript(&st, nullptr, &keep[0].pocket, &keep[1].pocket, true, &changed);
        if (st.en) {
            prot_cutback(&keep[1]);
            raisestatus(&st);
        }
        W lines = keep[1].pocket;
        keep[1].pocket = 0;
        prot_cutback(&keep[1]);
        return lines;
    }
    ProtectedLocal keep;
    protpush(&keep, si_ref(stored));
    W* p = P(stored);
    if (isarray(p) && pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR) && prank(p) == 2) {
        // a matrix's rows, their trailing blanks dropped
        UW rows = UW(p[3]), cols = UW(p[4]);
        ProtectedLocal v;
        protpush(&v, A(getarray(ET_NESTED, 1, rows)));
        for (UW i = 0; i < rows; i++) items(P(v.pocket))[i] = 0;
        for (UW i = 0; i < rows; i++) {
            UW n = cols;
            while (n && charat(P(keep.pocket), i * cols + n - 1) == U' ') n--;
            W* row = getarray(ET_WCHAR32, 1, n);
            char32_t* d = static_cast<char32_t*>(pdata(row));
            for (UW j = 0; j < n; j++) d[j] = char32_t(charat(P(keep.pocket), i * cols + j));
            items(P(v.pocket))[i] = A(row);
        }
        slotrelease(&keep.pocket);
        keep.pocket = v.pocket;
        v.pocket = 0;
        protdrop(&v);
    } else if (isarray(p) && pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR) && prank(p) < 2) {
        W* v = getarray(ET_NESTED, 1, 1);
        items(v)[0] = keep.pocket;
        keep.pocket = A(v);
    } else {
        // packed lines are expanded; the record keeps them packed
        fixunpacksource(&keep.pocket);
    }
    W lines = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return lines;
}

void fmtscript() {
    ProtectedLocal out, src;
    protpush(&out);
    protpush(&src);
    W right = reg(REG_RIGHT).pocket;
    if (!linesvalue(right)) {
        // nothing that can be understood: the lines as they are
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = isref(right) ? si_ref(right) : 0;
        return prot_cutback(&out);
    }
    // an unshared copy of the lines: replaced lines go into it alone
    UW n = pocketcount(P(right));
    out.pocket = A(getarray(ET_NESTED, 1, n));
    for (UW i = 0; i < n; i++) items(P(out.pocket))[i] = si_ref(items(P(reg(REG_RIGHT).pocket))[i]);
    src.pocket = si_ref(out.pocket);
    FixState f{};
    fixopen(&f, &src.pocket);
    int depth = 0;
    for (UW i = 0; i < f.nlines; i++) {
        fixlinestart(i);
        if (f.col >= f.curlen) continue;
        if (f.cur[f.col] == U'∇') {
            long end = delclose(i);
            if (end > long(i)) {
                relist(&out, i, UW(end), depth, true);
                i = UW(end);
            }
            continue;
        }
        long end = fixdfnstart();
        if (end == -2 || end == long(i)) {
            reindent(&out, i, &depth);
        } else if (end > long(i)) {
            relist(&out, i, UW(end), depth, false);
            i = UW(end);
        }
    }
    fixclose(&f);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = out.pocket;
    out.pocket = 0;
    prot_cutback(&out);
}

int fixerrask(void* owner, int mode) {
    if (mode == 0 || mode == 1) return mode;
    FixErrQuestion q{owner,
                     u"There have been errors fixing the class.\r\nDo you want to save and close anyway?\r\n",
                     PRODUCTTITLE,
                     MB_YESNOBOX | MB_INFOICON | MB_SECONDDEFAULT | MB_TASKMODALBOX,
                     u"IgnoreClassErrors",
                     u"fixingscripts",
                     300};
    return fixerrbox && fixerrbox(&q) == BOX_YES ? 1 : 0;
}

void fixmenutexts(int32_t kind, bool suspended, FixMenuText out[4]) {
    bool whole = (suspended ? devconfig.initfullscriptsusp : devconfig.initfullscriptnormal) != 0;
    const char16_t* fixwhole = u"Fix whole script";
    const char16_t* fixfns = u"Fix only functions";
    const char16_t* exitwhole = u"Exit and fix whole &script";
    const char16_t* exitfns = u"Exit and fix &only functions";
    if (kind & EK_SPACES) {
        out[0] = {CMD_FIX, whole ? fixwhole : fixfns};
        out[1] = {CMD_FIXOTHER, whole ? fixfns : fixwhole};
        out[2] = {CMD_EXITFIX, whole ? exitwhole : exitfns};
        out[3] = {CMD_EXITFIXOTHER, whole ? exitfns : exitwhole};
    } else {
        out[0] = {CMD_FIX, u"&Fix"};
        out[1] = {CMD_FIXOTHER, u"Fix &script"};
        out[2] = {CMD_EXITFIX, u"E&xit (and Fix)"};
        out[3] = {CMD_EXITFIXOTHER, u"E&xit (and fix &script)"};
    }
}

void fixmenu(const FixMenuService* svc, void* menu, int32_t kind, bool suspended) {
    FixMenuText t[4];
    fixmenutexts(kind, suspended, t);
    for (const FixMenuText& e : t)
        if (svc->has(menu, e.command)) svc->settext(menu, e.command, e.text);
}

uint32_t editorfixoptions(const EditorFix* e) {
    bool whole = (e->suspended ? devconfig.initfullscriptsusp : devconfig.initfullscriptnormal) != 0;
    // the plain command fixes what is preferred, the other command the other
    bool onlyfns = whole == e->other;
    uint32_t options = 0;
    if (e->kind == EK_SEVERAL) options |= FO_NAMES;
    if (e->linked) options |= FO_OWNER;
    if (onlyfns || e->unnamed) options |= FO_INPLACE;
    return options;
}

Status* editorfix(Status* st, const EditorFix* e) {
    static int autoformat = -1;   // read once
    if (autoformat < 0) {
        const char16_t* v = get_setting(u"AutoFormatScripts", SET_USUAL);
        autoformat = v && *v && !(v[0] == u'0' && !v[1]);
    }
    if (!e->linked || autoformat) {
        fmtscript();
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
    }
    return fixscript(st, e->owner, -1, e->kind == EK_FUNCTION ? FK_FUNCTION : FK_SCRIPT, editorfixoptions(e));
}
