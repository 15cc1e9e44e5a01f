// The recent-workspace list on the per-user settings.
#include "session/recentws.h"

#include <cstdio>
#include <string>

#include "appshell/w3task.h"
#include "format/utf.h"
#include "wsimage/syscmd.h"

using T16 = std::char_traits<char16_t>;

static char16_t names[RECENTWSMAX][RECENTWSCAP];
static int length = -1;   // the list's length; -1 before it is made

static void valuename(int i, char16_t* out) {
    char n[32];
    int k = std::snprintf(n, sizeof n, "files\\last_ws%d", i);
    for (int j = 0; j <= k; j++) out[j] = char16_t(n[j]);
}

void recentws_load() {
    if (length >= 0) return;
    int64_t n = filestacksize();
    length = n < 0 || n > RECENTWSMAX ? 10 : int(n);
    for (int i = 0; i < length; i++) {
        char16_t vn[32];
        valuename(i, vn);
        // Names of up to 255 characters, as the store gives them.
        if (regreadbase(vn, names[i], 256) <= 0) break;
    }
}

int recentws_count() {
    int n = 0;
    while (n < length && names[n][0]) n++;
    return n;
}

const char16_t* recentws_name(int i) { return i >= 0 && i < recentws_count() ? names[i] : nullptr; }

void recentws_save() {
    for (int i = 0, n = recentws_count(); i < n; i++) {
        char16_t vn[32];
        valuename(i, vn);
        regwritestring(vn, names[i]);
    }
}

static char16_t fold(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

static bool sameignoringcase(const char16_t* a, const char16_t* b) {
    for (; *a && fold(*a) == fold(*b); a++, b++) {}
    return fold(*a) == fold(*b);
}

void recentws_add(const char16_t* name) {
    if (length <= 0 || !*name) return;
    char16_t front[RECENTWSCAP];
    size_t k = T16::length(name);
    if (k >= RECENTWSCAP) k = RECENTWSCAP - 1;
    T16::copy(front, name, k);
    front[k] = 0;
    int n = recentws_count(), at = n < length ? n : length - 1;   // the slot that gives way
    for (int i = 0; i < n; i++)
        if (sameignoringcase(names[i], front)) {
            at = i;   // the entry itself moves, as it was written
            T16::copy(front, names[i], RECENTWSCAP);
            break;
        }
    for (int i = at; i > 0; i--) T16::copy(names[i], names[i - 1], RECENTWSCAP);
    T16::copy(names[0], front, RECENTWSCAP);
}

void recentws_addcurrent() {
    char32_t id[RECENTWSCAP];
    UW n = wsidtext(id, RECENTWSCAP - 1);
    char16_t name[2 * RECENTWSCAP + 1];
    name[towide(name, 2 * RECENTWSCAP, id, n, ET_WCHAR32, 1)] = 0;
    recentws_add(name);
}

void recentws_free() {
    for (auto& nm : names) nm[0] = 0;
    length = -1;
}

void recentws_end() {
    recentws_save();
    recentws_free();
}

size_t recentws_text(const char16_t* name, int index, char16_t* buf, size_t size) {
    if (size == 0) return 0;
    std::u16string t;
    if (index >= 0 && index <= 8) t = u"&" + std::u16string(1, char16_t(u'1' + index)) + u" " + name;
    else if (index == 9) t = std::u16string(u"1&0 ") + name;
    else if (index >= 10) t = name;
    else if (const char16_t* sep = T16::find(name, T16::length(name), u'\\')) {
        while (const char16_t* next = T16::find(sep + 1, T16::length(sep + 1), u'\\')) sep = next;
        std::u16string file(sep + 1);
        file = file.substr(0, file.find(u'.'));
        t = file + u" in " + std::u16string(name, sep);
    } else {
        t = name;
    }
    size_t n = t.size() < size ? t.size() : size - 1;
    t.copy(buf, n);
    buf[n] = 0;
    return n;
}
