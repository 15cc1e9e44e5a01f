// Display forms of values that are not arrays: namespaces show their ⎕DF text
// or full name, defined functions "∇" and their name, derived functions the
// glyphs or pieces they are built from.
#include "format/dispforms.h"

#include <cstring>
#include <iterator>

#include "classes/oo_core.h"
#include "exec/apply.h"
#include "exec/bind.h"
#include "exec/defn.h"
#include "exec/dscan.h"
#include "exec/idioms.h"
#include "format/display.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/quadsym.h"

void (*dispfnlines)();

namespace {

constexpr W NSF_NULLREF = 0x100;   // a null reference
constexpr W NSF_DMXREC = 0x800;    // a diagnostic record
constexpr W CODE_OPPRIM = 112;     // codes below are primitives with a glyph
constexpr W CODE_SYSOPFIRST = 240;
constexpr W CODE_VARIANT = 252;
constexpr W CODE_SPACEOP = 183;    // shown as the operator of code 68
constexpr W CODE_SHOWNAS = 68;

void replace(W* slot, W* form) {
    slotrelease(slot);
    *slot = A(form);
}

// "∇" and the name of node, as 16-bit characters.
W* nablaname(W* node) {
    UW n = symnamelen(node);
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(node)));
    W* z = getarray(ET_WCHAR16, 1, n + 1);
    pshape(z)[0] = n + 1;
    char16_t* d = static_cast<char16_t*>(pdata(z));
    d[0] = u'∇';
    const char16_t* s = symname(P(keep.pocket));
    for (UW i = 0; i < n; i++) d[i + 1] = s[i];
    protdrop(&keep);
    return z;
}

int refdisplay(W* slot);

// The full name of a namespace as a 16-bit character vector.
W* fullname(W* ns) {
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(ns)));
    UW n = nspathput(ns, nullptr);
    W* z = getarray(ET_WCHAR16, 1, n);
    pshape(z)[0] = n;
    nspathput(P(keep.pocket), static_cast<char16_t*>(pdata(z)) + n);
    protdrop(&keep);
    return z;
}

// A cast view shows as the class it views its instance as, "⎕CLASS" and the
// instance, each in its own display form.
void castdisplay(W* slot, W* view) {
    W cast = ooinfoitem(view, CI_CAST);
    ProtectedLocal form[3];   // the class's, the word's, the instance's
    protpushn(form, 3);
    form[0].pocket = si_ref(P(cast)[DR_LEFT]);
    form[2].pocket = si_ref(P(cast)[DR_RIGHT]);
    refdisplay(&form[0].pocket);
    refdisplay(&form[2].pocket);
    form[1].pocket = A(mkwstr(u"⎕CLASS"));
    W* z = getarray(ET_NESTED, 1, 3);
    pshape(z)[0] = 3;
    for (int i = 0; i < 3; i++) {
        static_cast<W*>(pdata(z))[i] = form[i].pocket;
        form[i].pocket = 0;
    }
    for (ProtectedLocal& f : form) protdrop(&f);
    replace(slot, z);
}

// Display text of a namespace or a reference to one.
int refdisplay(W* slot) {
    W* ns = nsderef(P(*slot));
    if (!ns || !isnamespace(ns)) return 0;
    if (ns[NS_FLAGS] & NSF_DMXREC) return disphooks.displayform && disphooks.displayform(slot);
    if (isref(ns[NS_DF])) {
        replace(slot, P(si_ref(ns[NS_DF])));
        return 1;
    }
    if (ns[NS_FLAGS] & NSF_NULLREF) {
        replace(slot, mkcstr8("[Null]"));
        return 1;
    }
    if ((ns[NS_FLAGS] & OOF_CAST) && isref(ooinfoitem(ns, CI_CAST))) {
        castdisplay(slot, ns);
        return 1;
    }
    replace(slot, fullname(ns));
    return 1;
}

// The text of idiom n (its stand-in for 0.5 written out).
W* idiomform(W n) {
    if (n >= W(NIDIOMS) || !idiomtexts[n][0]) APLERR(ERR_NONCE);
    char32_t t[64];
    UW k = 0;
    for (const char16_t* c = idiomtexts[n]; *c; c++) {
        if (*c != IDIOM_HALF) {
            t[k++] = *c;
            continue;
        }
        for (const char* d = "0.5"; *d; d++) t[k++] = char32_t(*d);
    }
    t[k] = 0;
    return mkstr32(t);
}

}  // namespace

