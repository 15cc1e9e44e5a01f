// The search engine of Find Objects.
//
// The walk keeps its way down the namespace tree in a nested vector held by
// a protected local rather than on the machine stack (namespaces that hold
// each other's references make chains of any length): three items a level,
// the tree being walked, the symbol reached in it (which holds that symbol)
// and the class part whose tree comes next; the level's namespace is the
// current one, entered with a space context of its own.  Everything else
// that lives across an allocation sits in protected locals too; heap
// addresses are fetched again after every step that may allocate (a test
// that runs interpreter code, a callback, a space context pushed).
#include "tools/findobj.h"

#include <cstdlib>
#include <cstring>
#include <pcre.h>

#include "classes/oo_core.h"
#include "classes/oo_fix.h"
#include "exec/bind.h"
#include "exec/defn.h"
#include "format/rxlib.h"
#include "format/textsearch.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/valframe.h"
#include "session/devtools.h"
#include "session/subnr.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/nspath.h"
#include "state/qem.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "structural/dfs.h"
#include "sysfns/qmarks.h"

volatile bool findobj_stop;
void (*findobj_pump)();

uint32_t symnameclass(W* node) {
    const uint32_t cls = symclass(node);
    if (cls != NC_VAR) return cls;
    // arrays, by far the most, are told apart by their kind alone
    const W v = symget(node);
    if (!isref(v) || isarray(P(v))) return cls;
    return isnsref(v) ? uint32_t(objclass(v, 0)) : cls;
}

W* symspace(W* node) {
    const uint32_t cls = symnameclass(node);
    if (cls == NC_SYS) return symsysnum(node) == SYSNUM_SE ? sessionns() : nullptr;
    return cls == NC_NS ? oons(symget(node)) : nullptr;
}

