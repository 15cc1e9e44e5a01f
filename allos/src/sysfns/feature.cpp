// I-beam 4074: BuiltFor and RunningOn, each a namespace of variables made in
// the namespace current while it is built.
#include "sysfns/feature.h"

#include <cstdio>

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "platform/penv.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

constexpr int32_t MSG_SINGLE = 32;     // "Argument must be single"
constexpr int32_t MSG_POSITIVE = 33;   // "Argument must be positive"
constexpr int POOL_NULL = 8;           // ⎕NULL's entry in the constant pool

// What names the platform: the Windows build keeps its own names.
#ifdef _WIN32
constexpr const char* GENRE = "Windows";
constexpr const char* GENERIC = "WindowsNT";
constexpr bool HASOLE = true;
#else
constexpr const char* GENRE = "Linux";
constexpr const char* GENERIC = "Unix";
constexpr bool HASOLE = false;
#endif

}  // namespace

// Variable name of the current namespace set to the value in the protected
// local (which is emptied).
static void setvar(const char16_t* name, ProtectedLocal* v) {
    UW len = 0;
    while (name[len]) len++;
    W* node = find_symbol(name, len, ET_WCHAR16, sym_insert, nullptr);
    symset(node, v->pocket, NC_VAR);
    v->pocket = 0;
}
void ns_setvalue(const char16_t* name, W value) {
    ProtectedLocal v;
    protpush(&v, value);
    setvar(name, &v);
    protdrop(&v);
}

// A namespace bound to name in the current one, made current until nspop.
void ns_pushnamed(const char16_t* name) {
    UW len = 0;
    while (name[len]) len++;
    nspush();
    W* node = find_symbol(name, len, ET_WCHAR16, sym_insert, nullptr);
    W* ns = nsnew(node);
    pcount(ns)--;   // the name holds it
    nssetcur(ns);
}

namespace {

void featsetvar(const char16_t* name, const char* text) { ns_setvalue(name, A(mkcstr8(text))); }

// A vector of the texts (at least one).
W textlist(const char* const* texts, UW n) {
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_NESTED, 1, n)));
    for (UW i = 0; i < n; i++) {
        W t = A(mkcstr8(texts[i]));
        static_cast<W*>(pdata(P(z.pocket)))[i] = t;
    }
    W r = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    return r;
}

void featbuiltfor() {
    ns_pushnamed(u"BuiltFor");
    ns_setvalue(u"Bits", A(mkint(64)));
    featsetvar(u"Genre", GENRE);
    featsetvar(u"Generic", GENERIC);
    featsetvar(u"CharSet", "Unicode");
    ns_pushnamed(u"Features");
    ns_setvalue(u"OLE", A(mkint(HASOLE)));
    nspop();
    static const char* const fstrings[] = {"HAS_OLE", "HAS_OUTLINING"};
    ns_setvalue(u"Fstrings", textlist(fstrings + (HASOLE ? 0 : 1), HASOLE ? 2 : 1));
    ns_pushnamed(u"Hardware");
    featsetvar(u"Genre", "x86-64");
    featsetvar(u"Specific", "non-specific");
    nspop();
    featsetvar(u"Endian", "Little");
    W* rev = getarray(ET_INT32, 0, 1);
    *static_cast<int32_t*>(pdata(rev)) = 37353;
    ns_setvalue(u"Revision", A(rev));
    nspop();
}

void featrunningon() {
    ns_pushnamed(u"RunningOn");
    char text[4096];
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(penv_pid()));
    featsetvar(u"Pid", text);
    uint64_t parent;
    if (penv_ppid(&parent)) {
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(parent));
        featsetvar(u"PPid", text);
    } else {
        ns_setvalue(u"PPid", nullvalue());
    }
    if (penv_userid(text, sizeof text)) featsetvar(u"Uid", text);
    else ns_setvalue(u"Uid", nullvalue());
    size_t n = penv_exepath(text, sizeof text);
    char16_t wide[4096];
    if (n && native_to16(text, n, wide, 4096) != SIZE_MAX) {
        ns_setvalue(u"Executable", A(mkwstr(wide)));
    } else {
        ns_setvalue(u"Executable", nullvalue());
    }
    featsetvar(u"Null", penv_nulldevice);
    nspop();
}

}  // namespace

W nullvalue() { return si_ref(P(P(rootarea[RW_POOL])[3 + POOL_NULL])[5]); }

void ibeam4074(int32_t) {
    W w = reg(REG_RIGHT).pocket;
    if (!isref(w) || !isarray(P(w))) aplerror(ERR_DOMAIN, MSG_POSITIVE, 0, "feature", 1);
    if (pocketcount(P(w)) != 1) aplerror(ERR_LENGTH, MSG_SINGLE, 0, "feature", 2);
    int32_t bits = pock_scalarint(P(w), MSG_POSITIVE);
    if (bits < 0) aplerror(ERR_DOMAIN, MSG_POSITIVE, 0, "feature", 3);
    nspush();
    W* ns = nsnew();
    reg(REG_RESULT).pocket = ns[NS_SELF];   // the caller's count of the namespace moves to its reference
    pcount(P(ns[NS_SELF]))++;
    pcount(ns)--;
    nssetcur(ns);
    if (bits & 1) featbuiltfor();
    if (bits & 2) featrunningon();
    nspop();
}
