// Class member statements: :Access and :Implements.
#include "classes/oo_fnstmt.h"

#include "classes/oo_core.h"
#include "classes/oo_fix.h"
#include "exec/scan.h"

namespace {

constexpr int32_t MSG_TARGETEND = 134, MSG_TARGETNAME = 135, MSG_SUBTARGET = 136;
constexpr int32_t MSG_NOTYPE = 141, MSG_BADCHAR = 142, MSG_BADRETURN = 143, MSG_NORETURN = 144, MSG_BADACCESS = 145, MSG_BADIMPL = 146, MSG_PROPNAMES = 147, MSG_BASEEXPECTED = 150,
                  MSG_CONFLICT = 151, MSG_TRIGNAMES = 152, MSG_ACCESSTWICE = 211, MSG_FURTHER = 215;

struct Keyword {
    const char16_t* name;
    W bit;
    W conflicts;   // the bits that may not stand with this one
};

// In table order: the order in which conflicts are reported.
constexpr Keyword accesswords[] = {
    {u"Public", FA_PUBLIC, 0x2001},          {u"Private", FA_PRIVATE, 0x2001},
    {u"Shared", FA_SHARED, 0x60},            {u"Instance", FA_INSTANCE, 0x60},
    {u"Overridable", FA_OVERRIDABLE, 0x28A42}, {u"Indexer", FA_INDEXER, 0x20A02},
    {u"Protected", FA_PROTECTED, 0x20A02},   {u"Override", FA_OVERRIDE, 0x20A02},
    {u"Final", FA_FINAL, 0x20A02},           {u"Readonly", FA_READONLY, 0x4000},
    {u"WebMethod", FA_WEBMETHOD, 0x100},
};

constexpr Keyword implwords[] = {
    {u"PropertyGet", FA_PROPGET, 0},   {u"PropertySet", FA_PROPSET, 0},  {u"PropertyShape", FA_PROPSHAPE, 0},
    {u"Constructor", FA_CTOR, 0},      {u"ClassConstructor", FA_CLASSCTOR, 0},
    {u"Destructor", FA_DTOR, 0},       {u"Validator", FA_VALIDATOR, 0}, {u"Trigger", FA_TRIGGER, 0},
    {u"Method", FA_METHOD, 0},         {u"Property", FA_PROPERTY, 0},
};

char32_t upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }

bool sameword(const char32_t* w, UW n, const char16_t* kw) {
    UW i = 0;
    for (; i < n && kw[i]; i++)
        if (upper(w[i]) != upper(char32_t(kw[i]))) return false;
    return i == n && !kw[i];
}

template <size_t N>
const Keyword* findword(const Keyword (&table)[N], const char32_t* w, UW n) {
    for (const Keyword& k : table)
        if (sameword(w, n, k.name)) return &k;
    return nullptr;
}

UW blanks(const char32_t* t, UW n, UW p) {
    while (p < n && (t[p] == U' ' || t[p] == U'\t')) p++;
    return p;
}

bool lineend(const char32_t* t, UW n, UW p) { return p >= n || t[p] == U'⍝'; }

UW name(const char32_t* t, UW n, UW p) { return p < n ? namelen(t + p, ET_WCHAR32, n - p) : 0; }

// A comma-separated list of names (qualified names allowed) up to the end of
// the line: its end, or 0 when it is not one.
UW namelist(const char32_t* t, UW n, UW p) {
    for (;;) {
        p = blanks(t, n, p);
        UW k = p < n ? dottedname(t + p, n - p, ET_WCHAR32, nullptr, nullptr) : 0;
        if (!k) return 0;
        p = blanks(t, n, p + k);
        if (lineend(t, n, p)) return p;
        if (t[p] != U',') return 0;
        p++;
    }
}

// A type name at p (dotted, possibly ending in "&"): its length, 0 when none.
UW typename_(const char32_t* t, UW n, UW p) {
    UW k = p < n ? dottedname(t + p, n - p, ET_WCHAR32, nullptr, nullptr) : 0;
    return k && p + k < n && t[p + k] == U'&' ? k + 1 : k;
}

}  // namespace

W clsaccesswords(const char32_t* text, UW n, UW* pos) {
    W flags = 0;
    for (UW p = blanks(text, n, *pos);; p = blanks(text, n, p)) {
        UW k = name(text, n, p);
        const Keyword* kw = k ? findword(accesswords, text + p, k) : nullptr;
        if (!kw) {
            *pos = p;
            return flags;
        }
        if (flags & kw->bit) fixreport(MSG_ACCESSTWICE);
        flags |= kw->bit;
        p += k;
    }
}

W clsaccessdefault(W flags) {
    if (!(flags & (FA_PUBLIC | FA_PRIVATE))) flags |= FA_PRIVATE;
    if (!(flags & (FA_SHARED | FA_INSTANCE))) flags |= FA_INSTANCE;
    if (flags & FA_WEBMETHOD) flags = (flags & ~FA_PRIVATE) | FA_PUBLIC | FA_INSTANCE;
    return flags;
}

