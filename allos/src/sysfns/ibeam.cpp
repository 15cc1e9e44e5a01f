// The I-beam operator and its tables of numbers.
#include "sysfns/ibeam.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "bridge/netusing.h"
#include "guiobj/guitab.h"
#include "classes/oo_fix.h"
#include "classes/oo_links.h"
#include "exec/bcformat.h"
#include "exec/deferred.h"
#include "exec/defn.h"
#include "exec/dscan.h"
#include "exec/idioms.h"
#include "exec/options.h"
#include "exec/fixfn.h"
#include "exec/parse.h"
#include "exec/resultwanted.h"
#include "exec/tokenise.h"
#include "files/cffns.h"
#include "files/pff.h"
#include "files/zip.h"
#include "format/casemap.h"
#include "format/fmtfast.h"
#include "format/jsonname.h"
#include "format/utf.h"
#include "graphics/imagearrays.h"
#include "memory/collect.h"
#include "memory/fatal.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/objsize.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "appshell/help.h"
#include "appshell/timing.h"
#include "appshell/w3task.h"
#include "platform/penv.h"
#include "numeric/darith.h"
#include "numeric/eigen.h"
#include "numeric/svd.h"
#include "operators/parallel.h"
#include "search/hashedarray.h"
#include "search/itix.h"
#include "search/ixcells.h"
#include "session/quadat.h"
#include "session/sestatus.h"
#include "session/syncolour.h"
#include "session/subnr.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/dmx.h"
#include "state/event.h"
#include "state/execute.h"
#include "exec/runnow.h"
#include "state/future.h"
#include "state/siwalk.h"
#include "state/stack.h"
#include "state/threadfns.h"
#include "state/triggers.h"
#include "state/util.h"
#include "state/weak_references.h"
#include "structural/cat.h"
#include "structural/index.h"
#include "structural/iota.h"
#include "structural/mixed.h"
#include "structural/turnaround.h"
#include "sysfns/feature.h"
#include "sysfns/hex_pocket.h"
#include "sysfns/ibeam_search.h"
#include "sysfns/ibeamsvc.h"
#include "sysfns/ibeamx.h"
#include "sysfns/qsym.h"
#include "operators/op.h"
#include "state/symtab.h"
#include "sysfns/isolates.h"
#include "sysfns/quaddr.h"
#include "sysfns/quadsym.h"
#include "sysfns/quadvar.h"
#include "sysfns/quadmap.h"
#include "sysfns/xref.h"
#include "wsimage/externalise.h"
#include "wsimage/extws.h"
#include "wsimage/syscmd.h"

uint8_t forcerewrite;

namespace {

constexpr int32_t MSG_SELECTION = 5;     // "Invalid I-Beam function selection"
constexpr int32_t MSG_NEEDLEFT = 23;     // "The function requires a left argument"
constexpr int32_t MSG_NOLEFT = 24;       // "The function does not take a left argument"
constexpr int32_t MSG_BADLEFT = 41;      // "Invalid left argument"
constexpr int32_t MSG_BADRIGHT = 42;     // "Invalid right argument"
constexpr int32_t MSG_WITHDRAWN = 60;    // "I-Beam function %d has been withdrawn"
constexpr int32_t MSG_UNSUPPORTED = 61;  // "I-Beam function %d is not supported by this interpreter"

using Service = void (*)(int32_t number);

[[noreturn]] void ibeamerr(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "ibeam", line); }

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }
void result(W v) { reg(REG_RESULT).pocket = v; }

// Release an argument register (a code below 512 is only cleared).
void dropreg(int r) {
    RegisterSlot& s = reg(r);
    s.data = s.cursor = 0;
    if (isref(s.pocket)) _relpref(&s.pocket);
    s.pocket = 0;
}

// ---- services -----------------------------------------------------------------------

// A number whose service is not built yet.
[[noreturn]] void notbuilt(int32_t) { ibeamerr(ERR_NONCE, 0, 1); }
[[noreturn]] void withdrawn(int32_t n) { aplerror(ERR_DOMAIN, MSG_WITHDRAWN, 0, "ibeam", 2, int(n)); }
[[noreturn]] void unsupported(int32_t n) { aplerror(ERR_DOMAIN, MSG_UNSUPPORTED, 0, "ibeam", 3, int(n)); }

// 2032: a Bitmap from the bytes of an image file, where there are images.
void bitmapfrombytes(int32_t n) {
    if (!bitmapbytes_hook) notbuilt(n);
    bitmapbytes_hook();
}