W* idiomdfnsource(W v) {
    ProtectedLocal keep[2];   // the value, its idiom's text
    protpushn(keep, 2);
    keep[0].pocket = si_ref(v);
    keep[1].pocket = A(idiomform(P(v)[DR_LEFT] - CODE_IDIOMFIRST));
    W* name = idiomdfnname(keep[0].pocket);
    UW n = name ? symnamelen(name) + 1 : 0, k = pocketcount(P(keep[1].pocket));
    W* z = getarray(ET_WCHAR32, 1, n + k);
    pshape(z)[0] = n + k;
    char32_t* d = static_cast<char32_t*>(pdata(z));
    if (n) {
        const char16_t* s = symname(idiomdfnname(keep[0].pocket));
        for (UW i = 0; i + 1 < n; i++) d[i] = s[i];
        d[n - 1] = U'←';
    }
    std::memcpy(d + n, pdata(P(keep[1].pocket)), k * sizeof(char32_t));
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    return z;
}

namespace {

// Such an idiom on its own is listed as a dfn is: its text in the del form,
// lines separated by carriage returns.
W* idiomlisting(W v) {
    static constexpr char32_t nabla[] = U"     ∇";
    constexpr UW lead = std::size(nabla) - 1;
    ProtectedLocal text;
    protpush(&text, A(idiomdfnsource(v)));
    UW k = pocketcount(P(text.pocket));
    W* z = getarray(ET_WCHAR32, 1, 2 * lead + k + 1);
    pshape(z)[0] = 2 * lead + k + 1;
    char32_t* d = static_cast<char32_t*>(pdata(z));
    std::memcpy(d, nabla, lead * sizeof(char32_t));
    std::memcpy(d + lead, pdata(P(text.pocket)), k * sizeof(char32_t));
    d[lead + k] = 13;
    std::memcpy(d + lead + k + 1, nabla, lead * sizeof(char32_t));
    protdrop(&text);
    return z;
}

// One part of a derived function: a pocket itself, a primitive's glyph, a
// system function's or operator's name.
W fncodetext(W x) {
    if (isref(x)) return si_ref(x);
    if (x == CODE_SPACEOP) x = CODE_SHOWNAS;
    if (x < CODE_OPPRIM) {
        W* z = getarray(ET_WCHAR32, 0, 1);
        *static_cast<char32_t*>(pdata(z)) = tokensymbols[x];
        return A(z);
    }
    if (x == CODE_VARIANT) {
        W* z = getarray(ET_WCHAR32, 0, 1);
        *static_cast<char32_t*>(pdata(z)) = U'⍠';
        return A(z);
    }
    if (x >= CODE_IDIOMFIRST) return A(idiomform(x - CODE_IDIOMFIRST));
    const char16_t* name = x < CODE_SYSOPFIRST ? sysname_fromcode(uint32_t(239 - x), SNK_FN)
                                               : sysname_fromcode(uint32_t(x - CODE_SYSOPFIRST), SNK_OP);
    if (!name || !*name) APLERR(ERR_NONCE);
    return A(mkwstr(name));
}

// A function bound to the namespace it runs in (ns.f) shows as that
// namespace's full name, a period and the function: the record in slot
// becomes (name, code 68, function).
void namespacefirst(W* slot) {
    W* ns = isref(P(*slot)[DR_RIGHT]) ? nsderef(P(P(*slot)[DR_RIGHT])) : nullptr;
    if (!ns || !isnamespace(ns)) return;
    ProtectedLocal name;
    protpush(&name, A(fullname(ns)));
    pocketunshare(slot);
    W* d = P(*slot);
    W old = d[DR_RIGHT];
    d[DR_RIGHT] = d[DR_LEFT];
    d[DR_LEFT] = name.pocket;
    d[DR_OP] = CODE_SHOWNAS;
    name.pocket = 0;
    protdrop(&name);
    _relpref(&old);
}

// A derived function or a train: the glyphs when every part is a primitive,
// else a vector of its parts' forms (a train's are its tines).
int dispderived(W* slot) {
    if (disphooks.derivedform && disphooks.derivedform(slot)) return 1;
    // a method reached through an instance, bound to it, shows as so bound
    if (W m = P(*slot)[DR_LEFT]; P(*slot)[DR_OP] == CODE_SPACEOP && isref(m) && pkind(P(m)) == PK_DERIVED &&
                                 P(m)[DR_OP] == CODE_NSFN)
        replace(slot, P(si_ref(m)));
    if (P(*slot)[DR_OP] == CODE_NSFN) namespacefirst(slot);
    W* d = P(*slot);
    // the words of the parts that are present: pockets among them may move
    int present[3], n = 0;
    bool glyphs = true;
    for (int w : {DR_LEFT, DR_OP, DR_RIGHT})
        if (W x = d[w]) {
            present[n++] = w;
            glyphs = glyphs && !isref(x) && x < CODE_OPPRIM;
        }
    if (!n) return 0;
    if (glyphs) {
        W* z = getarray(ET_WCHAR32, 1, UW(n));
        pshape(z)[0] = UW(n);
        d = P(*slot);
        for (int i = 0; i < n; i++) static_cast<char32_t*>(pdata(z))[i] = tokensymbols[d[present[i]]];
        replace(slot, z);
        return 1;
    }
    // a vector of the parts; its items show in their own right
    ProtectedLocal v;
    protpush(&v, A(getarray(ET_NESTED, 1, UW(n))));
    pshape(P(v.pocket))[0] = UW(n);
    for (int i = 0; i < n; i++) {
        W t = fncodetext(P(*slot)[present[i]]);
        static_cast<W*>(pdata(P(v.pocket)))[i] = t;
    }
    pocketsimplify(&v.pocket);
    replace(slot, P(v.pocket));
    v.pocket = 0;
    protdrop(&v);
    return 1;
}

// An unnamed dfn: its lines, carriage returns between them.  The lister
// works on the right and result registers, which are put back.
int dfnsource(W* slot) {
    if (!dispfnlines) return 0;
    ProtectedLocal keep[2];
    protpushn(keep, 2);
    for (int i = 0; i < 2; i++) {
        RegisterSlot& r = reg(i ? REG_RESULT : REG_RIGHT);
        keep[i].pocket = r.pocket;
        keep[i].data = r.data;
        keep[i].cursor = r.cursor;
        r.pocket = r.data = r.cursor = 0;
    }
    reg(REG_RIGHT).pocket = si_ref(*slot);
    dispfnlines();
    W* lines = P(reg(REG_RESULT).pocket);
    UW n = pocketcount(lines), total = n ? n - 1 : 0;
    for (UW i = 0; i < n; i++) total += pocketcount(P(static_cast<W*>(pdata(lines))[i]));
    static char32_t* text;
    static UW textcap;
    growbuffer(text, textcap, total + 1);
    UW k = 0;
    for (UW i = 0; i < n; i++) {
        if (i) text[k++] = 13;
        W* line = P(static_cast<W*>(pdata(lines))[i]);
        k += arrtostr32(line, text + k, pocketcount(line));
    }
    W* z = getarray(ET_WCHAR32, 1, k);
    pshape(z)[0] = k;
    std::memcpy(pdata(z), text, k * sizeof(char32_t));
    replace(slot, z);
    for (int i = 0; i < 2; i++) {
        RegisterSlot& r = reg(i ? REG_RESULT : REG_RIGHT);
        slotrelease(&r.pocket);
        r.pocket = keep[i].pocket;
        r.data = keep[i].data;
        r.cursor = keep[i].cursor;
        keep[i].pocket = 0;
    }
    prot_cutback(&keep[1]);
    return 1;
}

}  // namespace