namespace {

// The visited marks set since the last search began.
UW markcount;

// Clear the visited marks of the workspace's namespaces, in heap order,
// stopping once most have been cleared.
void clearmarks(UW most) {
    const int was = setspace(MAINSPACE);
    for (W* b = heapstart; *b && most; b += pwords(b))
        if (*b < 0 && pkind(b) == PK_FRAME && ptag(b) == TAG_NAMESPACE && (b[NS_FLAGS] & FO_VISITED)) {
            b[NS_FLAGS] &= ~FO_VISITED;
            most--;
        }
    setspace(was);
}

// A fixing user's name is matched on at most this many characters.
constexpr UW OWNERMAX = 255;

// ---- patterns ---------------------------------------------------------------------------------

// Compile n characters of pattern into slot p: 0 or a text-search code.
int compile(FindPattern* p, const char32_t* text, size_t n, bool caseless, bool regex, bool whole) {
    p->mode = 0;
    if (!n) return 0;
    int r = textsearch_compile(text, p->context, p->context + sizeof p->context, n, caseless, regex, whole);
    if (!r) p->mode = whole ? 2 : 1;
    return r;
}

bool matches(const FindPattern& p, const char32_t* text, size_t n) {
    return textsearch(p.context, text, n, nullptr, true, nullptr, 0) != nullptr;
}

// The native copy of a name or a row, kept for the next one.
char32_t* namebuf;
UW namecap;

// A symbol's name (16-bit units) matched as 4-byte characters.
bool namematches(const FindPattern& p, W* node) {
    const UW n = symnamelen(node);
    char32_t* b = growbuffer(namebuf, namecap, n ? n : 1);
    const char16_t* s = symname(node);
    for (UW i = 0; i < n; i++) b[i] = s[i];
    return matches(p, b, n);
}

// The name pattern once more, compiled for names made only of name
// characters: in whole-name mode a match of such a name counts only when
// it is the whole name, so the library is run on the name's UTF-8 bytes
// directly, each match that is not the whole name passed over as the text
// search passes it over (the next try one character after its start).
// Kept from one search to the next (an error may end a search anywhere).
struct NameCode {
    pcre* re;
    pcre_extra* extra;
};
NameCode namecode;
char* name8;
UW name8cap;

void namecode_free() {
    pcre_free_study(namecode.extra);
    pcre_free(namecode.re);
    namecode = NameCode{};
}

// Compile the name pattern (n characters) for namefast; nothing when the
// library cannot take it so (the text search then serves alone).
void namecode_compile(const char32_t* text, size_t n, bool caseless) {
    namecode_free();
    int err = 0;
    size_t bytes;
    char* pattern = toutf8z(text, n, &bytes, &err);
    if (!pattern) return;
    const char* msg = nullptr;
    int at = 0, code = 0;
    namecode.re = pcre_compile2(pattern, PCRE_UTF8 | PCRE_NO_UTF8_CHECK | PCRE_UCP | (caseless ? PCRE_CASELESS : 0),
                                &code, &msg, &at, nullptr);
    std::free(pattern);
    if (!namecode.re) return;
    namecode.extra = pcre_study(namecode.re, PCRE_STUDY_JIT_COMPILE, &msg);
    int jit = 0;
    if (!namecode.extra || pcre_fullinfo(namecode.re, namecode.extra, PCRE_INFO_JIT, &jit) != 0 || !jit) {
        // without machine code the library's backtracking is bounded by the machine stack
        if (!namecode.extra) namecode.extra = static_cast<pcre_extra*>(pcre_malloc(sizeof(pcre_extra)));
        if (!namecode.extra) return namecode_free();
        *namecode.extra = pcre_extra{};
        namecode.extra->flags = PCRE_EXTRA_MATCH_LIMIT_RECURSION;
        namecode.extra->match_limit_recursion = rx_depthlimit();
    }
}

// 1 or 0 when the name is made of name characters only and namecode
// matches it as a whole, -1 when the name holds another character.
int namefast(W* node) {
    const UW n = symnamelen(node);
    char* b = growbuffer(name8, name8cap, 3 * n + 1);
    const char16_t* s = symname(node);
    UW k = 0;
    for (UW i = 0; i < n; i++) {
        const char16_t u = s[i];
        if (u < 0x80) {
            const bool alnum = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
            if (!alnum && !isnamechar(u)) return -1;
            b[k++] = char(u);
        } else {
            if (!isnamechar(u) || (u >= 0xD800 && u <= 0xDFFF)) return -1;
            if (u < 0x800) {
                b[k++] = char(0xC0 | u >> 6);
            } else {
                b[k++] = char(0xE0 | u >> 12);
                b[k++] = char(0x80 | ((u >> 6) & 0x3F));
            }
            b[k++] = char(0x80 | (u & 0x3F));
        }
    }
    int ov[30];
    for (int from = 0; from <= int(k);) {
        if (pcre_exec(namecode.re, namecode.extra, b, int(k), from, PCRE_NO_UTF8_CHECK | PCRE_NOTEMPTY, ov, 30) < 0)
            return 0;
        if (ov[0] == 0 && ov[1] == int(k)) return 1;
        for (from = ov[0] + 1; from < int(k) && (b[from] & 0xC0) == 0x80; from++) {}
    }
    return 0;
}

// The name test of the criteria's name pattern.
bool namepattern(SearchCriteria* c, W* node) {
    const int r = namecode.re ? namefast(node) : -1;
    return r < 0 ? namematches(c->compiled[FOP_NAME], node) : r;
}

// ---- searching a value's text -------------------------------------------------------------------

// A leaf's search: the pattern, whether a leaf matched, whether the native
// copy failed.
struct LeafSearch {
    const FindPattern* pattern;
    bool hit, nomemory;
};

// Simple character array a matched as one text (rank 0 or 1) or row by row
// along its last axis; any other value does not match.  Non-zero to end the
// search.  Allocates nothing in the workspace (it runs inside the nested
// walk).
int leafmatches(W leaf, void* data) {
    auto* s = static_cast<LeafSearch*>(data);
    if (!isref(leaf)) return 0;
    W* a = P(leaf);
    if (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_CHAR)) return 0;
    const UW count = pocketcount(a);
    const UW cols = prank(a) <= 1 ? count : pshape(a)[prank(a) - 1];
    if (!cols) return 0;
    const uint32_t type = ptype(a);
    if (type != ET_WCHAR32 && cols > namecap) {
        // not growbuffer: an error here would leave the walk's marks in the value
        auto* b = static_cast<char32_t*>(std::realloc(namebuf, cols * sizeof(char32_t)));
        if (!b) return s->nomemory = true;
        namebuf = b, namecap = cols;
    }
    for (UW row = 0; row < count / cols && !s->hit; row++) {
        const char32_t* t;
        if (type == ET_WCHAR32) {
            t = static_cast<const char32_t*>(pdata(a)) + row * cols;
        } else {
            for (UW j = 0; j < cols; j++) namebuf[j] = char32_t(charat(a, row * cols + j));
            t = namebuf;
        }
        s->hit = matches(*s->pattern, t, cols);
    }
    return s->hit;
}