// 102: the reference count of ⍵'s pocket, the call's own references included.
void refcount(int32_t) { result(A(mkuint(isref(right()) ? pcount(P(right())) : 0))); }
// 127: scribble over the free blocks.
void scribble(int32_t) { result(si_ref(A(scribblefree()))); }
// 300: a private copy of ⍵.
void privatecopy(int32_t) {
    result(right());
    right() = 0;
    pocketunshare(&reg(REG_RESULT).pocket);
}
// 1400: the namespaces held by one reference only.
void singlerefns(int32_t) { result(A(nsdropunique())); }
// 2041: the conversion substitute n (⍵, 1 or 2) becomes ⍺ (or nothing); the previous one.
void convsubst(int32_t) {
    int32_t n = pock_scalarint(isref(right()) ? P(right()) : nullptr, 0);
    if (n != 1 && n != 2) ibeamerr(ERR_DOMAIN, 0, 4);
    if (W item = ibeam2041get(n)) result(si_ref(item));
    ibeam2041set(n, left());
}
// 511: the thread's ⎕DMX record is dropped; unless ⍵ is ¯1 a fresh one
// carries ⍵ as its error number.  1.
void dmxreset(int32_t) {
    dmx_reset(pock_scalarint(isref(right()) ? P(right()) : nullptr, MSG_BADRIGHT));
    result(si_ref(rootarea[RW_ONE]));
}
// 2031: the vocabulary list that ⍵ selects: 0 the GUI events, 1 the idiom
// texts, 2 the diagnostic message catalogue, 3 the control keywords, 4 the
// system variables by where they are kept, 5 the GUI properties and classes,
// 6 the glyphs of the primitive tokens, 7-9 system names and commands.
void vocabulary(int32_t) {
    int32_t n = pock_scalarint(isref(right()) ? P(right()) : nullptr, MSG_BADRIGHT);
    if (n < 0 || n > 9) ibeamerr(ERR_DOMAIN, 0, 25);
    switch (n) {
    case 0: return guieventlist();
    case 1: return idiomlist();   // made in the result register
    case 2: return result(A(dmx_catalogue()));
    case 3: return keywordlist();
    case 4: return sysvarlists();
    case 5: return guiproplists();
    case 6: return primsyms();
    case 7: return sysnamelist(SNK_FN);
    case 8: return sysnamelist(SNK_NILADIC);
    default: return cmdnamelist();
    }
}
// 3322: the cached scalar 1, or the shared 0 when the cache does not hold 1.
void cachedone(int32_t) {
    result(intcache_lo <= 1 && 1 <= intcache_hi ? A(mkint(1)) : si_ref(rootarea[RW_ZERO]));
}
// 3501: no remote development connection exists.
void noremote(int32_t) { result(si_ref(rootarea[RW_ZERO])); }
// 7639: inside an APL-coded definition, its right argument is handed over
// (⍵ takes its place) so that the definition holds the only reference.
void takeargument(int32_t) {
    constexpr W DFF_APLDEFN = 0x8000000;
    constexpr int DF_VALUE = 10;
    W* f = sitop();
    if (!f || !hastag(f, TAG_DFN) || !(f[DF_FLAGS] & DFF_APLDEFN)) ibeamerr(ERR_DOMAIN, MSG_SELECTION, 5);
    result(f[DF_VALUE]);
    f[DF_VALUE] = right();
    right() = 0;
}
// 900: whether the innermost traditional function was called without a left argument.
void calledmonadic(int32_t) { result(si_ref(rootarea[si_calledmonadic() ? RW_ONE : RW_ZERO])); }
// 1300: ends the process as an internal fault does, with the code ⍵.
void forcefatal(int32_t) { syserrcode(pock_scalarint(isref(right()) ? P(right()) : nullptr, MSG_BADRIGHT)); }
// 2704: the switch that an abnormal end consults before it saves a CONTINUE
// workspace, kept as 1 minus ⍵ (1 at start); the previous setting in the
// form ⍵ gives it.
uint8_t continueswitch = 1;
void continuesave(int32_t) {
    W* w = isref(right()) ? P(right()) : nullptr;
    if (w && isarray(w) && prank(w) != 0) ibeamerr(ERR_RANK, MSG_BADRIGHT, 42);
    if (!w || !isarray(w) || pkind(w) != PK_SIMPLE || !(typeinfo[ptype(w)].flags & TF_NUMERIC))
        ibeamerr(ERR_DOMAIN, MSG_BADRIGHT, 43);
    double v = pock_realat(w, 0, -1);
    if (v != 0 && v != 1) ibeamerr(ERR_DOMAIN, MSG_BADRIGHT, 44);
    if (resultwanted()) result(si_ref(rootarea[continueswitch ? RW_ZERO : RW_ONE]));
    continueswitch = uint8_t(v == 0);
}
// A wchar16 vector of native text (bytes that are no UTF-8 as U+FFFD).
W nativetext(const char* s) {
    char16_t buf[4096 + 64];
    if (native_to16(s, std::strlen(s), buf, sizeof buf / sizeof buf[0]) == SIZE_MAX) buf[0] = 0;
    return A(mkwstr(buf));
}
// 4070: the full name of the per-user settings store and the user's files folder.
void settingsplaces(int32_t) {
    result(itemvector(2, [](UW k) { return nativetext(k ? userfilesdir() : settingsname()); }));
}
// 49374: the offsets at which the lines of the traditional function ⍵
// start in its code, header first: int16, or int32 when an offset needs it.
void linestarts(int32_t) {
    W w = right();
    if (!isref(w) || pkind(P(w)) != PK_FUNCTION || !isref(P(w)[FP_CODE]) || pkind(fncode(P(w))) != PK_DATA)
        ibeamerr(ERR_DOMAIN, 0, 45);
    UW n = codelines(fncode(P(w)));
    bool wide = n && linefirst(fncode(P(w)), uint32_t(n - 1)) > INT16_MAX;
    W* r = getarray(wide ? ET_INT32 : ET_INT16, 1, n);
    kindword(r) |= KW_KEEPTYPE;
    W* code = fncode(P(right()));   // the heap may have moved
    for (UW i = 0; i < n; i++) {
        uint32_t at = linefirst(code, uint32_t(i));
        if (wide) static_cast<int32_t*>(pdata(r))[i] = int32_t(at);
        else static_cast<int16_t*>(pdata(r))[i] = int16_t(at);
    }
    result(A(r));
}
// 10000: stores an integer and returns the one stored before.
int32_t storedint;
void storeint(int32_t) {
    int32_t v = pock_scalarint(isref(right()) ? P(right()) : nullptr, 0);
    result(A(mkint(storedint)));
    storedint = v;
}
// 9191: the rewrite switch of scan and n-wise reduction: the shared 0 or 1
// sets it, an empty vector only asks; the previous setting either way.
void rewriteswitch(int32_t) {
    if (left()) ibeamerr(ERR_SYNTAX, MSG_NOLEFT, 20);
    W w = right();
    if (!isref(w) || !isarray(P(w))) ibeamerr(ERR_DOMAIN, 0, 21);
    if (prank(P(w)) > 1) ibeamerr(ERR_RANK, 0, 22);
    bool query = prank(P(w)) == 1 && pshape(P(w))[0] == 0;
    if (!query && w != rootarea[RW_ZERO] && w != rootarea[RW_ONE]) ibeamerr(ERR_DOMAIN, 0, 23);
    result(si_ref(rootarea[forcerewrite ? RW_ONE : RW_ZERO]));
    if (!query) forcerewrite = w == rootarea[RW_ONE];
}
// 181: ⍵'s representation code as it is held, not narrowed first.
void drcode(int32_t) { result(A(mkint(drmonadic(right())))); }
// 150: the names of the mapped files; ⍵ must be an empty simple vector.
void mappedlist(int32_t) {
    W w = right();
    if (!isref(w) || !isarray(P(w)) || pkind(P(w)) != PK_SIMPLE || prank(P(w)) != 1 || pocketcount(P(w)))
        ibeamerr(ERR_DOMAIN, 0, 30);
    result(A(mappednames()));
}
// 210 and 211: the performance counter and its frequency, as floats.
void perfcount(int32_t) { result(A(mkfloat(double(perfcounter())))); }
void perffreq(int32_t) { result(A(mkfloat(double(PERFFREQUENCY)))); }
// 2450-2454: weak references.  ⍵ of 2451 and 2452 is a number that the
// list holds (DOMAIN ERROR otherwise).
void weakmake(int32_t) { result(A(mkint(int32_t(weakref_new(&right()))))); }
W* weaktarget() { return weakref_get(pock_scalarint(isref(right()) ? P(right()) : nullptr, 0)); }
// 2451: the namespace, or ⎕NULL once it has gone.
void weakget(int32_t) {
    constexpr int SC_NULL = 8;
    W* ns = weaktarget();
    result(ns ? si_ref(A(ns)) : sharedconst(SC_NULL));
}
// 2452: whether the number still names a namespace.
void weakalive(int32_t) { result(si_ref(rootarea[weaktarget() ? RW_ONE : RW_ZERO])); }
void weaktable(int32_t) { weakref_list(); }
void weakdropall(int32_t) { weakref_release(); }
// 2200: the command line: the interpreter's own items (the program first),
// then the settings given on it.
W textlist(const CmdList& l) {
    return itemvector(UW(l.count), [&l](UW i) { return A(mkwstr(l.items[i])); });
}
// 911: what help would open for the text ⍵ ('' for nothing), opening nothing.
void helpbeam(int32_t) {
    W* w = isref(right()) ? P(right()) : nullptr;
    if (!w || !isarray(w) || pkind(w) != PK_SIMPLE || !(typeinfo[ptype(w)].flags & TF_CHAR))
        ibeamerr(ERR_DOMAIN, MSG_BADRIGHT, 46);
    char16_t word[1024];
    UW n = arraytowide(word, 1023, w, 1);
    static char16_t target[4096];
    helptarget(word, n, target, sizeof target / sizeof *target);
    result(A(mkwstr(target)));
}
// 2022: the session's caption and indicators refreshed, where there is a
// session window.
void sessionbeam(int32_t n) {
    if (!sessionrefresh) notbuilt(n);
    sessionrefresh();
    sestatus_refresh(false);
    result(si_ref(rootarea[RW_ONE]));
}
void cmdline(int32_t) {
    result(itemvector(2, [](UW k) { return textlist(k ? cmdsettings : cmditems); }));
}
// 3600: ⎕WSID as 4-byte characters.
void wsid32(int32_t) {
    W v = quadwsidget();
    result(v ? v : si_ref(rootarea[RW_EMPTYSTR]));
    tochartype(&reg(REG_RESULT).pocket, ET_WCHAR32, 1);
}
// 3601 and 3602: the workspace and component-file extensions, each a vector
// of 4-byte characters; ⍺ replaces them.  ⍵ must be the scalar 0.
void extlist(int32_t n) {
    W* w = isref(right()) ? P(right()) : nullptr;
    if (w && isarray(w) && prank(w) != 0) ibeamerr(ERR_RANK, MSG_BADRIGHT, 34);
    if (!w || !isarray(w) || pkind(w) != PK_SIMPLE || !(typeinfo[ptype(w)].flags & TF_NUMERIC) ||
        pock_realat(w, 0, -1) != 0)
        ibeamerr(ERR_DOMAIN, MSG_BADRIGHT, 35);
    const char16_t* (*list)(W) = n == 3601 ? wsext_list : cfext_list;
    const char16_t* s = list(0);
    UW parts = 1;
    for (const char16_t* c = s; *c; c++) parts += *c == u':';
    result(itemvector(parts, [&s](UW) {
        const char16_t* end = s;
        while (*end && *end != u':') end++;
        W* e = getarray(ET_WCHAR32, 1, UW(end - s));
        kindword(e) |= KW_KEEPTYPE;
        char32_t* d = static_cast<char32_t*>(pdata(e));
        for (const char16_t* c = s; c < end; c++) *d++ = *c;
        s = *end ? end + 1 : end;
        return A(e);
    }));
    if (left()) list(left());
}
// 85: ⍵ executed for its value, used (⍺ 0) or not (⍺ 1); 86: ⍵ executed
// ⍺ function levels up.
void executevalue(int32_t) {
    W* a = isref(left()) ? P(left()) : nullptr;
    if (!a || !isarray(a) || prank(a) != 0 || pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC))
        ibeamerr(ERR_DOMAIN, MSG_BADLEFT, 38);
    double v = pock_realat(a, 0, -1);
    if (v != 0 && v != 1) ibeamerr(ERR_DOMAIN, MSG_BADLEFT, 39);
    dropreg(REG_LEFT);
    si_execute(v == 0 ? 2 : 3);
}
void executeup(int32_t) { si_execute(4); }
// 180: ⎕CR of the function that ⍵ names or holds.
void canonical(int32_t) {
    fnarg(0);
    reprcr();
}
// 7357: ⍺,⍵, or ⍵ alone.
void catenateor(int32_t) {
    if (left()) return catenate();
    result(right());
    right() = 0;
}
// 50100: the lines of the ⍵ innermost calls; ⍬ for 0.
void calllines(int32_t) {
    W* w = isref(right()) ? P(right()) : nullptr;
    if (!w || !isarray(w) || pkind(w) != PK_SIMPLE || !(typeinfo[ptype(w)].flags & TF_NUMERIC) || pocketcount(w) != 1)
        ibeamerr(ERR_DOMAIN, MSG_BADRIGHT, 36);
    double v = pock_realat(w, 0, -1);
    if (!(v >= 0) || v != std::floor(v) || v > INT32_MAX) ibeamerr(ERR_DOMAIN, MSG_BADRIGHT, 37);
    result(v == 0 ? si_ref(rootarea[RW_ZILDE]) : A(si_lcount(W(v))));
}
// 667: the prime factors of ⍵.
void primefactors(int32_t) {
    run_apldefn(0, "{⍺←2 ⋄ ⍵<⍺×⍺:(⍵>1)/⍵ ⋄ 0=⍺|⍵:⍺,⍺∇⍵÷⍺ ⋄ (⍺+1)∇⍵}");
}
// 666: the lines of the dfn named in ⍵ as C string literals inside
// MAGIC( and );, or that text written as UTF-8 to the new file ⍺.
void magicsource(int32_t) {
    run_apldefn(0, "{⍺←⍬ ⋄ (1<|≡⍵)∨1<⍴⍴⍵:⎕SIGNAL 11 ⋄ ~(⌊⎕NC⊂,⍵)∊3 4:⎕SIGNAL 11 ⋄ n←⎕NR ⍵ ⋄ "
                   "t←(⊂'MAGIC('),({'\"',(∊{⍵∊'\"\\':'\\',⍵ ⋄ ⍵}¨⍵),'\"'}¨n),⊂');' ⋄ 0=≢⍺:t ⋄ "
                   "⎕NEXISTS ⍺:'File Exists'⎕SIGNAL 22 ⋄ x←∊t,¨⎕UCS 10 ⋄ z←(x 'UTF-8' 10)⎕NPUT ⍺ ⋄ "
                   "(⍕≢'UTF-8'⎕UCS x),' bytes written'}");
}
// The structure of a function value for 183: a derived function becomes a
// vector of its left operand, 4 (the function itself when it is a train)
// and its right operand, each operand in turn; a primitive is 3 and any
// other value its name class.
W structure(W v) {
    if (!isref(v)) return A(mkuint(3));
    if (pkind(P(v)) != PK_DERIVED) return A(mkuint(uint64_t(objclass(v, 0))));
    W* d = P(v);
    W l = d[DR_LEFT], o = d[DR_OP], r = d[DR_RIGHT];
    bool train = kindword(d) & DR_TRAIN;
    if (!l && !r) return A(mkuint(4));
    if (!train && !isref(o)) {
        if (o == 0 || o == 69 || o == 108) return structure(l);
        if (o == 82) return A(mkuint(3));
        if (o == 83 || o == 84) return A(mkuint(4));
    }
    // Idioms stand for a primitive on one side.
    bool primleft = !isref(o) && (o == 288 || o == 290 || o == 291);
    bool primright = !isref(o) && (o == 281 || o == 287 || o == 289 || o == 305 || o == 306);
    ProtectedLocal keep;
    protpush(&keep, si_ref(v));
    W parts[3];
    UW n = 0;
    if (l) parts[n++] = primleft ? 0 : DR_LEFT;
    parts[n++] = DR_OP;
    if (r) parts[n++] = primright ? 0 : DR_RIGHT;
    W z = itemvector(n, [&](UW i) {
        W w = parts[i] ? P(keep.pocket)[parts[i]] : 0;
        if (parts[i] != DR_OP) return structure(w);
        return train && isref(w) ? si_ref(w) : A(mkuint(train ? 3 : 4));
    });
    // The record is not needed any more; its place keeps the vector while
    // it is simplified.
    _relpref(&keep.pocket);
    keep.pocket = z;
    pocketsimplify(&keep.pocket);
    z = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return z;
}
// 183: the class of the name in ⍵, or the structure of the derived function it holds.
void classstructure(int32_t) {
    W* w = isref(right()) ? P(right()) : nullptr;
    if (w && isarray(w) && prank(w) > 1) ibeamerr(ERR_RANK, 0, 40);
    if (!w || !isarray(w) || pkind(w) != PK_SIMPLE || !(typeinfo[ptype(w)].flags & TF_CHAR)) ibeamerr(ERR_DOMAIN, 0, 41);
    W* node = namelookup(w);
    int digit = node ? namesubclass(node, NSC_LISTING) / 10 : 0;
    W v = node ? node[SYM_VALUE] : 0;
    if ((digit == 3 || digit == 4) && isref(v) && pkind(P(v)) == PK_DERIVED) return result(structure(v));
    result(A(mkuint(uint64_t(digit))));
}
void nothing(int32_t) {}
void zilde(int32_t) { result(si_ref(rootarea[RW_ZILDE])); }