int dispform(W* slot, int top) {
    W* p = P(*slot);
    // a function value: a derived record that holds only the function
    if (pkind(p) == PK_DERIVED && !p[DR_OP] && (!p[DR_RIGHT] || idiomdfnname(*slot)) && p[DR_LEFT]) {
        W f = p[DR_LEFT];
        if (top && isidiomdfnvalue(*slot)) {
            replace(slot, idiomlisting(*slot));
            return DISP_LINES;
        }
        // in an array a named one shows as other named dfns do
        if (W* node = idiomdfnname(*slot)) {
            replace(slot, nablaname(node));
            return 1;
        }
        if (!isref(f)) {
            replace(slot, P(fncodetext(f)));
            return 1;
        }
        replace(slot, P(si_ref(f)));
        return dispform(slot, top);
    }
    switch (pkind(p)) {
    case PK_FRAME:
        if (ptag(p) == TAG_DFN) {
            // on its own a dfn is listed; in an array it shows as its name or its text
            if (top) return 0;
            W* node = fnnamesym(*slot);
            if (!node) return dfnsource(slot);
            replace(slot, nablaname(node));
            return 1;
        }
        return refdisplay(slot);
    case PK_FUNCTION: {
        W* node = top ? nullptr : fnnamesym(*slot);
        if (!node) return 0;
        replace(slot, nablaname(node));
        return 1;
    }
    case PK_DERIVED: return dispderived(slot);
    case PK_SYMBOL: {
        UW n = symnamelen(p);
        W* z = getarray(ET_WCHAR16, 1, n);
        pshape(z)[0] = n;
        p = P(*slot);
        const char16_t* s = symname(p);
        for (UW i = 0; i < n; i++) static_cast<char16_t*>(pdata(z))[i] = s[i];
        replace(slot, z);
        return 1;
    }
    default: return refdisplay(slot);
    }
}