// Whether the value's text matches: a nested array item by item down to
// its leaves, the first match ending the search.  WS FULL when no native
// memory is left for a row.
bool textmatches(const FindPattern& p, W value) {
    if (!isref(value)) return false;
    LeafSearch s{&p, false, false};
    if (pkind(P(value)) == PK_NESTED) dfs_walk(P(value), leafmatches, &s, 0);
    else leafmatches(value, &s);
    if (s.nomemory) APLERR(ERR_WSFULL);
    return s.hit;
}

// ---- testing one symbol -----------------------------------------------------------------------------

bool fnlike(uint32_t cls) { return cls == NC_FN || cls == NC_OP; }

bool refmatches(W* name, void* data) {
    return namematches(*static_cast<const FindPattern*>(data), name);
}

// The text test of the symbol held in *slot (interpreter code may run: the
// caller traps its errors).
bool texttest(SearchCriteria* c, W* slot) {
    const FindPattern& p = c->compiled[FOP_TEXT];
    W* node = P(*slot);
    const uint32_t cls = symnameclass(node);
    if (cls == NC_VAR) return !(c->options & FOO_REFS) && textmatches(p, symget(node));
    if (!fnlike(cls)) return false;
    if (c->options & FOO_REFS) return fnrefs_any(node, refmatches, const_cast<FindPattern*>(&p));
    // the lines as ⎕NR gives them, in 4-byte characters (none for a locked function)
    W f = si_ref(symget(node));
    reg(REG_RIGHT).pocket = isidiomdfnvalue(f) ? f : unwrapvalue(f);
    fnarg(0);
    sub_nr();
    return textmatches(p, reg(REG_RESULT).pocket);
}

// The tests that allocate nothing: fix time, fixing user and name.
bool quicktests(SearchCriteria* c, W* node, uint32_t cls) {
    if (c->timefrom != -1 && c->timeto != -1) {
        if (!fnlike(cls)) return false;
        const int64_t t = fnfixtime(node);
        if (t < c->timefrom || t > c->timeto) return false;
    }
    if (c->compiled[FOP_OWNER].mode) {
        const W user = fnlike(cls) ? fnfixuser(node) : 0;
        if (!user) return false;
        W* u = P(user);
        const UW n = pocketcount(u) < OWNERMAX ? pocketcount(u) : OWNERMAX;
        char32_t b[OWNERMAX];
        for (UW i = 0; i < n; i++) b[i] = char32_t(charat(u, i));
        if (!matches(c->compiled[FOP_OWNER], b, n)) return false;
    }
    return !c->compiled[FOP_NAME].mode || namepattern(c, node);
}

// The tests that run no interpreter code: those (unless done) and the size.
bool plaintests(SearchCriteria* c, W* slot, bool quickdone) {
    if (!quickdone && !quicktests(c, P(*slot), symnameclass(P(*slot)))) return false;
    if (c->sizemax > 0) {
        const int64_t s = nameobjsize(slot);
        if (s < c->sizemin || s > c->sizemax) return false;
    }
    return true;
}

// Test the symbol held in *slot and report it when it is a hit.
void testsymbol(SearchCriteria* c, W* slot, bool quickdone) {
    if (!plaintests(c, slot, quickdone)) return;
    bool hit = true;
    uint32_t en = 0;
    if (c->compiled[FOP_TEXT].mode) en = optrapped([&] { hit = texttest(c, slot); });
    if (en) c->hit(P(*slot), c->user, errtext(en));
    else if (hit) c->hit(P(*slot), c->user, nullptr);
}

// ---- the walk -------------------------------------------------------------------------------------

// A level's items; its namespace is the current one while it is walked.
enum : UW { LV_TREE, LV_NODE, LV_PART, LVITEMS };

struct Walk {
    SearchCriteria* c;
    ProtectedLocal levels;   // the nested vector of levels
    ProtectedLocal sym;      // the symbol being tested
    UW depth;
    bool stopped;
};

W* level(Walk& w, UW d) { return static_cast<W*>(pdata(P(w.levels.pocket))) + LVITEMS * d; }

// Put v (one more reference) in item i of the top level, releasing what was there.
void setitem(Walk& w, UW i, W v) {
    W* l = level(w, w.depth - 1);
    W old = l[i];
    l[i] = isref(v) ? si_ref(v) : 0;
    if (isref(old)) _relpref(&old);
}

// The first class part from part on that has a tree of its own, or 0.
W parttree(W part, W own) {
    while (isref(part) && (!isref(P(part)[IP_TREE]) || P(part)[IP_TREE] == own)) part = P(part)[IP_NEXT];
    return isref(part) ? part : 0;
}