template <void (*F)()>
void plain(int32_t) { F(); }

struct IBeamEntry {
    int32_t number;
    int8_t rule;
    Service fn;
};

constexpr int8_t E = IBV_EITHER, M = IBV_MONADIC, D = IBV_DYADIC, ER = IBV_RAW, MR = IBV_MONADICRAW;

// The main table, in order of number.
constexpr IBeamEntry mainbeams[] = {
    {8, D, itixbeam}, {10, E, ibeam10}, {16, ER, ibeam16}, {20, E, ibeam20}, {60, M, plain<ibeam60>},
    {85, D, executevalue}, {86, D, executeup}, {101, E, withdrawn}, {102, MR, refcount}, {127, M, scribble},
    {150, M, mappedlist}, {155, E, withdrawn}, {180, M, canonical}, {181, M, drcode}, {182, D, ibeam182},
    {183, M, classstructure}, {200, M, ibeam200}, {201, M, ibeam201}, {210, M, perfcount}, {211, M, perffreq},
    {219, D, plain<ibeam219>}, {220, D, plain<ibeam220>}, {300, M, privatecopy}, {400, E, bcbeam}, {511, E, dmxreset},
    {600, M, ibeam600}, {666, E, magicsource}, {667, M, primefactors}, {685, E, withdrawn}, {700, E, plain<ibeam700>},
    {701, E, withdrawn}, {702, ER, ibeam702}, {703, E, ibeam703}, {739, M, ibeam_temp}, {800, E, ibeam800}, {819, E, ibeam819},
    {900, E, calledmonadic}, {911, M, helpbeam}, {950, E, notbuilt}, {1060, E, withdrawn}, {1100, E, withdrawn},
    {1111, M, plain<ibeam1111>}, {1112, M, plain<ibeam1112>}, {1113, E, withdrawn}, {1159, D, plain<ibeam1159>},
    {1234, M, ibeam1234},
    {1300, M, forcefatal}, {1400, M, singlerefns}, {1500, ER, hashedarray}, {1739, M, ibeam_temp},
    {2000, E, plain<ibeamstats>}, {2002, M, plain<ibeamcollect>}, {2005, E, notbuilt}, {2007, M, ibeam2007}, {2008, M, ibeam2008},
    {2010, E, notbuilt}, {2011, E, notbuilt}, {2012, M, notbuilt}, {2014, M, notbuilt}, {2015, E, notbuilt},
    {2016, M, notbuilt}, {2017, E, notbuilt}, {2018, E, notbuilt}, {2019, E, notbuilt}, {2020, E, ibeam2020},
    {2022, E, sessionbeam}, {2023, E, ibeam2023}, {2030, M, ibeam2030}, {2031, E, vocabulary}, {2032, M, bitmapfrombytes},
    {2033, E, ibeam2033}, {2034, M, ibeam2034}, {2035, E, ibeam2035}, {2036, M, ibeam2036}, {2040, E, withdrawn},
    {2041, E, convsubst}, {2050, M, ibeam2050}, {2099, M, notbuilt}, {2100, M, notbuilt}, {2101, M, notbuilt},
    {2102, M, notbuilt}, {2200, M, cmdline}, {2328, E, ibeam2328}, {2329, M, plain<ibeam2329>},
    {2330, M, plain<ibeam2330>}, {2350, E, ibeam2350}, {2400, M, ibeam2400}, {2401, M, ibeam2401},
    {2450, E, weakmake}, {2451, E, weakget}, {2452, E, weakalive}, {2453, E, weaktable}, {2454, E, weakdropall},
    {2455, D, ibeam2455}, {2500, E, plain<ibeam2500>}, {2501, E, plain<ibeam2501>}, {2502, E, plain<ibeam2502>}, {2503, E, plain<ibeam2503>},
    {2505, E, plain<ibeam2505>}, {2520, E, notbuilt}, {2704, M, continuesave}, {3000, E, withdrawn}, {3001, E, withdrawn},
    {3002, M, cfbeam}, {3003, M, cfbeam}, {3004, M, cfbeam}, {3005, M, cfbeam}, {3006, M, cfbeam},
    {3007, E, withdrawn}, {3008, M, cfbeam}, {3009, M, cfbeam}, {3317, M, cfbeam}, {3320, M, cftrans},
    {3321, M, cfbeamties}, {3322, M, cachedone}, {3323, D, cftrans}, {3400, E, withdrawn}, {3401, E, withdrawn},
    {3402, E, withdrawn}, {3403, E, withdrawn}, {3500, E, notbuilt}, {3501, E, noremote}, {3502, M, notbuilt},
    {3503, M, notbuilt}, {3504, M, notbuilt}, {3550, M, notbuilt}, {3551, D, notbuilt}, {3552, E, notbuilt},
    {3553, M, notbuilt}, {3600, M, wsid32}, {3601, E, extlist}, {3602, E, extlist}, {3700, D, ibeam_symlink},
    {3701, D, ibeam_symlink}, {4000, E, unsupported}, {4001, E, unsupported}, {4002, E, unsupported},
    {4007, E, unsupported}, {4010, E, unsupported}, {4011, E, unsupported}, {4012, E, unsupported},
    {4013, E, unsupported}, {4070, E, settingsplaces}, {4074, M, ibeam4074}, {4454, E, ibeam4454}, {5046, E, withdrawn},
    {5160, M, ibeam5160}, {5174, M, ibeam5174}, {5175, M, ibeam5175}, {5176, M, ibeam5176}, {5177, M, ibeam5177},
    {5178, M, ibeam5178}, {5179, M, ibeam5179}, {5200, D, plain<ibeam5200>}, {5977, M, plain<ibeam5977>},
    {7159, E, withdrawn}, {7160, E, withdrawn}, {7161, E, withdrawn}, {7162, D, ibeam7162}, {7357, E, catenateor},
    {7639, M, takeargument}, {8415, M, ibeam8415}, {8417, M, ibeam8417}, {8659, E, plain<ibeam8659>}, {8666, E, plain<ibeam8666>},
    {8667, E, plain<ibeam8667>}, {8674, M, plain<ibeam8674>}, {8792, D, plain<ibeam8792>}, {8835, E, plain<ibeam8835>},
    {10000, M, storeint}, {10001, E, ibeam10001}, {14671, E, unsupported}, {16807, E, withdrawn},
    {25600, M, ibeam25600}, {39000, E, unsupported}, {49374, M, linestarts}, {50100, M, calllines},
};

