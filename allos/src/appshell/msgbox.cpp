// Message boxes: shown by the window side, or written to standard error.
#include "appshell/msgbox.h"

#include <algorithm>
#include <cstdarg>
#include <iterator>
#include <cstdio>
#include <string>

#include "appshell/captions.h"
#include "appshell/w3task.h"
#include "format/utf.h"
#include "state/aplerror.h"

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

// A box with a caption given as is (null: none) and a 16-bit text.
void showtext(const char* caption, const char16_t* t16) {
    char16_t c16[CAPTIONCAP];
    utf16of(caption ? caption : "", c16, CAPTIONCAP);
    if (boxsvc.show && !suppresspopups()) {
        if (!caption) boxcaption(u"Quorel Vessa Error", c16);
        boxsvc.show(nullptr, t16, c16, MB_TASKMODALBOX | MB_INFOICON);
    } else {
        tostderr(c16, t16);
    }
}

// A box with a caption given as is (null: none) and a formatted text.
void showbox(const char* caption, const char* fmt, va_list ap) {
    char text[BOXTEXTCAP];
    std::vsnprintf(text, sizeof text, fmt, ap);
    char16_t t16[BOXTEXTCAP];
    utf16of(text, t16, BOXTEXTCAP);
    showtext(caption, t16);
}

[[noreturn]] void badindex(int line) { aplerror(ERR_INTERNAL, 0, 0, "dialogs.c", line); }

}  // namespace

int boxshow(void* owner, const char16_t* text, const char16_t* caption, uint32_t style, int def) {
    if (!boxsvc.show || suppresspopups()) {
        // Nobody can answer: the text is kept, the caller's answer given.
        tostderr(caption, text);
        return def;
    }
    return boxsvc.show(owner, text, caption, style);
}

int boxshowf(void* owner, const char* caption, uint32_t style, int def, const char* fmt, ...) {
    char text[BOXTEXTCAP];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    char16_t t16[BOXTEXTCAP], c16[CAPTIONCAP];
    utf16of(text, t16, BOXTEXTCAP);
    utf16of(caption, c16, CAPTIONCAP);
    return boxshow(owner, t16, c16, style, def);
}

int aplmessagebox(void* owner, const char16_t* text, const char16_t* title, uint32_t style, int def) {
    char16_t caption[CAPTIONCAP];
    boxcaption(title, caption);
    return boxshow(owner, text, caption, style, def);
}

void infobox(const char16_t* text) { aplmessagebox(nullptr, text, PRODUCTTITLE, MB_TASKMODALBOX | MB_INFOICON, 0); }

void msgbox_printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    showbox(nullptr, fmt, ap);
    va_end(ap);
}

bool msgbox_yes(const char* fmt, ...) {
    char text[BOXTEXTCAP];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    char16_t t16[BOXTEXTCAP];
    utf16of(text, t16, BOXTEXTCAP);
    return aplmessagebox(nullptr, t16, PRODUCTTITLE, MB_TASKMODALBOX | MB_YESNOBOX | MB_QUESTIONICON, BOX_YES) ==
           BOX_YES;
}

void msgbox_utf32(const char32_t* text, size_t count) {
    size_t n = 0;
    while (n < count && text[n]) n++;
    // two units a character at most, and the terminator
    n = std::min(n, BOXTEXTCAP / 2 - 1);
    char16_t t16[BOXTEXTCAP];
    size_t k = 0;
    for (size_t i = 0; i < n; i++) {
        char32_t c = text[i];
        if (c >= 0x10000 && c <= 0x10FFFF) {
            t16[k++] = char16_t(0xD800 + ((c - 0x10000) >> 10));
            t16[k++] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            t16[k++] = c > 0x10FFFF ? u'\uFFFD' : char16_t(c);
        }
    }
    t16[k] = 0;
    showtext(nullptr, t16);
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

namespace {
constexpr uint32_t BUTTONTYPES[] = {MBT_ABORTRETRYIGNORE, MBT_CANCELTRYCONTINUE, MBT_HELP, MBT_OK,
                                    MBT_OKCANCEL,         MBT_RETRYCANCEL,       MBT_YESNO, MBT_YESNOCANCEL};
constexpr uint32_t ICONTYPES[] = {0, 0x30, 0x40, 0x20, 0x10};
// Dialog results in the order of the button indices.
constexpr int RESULTS[] = {MBR_ABORT, MBR_CANCEL, MBR_CONTINUE, MBR_IGNORE, MBR_NO,
                           MBR_OK,    MBR_RETRY,  MBR_TRYAGAIN, MBR_YES};
constexpr int NOBUTTON = 4;

// Entry i of a table; INTERNAL ERROR (at line) past its ends.
template <class T, size_t N>
T entryat(const T (&table)[N], int i, int line) {
    if (i < 0 || i >= int(N)) badindex(line);
    return table[i];
}

// The index of v in a table, or none.
template <class T, size_t N>
int indexof(const T (&table)[N], T v, int none) {
    for (int i = 0; i < int(N); i++)
        if (table[i] == v) return i;
    return none;
}
}  // namespace

uint32_t msgbox_buttontype(int set) { return entryat(BUTTONTYPES, set, __LINE__); }

int msgbox_buttonset(uint32_t type) { return indexof(BUTTONTYPES, type, 3); }

uint32_t msgbox_icontype(int icon) { return entryat(ICONTYPES, icon, __LINE__); }

int msgbox_result(int answer) { return indexof(RESULTS, answer, NOBUTTON); }

int msgbox_event(int answer, uint32_t type) {
    uint32_t set = type & 0xF;
    switch (answer) {
    case MBR_CANCEL: return set == MBT_YESNOCANCEL ? EV_MSGBTN3 : EV_MSGBTN2;
    case MBR_RETRY: return set == MBT_RETRYCANCEL ? EV_MSGBTN1 : EV_MSGBTN2;
    case MBR_IGNORE: return EV_MSGBTN3;
    case MBR_NO: return EV_MSGBTN2;
    default: return EV_MSGBTN1;
    }
}

int msgbox_indexevent(int button, uint32_t type) {
    return msgbox_event(button >= 0 && button < int(std::size(RESULTS)) ? RESULTS[button] : MBR_NO, type);
}
