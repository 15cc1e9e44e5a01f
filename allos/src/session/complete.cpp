// Name completion: the word before the caret and its candidates.
#include "session/complete.h"

#include <cstring>
#include <string>

#include "classes/oo_core.h"
#include "classes/oo_lookup.h"
#include "exec/apply.h"
#include "exec/names.h"
#include "exec/runnow.h"
#include "exec/scan.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "platform/pnfs.h"
#include "files/pff.h"
#include "format/utf.h"
#include "session/recentws.h"
#include "session/session.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/event.h"
#include "state/settings.h"
#include "state/space.h"
#include "state/symtab.h"
#include "sysfns/quadsym.h"

AcSettings acset = {1, 1, 1, 10, 3, 32, 1, 0};
namespace {
bool acsetread;   // the configuration's settings are in force
}

void acsettings(const AcSettings* s) {
    acset = *s;
    if (!acset.history) acset.historysize = 0;
    acsetread = true;
}

void acsettings_read() {
    static const char16_t* const names[] = {
        u"AutoComplete\\Enabled", u"AutoComplete\\PrefixSize", u"AutoComplete\\History",   u"AutoComplete\\HistorySize",
        u"AutoComplete\\Rows",    u"AutoComplete\\Cols",       u"AutoComplete\\ShowFiles", u"AutoComplete\\ShowInput"};
    AcSettings s = acset;
    int32_t* field[] = {&s.enabled, &s.prefixsize, &s.history,   &s.historysize,
                        &s.rows,    &s.cols,       &s.showfiles, &s.showinput};
    for (int i = 0; i < 8; i++) *field[i] = int32_t(setting_int(names[i], *field[i]));
    acsettings(&s);
}

namespace {

// Names are offered up to this length.
constexpr UW NAMEMAX = 255;

char32_t upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }
bool lowerletter(char32_t c) { return c >= U'a' && c <= U'z'; }

// One completion in progress: the word, the sink and the count offered.
struct Run {
    const char32_t* word;
    UW k;
    AcSink sink;
    void* target;
    int count;
};

// Offer text (0-ended).
void offer(Run* r, const char16_t* text, int unique) {
    if (r->sink(r->target, text, unique, 0)) r->count++;
}

// Whether the word is a strict prefix of the n units of name: exactly, or
// with the ASCII letters of either case alike.
bool prefixof(const Run* r, UW from, const char16_t* name, UW n, bool fold) {
    UW k = r->k - from;
    if (n <= k) return false;
    for (UW i = 0; i < k; i++) {
        char32_t a = r->word[from + i], b = name[i];
        if (fold ? upper(a) != upper(b) : a != b) return false;
    }
    return true;
}

// lead followed by name, all in upper case or, when lower, in lower case.
void offercased(Run* r, char16_t lead, const char16_t* name, bool lower) {
    char16_t buf[NAMEMAX + 2];
    UW n = 0;
    buf[n++] = lead;
    for (; *name && n <= NAMEMAX; name++) buf[n++] = lower && *name >= u'A' && *name <= u'Z' ? char16_t(*name + 32) : *name;
    buf[n] = 0;
    offer(r, buf, 0);
}

UW len16(const char16_t* s) {
    UW n = 0;
    while (s[n]) n++;
    return n;
}

// The system names marked for completion that begin with what follows the quad.
void sysnames(Run* r) {
    bool lower = r->k > 1 && lowerletter(r->word[1]);
    for (const SysNameRow& row : sysnametable)
        if ((row.code & SNF_COMPLETE) && prefixof(r, 1, row.name, len16(row.name), true)) offercased(r, u'⎕', row.name, lower);
}

// The control-structure keywords that begin with the word, as they are written.
void keywords(Run* r) {
    for (const ControlKeyword& row : controlkeywords) {
        if (!row.display || !row.name || !len16(row.display) || (len16(row.name) == 5 && !std::char_traits<char16_t>::compare(row.name, u"dodgy", 5)))
            continue;
        if (prefixof(r, 0, row.display, len16(row.display), true)) offer(r, row.display, 0);
    }
}

// The system commands that begin with what follows the parenthesis; true
// when )LOAD or )XLOAD was among them.
bool commands(Run* r) {
    bool lower = r->k > 1 && lowerletter(r->word[1]), load = false;
    for (const SysCommand& row : syscmdtable)
        if (prefixof(r, 1, row.name, len16(row.name), true)) {
            offercased(r, u')', row.name, lower);
            load = load || !std::char_traits<char16_t>::compare(row.name, u"LOAD", 5) ||
                   !std::char_traits<char16_t>::compare(row.name, u"XLOAD", 6);
        }
    return load;
}