// 9019: ⍺[⍵;…] in the current index origin.
void squadbeam(int32_t) {
    if (!left()) ibeamerr(ERR_SYNTAX, MSG_NEEDLEFT, 6);
    if (isref(left()) && isarray(P(left())) && prank(P(left())) == 0) ibeamerr(ERR_RANK, 0, 7);
    ibeamvalence(IBV_EITHER);
    squadio(curio());
}
// 9400: the repeat-timing switch of execute, the shared 0 or 1 itself.
void repeatswitch(int32_t) {
    if (left()) ibeamerr(ERR_SYNTAX, MSG_NOLEFT, 26);
    W w = right();
    if (w != rootarea[RW_ZERO] && w != rootarea[RW_ONE]) ibeamerr(ERR_DOMAIN, 0, 27);
    repeatrescan = w == rootarea[RW_ONE];
}
// 9401: ⍵ run ⍺[2] times in each of ⍺[1]+1 rounds; the times of all rounds
// but the first.
void repeattimed(int32_t) {
    constexpr int32_t MAXROUNDS = 800;
    if (!left()) ibeamerr(ERR_SYNTAX, MSG_NEEDLEFT, 28);
    ibeamvalence(IBV_DYADIC);
    W* a = isref(left()) ? P(left()) : nullptr;
    if (!a || !isarray(a) || pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC) ||
        ptype(a) == ET_CMPX)
        ibeamerr(ERR_DOMAIN, 0, 29);
    if (prank(a) > 1) ibeamerr(ERR_RANK, 0, 30);
    if (pocketcount(a) != 2) ibeamerr(ERR_LENGTH, 0, 31);
    W counts[2];
    for (UW i = 0; i < 2; i++) {
        double v = pock_realat(a, i, -1);
        if (!(v >= 0) || v != std::floor(v) || v > INT32_MAX) ibeamerr(ERR_DOMAIN, 0, 32);
        counts[i] = W(v);
    }
    if (counts[0] > MAXROUNDS) ibeamerr(ERR_LIMIT, 0, 33);
    dropreg(REG_LEFT);
    si_repeat(counts[0], counts[1]);
}
// 9039: "{⍳⍵}" as an APL-coded definition.
void iotadefn(int32_t) {
    if (left()) ibeamerr(ERR_SYNTAX, MSG_NOLEFT, 8);
    run_apldefn(0, "{⍳⍵}");
}
// 9063: the uniform mix; NONCE ERROR when it declines ⍵.
void mixbeam(int32_t) {
    if (left()) ibeamerr(ERR_SYNTAX, MSG_NOLEFT, 9);
    if (!mixuniform()) ibeamerr(ERR_NONCE, 0, 16);
}

