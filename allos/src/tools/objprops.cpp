// Object Properties without windows.
#include "tools/objprops.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwctype>

#include "exec/bind.h"
#include "exec/fixfn.h"
#include "exec/defn.h"
#include "format/textfile.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiprops.h"
#include "guiobj/guitable.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/devtools.h"
#include "session/subnr.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/host.h"
#include "sysfns/qmarks.h"
#include "tools/findobj.h"
#include "tools/wslist.h"

namespace {

int32_t guiobjof(W* ns) {
    const int32_t n = ns ? guins_obj(ns) : 0;
    return n > 1 && guiobj_at(n) ? n : 0;
}

}  // namespace

const ObjpropsGui OBJPROPS_GUIOBJECTS = {
    nullptr,
    [](W* ns) {
        const int32_t n = guiobjof(ns);
        return n && isref(guiobj_at(n)[GO_EVENTS]);
    },
    [](W* ns) -> int32_t {
        const int c = guirec_class(guiobjof(ns));
        return c == GC_OLESERVER || c == GC_ACTIVEXCONTROL ? 1 : 0;
    },
};
ObjpropsGui objprops_gui = OBJPROPS_GUIOBJECTS;

namespace {

struct PageRow {
    int32_t type;
    const char16_t* name;
    int32_t table;
};
const PageRow PAGES[] = {
    {OPP_PROPERTIES, u"PROPERTIES", -1}, {OPP_DISPVALUE, u"DISPVALUE", -1}, {OPP_MONITOR, u"MONITOR", -1},
    {OPP_EVENTS, u"EVENTS", -1},         {OPP_OLEFN, u"OLEFN", -1},         {OPP_XOLEFN, u"XOLEFN", 0},
    {OPP_XOLEVAR, u"XOLEVAR", 2},        {OPP_OLEEVENTS, u"OLEEVENTS", 1},  {OPP_OLEFNS, u"OLEFNS", 0},
    {OPP_OLEVARS, u"OLEVARS", 2},        {OPP_ENUM, u"ENUM", -1},           {OPP_XNETFN, u"XNETFN", 0},
    {OPP_XNETVAR, u"XNETVAR", 2},        {OPP_NETEVENTS, u"NETEVENTS", 1},  {OPP_NETFNS, u"NETFNS", 0},
    {OPP_NETVARS, u"NETVARS", 2},
};

const PageRow* pagerow(int32_t type) {
    for (const PageRow& r : PAGES)
        if (r.type == type) return &r;
    return nullptr;
}

void copy16(char16_t* to, const char16_t* from, size_t n, size_t cap) {
    if (n >= cap) n = cap - 1;
    std::memcpy(to, from, n * sizeof(char16_t));
    to[n] = 0;
}

size_t len16(const char16_t* s) {
    size_t n = 0;
    while (s[n]) n++;
    return n;
}

// The namespace whose tree holds the node, or null.
W* homens(W* node) {
    if (!(kindword(node) & SYMK_OWNED) || !isref(node[SYM_OWNER])) return nullptr;
    W* ns = nsderef(P(node[SYM_OWNER]));
    return ns && isnamespace(ns) ? ns : nullptr;
}

bool fnclass(uint32_t c) { return c == NC_FN || c == NC_OP; }

// A native text that grows; null once an allocation failed.
struct Grow {
    char16_t* p;
    size_t n, cap;
};
void put(Grow* g, char16_t c) {
    if (!g->p) return;
    if (g->n + 1 >= g->cap) {
        const size_t cap = g->cap * 2;
        auto* q = static_cast<char16_t*>(std::realloc(g->p, cap * sizeof(char16_t)));
        if (!q) {
            std::free(g->p);
            g->p = nullptr;
            return;
        }
        g->p = q, g->cap = cap;
    }
    g->p[g->n++] = c;
    g->p[g->n] = 0;
}
void putcode(Grow* g, uint32_t c) {
    if (c > 0xFFFF) {
        put(g, char16_t(0xD800 + ((c - 0x10000) >> 10)));
        put(g, char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        put(g, char16_t(c));
    }
}
void putrow(Grow* g, W* a, UW from, UW n) {
    if (g->n) put(g, u'\r'), put(g, u'\n');
    for (UW i = 0; i < n; i++) putcode(g, charat(a, from + i));
}
Grow newtext(const char16_t* s) {
    Grow g{static_cast<char16_t*>(std::malloc(64 * sizeof(char16_t))), 0, 64};
    if (g.p) g.p[0] = 0;
    while (s && *s) put(&g, *s++);
    return g;
}

// The rows of a character array (its last axis a row), or of a nested
// vector of such arrays, into g.
void putrows(Grow* g, W v) {
    if (!isref(v)) return;
    W* a = P(v);
    if (pkind(a) == PK_NESTED) {
        UW n;
        W* e = nestedwords(a, &n);
        for (UW i = 0; i < pocketcount(a); i++) putrows(g, e[i]);
        return;
    }
    if (pkind(a) != PK_SIMPLE) return;
    const uint32_t r = prank(a);
    const UW cols = r ? pshape(a)[r - 1] : 1;
    const UW rows = cols ? pocketcount(a) / cols : (r > 1 ? pshape(a)[0] : 1);
    for (UW i = 0; i < rows; i++) putrow(g, a, i * cols, cols);
}

// The function value that names a function's lines, from the node's value.
W linesof(W* node) {
    W f = si_ref(symget(node));
    return isidiomdfnvalue(f) ? f : unwrapvalue(f);
}

// ⎕MONITOR with the left argument register as it is (empty or the lines)
// on the function held in *slot; the result register holds its answer.
void monitor(W* slot) {
    char16_t name[OBJPROPS_TEXTCAP];
    const size_t n = objprops_fullname(P(*slot), name, OBJPROPS_TEXTCAP);
    slotrelease(&reg(REG_RIGHT).pocket);
    W* v = textvector(reinterpret_cast<const uint16_t*>(name), UW(n));
    reg(REG_RIGHT).pocket = A(v);
    quadmonitor();
}

}  // namespace

const char16_t* objprops_pagename(int32_t type) {
    const PageRow* r = pagerow(type);
    return r ? r->name : nullptr;
}

int32_t objprops_membertable(int32_t type) {
    const PageRow* r = pagerow(type);
    return r ? r->table : -1;
}

bool objprops_hasvalue(W* node) {
    const uint32_t c = symclass(node);
    if ((c >= NC_LABEL && c <= NC_OP) || c == NC_SYS) return true;
    if (c == NC_NS) {
        W* ns = symspace(node);
        return ns && objprops_gui.candraw && objprops_gui.candraw(ns);
    }
    return false;
}

size_t objprops_pagelist(W* node, int32_t* types) {
    if (!node || symclass(node) == NC_UNDEF) return 0;
    size_t n = 0;
    types[n++] = OPP_PROPERTIES;
    if (objprops_hasvalue(node)) types[n++] = OPP_DISPVALUE;
    const uint32_t c = symnameclass(node);
    W* ns = c == NC_NS ? symspace(node) : nullptr;
    if (ns && objprops_gui.hasevents && objprops_gui.hasevents(ns)) types[n++] = OPP_EVENTS;
    if (fnclass(c)) types[n++] = OPP_MONITOR;
    const int32_t own = ns && objprops_gui.exporter ? objprops_gui.exporter(ns) : 0;
    if (own) {
        static const int32_t com[] = {OPP_OLEEVENTS, OPP_OLEFNS, OPP_OLEVARS},
                             net[] = {OPP_NETEVENTS, OPP_NETFNS, OPP_NETVARS};
        for (int32_t t : own == 1 ? com : net) types[n++] = t;
        return n;
    }
    W* home = homens(node);
    const int32_t by = home && (c == NC_VAR || fnclass(c)) && objprops_gui.exporter ? objprops_gui.exporter(home) : 0;
    if (by == 1) types[n++] = c == NC_VAR ? OPP_XOLEVAR : OPP_XOLEFN;
    else if (by == 2) types[n++] = c == NC_VAR ? OPP_XNETVAR : OPP_XNETFN;
    return n;
}

size_t objprops_startindex(const int32_t* types, size_t n, int32_t want) {
    for (size_t i = 0; i < n; i++)
        if (types[i] == want) return i;
    return 0;
}

size_t objprops_fullname(W* node, char16_t* buf, size_t cap) {
    const UW len = symnamelen(node);
    W* ns = homens(node);
    const UW pre = ns ? nspathput(ns, nullptr) : 0;
    // the path is written backwards from its end: into a buffer of its own
    char16_t* path = static_cast<char16_t*>(std::malloc((pre + 1) * sizeof(char16_t)));
    size_t n = 0;
    if (path && pre) {
        nspathput(ns, path + pre);
        n = pre < cap - 1 ? pre : cap - 1;
        std::memcpy(buf, path, n * sizeof(char16_t));
        if (n < cap - 1) buf[n++] = u'.';
    }
    std::free(path);
    const size_t k = len < cap - 1 - n ? len : cap - 1 - n;
    std::memcpy(buf + n, symname(node), k * sizeof(char16_t));
    buf[n + k] = 0;
    return n + k;
}

void objprops_splitname(const char16_t* full, char16_t* name, char16_t* path, size_t cap) {
    const size_t n = len16(full);
    size_t dot = n;
    while (dot && full[dot - 1] != u'.') dot--;
    if (!dot) {
        copy16(name, full, n, cap);
        copy16(path, full, n, cap);
        return;
    }
    copy16(name, full + dot, n - dot, cap);
    copy16(path, full, dot - 1, cap);
}

bool objprops_locked(W* node) {
    if (!fnclass(symclass(node))) return false;
    const W v = symget(node);
    return isref(v) && pkind(P(v)) == PK_FUNCTION && (kindword(P(v)) & FNK_LOCKED);
}

bool objprops_shared(W* node) { return issharedvar(node) != 0; }

void objprops_summary(W* slot, ObjpropsSummary* out) {
    std::memset(out, 0, sizeof *out);
    char16_t full[OBJPROPS_TEXTCAP];
    objprops_fullname(P(*slot), full, OBJPROPS_TEXTCAP);
    objprops_splitname(full, out->name, out->path, OBJPROPS_TEXTCAP);
    // the size first: measuring it may move the node
    const int64_t bytes = nameobjsize(slot);
    fmtsize(uint64_t(bytes), out->size, OBJPROPS_TEXTCAP, bytes >= 0);
    W* node = P(*slot);
    sym_describe(node, out->description, OBJPROPS_TEXTCAP, 0);
    nameclass_append(node, out->kind, OBJPROPS_TEXTCAP);
    const uint32_t c = symclass(node);
    const W v = symget(node);
    out->function = fnclass(c);
    out->locked = objprops_locked(node);
    out->shared = objprops_shared(node);
    out->external = isref(v) && ((c == NC_VAR && pkind(P(v)) == PK_RESOURCE) ||
                                 (out->function && pkind(P(v)) == PK_SUBTYPED));
    if (out->function && isref(v) && pkind(P(v)) == PK_FUNCTION)
        out->lockbits = int32_t((kindword(P(v)) & FPK_STATE) >> 22);
    if (const int64_t t = out->function ? fnfixtime(node) : 0) {
        const std::time_t s = std::time_t(t);
        if (const std::tm* tm = std::localtime(&s)) {
            char b[32];
            std::strftime(b, sizeof b, "%Y-%m-%d %H:%M:%S", tm);
            for (size_t i = 0; b[i] && i < OBJPROPS_TEXTCAP - 1; i++) out->fixed[i] = char16_t(b[i]);
        }
        if (const W u = fnfixuser(node)) {
            W* a = P(u);
            const UW n = pocketcount(a) < OBJPROPS_TEXTCAP - 1 ? pocketcount(a) : OBJPROPS_TEXTCAP - 1;
            for (UW i = 0; i < n; i++) out->user[i] = char16_t(charat(a, i));
        }
    }
}

char16_t* objprops_valuetext(W* slot, uint32_t* en) {
    W* node = P(*slot);
    if (objprops_locked(node)) return *en = 0, newtext(u"--Locked--").p;
    if (objprops_shared(node)) return *en = 0, newtext(u"--Shared--").p;
    Grow g = newtext(nullptr);
    *en = optrapped([&] {
        W* n = P(*slot);
        if (fnclass(symclass(n))) {
            reg(REG_RIGHT).pocket = linesof(n);
            fnarg(0);
            sub_nr();
        } else if (isref(symget(n))) {
            reg(REG_RIGHT).pocket = si_ref(symget(n));
            quadfmt();
        }
        putrows(&g, reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    });
    if (*en) std::free(g.p), g.p = nullptr;
    return g.p;
}

size_t objprops_monitorrows(W* slot, int32_t** rows, uint32_t* en) {
    *rows = nullptr;
    size_t count = 0;
    *en = optrapped([&] {
        monitor(slot);
        W* z = P(reg(REG_RESULT).pocket);
        const UW n = prank(z) == 2 ? pshape(z)[0] : 0, cols = prank(z) == 2 ? pshape(z)[1] : 0;
        if (n && cols >= 4 && (*rows = static_cast<int32_t*>(std::malloc(n * 4 * sizeof(int32_t))))) {
            for (UW r = 0; r < n; r++)
                for (UW c = 0; c < 4; c++) (*rows)[4 * r + c] = int32_t(pock_intat(z, r * cols + c, 0));
            count = n;
        }
        slotrelease(&reg(REG_RESULT).pocket);
    });
    if (*en) std::free(*rows), *rows = nullptr, count = 0;
    return count;
}

uint32_t objprops_monitorcommand(W* slot, int32_t command) {
    W* node = P(*slot);
    W v = symget(node);
    if (!fnclass(symclass(node)) || !isref(v) || objprops_locked(node)) return 0;
    return optrapped([&] {
        // the left argument lives in its register: the name's text allocates
        if (command == OPM_RESET) {
            // the lines marked now, marked again: their counts start from zero
            monitor(slot);
            UW n = prank(P(reg(REG_RESULT).pocket)) == 2 ? pshape(P(reg(REG_RESULT).pocket))[0] : 0;
            reg(REG_LEFT).pocket = A(getarray(ET_INT32, 1, n));
            W* z = P(reg(REG_RESULT).pocket);
            for (UW r = 0; r < n; r++)
                static_cast<int32_t*>(pdata(P(reg(REG_LEFT).pocket)))[r] = int32_t(pock_intat(z, r * pshape(z)[1], 0));
            slotrelease(&reg(REG_RESULT).pocket);
        } else if (command == OPM_SETALL) {
            const W f = symget(P(*slot));
            const W lines = isref(f) && pkind(P(f)) == PK_FUNCTION ? W(codelines(fncode(P(f)))) : 0;
            W* l = getarray(ET_INT32, 1, UW(lines));
            for (W i = 0; i < lines; i++) static_cast<int32_t*>(pdata(l))[i] = int32_t(i);
            reg(REG_LEFT).pocket = A(l);
        } else {
            reg(REG_LEFT).pocket = si_ref(rootarea[RW_ZILDE]);
        }
        monitor(slot);
        slotrelease(&reg(REG_RESULT).pocket);
    });
}

size_t objprops_eventrows(W* slot, ObjpropsEventRow** rows, uint32_t* en) {
    *rows = nullptr;
    size_t count = 0;
    *en = optrapped([&] {
        const int32_t n = guiobjof(symspace(P(*slot)));
        if (!n) return;
        ProtectedLocal list;
        protpush(&list, GetSingleProp(n, GP_EVENT));
        W* l = P(list.pocket);
        const UW k = pkind(l) == PK_NESTED ? pocketcount(l) : 0;
        if (k && (*rows = static_cast<ObjpropsEventRow*>(std::calloc(k, sizeof(ObjpropsEventRow))))) {
            count = k;
            for (UW r = 0; r < k; r++) {
                W* e = P(static_cast<W*>(pdata(P(list.pocket)))[r]);
                const UW parts = pkind(e) == PK_NESTED ? pocketcount(e) : 0;
                for (UW c = 0; c < parts && c < 3; c++) {
                    reg(REG_RIGHT).pocket = si_ref(static_cast<W*>(pdata(P(static_cast<W*>(pdata(P(list.pocket)))[r])))[c]);
                    formatplain();
                    Grow g = newtext(nullptr);
                    putrows(&g, reg(REG_RESULT).pocket);
                    slotrelease(&reg(REG_RESULT).pocket);
                    slotrelease(&reg(REG_RIGHT).pocket);
                    // the rows run together
                    size_t o = 0;
                    for (size_t i = 0; g.p && i < g.n && o < OBJPROPS_CELLCAP - 1; i++)
                        if (g.p[i] != u'\r' && g.p[i] != u'\n') (*rows)[r].cell[c][o++] = g.p[i];
                    std::free(g.p);
                }
            }
        }
        protdrop(&list);
    });
    if (*en) std::free(*rows), *rows = nullptr, count = 0;
    return count;
}

bool objprops_exportname(const char16_t* text) {
    if (!text || !*text) return false;
    for (; *text; text++)
        if (!std::iswalnum(wint_t(*text))) return false;
    return true;
}

void propkeep_add(uintptr_t window, W* node) {
    for (W e = stateentry(SE_PROPKEEP); isref(e); e = P(e)[3]) {
        if (UW(P(e)[6]) != window) continue;
        W old = P(e)[5];
        P(e)[5] = si_ref(A(node));
        if (isref(old)) _relpref(&old);
        return;
    }
    ProtectedLocal held;
    protpush(&held, si_ref(A(node)));
    W* r = getspace(7);
    pcount(r) = 1;
    kindword(r) = TAG_PROPKEEP;
    r[3] = stateentry(SE_PROPKEEP);
    r[4] = 1;
    r[5] = held.pocket;
    r[6] = W(window);
    held.pocket = 0;
    protdrop(&held);
    stateentry(SE_PROPKEEP) = A(r);
}

void propkeep_remove(uintptr_t window) {
    for (W* at = &stateentry(SE_PROPKEEP); isref(*at); at = &P(*at)[3]) {
        W* r = P(*at);
        if (UW(r[6]) != window) continue;
        W gone = *at;
        *at = r[3];
        r[3] = 0;
        _relpref(&gone);
        return;
    }
}

W* propkeep_find(uintptr_t window) {
    for (W e = stateentry(SE_PROPKEEP); isref(e); e = P(e)[3])
        if (UW(P(e)[6]) == window) return isref(P(e)[5]) ? P(P(e)[5]) : nullptr;
    return nullptr;
}