// The recent workspaces as the command that loads each: ")LOAD " (")XLOAD "
// when the word begins )X), cased as the word is, and the workspace's name
// without its folder and extension; each tells its entry by 100 and its
// place among those taken.
void recentloads(Run* r) {
    bool x = r->k > 1 && upper(r->word[1]) == U'X';
    const char16_t* cmd = x ? u"XLOAD " : u"LOAD ";
    bool lower = r->k > 1 && lowerletter(r->word[1]);
    recentws_load();
    int taken = 0;
    for (int i = 0; i < recentws_count(); i++) {
        const char16_t* path = recentws_name(i);
        UW n = len16(path), from = n, end = n;
        while (from > 0 && path[from - 1] != u'/' && path[from - 1] != u'\\') from--;
        for (UW j = n; j > from; j--)
            if (path[j - 1] == u'.') {
                end = j - 1;
                break;
            }
        char16_t line[NAMEMAX + 10];
        UW k = 0;
        line[k++] = u')';
        for (const char16_t* c = cmd; *c; c++) line[k++] = lower && *c >= u'A' && *c <= u'Z' ? char16_t(*c + 32) : *c;
        for (UW j = from; j < end && k < NAMEMAX + 8; j++) line[k++] = path[j];
        line[k] = 0;
        if (r->sink(r->target, line, 1, 100 + taken)) r->count++, taken++;
    }
}

// File names: the entries of the folder the word names up to its last
// separator that begin with the rest (ASCII letters of either case alike)
// and are longer: folders (asked by ACF_DIRS) with a separator after them,
// other entries when their extension is a workspace's (any, with
// ACF_ANYFILE and ACF_FILES).  The rest's length is what a completion
// replaces.
struct FileRun {
    Run* run;
    const char* part;   // the rest of the word, in UTF-8
    size_t partlen;
    int32_t flags;
    char sep;
};

bool wsextension(const char* name, size_t n) {
    const char* dot = nullptr;
    for (size_t i = n; i > 0; i--)
        if (name[i - 1] == '.') {
            dot = name + i - 1;
            break;
        }
    if (!dot) {
        const char16_t* primary = wsext_primary(0);
        return !primary || !*primary;
    }
    const char16_t* list = wsext_list(0);
    size_t e = size_t(name + n - dot);
    for (const char16_t* p = list; p && *p;) {
        const char16_t* q = p;
        while (*q && *q != u':') q++;
        bool same = size_t(q - p) == e;
        for (size_t i = 0; same && i < e; i++) same = p[i] == char16_t(uint8_t(dot[i]));
        if (same) return true;
        p = *q ? q + 1 : q;
    }
    return false;
}

int fileentry(char* buf, size_t dirlen, void* data) {
    auto* f = static_cast<FileRun*>(data);
    const char* name = buf + dirlen;
    size_t n = std::strlen(name);
    if (n <= f->partlen || n > NAMEMAX - 1) return 0;
    for (size_t i = 0; i < f->partlen; i++)
        if (upper(char32_t(uint8_t(name[i]))) != upper(char32_t(uint8_t(f->part[i])))) return 0;
    PnfsStat st;
    bool dir = (f->flags & ACF_DIRS) && pnfs_stat(buf, true, &st) == 0 && st.kind == PNK_DIR;
    if (!dir && !((f->flags & ACF_FILES) && (f->flags & ACF_ANYFILE)) && !wsextension(name, n)) return 0;
    char16_t text[NAMEMAX + 2];
    W k = fromutf8(reinterpret_cast<const uint8_t*>(name), n, text, 2, NAMEMAX);
    if (k < 0) return 0;
    if (dir) text[k++] = char16_t(f->sep);
    text[k] = 0;
    if (f->run->sink(f->run->target, text, 0, f->run->count)) f->run->count++;
    return 0;
}

void filenames(Run* r, int32_t flags, UW* replace) {
    if (r->k >= 260) return;
    UW cut = r->k;
    while (cut > 0 && r->word[cut - 1] != U'/' && r->word[cut - 1] != U'\\' && r->word[cut - 1] != U':') cut--;
    *replace = r->k - cut;
    char dir[WALKCAP], part[260 * 4 + 1];
    W dl = cut ? toutf8(r->word, 4, cut, reinterpret_cast<uint8_t*>(dir), sizeof dir - 1, 0) : 1;
    W pl = toutf8(r->word + cut, 4, r->k - cut, reinterpret_cast<uint8_t*>(part), sizeof part - 1, 0);
    if (dl < 0 || pl < 0) return;
    if (!cut) dir[0] = '.';
    dir[dl] = part[pl] = 0;
    FileRun f{r, part, size_t(pl), flags, cut && r->word[cut - 1] == U'\\' ? '\\' : '/'};
    dirwalk(dir, size_t(dl), fileentry, &f, false, true);
}