struct XEntry {
    int32_t number;
    Service fn;
};

// The second table: the numbers that exist from 9001 to 9503, in order.
constexpr XEntry xbeams[] = {
    {9001, plain<ibeam9001>}, {9002, plain<ibeam9002>}, {9003, plain<ibeam9003>}, {9004, plain<ibeam9004>}, {9005, plain<ibeam9005>},
    {9006, plain<ibeam9006>}, {9007, plain<ibeam9007>}, {9008, plain<ibeam9008>}, {9009, plain<ibeam9009>}, {9010, plain<ibeam9010>},
    {9011, plain<ibeam9011>}, {9012, plain<ibeam9012>}, {9013, plain<ibeam9013>}, {9014, plain<ibeam9014>}, {9015, plain<ibeam9015>},
    {9016, plain<ibeam9016>}, {9017, plain<ibeam9017>}, {9018, plain<ibeam9018>}, {9019, squadbeam}, {9020, plain<ibeam9020>},
    {9021, plain<ibeam9021>}, {9022, plain<ibeam9022>}, {9023, plain<ibeam9023>}, {9024, plain<ibeam9024>}, {9025, plain<ibeam9025>},
    {9026, plain<ibeam9026>}, {9027, plain<ibeam9027>}, {9028, plain<ibeam9028>}, {9029, plain<ibeam9029>}, {9030, plain<ibeam9030>},
    {9031, plain<ibeam9031>}, {9032, plain<ibeam9032>}, {9033, plain<ibeam9033>}, {9034, plain<ibeam9034>}, {9035, plain<ibeam9035>},
    {9036, plain<ibeam9036>}, {9037, plain<ibeam9037>}, {9038, plain<ibeam9038>}, {9039, iotadefn}, {9040, plain<ibeam9040>},
    {9041, plain<ibeam9041>}, {9042, plain<ibeam9042>}, {9043, plain<ibeam9043>}, {9045, plain<ibeam9045>}, {9048, plain<ibeam9048>},
    {9049, plain<ibeam9049>}, {9052, plain<ibeam9052>}, {9053, plain<ibeam9053>}, {9054, plain<ibeam9054>}, {9055, nothing},
    {9056, plain<ibeam9056>}, {9057, plain<ibeam9057>}, {9058, plain<ibeam9058>}, {9059, plain<ibeam9059>}, {9060, plain<ibeam9060>},
    {9061, plain<ibeam9061>}, {9062, plain<ibeam9062>}, {9063, mixbeam}, {9064, plain<ibeam9064>}, {9065, plain<ibeam9065>},
    {9066, plain<ibeam9066>}, {9067, plain<ibeam9067>}, {9068, plain<ibeam9068>}, {9069, plain<ibeam9069>}, {9070, plain<ibeam9070>},
    {9071, plain<ibeam9071>}, {9072, plain<ibeam9072>}, {9073, plain<ibeam9073>}, {9074, plain<ibeam9074>}, {9075, plain<ibeam9075>},
    {9076, plain<ibeam9076>}, {9077, plain<ibeam9077>}, {9078, plain<ibeam9078>}, {9079, plain<ibeam9079>}, {9080, plain<ibeam9080>},
    {9081, plain<ibeam9081>}, {9082, plain<ibeam9082>}, {9083, plain<ibeam9083>}, {9084, plain<ibeam9084>}, {9085, plain<ibeam9085>},
    {9086, plain<ibeam9086>}, {9087, plain<ibeam9087>}, {9088, zilde}, {9090, plain<ibeam9090>}, {9100, plain<ibeam9100>},
    {9101, plain<ibeam9101>}, {9102, plain<ibeam9102>}, {9104, plain<ibeam9104>}, {9110, plain<ibeam9110>}, {9111, plain<ibeam9111>},
    {9112, plain<ibeam9112>}, {9113, plain<ibeam9113>}, {9114, plain<ibeam9114>}, {9115, plain<ibeam9115>}, {9116, plain<ibeam9116>},
    {9120, plain<ibeam9120>}, {9121, plain<ibeam9120>}, {9122, plain<ibeam9120>}, {9123, plain<ibeam9120>}, {9124, plain<ibeam9120>},
    {9125, plain<ibeam9120>}, {9130, plain<ibeam9130>}, {9131, plain<ibeam9130>}, {9132, plain<ibeam9130>}, {9133, plain<ibeam9130>},
    {9134, plain<ibeam9130>}, {9135, plain<ibeam9130>}, {9170, ixbeam}, {9171, ixbeam}, {9172, ixbeam},
    {9174, ixbeam}, {9180, ixbeam}, {9181, ixbeam}, {9182, ixbeam}, {9183, ixbeam},
    {9184, ixbeam}, {9185, ixbeam}, {9186, ixbeam}, {9191, rewriteswitch}, {9200, itixbeam},
    {9201, itixbeam}, {9202, itixbeam}, {9210, itixbeam}, {9211, itixbeam}, {9212, itixbeam},
    {9220, itixbeam}, {9221, itixbeam}, {9222, itixbeam}, {9230, itixbeam}, {9231, itixbeam},
    {9232, itixbeam}, {9302, nothing}, {9303, nothing}, {9304, nothing}, {9305, nothing},
    {9306, nothing}, {9307, nothing}, {9308, nothing}, {9309, nothing}, {9310, nothing},
    {9311, nothing}, {9312, nothing}, {9313, nothing}, {9314, nothing}, {9400, repeatswitch},
    {9401, repeattimed}, {9501, plain<ibeam9501>}, {9502, plain<ibeam9502>}, {9503, plain<ibeam9503>},
};

