// The regular-expression library binding.
#include "format/rxlib.h"

#include <cstdlib>
#include <cstring>
#include <pcre.h>

#include "platform/psignal.h"

struct RxCode {
    pcre* re;
    pcre_extra* extra;
};

RxCode* rx_compile(const char* pattern, size_t len, uint32_t options, const char** err, int* erroffset) {
    // the library reads a 0-ended pattern; an embedded NUL is written \x00
    char stackbuf[512];
    size_t need = len * 6 + 1;
    char* text = need <= sizeof stackbuf ? stackbuf : static_cast<char*>(std::malloc(need));
    if (!text) {
        *err = "out of memory";
        *erroffset = 0;
        return nullptr;
    }
    size_t k = 0;
    for (size_t i = 0; i < len; i++) {
        if (pattern[i]) {
            text[k++] = pattern[i];
        } else {
            std::memcpy(text + k, "\\x00", 4);
            k += 4;
        }
    }
    text[k] = 0;
    int o = PCRE_UTF8 | (options & RXC_CASELESS ? PCRE_CASELESS : 0) | (options & RXC_MULTILINE ? PCRE_MULTILINE : 0) |
            (options & RXC_DOTALL ? PCRE_DOTALL : 0) | (options & RXC_UNGREEDY ? PCRE_UNGREEDY : 0) |
            (options & RXC_UCP ? PCRE_UCP : 0) | (options & RXC_ANCHORED ? PCRE_ANCHORED : 0);
    int code;
    pcre* re = pcre_compile2(text, o, &code, err, erroffset, nullptr);
    if (text != stackbuf) std::free(text);
    if (!re) return nullptr;
    const char* studyerr = nullptr;
    pcre_extra* extra = pcre_study(re, 0, &studyerr);
    RxCode* c = static_cast<RxCode*>(std::malloc(sizeof(RxCode)));
    if (!c) {
        pcre_free_study(extra);
        pcre_free(re);
        *err = "out of memory";
        *erroffset = 0;
        return nullptr;
    }
    *c = RxCode{re, extra};
    return c;
}

int rx_search(const RxCode* code, const char* subject, size_t len, size_t start, uint32_t options, int* ovector,
              int ovsize) {
    int o = (options & RXE_NOTBOL ? PCRE_NOTBOL : 0) | (options & RXE_NOTEOL ? PCRE_NOTEOL : 0) |
            (options & RXE_NOTEMPTY_ATSTART ? PCRE_NOTEMPTY_ATSTART : 0) |
            (options & RXE_CHECKED ? PCRE_NO_UTF8_CHECK : 0);
    if (len > 0x7FFFFFFF || start > len) return -2;
    pcre_extra x = code->extra ? *code->extra : pcre_extra{};
    x.flags |= PCRE_EXTRA_MATCH_LIMIT_RECURSION;
    x.match_limit_recursion = rx_depthlimit();
    int r = pcre_exec(code->re, &x, subject, int(len), int(start), o, ovector, ovsize);
    if (r == PCRE_ERROR_NOMATCH) return -1;
    if (r < 0) return r == -1 ? -2 : r;
    // groups past the last one set are unset
    for (int i = 2 * (r ? r : ovsize / 3); i < 2 * (ovsize / 3); i++) ovector[i] = -1;
    return r;
}

int rx_groups(const RxCode* code) {
    int n = 0;
    pcre_fullinfo(code->re, code->extra, PCRE_INFO_CAPTURECOUNT, &n);
    return n;
}

int rx_groupnumber(const RxCode* code, const char* name) {
    int n = pcre_get_stringnumber(code->re, name);
    return n < 0 ? -1 : n;
}

void rx_eachname(const RxCode* code, void (*fn)(int number, const char* name, void* data), void* data) {
    int count = 0, size = 0;
    const unsigned char* table = nullptr;
    pcre_fullinfo(code->re, code->extra, PCRE_INFO_NAMECOUNT, &count);
    pcre_fullinfo(code->re, code->extra, PCRE_INFO_NAMEENTRYSIZE, &size);
    pcre_fullinfo(code->re, code->extra, PCRE_INFO_NAMETABLE, &table);
    for (int i = 0; i < count; i++) {
        const unsigned char* e = table + i * size;
        fn(e[0] << 8 | e[1], reinterpret_cast<const char*>(e + 2), data);
    }
}

void rx_free(RxCode* code) {
    if (!code) return;
    pcre_free_study(code->extra);
    pcre_free(code->re);
    std::free(code);
}

void rx_framehooks(void* (*alloc)(size_t), void (*release)(void*)) {
    pcre_stack_malloc = alloc;
    pcre_stack_free = release;
}

unsigned long rx_depthlimit() {
    // the library answers this call with minus the size of one of its frames;
    // its real use per level may be larger, hence half the room
    static const int frame = -pcre_exec(nullptr, nullptr, nullptr, -999, -999, 0, nullptr, 0);
    constexpr uintptr_t MARGIN = 128 * 1024;   // for the library's entry and what it calls
    uintptr_t lo, hi;
    // the frame itself, not a local (a sanitizer build may keep those elsewhere)
    const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (frame <= 0 || !crash_stackbounds(&lo, &hi) || here < lo || here > hi || here - lo < 2 * MARGIN) return 1000;
    return (here - lo - MARGIN) / (2 * uintptr_t(frame));
}

const char* rx_version() { return pcre_version(); }