// The names of the namespace in *ns (a protected slot) that the word is a
// strict prefix of, exactly: every name but undefined and .NET ones; with
// members, only those a user outside may use.  The walk finds its place
// again by name after each candidate, since the sink may move the tree.
void spacenames(Run* r, W* ns, bool members, int unique) {
    char16_t name[NAMEMAX + 1];
    UW len = 0;
    for (bool first = true;; first = false) {
        W* tree = P(oons(*ns)[NS_TREE]);
        W* s = nullptr;
        if (!first) {
            find_symbol_in(tree, name, len, ET_WCHAR16, 1);
            s = lastsym;
        }
        s = symnext_in(tree, s);
        for (; s; s = symnext_in(tree, s)) {
            uint32_t c = symclass(s);
            if (c == NC_UNDEF || c == NC_NET || c == NC_SYS) continue;
            len = symnamelen(s);
            if (len > NAMEMAX || !prefixof(r, 0, symname(s), len, false)) continue;
            if (members && !(oomemberattrs(s, 0) & FA_PUBLIC)) continue;
            break;
        }
        if (!s) return;
        std::char_traits<char16_t>::copy(name, symname(s), len);
        name[len] = 0;
        offer(r, name, unique);
    }
}

// The class of the space in *ns, or its base, in *ns (null after the last).
void nextclass(W* ns) {
    W* s = oons(*ns);
    W* c = ooinstclass(s);
    if (!c) {
        W v = ooclassof(s, OOB_NONE);
        c = isref(v) ? oons(v) : nullptr;
    }
    W old = *ns;
    *ns = c ? si_ref(isref(c[NS_SELF]) ? c[NS_SELF] : A(c)) : 0;
    _relpref(&old);
}

// The names of the current namespace and, when it is a class or an instance,
// those of its classes.
void names(Run* r) {
    ProtectedLocal ns;
    protpush(&ns, si_ref(A(curns())));
    spacenames(r, &ns.pocket, false, 0);
    if (oons(ns.pocket)[NS_FLAGS] & (OOF_CLASS | OOF_INSTANCE))
        for (nextclass(&ns.pocket); ns.pocket; nextclass(&ns.pocket)) spacenames(r, &ns.pocket, true, 1);
    protdrop(&ns);
}

// The namespace the n characters at s name (#, ##, ⎕SE, or a name whose
// value is a namespace, or an array whose first items lead to one), or null.
W* namedspace(const char32_t* s, UW n) {
    char16_t t[NAMEMAX + 1];
    if (n == 0 || n > NAMEMAX) return nullptr;
    for (UW i = 0; i < n; i++) {
        if (s[i] > 0xFFFF) return nullptr;
        t[i] = char16_t(s[i]);
    }
    if (n == 1 && t[0] == u'#') return rootns();
    if (n == 2 && t[0] == u'#' && t[1] == u'#') return nscurisclass() ? nullptr : nsparent(curns());
    if (n == 3 && t[0] == u'⎕' && upper(t[1]) == U'S' && upper(t[2]) == U'E') return sessionns();
    if (n == 4 && t[0] == u'⎕' && upper(t[1]) == U'D' && upper(t[2]) == U'M' && upper(t[3]) == U'X') {
        // The running thread's record keeps the namespace alive.
        W v = dmx_value();
        W* ns = isnsvalue(v) ? oons(v) : nullptr;
        _relpref(&v);
        return ns;
    }
    W* node = nslookup16(t, n);
    W v = node ? symget(node) : 0;
    while (isref(v) && !isnsvalue(v) && pkind(P(v)) == PK_NESTED && pocketcount(P(v))) v = static_cast<W*>(pdata(P(v)))[0];
    return isref(v) && isnsvalue(v) ? oons(v) : nullptr;
}

// Where the word ends a name, its dotted parts, # and the quad: the tail of
// the text that names can make up.
UW tailstart(const char32_t* t, UW n) {
    UW i = n;
    while (i > 0) {
        char32_t c = t[i - 1];
        if (!(c == U'.' || c == U'#' || c == U'⎕' || c == U'_' || c == U'∆' || c == U'⍙' || (c >= U'0' && c <= U'9') ||
              (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000) ||
              (c >= U'Ⓐ' && c <= U'Ⓩ')))
            break;
        i--;
    }
    return i;
}

// Run the n characters at t as a statement in the current namespace, with
// no report of its error; when its value is a namespace, make that current
// (held in *hold) and true.
bool evalspace(const char32_t* t, UW n, W* hold) {
    ProtectedLocal k[2];   // the statement, its value
    protpushn(k, 2);
    W* e = getarray(ET_WCHAR32, 1, n);
    std::memcpy(pdata(e), t, n * sizeof(char32_t));
    k[1].pocket = A(e);
    squeeze_array(e);
    W fn = CODE_EXECUTE;
    uint32_t err = runnow_quiet(u"complete", nullptr, &k[1].pocket, &fn, &k[0].pocket);
    bool ok = !err && isref(k[0].pocket) && isnsvalue(k[0].pocket);
    if (ok) {
        *hold = k[0].pocket;
        k[0].pocket = 0;
        nssetcur(oons(*hold));
    }
    protdrop(&k[0]);
    protdrop(&k[1]);
    return ok;
}

}  // namespace