template <class T, size_t N>
const T* findbeam(const T (&table)[N], int32_t n) {
    const T* e = std::lower_bound(table, table + N, n, [](const T& x, int32_t v) { return x.number < v; });
    return e != table + N && e->number == n ? e : nullptr;
}

template <class T, size_t N>
constexpr bool ascending(const T (&table)[N]) {
    for (size_t i = 1; i < N; i++)
        if (table[i - 1].number >= table[i].number) return false;
    return true;
}
static_assert(ascending(mainbeams) && ascending(xbeams));

}  // namespace

int ibeamrule(int32_t number) {
    const IBeamEntry* e = findbeam(mainbeams, number);
    return e ? e->rule : -1;
}

bool ibeamexists(int32_t number) { return findbeam(mainbeams, number) || findbeam(xbeams, number); }

void ibeamvalence(int flags) {
    if ((flags & IBV_MONADIC) && left()) ibeamerr(ERR_SYNTAX, MSG_NOLEFT, 10);
    if ((flags & IBV_DYADIC) && !left()) ibeamerr(ERR_SYNTAX, MSG_NEEDLEFT, 11);
    if (flags & IBV_RAW) return;
    if (left()) vref_get(&reg(REG_LEFT).pocket, 75, 0);
    vref_get(&reg(REG_RIGHT).pocket, 75, 0);
}

