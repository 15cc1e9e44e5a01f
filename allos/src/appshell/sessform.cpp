// The session form's rules that need no window.
#include "appshell/sessform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "appshell/captions.h"
#include "appshell/w3task.h"
#include "state/settings.h"

namespace {

// The show commands of a top-level window.
constexpr int SHOWNORMAL = 1, SHOWMINIMIZED = 2, SHOWMAXIMIZED = 3, MINIMIZE = 6, SHOWMINNOACTIVE = 7,
              FORCEMINIMIZE = 11;

using T16 = std::char_traits<char16_t>;

bool is16(const char16_t* s, const char16_t* word) { return T16::compare(s, word, T16::length(word) + 1) == 0; }

bool startswith16(const char16_t* s, const char16_t* word) {
    size_t n = T16::length(word);
    return T16::length(s) >= n && T16::compare(s, word, n) == 0;
}

size_t caption(const char16_t* name, const char16_t* def, const char16_t* title, char16_t* out, size_t cap) {
    char16_t tmpl[CAPTIONTEMPLATECAP];
    captiontemplate(name, def, tmpl);
    size_t n = captionexpand(tmpl, title, out, cap - 1);
    out[n] = 0;
    return n;
}

// A setting of at most max characters into out, else def.
void settingor(const char16_t* name, size_t max, const char16_t* def, char16_t* out, size_t cap) {
    const char16_t* v = get_setting(name, SET_USUAL);
    size_t n = v ? std::min(T16::length(v), max) : 0;
    if (!n) v = def, n = T16::length(def);
    n = std::min(n, cap - 1);
    T16::copy(out, v, n);
    out[n] = 0;
}

int refusals;
int busy;

}  // namespace

SessionKind sessionkindfor(bool stdinredirected, uint32_t ow, int servicelevel, int count,
                           const char16_t* const* items) {
    if (stdinredirected || servicelevel > 0) return SESS_CONSOLE;
    for (int i = 0; i < count; i++)
        if (is16(items[i], u"-C") || is16(items[i], u"-script") || startswith16(items[i], u"APL_Service"))
            return SESS_CONSOLE;
    return ow & OW_NOSESSION ? SESS_REFUSAL : SESS_WINDOW;
}

bool sessminmaxshow(int showcmd) {
    switch (showcmd) {
    case SHOWMINIMIZED:
    case SHOWMAXIMIZED:
    case MINIMIZE:
    case SHOWMINNOACTIVE:
    case FORCEMINIMIZE: return true;
    }
    return false;
}

SessRect sessrestorerect(int w, int h) { return {0, 0, 2 * w / 3, h / 2}; }

size_t sessioncaptiontext(char16_t* out, size_t cap) {
    return caption(u"SESSION", u"{WSID} {SNSID}- {PRODUCT}", u"Session", out, cap);
}

size_t traycaptiontext(char16_t* out, size_t cap) { return caption(u"SysTray", u"{WSID} Settings", nullptr, out, cap); }

void runtimerefusaltext(char16_t* text, char16_t* title) {
    constexpr size_t TEXTMAX = 510, TITLEMAX = 126;
    char16_t raw[TEXTMAX + 1];
    settingor(u"RunTimeError", TEXTMAX,
              u"This Quorel APL runtime application has attempted to use the APL session and will therefore be "
              u"closed.",
              raw, sizeof raw / sizeof raw[0]);
    size_t k = 0;
    for (const char16_t* s = raw; *s; s++) {
        if (s[0] == u'\\' && s[1] == u'n') {
            text[k++] = u' ';
            text[k++] = u'\n';
            s++;
        } else {
            text[k++] = *s;
        }
    }
    text[k] = 0;
    settingor(u"RunTimeTitle", TITLEMAX, PRODUCTTITLE, title, REFUSALTITLECAP);
}

bool runtimerefusalfirst() { return refusals++ == 0; }

void runtimerefusalreset() { refusals = 0; }

bool isthirdclick(int x, int y, int x0, int y0, uint32_t now, uint32_t dbltime, uint32_t limit) {
    constexpr int NEAR = 5;
    return std::abs(x - x0) < NEAR && std::abs(y - y0) < NEAR && now - dbltime < limit;
}

int busycount(int mode) {
    if (mode < 0) busy = 0;
    else if (mode == 0) busy = std::max(busy - 1, 0);
    else busy++;
    return busy;
}

SessScrollBars sessscrollbars(int64_t lines, int64_t offset, int64_t rows, int64_t cols, int64_t widest,
                              int64_t firstcol) {
    SessScrollBars b{};
    b.vmax = offset < 0 ? lines - offset : std::max(lines, rows);
    b.vpage = rows;
    b.vpos = lines - offset - rows + 1;
    b.setvertical = b.vpos != 0;
    b.hmax = std::max(cols, widest) - 1;
    b.hpage = cols;
    b.hpos = cols >= widest ? 0 : firstcol;
    return b;
}

int sessmenudigit(int vk, int count) {
    int digit = vk - '0';
    return digit >= 1 && digit <= 9 && digit <= count ? digit - 1 : -1;
}

uint32_t sessstateflags(uint32_t flags, int state, uint32_t minbit, uint32_t maxbit) {
    flags &= ~(minbit | maxbit);
    return flags | (state == 1 ? minbit : state == 2 ? maxbit : 0);
}

int sessstateshow(uint32_t flags, uint32_t minbit, uint32_t maxbit) {
    return flags & minbit ? SHOWMINIMIZED : flags & maxbit ? SHOWMAXIMIZED : SHOWNORMAL;
}

int windowrectparse(const char16_t* text, int32_t r[4]) {
    constexpr size_t MAXTEXT = 32;
    if (!text || T16::length(text) >= MAXTEXT) return 0;
    int fields = 0;
    for (const char16_t* p = text; *p && fields < 4;) {
        while (*p == u',' || *p == u' ') p++;
        if (!*p) break;
        bool negative = *p == u'-';
        if (negative) p++;
        if (*p < u'0' || *p > u'9') break;
        int64_t v = 0;
        for (; *p >= u'0' && *p <= u'9'; p++) v = std::min<int64_t>(v * 10 + (*p - u'0'), INT32_MAX);
        r[fields++] = int32_t(negative ? -v : v);
        if (*p && *p != u',') break;
    }
    return fields;
}

void windowrecttext(const int32_t r[4], char16_t* out, size_t cap) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", r[0], r[1], r[2], r[3]);
    size_t k = 0;
    for (int i = 0; i < n && k + 1 < cap; i++) out[k++] = char16_t(buf[i]);
    if (cap) out[k] = 0;
}