void clsconflicts(W flags) {
    for (const Keyword& a : accesswords) {
        if (!(flags & a.bit)) continue;
        for (const Keyword& b : accesswords)
            if (&b != &a && (b.bit & a.conflicts & flags)) fixreport(MSG_CONFLICT, a.name, b.name);
    }
}

void clsstatement(const char32_t* text, UW n, UW pos, bool implements, W* flags, UW* target, UW* tlen) {
    *tlen = 0;
    if (!implements) {
        W given = clsaccessdefault(clsaccesswords(text, n, &pos));
        if (!lineend(text, n, blanks(text, n, pos))) return fixreport(MSG_BADACCESS);
        *flags = (*flags & ~ACCESSBITS) | (given & ACCESSBITS);
        return clsconflicts(*flags);
    }
    UW p = blanks(text, n, pos);
    UW k = name(text, n, p);
    const Keyword* kw = k ? findword(implwords, text + p, k) : nullptr;
    if (!kw) return fixreport(MSG_BADIMPL);
    p = blanks(text, n, p + k);
    switch (kw->bit) {
    case FA_PROPGET: case FA_PROPSET: case FA_PROPSHAPE: case FA_TRIGGER: case FA_METHOD: case FA_PROPERTY: {
        if (lineend(text, n, p) && kw->bit != FA_TRIGGER) break;
        // a trigger on every name of the space is a star alone
        if (kw->bit == FA_TRIGGER && p < n && text[p] == U'*') {
            if (!lineend(text, n, blanks(text, n, p + 1))) return fixreport(MSG_TRIGNAMES);
            *target = p, *tlen = 1;
            p = n;
            break;
        }
        UW end = namelist(text, n, p);
        if (!end) return fixreport(kw->bit == FA_TRIGGER ? MSG_TRIGNAMES : MSG_PROPNAMES);
        *target = p;
        while (end > p && (text[end - 1] == U' ' || text[end - 1] == U'\t')) end--;
        *tlen = end - p;
        p = end;
        break;
    }
    case FA_CTOR: {
        // ":Base" (any beginning of it) and the base constructor's argument
        UW w = p;
        while (w < n && text[w] != U' ' && text[w] != U'\'' && text[w] != U'⍝') w++;
        if (w > p) {
            static const char32_t base[] = U":BASE";
            bool ok = text[p] == U':' && w - p <= 5;
            for (UW i = 1; ok && i < w - p; i++) ok = upper(text[p + i]) == base[i];
            if (!ok) return fixreport(MSG_BASEEXPECTED);
            *target = p, *tlen = n - p;
        }
        p = n;
        break;
    }
    default: break;
    }
    *flags = (*flags & W(0x3F01FDE1)) | kw->bit;
    clsconflicts(*flags);
    if (!lineend(text, n, blanks(text, n, p))) fixreport(MSG_FURTHER);
}

int32_t clssignature(const char32_t* text, UW n, UW pos, UW* fn, UW* fnlen, SigParts* parts) {
    *fnlen = 0;
    if (parts) parts->rlen = 0;
    UW p = blanks(text, n, pos);
    bool arrow = false;
    for (UW i = p; !lineend(text, n, i); i++) arrow |= text[i] == U'←';
    if (arrow) {
        UW k = typename_(text, n, p);
        if (!k) return MSG_NORETURN;
        if (parts) parts->rtype = p, parts->rlen = k;
        p = blanks(text, n, p + k);
        if (p >= n || text[p] != U'←') return MSG_BADRETURN;
        p = blanks(text, n, p + 1);
    }
    UW k = p < n && text[p] == U'∇' ? 1 : p < n ? dottedname(text + p, n - p, ET_WCHAR32, nullptr, nullptr) : 0;
    if (!k) return MSG_BADCHAR;
    *fn = p, *fnlen = k;
    for (p = blanks(text, n, p + k); !lineend(text, n, p); p = blanks(text, n, p + 1)) {
        k = typename_(text, n, p);
        if (!k) return MSG_NOTYPE;
        UW type = p;
        p = blanks(text, n, p + k);
        UW m = name(text, n, p);
        if (parts && parts->param) parts->param(parts->user, type, k, p, m);
        p = blanks(text, n, p + m);
        if (lineend(text, n, p)) break;
        if (text[p] != U',') return MSG_BADCHAR;
    }
    return 0;
}

int32_t clsattribute(const char32_t* text, UW n, UW pos, UW* expr, UW* type, UW* tlen) {
    UW p = blanks(text, n, pos);
    if (p < n && text[p] == U'<') {
        UW close = p + 1;
        while (close < n && text[close] != U'>') close++;
        if (close >= n) return MSG_TARGETEND;
        UW q = blanks(text, n, p + 1);
        if (q == close) return MSG_TARGETNAME;
        UW k = name(text, n, q);
        if (!k || blanks(text, n, q + k) != close) return MSG_SUBTARGET;
        p = blanks(text, n, close + 1);
    }
    UW k = typename_(text, n, p);
    if (!k) return MSG_NOTYPE;
    *type = p, *tlen = k;
    p = blanks(text, n, p + k);
    *expr = lineend(text, n, p) ? n : p;
    return 0;
}