void ibeamxop(int32_t number) {
    const XEntry* e = findbeam(xbeams, number);
    if (!e) aplerror(ERR_DOMAIN, 0, 0, "ibeamx", 1);
    e->fn(number);
}

// Never inlined: the stress check takes its frame as the live frames' boundary.
[[gnu::noinline]] void ibeamop() {
    W op = P(fnreg())[3];
    if (!isref(op) || !isarray(P(op))) ibeamerr(ERR_SYNTAX, MSG_SELECTION, 12);
    W* p = P(op);
    if (pocketcount(p) != 1) ibeamerr(ERR_LENGTH, MSG_SELECTION, 13);
    if (pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC)) ibeamerr(ERR_DOMAIN, MSG_SELECTION, 14);
    int32_t n = pock_scalarint(p, MSG_SELECTION);
    W f = fnreg();
    fnreg() = 0;
    _relpref(&f);
    if (const IBeamEntry* e = findbeam(mainbeams, n)) {
        ibeamvalence(e->rule);
        e->fn(n);
    } else if (n >= 9000 && n <= 9999) {
        ibeamxop(n);
    } else {
        ibeamerr(ERR_DOMAIN, MSG_SELECTION, 15);
    }
    if (DFLAGS & DF_STRESS) [[unlikely]]
        wscheckcursors(__builtin_frame_address(0));
    dropreg(REG_RIGHT);
    dropreg(REG_LEFT);
}
