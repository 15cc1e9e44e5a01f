// Interpreter events and the file-extension lists.
#include "state/event.h"

#include <cstdlib>

#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/services.h"
#include "state/settings.h"

namespace {

EventHandler handlers[ES_COUNT] = {buildid_hook};

JmpBuf* catchpoint;            // the recovery point of the handler now running
ProtectedLocal* catchbelow;    // the head of the protected locals when it started

// The handler's protected locals go before the jump, while their frames
// still exist.  (A handler that made a fresh workspace has emptied the chain.)
void catcher(uint32_t) {
    while (prothead && prothead != catchbelow) protdrop(prothead);
    fast_longjmp(*catchpoint, 1);
}

// Run one handler under its own recovery point; the error it raised, or 0.
uint32_t runhandler(EventHandler h, int code) {
    JmpBuf here;
    JmpBuf* const outer = catchpoint;
    ProtectedLocal* const outerbelow = catchbelow;
    const ErrorCallback saved = error_callback;
    uint32_t en;
    if (fast_setjmp(here) == 0) {
        catchpoint = &here;
        catchbelow = prothead;
        error_callback = catcher;
        en = static_cast<uint32_t>(h(code));
    } else {
        en = lasterr.en;
    }
    catchpoint = outer;
    catchbelow = outerbelow;
    error_callback = saved;
    return en;
}

}  // namespace

void event_sethandler(int slot, EventHandler fn) { handlers[slot] = fn; }

int event_addhandler(EventHandler fn) {
    for (int k = ES_OTHER + 1; k < ES_COUNT; ++k)
        if (!handlers[k] || handlers[k] == fn) {
            handlers[k] = fn;
            return k;
        }
    syserror(99, "code: %i ", ES_COUNT);
}

void event_signal(int code) {
    bool backwards = code == EV_EXIT || code == EV_RESETHOOKS;
    uint32_t first = 0;
    for (int k = 0; k < ES_COUNT; ++k) {
        EventHandler h = handlers[backwards ? ES_COUNT - 1 - k : k];
        if (!h) continue;
        uint32_t en = runhandler(h, code);
        if (!first) first = en;
    }
    if (first) aplerror(first, 0, 0, __FILE_NAME__, __LINE__);
}

// ---- file extensions ------------------------------------------------------------

ExtList wsextlist = {u"WSEXT", u".vws:", nullptr, nullptr, false};
ExtList cfextlist = {u"CFEXT", u".vcf:", nullptr, nullptr, false};

namespace {

size_t textlen(const char16_t* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// A heap copy of the first n units of s, or null when memory is short.
char16_t* heapcopy(const char16_t* s, size_t n) {
    char16_t* t = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
    if (!t) return nullptr;
    for (size_t i = 0; i < n; ++i) t[i] = s[i];
    t[n] = 0;
    return t;
}

const char16_t* getlist(ExtList* rec) {
    if (!rec->loaded) {
        const char16_t* v = get_setting(rec->setting, SET_USUAL);
        if (!v) v = rec->deflt;
        rec->list = heapcopy(v, textlen(v));
        rec->loaded = true;
    }
    return rec->list ? rec->list : u"";
}

const char16_t* getprimary(ExtList* rec, int refresh) {
    if (refresh || !rec->primary) {
        const char16_t* l = getlist(rec);
        size_t n = 0;
        while (l[n] && l[n] != u':') ++n;
        std::free(rec->primary);
        rec->primary = heapcopy(l, n);
    }
    return rec->primary ? rec->primary : u"";
}

const char16_t* setlist(ExtList* rec, W value) {
    if (value) evext_setlist(rec, value);
    return getlist(rec);
}

bool ischartype(uint32_t t) {
    return t == ET_CHAR8 || t == ET_WCHAR8 || t == ET_WCHAR16 || t == ET_WCHAR32;
}

// Character i of a simple character array, as one 16-bit unit.
char16_t charat(W* p, UW i) {
    const void* d = pdata(p);
    switch (ptype(p)) {
    case ET_WCHAR16: return static_cast<const char16_t*>(d)[i];
    case ET_WCHAR32: return static_cast<char16_t>(static_cast<const char32_t*>(d)[i]);
    default: return static_cast<const uint8_t*>(d)[i];
    }
}

}  // namespace

const char16_t* wsext_list(W value) { return setlist(&wsextlist, value); }
const char16_t* cfext_list(W value) { return setlist(&cfextlist, value); }
const char16_t* wsext_primary(int refresh) { return getprimary(&wsextlist, refresh); }
const char16_t* cfext_primary(int refresh) { return getprimary(&cfextlist, refresh); }

void evext_setlist(ExtList* rec, W value) {
    W* v = P(value);
    if (!isref(value) || !isarray(v) || prank(v) != 1) aplerror(ERR_RANK, 0, 0, "evext", __LINE__);
    UW n = pshape(v)[0];
    if (n == 0) aplerror(ERR_LENGTH, 0, 0, "evext", __LINE__);
    if (ptype(v) != ET_NESTED) aplerror(ERR_DOMAIN, 0, 0, "evext", __LINE__);
    const W* items = static_cast<const W*>(pdata(v));
    size_t units = n;   // separators and the terminator
    for (UW i = 0; i < n; ++i) {
        W* it = P(items[i]);
        if (!isref(items[i]) || !isarray(it)) aplerror(ERR_DOMAIN, 0, 0, "evext", __LINE__);
        if (prank(it) > 1) aplerror(ERR_RANK, 0, 0, "evext", __LINE__);
        if (!ischartype(ptype(it))) aplerror(ERR_DOMAIN, 0, 0, "evext", __LINE__);
        units += pocketcount(it);
    }
    std::free(rec->list);
    std::free(rec->primary);
    rec->primary = nullptr;
    rec->list = static_cast<char16_t*>(std::malloc(units * sizeof(char16_t)));
    rec->loaded = true;
    if (!rec->list) return;
    char16_t* out = rec->list;
    for (UW i = 0; i < n; ++i) {
        W* it = P(items[i]);
        if (i) *out++ = u':';
        for (UW k = 0, c = pocketcount(it); k < c; ++k) *out++ = charat(it, k);
    }
    *out = 0;
}

int pathsearch(ExtListFn list, ExtPrimaryFn primary, ExtTryFn attempt, const char16_t* name,
               void* data) {
    if (name) {
        // An extension: a "." after the last separator, and no separator at the end.
        size_t n = textlen(name);
        bool dot = false;
        for (size_t i = 0; i < n; ++i) {
            char16_t c = name[i];
            if (c == u'/' || c == u'\\' || c == u':') dot = false;
            else if (c == u'.') dot = true;
        }
        char16_t last = n ? name[n - 1] : 0;
        if (dot && last != u'/' && last != u'\\' && last != u':') return attempt(name, primary(0), data);
    }
    const char16_t* l = list(0);
    if (!*l) return 1;
    int r = 1;
    char16_t ext[256];
    for (;;) {
        size_t k = 0;
        bool fits = true;
        while (*l && *l != u':') {
            if (k < sizeof ext / sizeof ext[0] - 1) ext[k++] = *l;
            else fits = false;
            ++l;
        }
        ext[k] = 0;
        // An extension too long to hold is passed over, never tried cut short.
        if (fits) r = attempt(name, ext, data);
        if (r == 0 || !*l) return r;
        ++l;
    }
}