int autocomplete(const char32_t* text, UW n, int32_t flags, AcSink sink, void* target, UW* replace) {
    if (!acsetread) acsettings_read();
    Run r{text, n, sink, target, 0};
    ProtectedLocal space;   // the namespace an evaluated expression gave
    protpush(&space);
    nspush();
    UW dot = n;
    if ((flags & ACF_EVAL) && !(n && text[0] == U')') && !(flags & (ACF_FILES | ACF_DIRS)))
        while (dot > 0 && text[--dot] != U'.') {}
    char32_t word[NAMEMAX + 1];
    if (dot < n && text[dot] == U'.') {
        // The word is taken first: the statement may reuse the text's buffer.
        r.k = n - dot - 1;
        r.word = word;
        if (r.k <= NAMEMAX) std::memcpy(word, text + dot + 1, r.k * sizeof(char32_t));
        if (r.k > NAMEMAX || !evalspace(text, dot, &space.pocket)) {
            nspop();
            protdrop(&space);
            return 0;
        }
    } else if (!(n && text[0] == U')') && !(flags & (ACF_FILES | ACF_DIRS))) {
        // the name at the end (a keyword with its colon) ...
        UW from = tailstart(text, n);
        if (from && text[from - 1] == U':') from--;
        r.word = text + from;
        r.k = n - from;
        // ... after the last of its parts that names a namespace, tried from the last
        for (UW i = r.k; i-- > 0;) {
            if (r.word[i] != U'.') continue;
            if (W* ns = namedspace(r.word, i)) {
                nssetcur(ns);
                r.word += i + 1;
                r.k -= i + 1;
                break;
            }
        }
    }
    *replace = r.k;
    if (r.k >= UW(acset.prefixsize)) {
        char32_t lead = r.k ? r.word[0] : 0;
        if (lead == U'⎕') sysnames(&r);
        if (lead == U':' && (flags & ACF_KEYWORDS)) keywords(&r);
        if (lead == U')' && (flags & ACF_COMMANDS) && commands(&r)) flags |= ACF_WSNAMES;
        if (flags & ACF_NAMES) names(&r);
        if (flags & ACF_WSNAMES) recentloads(&r);
        if ((flags & (ACF_FILES | ACF_DIRS)) && acset.showfiles) filenames(&r, flags, replace);
    }
    nspop();
    protdrop(&space);
    return r.count;
}

int acresultappend(void* target, const char16_t* text, int, int32_t) {
    auto* g = static_cast<AcGather*>(target);
    if (!*g->slot || g->count == pocketcount(P(*g->slot))) {
        W* v = getarray(ET_NESTED, 1, g->count + 10);
        for (UW i = 0; i < g->count + 10; i++) static_cast<W*>(pdata(v))[i] = 0;
        if (*g->slot) {
            W* old = P(*g->slot);
            for (UW i = 0; i < g->count; i++) {
                static_cast<W*>(pdata(v))[i] = static_cast<W*>(pdata(old))[i];
                static_cast<W*>(pdata(old))[i] = 0;
            }
            slotrelease(g->slot);
        }
        *g->slot = A(v);
    }
    W* name = mkwstr(text);
    static_cast<W*>(pdata(P(*g->slot)))[g->count++] = A(name);
    return 1;
}

void acresultfinish(AcGather* g, UW replace, W* out) {
    ProtectedLocal k[2];   // the names, the result
    protpushn(k, 2);
    if (g->count) {
        k[0].pocket = *g->slot;
        *g->slot = 0;
        truncarray(P(k[0].pocket), g->count);
    } else {
        k[0].pocket = A(getarray(ET_NESTED, 1, 0));
        static_cast<W*>(pdata(P(k[0].pocket)))[0] = A(mkwstr(u""));
    }
    k[1].pocket = A(getarray(ET_NESTED, 1, 2));
    static_cast<W*>(pdata(P(k[1].pocket)))[0] = static_cast<W*>(pdata(P(k[1].pocket)))[1] = 0;
    static_cast<W*>(pdata(P(k[1].pocket)))[0] = A(mkfloat(double(replace)));
    static_cast<W*>(pdata(P(k[1].pocket)))[1] = k[0].pocket;
    k[0].pocket = 0;
    *out = k[1].pocket;
    k[1].pocket = 0;
    prot_cutback(&k[1]);
}