// A new level for tree, followed by the trees of the class parts from part on.
void pushlevel(Walk& w, W tree, W part) {
    ProtectedLocal k[2];
    protpushn(k, 2);
    k[0].pocket = isref(tree) ? si_ref(tree) : 0;
    k[1].pocket = isref(part) ? si_ref(part) : 0;
    if ((w.depth + 1) * LVITEMS > pocketcount(P(w.levels.pocket))) growvector(&w.levels.pocket, LVITEMS * (w.depth + 1));
    W* l = level(w, w.depth++);
    l[LV_TREE] = k[0].pocket, l[LV_NODE] = 0, l[LV_PART] = k[1].pocket;
    k[0].pocket = k[1].pocket = 0;
    prot_cutback(&k[1]);
}

// The level done: its items released; one that a namespace's name opened
// gives the parent back.
void poplevel(Walk& w, UW base) {
    for (UW i = 0; i < LVITEMS; i++) setitem(w, i, 0);
    if (--w.depth == base) return;
    nspop();
    w.c->progress(0, w.c->user);
}

// The script of the current namespace searched as text: a hit lists the
// namespace's own name in its parent.
void searchscript(Walk& w) {
    W* ns = curns();
    if (!nsparent(ns) || !isref(ns[NS_NAME]) || !isref(ooinfoitem(ns, CI_SOURCE))) return;
    bool hit = false;
    const uint32_t en = optrapped([&] {
        ProtectedLocal lines;
        protpush(&lines, scriptsrc(curns(), true));
        hit = textmatches(w.c->compiled[FOP_TEXT], lines.pocket);
        protdrop(&lines);
    });
    if (!hit && !en) return;
    nspush();
    ns = curns();   // moved, perhaps, by the push
    nssetcur(nsparent(ns));
    W* name = P(ns[NS_NAME]);
    if (W* sym = find_symbol(symname(name), symnamelen(name), ET_WCHAR16, nullptr, nullptr))
        w.c->hit(sym, w.c->user, en ? errtext(en) : nullptr);
    nspop();
}

// Enter the current namespace: false when it was searched already; else it
// is marked, its script searched and a level made for its trees.
bool enterspace(Walk& w) {
    W* ns = curns();
    if (ns[NS_FLAGS] & FO_VISITED) return false;
    ns[NS_FLAGS] |= FO_VISITED;
    markcount++;
    if (w.c->compiled[FOP_TEXT].mode) searchscript(w);
    ns = curns();
    pushlevel(w, ns[NS_TREE], parttree(ooinfoitem(ns, CI_PARTS), ns[NS_TREE]));
    return true;
}

// Step into the namespace the held symbol names when the progress callback agrees.
void descend(Walk& w) {
    if (!symspace(P(w.sym.pocket))) return;
    nspush();
    nssetcur(symspace(P(w.sym.pocket)));
    if (!w.c->progress(1, w.c->user)) {
        nspop();
        return;
    }
    if (!enterspace(w)) {
        nspop();
        w.c->progress(0, w.c->user);
    }
}

// What the walk does with a name: passes over it without holding it (one
// that is not considered, or no hit and no namespace while nothing else may
// run: no pump, no stop), takes it with the tests that allocate nothing
// passed already, or takes it whole.  Allocates nothing.
enum Take { PASSOVER, QUICKDONE, WHOLE };
Take take(SearchCriteria* c, W* node) {
    const uint32_t cls = symnameclass(node);
    const bool session = cls == NC_SYS && symsysnum(node) == SYSNUM_SE;
    if (cls != NC_VAR && !fnlike(cls) && cls != NC_NS && !session) return PASSOVER;
    if (findobj_pump || findobj_stop || cls == NC_NS || session) return WHOLE;
    if (!(c->classmask & (int32_t(1) << cls)) || !quicktests(c, node, cls)) return PASSOVER;
    return QUICKDONE;
}

