// Caption templates and their fields.
#include "appshell/captions.h"

#include <cstdio>
#include <string>

#include "exec/startparm.h"
#include "memory/pocket.h"
#include "platform/penv.h"
#include "state/nspath.h"
#include "state/settings.h"
#include "state/space.h"
#include "wsimage/syscmd.h"

const char16_t PRODUCTTITLE[] = u"Quorel Vessa-64";

namespace {

using T16 = std::char_traits<char16_t>;

enum Field : int { F_TITLE, F_WSID, F_SNSID, F_PRODUCT, F_VER_A, F_VER_B, F_VER_C, F_PID, F_CHARS, F_BITS, F_NSID, F_SCHARS };

const char16_t* title;

size_t putnumber(long long v, char16_t* out, size_t cap) {
    char b[24];
    int n = std::snprintf(b, sizeof b, "%lld", v);
    size_t k = size_t(n) < cap ? size_t(n) : cap;
    for (size_t i = 0; i < k; i++) out[i] = char16_t(b[i]);
    return k;
}

size_t puttext(const char16_t* s, size_t n, char16_t* out, size_t cap) {
    size_t k = n < cap ? n : cap;
    T16::copy(out, s, k);
    return k;
}

// The current namespace's name in parentheses, without "#." when short is
// set (the root alone then gives nothing); shown only when more than the
// parentheses fit.
size_t putspace(bool brief, char16_t* out, size_t cap) {
    constexpr UW NSNAMECAP = 256;
    char16_t name[NSNAMECAP];
    W* ns = curns();
    UW n = nspathput(ns, nullptr);
    if (n > NSNAMECAP) n = NSNAMECAP;
    else nspathput(ns, name + n);
    const char16_t* s = name;
    if (brief) {
        if (n == 1 && name[0] == u'#') return 0;
        if (n >= 2 && name[0] == u'#' && name[1] == u'.') s += 2, n -= 2;
    }
    if (cap <= 2) return 0;
    out[0] = u'(';
    size_t k = puttext(s, n, out + 1, cap - 2);
    out[k + 1] = u')';
    return k + 2;
}

size_t writefield(intptr_t field, char16_t* out, size_t cap) {
    switch (field) {
    case F_TITLE: return title ? puttext(title, T16::length(title), out, cap) : 0;
    case F_WSID: {
        char32_t w[APLFOLDERCAP * 2];
        UW n = wsidtext(w, UW(sizeof w / sizeof w[0]));
        size_t k = 0;
        // Characters beyond 16 bits are not among those a name may hold.
        for (UW i = 0; i < n && k < cap; i++) out[k++] = char16_t(w[i]);
        return k;
    }
    case F_SNSID: return putspace(true, out, cap);
    case F_NSID: return putspace(false, out, cap);
    case F_PRODUCT: return puttext(PRODUCTTITLE, 15, out, cap);
    case F_VER_A: return putnumber(17, out, cap);
    case F_VER_B: return putnumber(1, out, cap);
    case F_VER_C: return putnumber(37353, out, cap);
    case F_PID: return putnumber(penv_pid(), out, cap);
    case F_CHARS: return puttext(u"Unicode", 7, out, cap);
    case F_BITS: return putnumber(64, out, cap);
    case F_SCHARS: return puttext(u"U", 1, out, cap);
    }
    return 0;
}

const BraceEntry fields[] = {
    {u"TITLE", F_TITLE}, {u"WSID", F_WSID}, {u"SNSID", F_SNSID}, {u"PRODUCT", F_PRODUCT},
    {u"VER_A", F_VER_A}, {u"VER_B", F_VER_B}, {u"VER_C", F_VER_C}, {u"PID", F_PID},
    {u"CHARS", F_CHARS}, {u"BITS", F_BITS},   {u"NSID", F_NSID},   {u"SCHARS", F_SCHARS},
    {nullptr, 0},
};
const BraceTable captionfields{fields, writefield, nullptr, nullptr};

// The setting Captions\<name> into out when it fits (at most 1022
// characters): 1; 0 when it is longer, -1 when there is none.
int lookup(const char16_t* name, char16_t* out) {
    char16_t key[CAPTIONTEMPLATECAP];
    size_t n = T16::length(name);
    if (n > CAPTIONTEMPLATECAP - 10) n = CAPTIONTEMPLATECAP - 10;
    T16::copy(key, u"Captions\\", 9);
    T16::copy(key + 9, name, n);
    key[9 + n] = 0;
    const char16_t* v = get_setting(key, SET_USUAL);
    out[0] = 0;
    if (!v) return -1;
    size_t len = T16::length(v);
    if (len > CAPTIONTEMPLATECAP - 2) return 0;
    T16::copy(out, v, len + 1);
    return 1;
}

}  // namespace

void captiontemplate(const char16_t* name, const char16_t* def, char16_t* out) {
    bool ibeam = T16::compare(name, u"IBEAM", 6) == 0;
    // A window's own value, even one too long to use, is its template.
    if (!ibeam && lookup(name, out) >= 0) return;
    if (lookup(ibeam ? name : u"default", out) > 0) return;
    size_t n = T16::length(def);
    if (n > CAPTIONTEMPLATECAP - 1) n = CAPTIONTEMPLATECAP - 1;
    T16::copy(out, def, n);
    out[n] = 0;
}

size_t captionexpand(const char16_t* tmpl, const char16_t* t, char16_t* out, size_t cap) {
    title = t;
    size_t n = expandbraces(tmpl, out, cap, &captionfields);
    title = nullptr;
    return n;
}

size_t captionexpandwith(const char16_t* tmpl, const char16_t* t, const BraceTable* own, char16_t* out, size_t cap) {
    const BraceTable chain{own->entries, own->write, own->fallback, &captionfields};
    title = t;
    size_t n = expandbraces(tmpl, out, cap, &chain);
    title = nullptr;
    return n;
}
