// Message boxes: shown by the window side, or written to standard error.
#include "appshell/msgbox.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "appshell/captions.h"
#include "appshell/w3task.h"
#include "format/utf.h"

BoxServices boxsvc;

bool suppresspopups() {
    return getintoption(u"QUOREL_NOPOPUPS") || getintoption(u"RunAsService") || (optionword & OW_NOTINTERACTIVE);
}

namespace {

constexpr size_t BOXTEXTCAP = 4096, CAPTIONCAP = 512;

// The caption of a box from the MESSAGEBOX template with title.
void boxcaption(const char16_t* title, char16_t* out) {
    char16_t tmpl[CAPTIONTEMPLATECAP];
    captiontemplate(u"MESSAGEBOX", u"{TITLE}", tmpl);
    captionexpand(tmpl, title, out, CAPTIONCAP);
}

// UTF-8 of a 0-ended 16-bit text in out (cap bytes): the bytes, 0 when it does not fit.
W utf8of(const char16_t* s, char* out, UW cap) {
    W n = toutf8(s, 2, std::char_traits<char16_t>::length(s), reinterpret_cast<uint8_t*>(out), cap, 0);
    return n < 0 ? 0 : n;
}

// A 0-ended 16-bit text of n bytes of UTF-8 in out (cap units).
void utf16of(const char* s, char16_t* out, UW cap) {
    W n = fromutf8(reinterpret_cast<const uint8_t*>(s), std::char_traits<char>::length(s), out, 2, cap - 1);
    out[n < 0 ? cap - 1 : n] = 0;
}

void tostderr(const char16_t* caption, const char16_t* text) {
    char c8[CAPTIONCAP * 3 + 1], t8[BOXTEXTCAP * 3 + 1];
    W nc = utf8of(caption, c8, sizeof c8), nt = utf8of(text, t8, sizeof t8);
    if (nc) std::fprintf(stderr, "%.*s: %.*s\n", int(nc), c8, int(nt), t8);
    else std::fprintf(stderr, "%.*s\n", int(nt), t8);
    std::fflush(stderr);
}

// A box with a caption given as is (null: none) and a formatted text.
void showbox(const char* caption, const char* fmt, va_list ap) {
    char text[BOXTEXTCAP];
    std::vsnprintf(text, sizeof text, fmt, ap);
    char16_t t16[BOXTEXTCAP], c16[CAPTIONCAP];
    utf16of(text, t16, BOXTEXTCAP);
    utf16of(caption ? caption : "", c16, CAPTIONCAP);
    if (boxsvc.show && !suppresspopups()) {
        if (!caption) boxcaption(u"Quorel Vessa Error", c16);
        boxsvc.show(nullptr, t16, c16, MB_TASKMODALBOX | MB_INFOICON);
    } else {
        tostderr(c16, t16);
    }
}

}  // namespace

int aplmessagebox(void* owner, const char16_t* text, const char16_t* title, uint32_t style, int def) {
    char16_t caption[CAPTIONCAP];
    boxcaption(title, caption);
    if (!boxsvc.show || suppresspopups()) {
        // Nobody can answer: the text is kept, the caller's answer given.
        tostderr(caption, text);
        return def;
    }
    return boxsvc.show(owner, text, caption, style);
}

void infobox(const char16_t* text) { aplmessagebox(nullptr, text, PRODUCTTITLE, MB_TASKMODALBOX | MB_INFOICON, 0); }

void msgbox_printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    showbox(nullptr, fmt, ap);
    va_end(ap);
}

void msgbox_warning(const char* caption, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    showbox(caption, fmt, ap);
    va_end(ap);
}

uint64_t statuslines = 1;

void statuswrite(const char* text, bool line) {
    for (const char* c = text; *c; c++) statuslines += *c == '\n';
    std::fprintf(stderr, line ? "%s\n" : "%s", text);
    statuslines += line;
    std::fflush(stderr);
}

void statusprintf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    char text[BOXTEXTCAP];
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    statuswrite(text, true);
}