// Walk the levels down to the one that was the top when it started.
void run(Walk& w) {
    const UW base = w.depth - 1;
    while (w.depth > base) {
        W* l = level(w, w.depth - 1);
        W* tree = w.stopped || !isref(l[LV_TREE]) ? nullptr : P(l[LV_TREE]);
        W* next = tree ? symnext_in(tree, isref(l[LV_NODE]) ? P(l[LV_NODE]) : nullptr) : nullptr;
        Take t = WHOLE;
        while (next && (t = take(w.c, next)) == PASSOVER) next = symnext_in(tree, next);
        if (!next) {
            // the next tree of the namespace's class parts, or the level is done
            const W part = w.stopped ? 0 : l[LV_PART];
            if (!isref(part)) {
                poplevel(w, base);
                continue;
            }
            setitem(w, LV_NODE, 0);
            setitem(w, LV_TREE, P(part)[IP_TREE]);
            setitem(w, LV_PART, parttree(P(level(w, w.depth - 1)[LV_PART])[IP_NEXT], curns()[NS_TREE]));
            continue;
        }
        setitem(w, LV_NODE, A(next));
        if (findobj_stop || (findobj_pump && (findobj_pump(), findobj_stop))) {
            w.stopped = true;
            continue;
        }
        // held on its own while it is tested: handlers run by the pump may have changed it
        slotrelease(&w.sym.pocket);
        w.sym.pocket = si_ref(level(w, w.depth - 1)[LV_NODE]);
        const uint32_t cls = symnameclass(P(w.sym.pocket));
        if (cls != NC_UNDEF && (w.c->classmask & (int32_t(1) << cls))) testsymbol(w.c, &w.sym.pocket, t == QUICKDONE);
        descend(w);
        slotrelease(&w.sym.pocket);
    }
}

// A walk from one level made by start.
template <class F>
void walk(SearchCriteria* c, F start) {
    Walk w{c, {}, {}, 0, false};
    protpush(&w.levels, A(getarray(ET_NESTED, 1, LVITEMS)));
    protpush(&w.sym);
    if (start(w)) run(w);
    prot_cutback(&w.levels);
}

// A pattern's text converted to a compiled slot; the first failure's code.
int compileall(SearchCriteria* c) {
    const bool caseless = c->options & FOO_CASELESS;
    if (int r = compile(&c->compiled[FOP_NAME], c->name, c->namelen, caseless, true, true)) return r;
    if (c->namelen) namecode_compile(c->name, c->namelen, caseless);
    else namecode_free();
    if (int r = compile(&c->compiled[FOP_TEXT], c->text, c->textlen, caseless, c->options & FOO_TEXTREGEX,
                        c->options & FOO_WHOLEWORD))
        return r;
    return compile(&c->compiled[FOP_OWNER], c->owner, c->ownerlen, true, true, true);
}

// The namespace the look-in text names (one more reference), or 0, also
// for a text that is no name.
W lookinspace(SearchCriteria* c, W* slot) {
    *slot = A(getarray(ET_WCHAR32, 1, c->lookinlen));
    std::memcpy(pdata(P(*slot)), c->lookin, c->lookinlen * sizeof(char32_t));
    W ns = 0;
    optrapped([&] {
        W* p = nswalk(slot, true, NSW_FIND, 0);
        if (p && isnamespace(p)) ns = si_ref(A(p));
    });
    slotrelease(slot);
    return ns;
}

}  // namespace

void findobj_searchspace(SearchCriteria* c) {
    walk(c, [](Walk& w) { return enterspace(w); });
}

void findobj_walktree(SearchCriteria* c, W* tree) {
    walk(c, [tree](Walk& w) {
        pushlevel(w, tree ? A(tree) : curns()[NS_TREE], 0);
        return true;
    });
}

int findobj_search(SearchCriteria* c) {
    markcount = 0;
    if (c->sizemax < c->sizemin) {
        const int64_t t = c->sizemax;
        c->sizemax = c->sizemin, c->sizemin = t;
    }
    if (c->sizemin < 0) return FOC_BADSIZE;
    if (int r = compileall(c)) return r;
    nspush();
    const bool root = !c->lookinlen || (c->lookinlen == 1 && c->lookin[0] == U'#');
    ProtectedLocal start;
    protpush(&start);
    if (!root) start.pocket = lookinspace(c, &start.pocket);
    if (!root && !isref(start.pocket)) {
        protdrop(&start);
        nspop();
        return TS_NOPATH;
    }
    if (root) {
        if ((c->options & FOO_SESSION) && sessionns()) {
            nssetcur(sessionns());
            if (c->progress(1, c->user)) findobj_searchspace(c);
        }
        start.pocket = si_ref(A(rootns()));
    }
    nssetcur(P(start.pocket));
    protdrop(&start);
    c->progress(1, c->user);
    findobj_searchspace(c);
    nspop();
    return 0;
}

void findobj_clearmarks() { clearmarks(~UW(0)); }

int findobj_find(SearchCriteria* c) {
    int r = 0;
    const uint32_t en = optrapped([&] { r = findobj_search(c); });
    // every mark left is one this search set: the walk ends with the last of them
    clearmarks(markcount);
    return en ? int(en) : r;
}

const char16_t* findobj_message(int code) {
    return code == FOC_BADSIZE ? u"A size bound may not be negative" : textsearch_error(code);
}
